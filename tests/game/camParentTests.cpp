// The follow camera: when it follows, which parts of the rotation it takes, the speed pose
// and the water clamp.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "racers/hero.h"
#include "vehicles/camParent.h"

namespace {

// These tests build a racer, a rig and a camera hung under the rig, step the world by hand and
// compare the rig's pose with numbers worked out from the frame length. The fixture leaves the rig
// in its waiting state, where it holds its place. Tests about following first call StartFollowing,
// which plays the move pose through to the play state. Tests on the speed pose and the first water
// check need no such step. The frame is a power of two, so adding frames up loses nothing in
// float, and one frame of easing is 6 / 64 = 0.09375 of the gap.
constexpr float kFrame = 1.f / 64.f;
using Env = kestrel::gameplayManager::EnvLevelState;

class camParentTest : public ::testing::Test {
  protected:
    eng::World world;
    eng::GameObject* racerObject = eng::GameObject::Create("Player");
    kestrel::hero* racer = racerObject->AddComponent<kestrel::hero>();
    eng::GameObject* rig = eng::GameObject::Create("Cam Parent");
    // A child of the rig, so its local position is the pose offset alone, whatever the rig itself
    // does.
    eng::GameObject* cam = eng::GameObject::Create("Camera", &rig->transform());
    kestrel::camParent* follow = nullptr;

