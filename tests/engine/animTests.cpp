// Animator: clip choice by parameter, cross-fades, speed, root motion and clip events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"

namespace {

// Run and the single steps count time in these. Four of them, about 0.067 s, must land inside a
// cross-fade for the fade test to see a pose between two clips.
constexpr float kFrame = 1.f / 60.f;

// Sits on the same object as the Animator and keeps the accepted event names in the order they
// fired.
class EventLog : public eng::Behaviour, public eng::AnimationEventReceiver {
  public:
    bool OnAnimationEvent(std::string_view function) override {
        // Returning false refuses the event: the animator then logs that it has no receiver, and
        // the name stays out of calls.
        if (function == "Unknown") return false;
        calls.emplace_back(function);
        return true;
    }
    std::vector<std::string> calls;
};

// A model with one arm bone under the pelvis, and clips that hold the arm at known angles.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        model = eng::GameObject::Create("model");
        // Clips address bones by object name, so these names must match the ones in the Rotate and
        // Move keys below.
        pelvis = eng::GameObject::Create("Pelvis", &model->transform());
        // The walk keys hold y at 0, yet the pelvis is expected to stay at height 1: Move keys are
        // offsets from this rest position.
        pelvis->transform().SetLocalPosition({0, 1, 0});
        arm = eng::GameObject::Create("Arm", &pelvis->transform());

        auto idle = std::make_shared<eng::AnimationClip>("idle", 1.f, true);
        idle->Rotate("Arm", 0.f, {0, 0, 0});
        auto raise = std::make_shared<eng::AnimationClip>("raise", 1.f, true);
        raise->Rotate("Arm", 0.f, {90, 0, 0});
        auto swing = std::make_shared<eng::AnimationClip>("swing", 1.f, true);
        swing->Rotate("Arm", 0.f, {0, 0, 0}).Rotate("Arm", 1.f, {0, 0, 80});
        swing->AddEvent(0.5f, "Half");
        auto walk = std::make_shared<eng::AnimationClip>("walk", 1.f, true);
        // One unit forward per one-second pass, so distance walked equals seconds played.
        walk->Move("Pelvis", 0.f, {0, 0, 0}).Move("Pelvis", 1.f, {0, 0.f, 1.f});
        auto once = std::make_shared<eng::AnimationClip>("once", 0.5f, false);
        once->Rotate("Arm", 0.f, {0, 0, 0}).Rotate("Arm", 0.5f, {0, 0, 40});
        // The events are added out of time order, and the refused one comes first in playing time.
        once->AddEvent(0.5f, "End").AddEvent(0.1f, "Unknown");

        controller = std::make_shared<eng::AnimatorController>();
        // The numbers are the values of animInt that choose each clip; 6 is left free for the
        // missing-clip test.
        controller->SetClip(0, idle);
        controller->SetClip(1, raise);
        controller->SetClip(2, swing);
        controller->SetClip(3, walk);
        controller->SetClip(4, once);
        animator = model->AddComponent<eng::Animator>();
        animator->SetController(controller);
        events = model->AddComponent<EventLog>();
    }

    void Run(float seconds) {
        // Adding 0.5 rounds to the nearest whole step: 0.1 s is 6 steps even if the division gives
        // 5.9999.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    float ArmAngle(const glm::vec3& axis) const {
        // Angle has no sign, so the sign comes from whether the rotation's axis points along or
        // against the given one. The size is that of the whole turn from identity (w comes first),
        // not just the part about that axis.
        return eng::math::Angle(arm->transform().localRotation(), {1, 0, 0, 0}) *
               (glm::dot(glm::axis(arm->transform().localRotation()), axis) < 0 ? -1.f : 1.f);
    }

    eng::World world;
    eng::GameObject* model = nullptr;
    eng::GameObject* pelvis = nullptr;
    eng::GameObject* arm = nullptr;
    std::shared_ptr<eng::AnimatorController> controller;
    eng::Animator* animator = nullptr;
    EventLog* events = nullptr;
};

TEST_F(AnimatorTest, ParameterValueSelectsItsClipAfterAShortFade) {
    Run(0.1f);
    EXPECT_EQ(animator->currentClip()->name(), "idle");
    animator->SetInteger("animInt", 1);
    EXPECT_EQ(animator->GetInteger("animInt"), 1);
    // The current clip changes inside SetInteger, before any step; only the pose takes time to
    // follow.
    EXPECT_EQ(animator->currentClip()->name(), "raise");
    world.Step(kFrame * 4);
    // Part way through the fade the arm is between the two poses.
    EXPECT_TRUE(animator->isFading());
    EXPECT_GT(ArmAngle({1, 0, 0}), 10.f);
    EXPECT_LT(ArmAngle({1, 0, 0}), 80.f);
    Run(0.2f);
    EXPECT_FALSE(animator->isFading());
    EXPECT_NEAR(ArmAngle({1, 0, 0}), 90.f, 0.1f);
}

