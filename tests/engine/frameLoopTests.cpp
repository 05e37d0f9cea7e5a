// The frame loop: callback order, Start, fixed steps, deferred destroy, activation, scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace {

using Calls = std::vector<std::string>;
// Short enough that a few frames run no fixed step.
constexpr float kFrame = 0.001f;

// Records every callback it gets, prefixed with its tag.
class Recorder : public eng::Behaviour {
  public:
    // Say drops whatever arrives while this is null, so a Recorder that has no list yet stays
    // silent instead of crashing.
    Calls* calls = nullptr;
    std::string tag;
    void Say(const std::string& what) {
        if (calls) calls->push_back(tag + what);
    }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void OnDisable() override { Say("OnDisable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Stands in for input, physics and rendering. Its words go into the same list as a Recorder's, so
// the place of each system phase among the behaviour callbacks can be read from one sequence.
// There is no null check here: calls must be set before the world steps.
class PhaseSystem : public eng::System {
  public:
    Calls* calls = nullptr;
    void BeginFrame() override { calls->push_back("input"); }
    void FixedStep(float) override { calls->push_back("physics"); }
    void Render() override { calls->push_back("render"); }
};

// The batch holds Awake and OnEnable back until EndAwakeBatch, by which time calls and tag are
// set. Without it they could reach Say too early and be lost or lack their tag. An empty tag names
// the object "Recorder" and leaves its entries without a prefix.
Recorder* MakeRecorder(Calls& calls, const std::string& tag = "",
                       eng::Transform* parent = nullptr) {
    eng::World::Current().BeginAwakeBatch();
    auto* r =
        eng::GameObject::Create(tag.empty() ? "Recorder" : tag, parent)->AddComponent<Recorder>();
    r->calls = &calls;
    r->tag = tag;
    eng::World::Current().EndAwakeBatch();
    return r;
}

// Suspends at once when started and speaks only when a later Step resumes it, so "routine" marks
// the point in the frame where coroutines go on.
eng::Routine SayAfterFrame(Recorder* r) {
    co_await eng::NextFrame{};
    r->Say("routine");
}

TEST(FrameLoop, OneFrameRunsEveryPhaseInOrder) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    PhaseSystem system;
    system.calls = &calls;
    world.AddSystem(&system);
    Recorder* r = MakeRecorder(calls);
    r->StartCoroutine(SayAfterFrame(r));
    // A zero delay still waits for the Step. Had the tween or the invoke run right here, the
    // clear() below would have erased its entry and the expected list would come up short.
    eng::Tween::DelayedCall(
        0.f, [&] { calls.push_back("tween"); }, eng::Clock::Scaled);
    r->Invoke([&] { calls.push_back("invoke"); }, 0.f);
    calls.clear();

    // 0.05 s at a 0.02 s fixed step: two fixed steps this frame.
    world.Step(0.05f);
    // Start comes before even the first fixed step, and in each fixed step the behaviours go
    // before the systems. 0.05 s holds two steps of 0.02 s, with 0.01 s left over.
    const Calls expected = {"input",  "Start",   "FixedUpdate", "physics", "FixedUpdate", "physics",
                            "Update", "routine", "tween",       "invoke",  "LateUpdate",  "render"};
    EXPECT_EQ(calls, expected);
    // The system is declared after the world and so is destroyed before it. Taking it out keeps
    // the world from holding a pointer to a dead object during its teardown.
    world.RemoveSystem(&system);
}

TEST(FrameLoop, StartRunsOnceBeforeFirstUpdateAndNotWhileInactive) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    Recorder* r = MakeRecorder(calls);
    // Switched off before any Step, so Start is still owed when the object comes back. The clear()
    // drops the entries from creation and from this switch.
    r->gameObject().SetActive(false);
    calls.clear();
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_TRUE(calls.empty());

    r->gameObject().SetActive(true);
    world.Step(kFrame);
    world.Step(kFrame);
    // OnEnable comes from SetActive itself, Start from the next Step, and the second frame shows
    // no second Start. FixedUpdate is absent because the four frames add up to 0.004 s, well short
    // of one 0.02 s step.
    const Calls expected = {"OnEnable", "Start", "Update", "LateUpdate", "Update", "LateUpdate"};
    EXPECT_EQ(calls, expected);
}

// Has only Start and LateUpdate, so the world stops walking it for the others.
class LateOnly : public eng::Behaviour {
  public:
    Calls* calls = nullptr;
    void Start() override { calls->push_back("late Start"); }
    void LateUpdate() override { calls->push_back("late LateUpdate"); }
};

// Wakes an object from its Update, on a chosen frame.
class Waker : public eng::Behaviour {
  public:
    eng::GameObject* target = nullptr;
    int64_t onFrame = 0;
    void Update() override {
        // The target wakes in the middle of the Update walk, so its Start has to fit in between
        // this Update and the LateUpdate of the same frame.
        if (eng::Time::frameCount == onFrame) target->SetActive(true);
    }
};

TEST(FrameLoop, BehavioursMissingCallbacksStillStartFirstAndGetTheRest) {
    Calls calls;
    eng::World world;
    auto* waker = eng::GameObject::Create("waker")->AddComponent<Waker>();
    auto* late = eng::GameObject::Create("late")->AddComponent<LateOnly>();
    late->calls = &calls;
    late->gameObject().SetActive(false);
    waker->target = &late->gameObject();
    // The third of the five steps wakes the object. LateUpdate then runs in steps 3, 4 and 5,
    // which gives three entries. Two would mean that the waking frame was missed.
    waker->onFrame = eng::Time::frameCount + 3;
    for (int i = 0; i < 5; ++i) world.Step(kFrame);
    const Calls expected = {"late Start", "late LateUpdate", "late LateUpdate", "late LateUpdate"};
    EXPECT_EQ(calls, expected);

    // Off and on again: back in the walk, with no second Start.
    calls.clear();
    // This switches off the component, not its object. The step while disabled adds nothing and
    // the step after enabling adds one LateUpdate, so a single entry checks both.
    late->SetEnabled(false);
    world.Step(kFrame);
    late->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(calls, Calls{"late LateUpdate"});
}

TEST(FrameLoop, AwakeWaitsForTheBuilderAndForActivation) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    world.BeginAwakeBatch();
    auto* parent = eng::GameObject::Create("parent");
    auto* child = eng::GameObject::Create("child", &parent->transform());
    auto* r = child->AddComponent<Recorder>();
    r->calls = &calls;  // set after AddComponent, as a builder would
    // Only the parent is switched off. The child is inactive through it, so the end of the batch
    // finds an object that may not wake yet.
    parent->SetActive(false);
    world.EndAwakeBatch();
    EXPECT_TRUE(calls.empty()) << "Awake must wait for the object to become active";