    void SetUp() override {
        racerObject->transform().SetPosition({0.f, 0.f, 10.f});
        // The fields are filled in before the batch ends, so the start pose and the racer are
        // known by the time the first frame runs.
        world.BeginAwakeBatch();
        follow = rig->AddComponent<kestrel::camParent>();
        follow->followObject = racerObject;
        follow->camObj = cam;
        follow->startParentEul = {0.f, 90.f, 0.f};
        follow->starCamPos = {0.f, 2.f, 3.f};
        follow->moveCamPos = {0.f, 4.f, -6.f};
        follow->closeCamPos = {0.f, 3.f, -5.f};
        follow->farCamPos = {0.f, 5.f, -9.f};
        follow->closeCamEul = {10.f, 0.f, 0.f};
        follow->farCamEul = {20.f, 0.f, 0.f};
        world.EndAwakeBatch();
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Whole frames of the move time, cut down by the cast, plus two so that the move has surely
    // ended. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void StartFollowing() {
        follow->SetMoveCam();
        Frames(static_cast<int>(kestrel::camParent::kMoveTime / kFrame) + 2);
        ASSERT_EQ(follow->myState, kestrel::camParent::State::play);
    }
};

TEST_F(camParentTest, StartsAtTheRacerInTheStartPoseAndWaitsWithoutFollowing) {
    EXPECT_EQ(follow->_hero.get(), racer);
    EXPECT_NEAR(rig->transform().position().z, 10.f, 1e-4f);
    EXPECT_NEAR(rig->transform().eulerAngles().y, 90.f, 1e-3f);
    racerObject->transform().SetPosition({0.f, 0.f, 50.f});
    Frames(20);
    EXPECT_NEAR(rig->transform().position().z, 10.f, 1e-4f);
    EXPECT_EQ(follow->myState, kestrel::camParent::State::wait);
    // The speed-pose easing runs in every state.
    EXPECT_LT(cam->transform().localPosition().z, 3.f);
}

TEST_F(camParentTest, TheMovePoseEndsInPlayAndThenThePositionFollows) {
    StartFollowing();
    EXPECT_NEAR(rig->transform().eulerAngles().y, 0.f, 1e-2f);
    racerObject->transform().SetPosition({0.f, 0.f, 20.f});
    // Read back rather than taken as 10, since the rig may still be a hair off the racer. From
    // exactly 10 the next frame would give 10 + 10 x 0.09375 = 10.9375.
    const float before = rig->transform().position().z;
    Frames(1);
    // One frame closes dt x 6 of the gap.
    EXPECT_NEAR(rig->transform().position().z, before + (20.f - before) * kFrame * 6.f, 1e-3f);
}

struct RotationCase {
    bool x, y, z;
    // In degrees, the rotation the rig settles at when the racer is turned 60 degrees about y.
    glm::vec3 expectedEuler;
};

class camParentRotation : public camParentTest,
                          public ::testing::WithParamInterface<RotationCase> {};

TEST_P(camParentRotation, TakesOnlyTheChosenPartsOfTheRacersRotation) {
    StartFollowing();
    const RotationCase c = GetParam();
    follow->rotationFollow = true;
    follow->followX = c.x;
    follow->followY = c.y;
    follow->followZ = c.z;
    racerObject->transform().SetRotation(eng::math::AngleAxis(60.f, {0.f, 1.f, 0.f}));
    // Each frame leaves about nine tenths of the gap, so after 200 of them what remains is far
    // below the half degree allowed.
    Frames(200);
    const glm::quat expected = eng::math::FromEuler(c.expectedEuler);
    EXPECT_LT(eng::math::Angle(rig->transform().rotation(), expected), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Flags, camParentRotation,
                         ::testing::Values(RotationCase{false, true, false, {0.f, 60.f, 0.f}},
                                           // (0, 0, 0, w) normalises to the identity.
                                           RotationCase{false, false, false, {0.f, 0.f, 0.f}}));

// The masked rotation is blended as it is, not made whole first: the less of it is left, the
// slower the rig turns.
TEST_F(camParentTest, AMaskedRotationTurnsTheRigAtItsOwnWeight) {
    // The rig ends the move unturned, so the angle from the identity below is just the one frame's
    // turn.
    StartFollowing();
    follow->rotationFollow = true;
    // 120 degrees about (1, 1, 1); only (0, 0.5, 0, 0.5) is followed, of length 0.71.
    racerObject->transform().SetRotation(glm::quat(0.5f, 0.5f, 0.5f, 0.5f));
    Frames(1);
    // dt x 6 of the way to it: (0, 0.047, 0, 0.953) normalised, 5.6 degrees. A whole
    // (0, 0.71, 0, 0.71) would have turned it 7.8 degrees.
    EXPECT_NEAR(eng::math::Angle(rig->transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 5.63f,
                0.05f);
}

TEST_F(camParentTest, TheFinalJumpPoseStopsRotationButNotPositionFollow) {
    StartFollowing();
    follow->rotationFollow = true;
    // This clears the flag set one line above, which is why the racer's 90 degree turn below must
    // leave the rig unturned while its move to z 40 is still followed.
    follow->FinCamStateBikeJump(5.f);
    EXPECT_FALSE(follow->rotationFollow);
    racerObject->transform().SetPositionAndRotation({0.f, 0.f, 40.f},
                                                    eng::math::AngleAxis(90.f, {0.f, 1.f, 0.f}));
    Frames(400);
    EXPECT_NEAR(rig->transform().position().z, 40.f, 0.05f);
    EXPECT_LT(eng::math::Angle(rig->transform().rotation(), glm::quat(1.f, 0.f, 0.f, 0.f)), 0.5f);
}

// Progress is clamped before blending: 2 counts as 1 and -1 as 0, so the ends compare equal
// without a tolerance. Half way, z is midway between -5 and -9, which is -7.
TEST_F(camParentTest, SpeedProgressOutsideZeroToOneGivesTheEndPosesExactly) {
    follow->RecalculateCam(2.f);
    EXPECT_EQ(follow->tarP, follow->farCamPos);
    EXPECT_EQ(follow->tarE, follow->farCamEul);
    follow->RecalculateCam(-1.f);
    EXPECT_EQ(follow->tarP, follow->closeCamPos);
    follow->RecalculateCam(0.5f);
    EXPECT_NEAR(follow->tarP.z, -7.f, 1e-5f);
}

TEST_F(camParentTest, OnWaterTheRigStaysWithinReachOfTheSurfaceInEveryState) {
    racer->myLevelState.myState = Env::water;
    racer->waterHeight = 1.f;
    racerObject->transform().SetPosition({0.f, -50.f, 10.f});
    // Placed by hand, because a waiting rig does not follow the racer down. It is back at -1.3
    // after a single frame, so the limit is set at once and not eased towards.
    rig->transform().SetPosition({0.f, -20.f, 10.f});
    Frames(1);
    EXPECT_NEAR(rig->transform().position().y, 1.f - 2.3f, 1e-4f);
    StartFollowing();
    // Now the follow pulls towards y -50 in every frame, and the clamp has to win each time.
    Frames(100);
    EXPECT_NEAR(rig->transform().position().y, 1.f - 2.3f, 1e-4f);
    // On road it follows the racer down.
    racer->myLevelState.myState = Env::road;
    Frames(100);
    EXPECT_LT(rig->transform().position().y, -40.f);
}

}  // namespace
