// Full-body IK on the humanoid rig: reaching, pointing, bending the right way, weights.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/HumanoidRig.h"
#include "tests/engine/testClips.h"

namespace {

using B = eng::HumanoidBone;
// Steps a world holding a walking humanoid rig and measures where its bones end up once the IK has
// run. The fixture builds the rig, steps once so that the bones are posed, and records the arm
// lengths. A test then gives an effector a target and a weight, places the target, steps again and
// compares bone positions. Targets must be set before the step, since the pose is solved inside
// it.
constexpr float kFrame = 1.f / 60.f;

float Distance(const eng::Transform* a, const eng::Transform* b) {
    return glm::length(a->position() - b->position());
}

class IkTest : public ::testing::Test {
  protected:
    // The rig stands off the origin and is turned by 30 degrees, so mixing up rig space and world
    // space gives wrong positions instead of passing by luck.
    void SetUp() override {
        rig = eng::HumanoidRig::Build("runner", nullptr, eng::RigLook::Preset(0),
                                      testClips::Controller());
        rig->transform().SetPosition({2, 0, 1});
        rig->transform().SetEulerAngles({0, 30, 0});
        rig->animator()->SetInteger("animInt", testClips::kWalk);  // the limbs move every frame
        ik = rig->ik();
        target = eng::GameObject::Create("target");
        world.Step(kFrame);
        // Measured on the left arm but also used for the right one, which relies on the rig being
        // symmetric.
        upperArm = Distance(rig->bone(B::LeftUpperArm), rig->bone(B::LeftLowerArm));
        lowerArm = Distance(rig->bone(B::LeftLowerArm), rig->bone(B::LeftHand));
    }

