// Routines, delayed calls and tweens on the scaled and unscaled clocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace {

// At 0.02 seconds a frame, 50 frames make one second. The frame counts in the tests below follow
// from this, so changing it breaks their expected frames and step counts.
constexpr float kFrame = 0.02f;

// Adds nothing to Behaviour. It only gives the tests a component to start routines and delayed
// calls on.
struct Host : eng::Behaviour {};

// Frame number (counted from the first Step) at which something happened.
struct Clock {
    int frame = 0;
    // Stays at -1 until Fire runs, which matches the expectedFrame of a case that must not fire.
    int firedAt = -1;
    void Fire() { firedAt = frame; }
};

void RunFrames(eng::World& world, Clock& clock, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Counted before the step, so whatever fires inside the first Step records frame 1, not 0.
        ++clock.frame;
        world.Step(kFrame);
    }
}

// The routine holds the clock by reference across its wait, so the clock must still exist when the
// wait ends.
eng::Routine WaitThenFire(Clock& clock, float seconds, bool realtime) {
    if (realtime)
        co_await eng::WaitSecondsRealtime{seconds};
    else
        co_await eng::WaitSeconds{seconds};
    clock.Fire();
}

// The wait is one second on the chosen clock. At half speed a frame adds 0.01 scaled seconds, so a
// scaled wait ends on frame 100, while an unscaled one still ends on frame 50.
struct ClockCase {
    const char* name;
    bool unscaled;
    float timeScale;
    int expectedFrame;  // -1: not within the frames run
};

class Clocks : public ::testing::TestWithParam<ClockCase> {};

