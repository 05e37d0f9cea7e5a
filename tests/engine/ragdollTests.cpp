// Ragdoll of the humanoid rig: falling in one piece, being driven, and giving the bones back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/rig/HumanoidRig.h"
#include "tests/engine/testClips.h"

namespace {

using B = eng::HumanoidBone;
constexpr float kFrame = 1.f / 60.f;

// Pulls the ragdoll's root body toward a point each physics step, as the final jump does.
class RootPull : public eng::Behaviour {
  public:
    eng::Ragdoll* ragdoll = nullptr;
    glm::vec3 target{0.f};
    void FixedUpdate() override {
        eng::RigidBody* root = ragdoll->rootBody();
        root->SetVelocity((target - root->position()) * 5.f);
    }
};

class RagdollTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto* ground = eng::GameObject::Create("ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<eng::BoxCollider>()->SetSize({40, 1, 40});
        rig = eng::HumanoidRig::Build("runner", nullptr, eng::RigLook::Preset(3),
                                      testClips::Controller());
        rig->transform().SetPosition({0, 1.f, 0});
        ragdoll = rig->ragdoll();
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Step(kFrame);
            worstJoint = std::max(worstJoint, ragdoll->JointError());
        }
    }
    glm::vec3 Bone(B b) const { return rig->bone(b)->position(); }

    eng::World world;
    eng::HumanoidRig* rig = nullptr;
    eng::Ragdoll* ragdoll = nullptr;
    float worstJoint = 0.f;
};

TEST_F(RagdollTest, FallsUnderGravityWithJointsHolding) {
    // Running forward at 3 m/s, then let go: the parts keep that motion.
    rig->animator()->SetInteger("animInt", testClips::kWalk);
    for (int i = 0; i < 20; ++i) {
        rig->transform().SetPosition(rig->transform().position() + glm::vec3(0, 0, 3.f * kFrame));
        world.Step(kFrame);
    }
    const glm::vec3 start = Bone(B::Pelvis);
    ragdoll->EnableRagdoll();
    EXPECT_TRUE(ragdoll->isRagdoll());
    EXPECT_FALSE(rig->animator()->enabled());
    EXPECT_FALSE(ragdoll->rootBody()->isKinematic());
    Run(0.1f);
    EXPECT_GT(ragdoll->rootBody()->velocity().z, 2.f);
    Run(2.9f);
    const glm::vec3 pelvis = Bone(B::Pelvis);
    EXPECT_GT(pelvis.z, start.z + 0.5f);  // carried on forward
    EXPECT_LT(pelvis.y, 0.4f);            // down on the ground...
    EXPECT_GT(pelvis.y, 0.f);             // ...not through it
    EXPECT_LT(Bone(B::Head).y, 0.6f);     // lying, not standing
    // A landing stretches the joints for a moment, never far; at rest they are together.
    EXPECT_LT(worstJoint, 0.2f);
    EXPECT_LT(ragdoll->JointError(), 0.03f);
    // The skeleton stays whole: each limb keeps its length.
    const std::array<std::array<B, 2>, 4> limbs = {{{B::LeftUpperLeg, B::LeftLowerLeg},
                                                    {B::RightLowerLeg, B::RightFoot},
                                                    {B::LeftUpperArm, B::LeftLowerArm},
                                                    {B::Chest, B::Head}}};
    for (const auto& [a, b] : limbs)
        EXPECT_NEAR(glm::length(Bone(b) - Bone(a)), glm::length(rig->bone(b)->localPosition()),
                    0.03f)
            << eng::BoneName(a);
}

TEST_F(RagdollTest, RootBodyCanBeDrivenByVelocity) {
    auto* pull = rig->gameObject().AddComponent<RootPull>();
    pull->ragdoll = ragdoll;
    pull->target = Bone(B::Pelvis) + glm::vec3(3, 1, 2);
    ragdoll->EnableRagdoll();
    Run(2.f);
    // 3.7 m away at the start; the weight of the limbs hangs it a little below the point.
    EXPECT_LT(glm::length(Bone(B::Pelvis) - pull->target), 0.4f);
    // Held at the hips, the rest hangs from it, still swinging a little.
    EXPECT_LT(Bone(B::LeftFoot).y, Bone(B::Pelvis).y - 0.1f);
    EXPECT_LT(Bone(B::Head).y, Bone(B::Pelvis).y);
    // The jerk of a 3.7 m pull in one go stretches the joints, never far.
    EXPECT_LT(worstJoint, 0.25f);
    EXPECT_LT(ragdoll->JointError(), 0.05f);
}

TEST_F(RagdollTest, DisableGivesTheBonesBackInTheAnimatedPose) {
    rig->animator()->speed = 0.f;
    world.Step(kFrame);
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
    };
    std::array<Pose, eng::kHumanoidBoneCount> animated;
    for (int b = 0; b < eng::kHumanoidBoneCount; ++b) {
        const eng::Transform* t = rig->bone(static_cast<B>(b));
        animated[b] = {t->localPosition(), t->localRotation()};
    }
    ragdoll->EnableRagdoll();
    Run(1.5f);
    ASSERT_LT(Bone(B::Pelvis).y, 0.6f);  // it did fall
    ragdoll->DisableRagdoll();
    EXPECT_FALSE(ragdoll->isRagdoll());
    EXPECT_TRUE(rig->animator()->enabled());
    EXPECT_TRUE(rig->ik()->enabled());
    EXPECT_TRUE(ragdoll->rootBody()->isKinematic());
    for (int step = 0; step < 2; ++step) {  // at once, and still after a frame
        for (int b = 0; b < eng::kHumanoidBoneCount; ++b) {
            const eng::Transform* t = rig->bone(static_cast<B>(b));
            EXPECT_LT(glm::length(t->localPosition() - animated[b].position), 1e-4f)
                << eng::BoneName(static_cast<B>(b));
            EXPECT_GT(std::abs(glm::dot(t->localRotation(), animated[b].rotation)), 0.9999f)
                << eng::BoneName(static_cast<B>(b));
        }
        Run(0.2f);
    }
    EXPECT_NEAR(Bone(B::Pelvis).y, 1.f + rig->bone(B::Pelvis)->localPosition().y, 1e-3f);
}

}  // namespace