TEST_F(AnimatorTest, ValueWithoutClipWarnsAndKeepsPlaying) {
    animator->SetInteger("animInt", 1);
    // Long enough to leave the fade behind, so the arm rests at 90 degrees before the bad value
    // arrives.
    Run(0.3f);
    eng::LogCapture log;
    animator->SetInteger("animInt", 6);
    EXPECT_TRUE(log.Contains("model: no clip for animInt = 6"));
    Run(0.1f);
    EXPECT_EQ(animator->currentClip()->name(), "raise");
    EXPECT_NEAR(ArmAngle({1, 0, 0}), 90.f, 0.1f);
    // Other parameters are stored but choose nothing.
    animator->SetInteger("other", 2);
    EXPECT_EQ(animator->GetInteger("other"), 2);
    EXPECT_EQ(animator->currentClip()->name(), "raise");
}

TEST_F(AnimatorTest, SpeedZeroFreezesPoseAndEvents) {
    animator->SetInteger("animInt", 2);
    // Stops at 0.4 s, just short of the Half event at 0.5 s. If time still ran at speed 0, the two
    // seconds below would cross it twice.
    Run(0.4f);
    animator->speed = 0.f;
    const glm::quat frozen = arm->transform().localRotation();
    const float time = animator->clipTime();
    // Something else (IK, a ragdoll) moving the bone is undone by the frozen pose each frame.
    arm->transform().SetLocalEulerAngles({30, 0, 0});
    Run(2.f);
    EXPECT_FLOAT_EQ(animator->clipTime(), time);
    EXPECT_LT(eng::math::Angle(arm->transform().localRotation(), frozen), 0.1f);
    EXPECT_TRUE(events->calls.empty());
    animator->speed = 2.f;
    // 0.1 s at double speed is 0.2 s of clip time: from 0.4 to 0.6, past the event once.
    Run(0.1f);
    EXPECT_NEAR(animator->clipTime(), time + 0.2f, 0.02f);
    EXPECT_EQ(events->calls, std::vector<std::string>{"Half"});
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    animator->SetInteger("animInt", 2);
    // Three passes of a one-second loop, crossing the event at 0.5, 1.5 and 2.5 s.
    Run(3.f);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"Half", "Half", "Half"}));
    // A frame longer than the clip still counts every pass.
    events->calls.clear();
    // The clip is back near its start, so 2.2 s covers two whole passes and a rest too short to
    // reach a third event.
    world.Step(2.2f);
    EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(AnimatorTest, ClipThatEndsFiresItsEndEventOnceAndHolds) {
    eng::LogCapture log;
    animator->SetInteger("animInt", 4);
    Run(2.f);
    EXPECT_EQ(events->calls, std::vector<std::string>{"End"});
    EXPECT_TRUE(log.Contains("model: animation event Unknown of once has no receiver"));
    EXPECT_FLOAT_EQ(animator->clipTime(), 0.5f);
    EXPECT_NEAR(ArmAngle({0, 0, 1}), 40.f, 0.1f);
    // Choosing the clip again plays it again.
    animator->SetInteger("animInt", 0);
    // Leaving for clip 0 and returning with no step between is enough to rewind the clip, so End
    // fires a second time.
    animator->SetInteger("animInt", 4);
    Run(1.f);
    EXPECT_EQ(events->calls.size(), 2u);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectInsteadOfTheRootBone) {
    struct Case {
        bool rootMotion;
        float objectZ;
    } cases[] = {{true, 1.5f}, {false, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rootMotion);
        // Both cases share one fixture; without this the second would start where the first walked
        // to.
        model->transform().SetPosition({0, 0, 0});
        animator->applyRootMotion = c.rootMotion;
        animator->SetInteger("animInt", 0);
        // Going through clip 0 restarts the walk from its first key, as the second case finds clip
        // 3 still chosen.
        animator->SetInteger("animInt", 3);
        Run(0.75f);  // a fade of pure position, then into the second half...
        Run(0.75f);  // ...and across the loop's end
        EXPECT_NEAR(model->transform().position().z, c.objectZ, 0.05f);
        // After 1.5 s the looped clip is at 0.5 s. Without root motion the bone shows that half
        // unit and the object stays put; with it the bone stays at 0 and the object has gone the
        // full 1.5.
        const float boneZ = pelvis->transform().localPosition().z;
        if (c.rootMotion)
            EXPECT_FLOAT_EQ(boneZ, 0.f);
        else
            EXPECT_NEAR(boneZ, 0.5f, 0.05f);
        EXPECT_FLOAT_EQ(pelvis->transform().localPosition().y, 1.f);
    }
}

}  // namespace