// A routine and a delayed call waiting one second on the same clock fire on the same frame.
TEST_P(Clocks, RoutineAndDelayedCallFireOnTheirClock) {
    const auto c = GetParam();
    eng::World world;
    eng::Time::timeScale = c.timeScale;
    auto* host = eng::GameObject::Create()->AddComponent<Host>();
    Clock clock;
    int tweenFrame = -1;
    // Both waits start before the first step, so they count from the same moment and can be held
    // to the same frame.
    host->StartCoroutine(WaitThenFire(clock, 1.f, c.unscaled));
    eng::Tween::DelayedCall(
        1.f, [&] { tweenFrame = clock.frame; },
        c.unscaled ? eng::Clock::Unscaled : eng::Clock::Scaled);
    // 120 frames are 2.4 real seconds, or 1.2 scaled seconds at half speed. That is enough for the
    // slowest case, due on frame 100, and shows that the stopped clock fires nothing.
    RunFrames(world, clock, 120);
    EXPECT_EQ(clock.firedAt, c.expectedFrame);
    EXPECT_EQ(tweenFrame, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Waits, Clocks,
                         ::testing::Values(ClockCase{"scaled_full_speed", false, 1.f, 50},
                                           ClockCase{"scaled_half_speed", false, 0.5f, 100},
                                           ClockCase{"scaled_stopped", false, 0.f, -1},
                                           ClockCase{"unscaled_half_speed", true, 0.5f, 50},
                                           ClockCase{"unscaled_stopped", true, 0.f, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

// The numbers record who ran when: the outer routine pushes 0 and 3, the inner one 1 and 2. A 3
// ahead of the 2 would mean the caller went on without waiting for the inner routine.
TEST(Routines, NestedRoutineResumesItsCallerWhenDone) {
    eng::World world;
    auto* host = eng::GameObject::Create()->AddComponent<Host>();
    std::vector<int> order;
    auto inner = [&]() -> eng::Routine {
        order.push_back(1);
        co_await eng::WaitSeconds{0.1f};
        order.push_back(2);
    };
    // Coroutine lambdas keep their captures in the closure, so the closure must outlive them.
    auto outer = [&]() -> eng::Routine {
        order.push_back(0);
        co_await inner();
        order.push_back(3);
    };
    host->StartCoroutine(outer());
    EXPECT_EQ(order, (std::vector<int>{0, 1})) << "a routine runs up to its first wait at once";
    // Ten frames are 0.2 seconds, twice the inner wait.
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

// Holds a local array of N values across frames and reports whether it came back intact.
template <size_t N>
eng::Routine HoldValues(int seed, int frames, std::vector<int>& intact) {
    // The array is used on both sides of a co_await, so it has to live in the coroutine's frame. N
    // therefore sets how large that frame is.
    int values[N];
    for (size_t i = 0; i < N; ++i) values[i] = seed + static_cast<int>(i);
    for (int f = 0; f < frames; ++f) co_await eng::NextFrame{};
    bool same = true;
    for (size_t i = 0; i < N; ++i) same = same && values[i] == seed + static_cast<int>(i);
    // Seeds are positive, so a negative entry marks damage: a spoiled routine with seed 1001
    // reports -1001, which matches no expected value.
    intact.push_back(same ? seed : -seed);
}

// Frames of ended routines are reused: routines of several sizes, some ending while others of
// the same size start, must never share their memory.
TEST(Routines, LocalsSurviveWhileRoutinesOfEverySizeComeAndGo) {
    eng::World world;
    auto* host = eng::GameObject::Create()->AddComponent<Host>();
    std::vector<int> intact, expected;
    // Each round starts one routine of every size and then steps once, while the waits differ. The
    // 40-value routines wait three frames and overlap with those of later rounds, while the
    // 4000-value ones wait only one. Seeds all differ, so two routines sharing memory would write
    // different numbers at the same index.
    for (int round = 0; round < 4; ++round) {
        const int seed = 1000 * (round + 1);
        host->StartCoroutine(HoldValues<4>(seed + 1, 1 + round, intact));
        host->StartCoroutine(HoldValues<40>(seed + 2, 3, intact));
        host->StartCoroutine(HoldValues<400>(seed + 3, 2, intact));
        host->StartCoroutine(HoldValues<4000>(seed + 4, 1, intact));
        world.Step(kFrame);
        expected.insert(expected.end(), {seed + 1, seed + 2, seed + 3, seed + 4});
    }
    // The longest wait is four frames, begun in the last round, so eight more steps let every
    // routine report.
    for (int i = 0; i < 8; ++i) world.Step(kFrame);
    // Routines finish in another order than they started, so both lists are sorted before they are
    // compared.
    std::sort(intact.begin(), intact.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(intact, expected);
}

TEST(Routines, EndWhenTheirObjectIsDestroyed) {
    eng::World world;
    auto* host = eng::GameObject::Create()->AddComponent<Host>();
    int ticks = 0;
    // The counter is passed as a parameter, not captured, because this closure is a temporary that
    // is gone after the statement. Parameters are kept in the coroutine's own frame, so the
    // reference stays usable on later frames.
    host->StartCoroutine([](int& n) -> eng::Routine {
        for (;;) {
            ++n;
            co_await eng::NextFrame{};
        }
    }(ticks));
    world.Step(kFrame);
    eng::Destroy(&host->gameObject());
    world.Step(kFrame);
    // Read one step after Destroy, so the test leaves open whether the routine still ticks in that
    // step. It only demands that no tick comes later.
    const int atDestroy = ticks;
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(ticks, atDestroy);
}

TEST(Routines, RoutineMayDeactivateItsOwnObject) {
    eng::World world;
    auto* host = eng::GameObject::Create()->AddComponent<Host>();
    bool after = false;
    host->StartCoroutine([](Host* h, bool& reached) -> eng::Routine {
        co_await eng::NextFrame{};
        // The object goes inactive while its own routine is running. The routine still reaches its
        // next wait, but must not be resumed from there in the remaining frames.
        h->gameObject().SetActive(false);
        co_await eng::NextFrame{};
        reached = true;
    }(host, after));
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    EXPECT_FALSE(after);
}

TEST(Invoke, RunsOnScaledTimeAndEndsWithItsBehaviour) {
    eng::World world;
    auto* kept = eng::GameObject::Create()->AddComponent<Host>();
    auto* doomed = eng::GameObject::Create()->AddComponent<Host>();
    int keptCalls = 0, doomedCalls = 0;
    kept->Invoke([&] { ++keptCalls; }, 0.5f);
    doomed->Invoke([&] { ++doomedCalls; }, 0.5f);
    // Destroyed before any step, with its call still pending, so that call must be dropped and not
    // run late.
    eng::Destroy(&doomed->gameObject());
    // 24 frames are 0.48 seconds, just short of the half second. The single step after them is the
    // 25th and brings the call due.
    for (int i = 0; i < 24; ++i) world.Step(kFrame);
    EXPECT_EQ(keptCalls, 0);
    world.Step(kFrame);
    EXPECT_EQ(keptCalls, 1);
    EXPECT_EQ(doomedCalls, 0);
}

TEST(Tweens, MoveEasesOutAndCompletes) {
    eng::World world;
    auto* go = eng::GameObject::Create();
    bool done = false;
    eng::Tween::MoveLocal(go->transform(), {10, 0, 0}, 1.f, eng::Clock::Scaled).OnComplete([&] {
        done = true;
    });
    for (int i = 0; i < 25; ++i) world.Step(kFrame);
    // Half the time on out-quad covers three quarters of the way.
    EXPECT_NEAR(go->transform().localPosition().x, 7.5f, 0.05f);
    EXPECT_FALSE(done);
    // These frames complete the full second. The end value is then checked far more tightly than
    // the midpoint, because a finished tween must land on its target.
    for (int i = 0; i < 25; ++i) world.Step(kFrame);
    EXPECT_FLOAT_EQ(go->transform().localPosition().x, 10.f);
    EXPECT_TRUE(done);
}

TEST(Tweens, RotationTakesTheShortestWay) {
    eng::World world;
    auto* go = eng::GameObject::Create();
    go->transform().SetLocalEulerAngles({0, 350, 0});
    // Linear ease makes half the time half the turn. With out-quad the tween would be 15 of its 20
    // degrees along, at 5 degrees, and miss the check.
    eng::Tween::RotateLocal(go->transform(), eng::math::FromEuler({0, 10, 0}), 1.f,
                            eng::Clock::Scaled)
        .SetEase(eng::Ease::Linear);
    for (int i = 0; i < 25; ++i) world.Step(kFrame);
    // Halfway through 20 degrees across 0, not 170 degrees the long way round.
    EXPECT_NEAR(eng::math::Angle(go->transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.f,
                0.5f);
}

TEST(Tweens, DroppedSilentlyWhenTheTargetIsDestroyed) {
    eng::World world;
    auto* go = eng::GameObject::Create();
    bool done = false;
    eng::Tween::ScaleLocal(go->transform(), {2, 2, 2}, 0.5f, eng::Clock::Unscaled).OnComplete([&] {
        done = true;
    });
    // One step puts the tween under way before its target goes. The 40 steps after it run well
    // past its 0.5 seconds, so a completion that was still pending would show.
    world.Step(kFrame);
    eng::Destroy(go);
    for (int i = 0; i < 40; ++i) world.Step(kFrame);
    EXPECT_FALSE(done);
    // The tween has to leave the runner as well, not just stay silent in it.
    EXPECT_EQ(world.tweens().count(), 0u);
}

// Ended tweens hand their state on: a later tween must keep nothing of an earlier one (its
// ease, clock, target, binding or completion).
TEST(Tweens, ALaterTweenStartsCleanAfterOthersEnded) {
    // The first half ends one tween normally and one through its destroyed target. The second half
    // starts two new ones that differ in kind, ease, clock and binding, so anything left over
    // shows in the checks.
    eng::World world;
    auto* turned = eng::GameObject::Create();
    auto* doomed = eng::GameObject::Create();
    int turnedDone = 0, doomedCalls = 0;
    eng::Tween::RotateLocal(turned->transform(), eng::math::FromEuler({0, 90, 0}), 0.1f,
                            eng::Clock::Unscaled)
        .SetEase(eng::Ease::Linear)
        .OnComplete([&] { ++turnedDone; });
    eng::Tween::DelayedCall(
        0.1f, [&] { ++doomedCalls; }, eng::Clock::Unscaled, doomed);
    eng::Destroy(doomed);
    for (int i = 0; i < 10; ++i) world.Step(kFrame);
    // These are asserts because the second half proves nothing unless the earlier tweens have
    // really ended.
    ASSERT_EQ(world.tweens().count(), 0u);
    ASSERT_EQ(turnedDone, 1);
    const glm::quat turnedTo = turned->transform().localRotation();

    auto* moved = eng::GameObject::Create();
    eng::Time::timeScale = 0.5f;
    bool called = false;
    // No ease is set here on purpose. A leftover linear ease would put x at 5 after half a scaled
    // second, and a leftover unscaled clock would already have it at 10.
    eng::Tween::MoveLocal(moved->transform(), {10, 0, 0}, 1.f, eng::Clock::Scaled);
    // Bound to no object. If it kept the earlier binding to the destroyed one, it would not run.
    eng::Tween::DelayedCall(
        0.1f, [&] { called = true; }, eng::Clock::Scaled);
    for (int i = 0; i < 50; ++i) world.Step(kFrame);
    eng::Time::timeScale = 1.f;
    // Half a second of game time on out-quad, the default: three quarters of the way.
    EXPECT_NEAR(moved->transform().localPosition().x, 7.5f, 0.05f);
    // The new tween only moves, so any turn here would come from the earlier rotation tween.
    EXPECT_NEAR(eng::math::Angle(moved->transform().localRotation(), glm::quat(1, 0, 0, 0)), 0.f,
                1e-3f);
    EXPECT_TRUE(called);
    EXPECT_EQ(turnedDone, 1);
    EXPECT_EQ(doomedCalls, 0);
    // Compared exactly, since nothing may write to this rotation after its own tween has ended.
    EXPECT_EQ(turned->transform().localRotation(), turnedTo);
}

}  // namespace