    parent->SetActive(true);
    // Both callbacks have run by the time SetActive returns, with no Step in between, and Awake
    // goes first.
    EXPECT_EQ(calls, (Calls{"Awake", "OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST(FrameLoop, AComponentIsToldAtOnceItWasAddedWhileItsAwakeWaitsForActivation) {
    // addedAtAwake copies the count at the moment of Awake: -1 means Awake has not run, 0 would
    // mean it ran before OnComponentAdded, and 1 means the component was told first.
    struct Probe : eng::Behaviour {
        int added = 0;
        int addedAtAwake = -1;
        void OnComponentAdded() override { ++added; }
        void Awake() override { addedAtAwake = added; }
    };
    eng::World world;
    auto* parent = eng::GameObject::Create("parent");
    parent->SetActive(false);
    auto* inactive = eng::GameObject::Create("child", &parent->transform())->AddComponent<Probe>();
    world.BeginAwakeBatch();
    auto* batched = eng::GameObject::Create("batched")->AddComponent<Probe>();
    EXPECT_EQ(batched->added, 1) << "told before the batch ends";
    world.EndAwakeBatch();
    EXPECT_EQ(batched->addedAtAwake, 1);
    EXPECT_EQ(inactive->added, 1);
    EXPECT_EQ(inactive->addedAtAwake, -1) << "no Awake while inactive";
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(inactive->added, 1) << "told once, not at each activation";
    EXPECT_EQ(inactive->addedAtAwake, 1);
}

TEST(FrameLoop, DeactivatingAParentDisablesChildrenAndEndsTheirRoutines) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    Recorder* parent = MakeRecorder(calls, "p.");
    Recorder* child = MakeRecorder(calls, "c.", &parent->transform());
    // The recorder is passed as a parameter, not captured. A coroutine copies its parameters into
    // its own frame, while captures stay in the lambda object, a temporary that is gone by the
    // time the routine resumes.
    child->StartCoroutine([](Recorder* r) -> eng::Routine {
        for (;;) {
            co_await eng::NextFrame{};
            r->Say("tick");
        }
    }(child));
    world.Step(kFrame);
    calls.clear();

    parent->gameObject().SetActive(false);
    EXPECT_EQ(calls, (Calls{"p.OnDisable", "c.OnDisable"}));
    calls.clear();
    parent->gameObject().SetActive(true);
    world.Step(kFrame);
    // The routine loops forever, so a tick after the parent is active again could only come from a
    // routine that had outlived the deactivation.
    for (const auto& c : calls) EXPECT_NE(c, "c.tick") << "the routine should have ended";
}

TEST(FrameLoop, DestroyWaitsForTheEndOfTheFrameThenNullsRefs) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    Recorder* parent = MakeRecorder(calls, "p.");
    Recorder* child = MakeRecorder(calls, "c.", &parent->transform());
    // Refs to the child and its object are taken as well, because destroying the parent must take
    // the whole tree with it. After the Step only these refs may be asked, not the raw pointers.
    eng::Ref<Recorder> parentRef(parent), childRef(child);
    eng::Ref<eng::GameObject> childObject(&child->gameObject());
    world.Step(kFrame);
    calls.clear();

    eng::Destroy(&parent->gameObject());
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    EXPECT_TRUE(parent->destroyRequested());
    world.Step(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childObject);
    EXPECT_EQ(world.activeScene().objectCount(), 0u);
    // It still updated during its last frame, then left through OnDisable and OnDestroy.
    const Calls expected = {"p.Update",    "c.Update",    "p.LateUpdate", "c.LateUpdate",
                            "p.OnDisable", "c.OnDisable", "p.OnDestroy",  "c.OnDestroy"};
    // The tree leaves in two passes, OnDisable for both objects and then OnDestroy for both, with
    // the parent before the child in each.
    EXPECT_EQ(calls, expected);
}

// Kept for reuse: put away when a destroyed object would go, and taken out again it runs
// after everything made meanwhile, like a new one.
TEST(FrameLoop, PutAwayObjectsLeaveWithTheDestroysAndReturnInANewOnesPlace) {
    Calls calls;
    eng::World world;
    Recorder* kept = MakeRecorder(calls, "k.");
    Recorder* gone = MakeRecorder(calls, "g.");
    MakeRecorder(calls, "o.");
    world.Step(kFrame);
    calls.clear();

    // Both requests wait for the end of the same frame. The kept object gets OnDisable only and
    // remains usable, while the destroyed one gets OnDisable and OnDestroy.
    world.DeactivateAtFrameEnd(kept->gameObject());
    eng::Destroy(&gone->gameObject());
    EXPECT_TRUE(kept->gameObject().activeSelf()) << "until the end of the frame";
    world.Step(kFrame);
    const Calls leaving = {"k.Update",     "g.Update",     "o.Update",
                           "k.LateUpdate", "g.LateUpdate", "o.LateUpdate",
                           "k.OnDisable",  "g.OnDisable",  "g.OnDestroy"};
    EXPECT_EQ(calls, leaving);
    EXPECT_FALSE(kept->gameObject().activeSelf());

    // The Step after this uses up the new object's Start, so the list checked at the end holds
    // only the order of the updates.
    MakeRecorder(calls, "n.");
    world.Step(kFrame);
    calls.clear();
    kept->gameObject().SetActive(true);
    // The kept object was made first but now updates after "o." and "n.". It does not Start again,
    // since it already did before it was put away.
    world.ListAsNew(kept->gameObject());
    world.Step(kFrame);
    const Calls back = {"k.OnEnable",   "o.Update",     "n.Update",    "k.Update",
                        "o.LateUpdate", "n.LateUpdate", "k.LateUpdate"};
    EXPECT_EQ(calls, back);
}

TEST(FrameLoop, DestroyingAComponentKeepsItsObject) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    Recorder* r = MakeRecorder(calls);
    // Taken before the Destroy, because r may not be used to reach the object once the frame has
    // ended.
    eng::GameObject* go = &r->gameObject();
    eng::Ref<Recorder> ref(r);
    eng::Destroy(r);
    world.Step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.activeScene().objectCount(), 1u);
}