    eng::World world;
    eng::HumanoidRig* rig = nullptr;
    eng::FullBodyIK* ik = nullptr;
    eng::GameObject* target = nullptr;
    float upperArm = 0.f, lowerArm = 0.f;
};

TEST_F(IkTest, HandReachesAReachableTargetWithinACentimetre) {
    ik->leftHand.target = &target->transform();
    ik->leftHand.positionWeight = 1.f;
    const glm::vec3 shoulder = rig->bone(B::LeftUpperArm)->position();
    // Directions in the rig's own space. Their lengths are about 0.37, 0.42 and 0.41, short enough
    // for the arm to reach with a bent elbow.
    const glm::vec3 offsets[] = {{-0.1f, -0.2f, 0.3f}, {0.2f, 0.1f, 0.35f}, {0.f, -0.4f, 0.1f}};
    for (const glm::vec3& offset : offsets) {
        target->transform().SetPosition(shoulder + rig->transform().TransformDirection(offset));
        // The walk moves the arm before the solve, so the hand has to be on target in each of
        // these frames and not just settle there.
        for (int i = 0; i < 10; ++i) {
            world.Step(kFrame);
            EXPECT_LT(Distance(rig->bone(B::LeftHand), &target->transform()), 0.01f);
        }
        // The bones keep their lengths.
        EXPECT_NEAR(Distance(rig->bone(B::LeftUpperArm), rig->bone(B::LeftLowerArm)), upperArm,
                    1e-4f);
        EXPECT_NEAR(Distance(rig->bone(B::LeftLowerArm), rig->bone(B::LeftHand)), lowerArm, 1e-4f);
    }
}

TEST_F(IkTest, UnreachableTargetGetsAStraightArmPointingAtIt) {
    ik->rightHand.target = &target->transform();
    ik->rightHand.positionWeight = 1.f;
    // From the rig at (2, 0, 1) this is (8, 4, -4) away, nearly 10 units and far beyond the arm.
    target->transform().SetPosition({10, 4, -3});
    world.Step(kFrame);
    const glm::vec3 shoulder = rig->bone(B::RightUpperArm)->position();
    const glm::vec3 hand = rig->bone(B::RightHand)->position();
    const glm::vec3 toTarget = glm::normalize(target->transform().position() - shoulder);
    EXPECT_GT(glm::dot(glm::normalize(hand - shoulder), toTarget), 0.9998f);  // within ~1 degree
    // Shoulder to hand equals the sum of both bones only when the elbow is straight, and it also
    // shows that the bones were not stretched.
    EXPECT_NEAR(glm::length(hand - shoulder), upperArm + lowerArm, 1e-3f);
}

TEST_F(IkTest, StraightLegBendsItsKneeForward) {
    // Bind pose: legs straight. A foot target below the hip forces a bend.
    rig->animator()->SetEnabled(false);
    rig->animator()->SetInteger("animInt", testClips::kStand);
    eng::Transform* hip = rig->bone(B::RightUpperLeg);
    // The quaternion is given as w, x, y, z, so this is the identity. A perfectly straight leg has
    // no bend of its own to follow, so the solver has to choose the side.
    for (const B bone : {B::RightUpperLeg, B::RightLowerLeg, B::Pelvis})
        rig->bone(bone)->SetLocalRotation({1, 0, 0, 0});
    ik->rightFoot.target = &target->transform();
    ik->rightFoot.positionWeight = 1.f;
    target->transform().SetPosition(hip->position() - glm::vec3(0, 0.5f, 0));
    world.Step(kFrame);
    EXPECT_LT(Distance(rig->bone(B::RightFoot), &target->transform()), 0.01f);
    const glm::vec3 kneeOut = rig->bone(B::RightLowerLeg)->position() - hip->position();
    // Projects the hip to knee offset on the rig's forward. A knee bending backwards gives a
    // negative value, one bending sideways a value near 0.
    EXPECT_GT(glm::dot(kneeOut, rig->transform().forward()), 0.2f);
}

TEST_F(IkTest, BodyEffectorMovesThePelvisAndLimbsStillReach) {
    rig->animator()->speed = 0.f;  // a still pose to measure the pelvis against
    auto* seat = eng::GameObject::Create("seat");
    auto* pedal = eng::GameObject::Create("pedal");
    // Taken before the body effector has a target, so it is the unmoved pelvis that the weights
    // blend from.
    const glm::vec3 animated = rig->bone(B::Pelvis)->position();
    seat->transform().SetPosition(animated + glm::vec3(0, -0.3f, 0.2f));
    // About 0.78 from the hip at first. Lowering the pelvis brings the hip closer, so the leg must
    // bend more to stay on the pedal.
    pedal->transform().SetPosition(rig->bone(B::LeftUpperLeg)->position() +
                                   glm::vec3(0, -0.7f, 0.35f));
    ik->body.target = &seat->transform();
    ik->leftFoot.target = &pedal->transform();
    ik->leftFoot.positionWeight = 1.f;
    for (const float weight : {1.f, 0.5f, 0.f}) {
        SCOPED_TRACE(weight);
        ik->body.positionWeight = weight;
        world.Step(kFrame);
        // At weight 0.5 the pelvis should move by half the seat offset, (0, -0.15, 0.1). Ending
        // with weight 0 shows that nothing of the earlier shifts is left behind.
        const glm::vec3 expected = glm::mix(animated, seat->transform().position(), weight);
        EXPECT_LT(glm::length(rig->bone(B::Pelvis)->position() - expected), 1e-4f);
        EXPECT_LT(Distance(rig->bone(B::LeftFoot), &pedal->transform()), 0.01f);
    }
}

TEST_F(IkTest, WeightZeroLeavesTheAnimatedPose) {
    // A twin without IK targets plays the same clip at the same time.
    eng::HumanoidRig* twin =
        eng::HumanoidRig::Build("twin", nullptr, eng::RigLook::Preset(0), testClips::Controller());
    // Same place and angle as the fixture's rig, because the comparison below uses positions in
    // the world.
    twin->transform().SetPosition({2, 0, 1});
    twin->transform().SetEulerAngles({0, 30, 0});
    twin->animator()->SetInteger("animInt", testClips::kWalk);
    for (eng::FullBodyIK::Effector* e :
         {&ik->leftHand, &ik->rightHand, &ik->leftFoot, &ik->rightFoot, &ik->body}) {
        e->target = &target->transform();
        e->positionWeight = 0.f;
    }
    // Far from the hands, feet and pelvis, so even a slight pull from a zero weight would exceed
    // the tolerance.
    target->transform().SetPosition({0, 3, 0});
    // Align the clocks: both rigs restart the walk in the same frame.
    rig->animator()->SetInteger("animInt", testClips::kStand);
    twin->animator()->SetInteger("animInt", testClips::kStand);
    rig->animator()->SetInteger("animInt", testClips::kWalk);
    twin->animator()->SetInteger("animInt", testClips::kWalk);
    for (int i = 0; i < 20; ++i) world.Step(kFrame);
    // Compares the whole skeleton, since an effector could also disturb bones along its chain or
    // the spine.
    for (int b = 0; b < eng::kHumanoidBoneCount; ++b) {
        const auto bone = static_cast<B>(b);
        EXPECT_LT(glm::length(rig->bone(bone)->position() - twin->bone(bone)->position()), 1e-5f)
            << eng::BoneName(bone);
    }
}

}  // namespace