// expectedSteps is frames * frameSeconds * timeScale / 0.02, as long as no frame passes the cap.
// At scale 0.5, 50 frames of 0.02 s make 0.5 s of scaled time, which is 25 steps.
struct FixedStepCase {
    float timeScale;
    int frames;
    float frameSeconds;
    int expectedSteps;
};

class FixedSteps : public ::testing::TestWithParam<FixedStepCase> {};

TEST_P(FixedSteps, FollowScaledTime) {
    const auto c = GetParam();
    eng::World world;
    eng::Time::timeScale = c.timeScale;
    int steps = 0;
    for (int i = 0; i < c.frames; ++i) {
        world.Step(c.frameSeconds);
        // The world reports the steps of its latest frame only, so they are summed here. At scale
        // 0.5 a step falls due on every other frame.
        steps += world.fixedStepsLastFrame();
    }
    EXPECT_EQ(steps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FixedSteps,
                         ::testing::Values(FixedStepCase{0.f, 50, 0.02f, 0},
                                           FixedStepCase{0.5f, 50, 0.02f, 25},
                                           FixedStepCase{1.f, 50, 0.02f, 50},
                                           FixedStepCase{2.f, 50, 0.02f, 100},
                                           // A 1 s hitch runs the capped 8 steps, not 50.
                                           FixedStepCase{1.f, 1, 1.f, 8}),
                         [](const auto& info) {
                             const auto& c = info.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // scale is written in tenths: 0.5 becomes "scale5" and 2 becomes
                             // "scale20". Frames and steps keep the two cases at scale 1 apart.
                             return "scale" + std::to_string(int(c.timeScale * 10)) + "_frames" +
                                    std::to_string(c.frames) + "_steps" +
                                    std::to_string(c.expectedSteps);
                         });

TEST(FrameLoop, FixedUpdateSeesTheFixedDeltaTime) {
    eng::World world;
    struct Probe : eng::Behaviour {
        // -1 would show that FixedUpdate never ran.
        float seen = -1.f;
        void FixedUpdate() override { seen = eng::Time::deltaTime; }
    };
    auto* p = eng::GameObject::Create()->AddComponent<Probe>();
    world.Step(0.05f);
    EXPECT_FLOAT_EQ(p->seen, 0.02f);
    // The fixed value is in place only during the fixed steps; afterwards deltaTime is the frame's
    // own 0.05 s again.
    EXPECT_FLOAT_EQ(eng::Time::deltaTime, 0.05f);
}

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsPersistentObjects) {
    Calls calls;  // outlives the world, whose teardown still reports
    eng::World world;
    // Registering only stores the builder. It captures calls by reference, so the list must be
    // alive whenever a load runs it.
    eng::Scenes::Register("test-a", [&] { MakeRecorder(calls, "a."); });
    eng::Scenes::Register("test-b", [&] { MakeRecorder(calls, "b."); });
    world.LoadNow("test-a");
    auto* keeper = eng::GameObject::Create("keeper");
    // The keeper is made while "test-a" is active and would leave with that scene without this
    // call.
    eng::Scenes::DontDestroyOnLoad(keeper);
    eng::Ref<eng::GameObject> keeperRef(keeper);
    world.Step(kFrame);
    calls.clear();

    ASSERT_TRUE(eng::Scenes::Load("test-b"));
    EXPECT_EQ(eng::Scenes::ActiveName(), "test-a") << "a load waits for the end of the frame";
    world.Step(kFrame);
    EXPECT_EQ(eng::Scenes::ActiveName(), "test-b");
    EXPECT_TRUE(keeperRef);
    // The old scene runs its last frame and is gone before the new one is built. There is no
    // "b.Start", since that waits for the next Step.
    const Calls expected = {"a.Update",    "a.LateUpdate", "a.OnDisable",
                            "a.OnDestroy", "b.Awake",      "b.OnEnable"};
    EXPECT_EQ(calls, expected);
}

TEST(Scenes, UnknownSceneIsAWarningNotALoad) {
    eng::World world;
    eng::Scenes::Register("test-home", [] { eng::GameObject::Create("home"); });
    world.LoadNow("test-home");
    eng::LogCapture log;
    EXPECT_FALSE(eng::Scenes::Load("no-such-scene"));
    // Loads happen at the end of a frame, so this Step gives a wrongly queued one the chance to
    // show itself.
    world.Step(kFrame);
    EXPECT_EQ(eng::Scenes::ActiveName(), "test-home");
    EXPECT_TRUE(log.Contains("no-such-scene"));
}

}  // namespace
