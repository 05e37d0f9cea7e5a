// The path movement: speed blend, die timer, vertical blend, run-up, final jump, rocks.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "game/physicsLayers.h"
#include "raceFixture.h"
#include "racers/heroStateBaseSO.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"
#include "vehicles/myBike.h"

namespace {

// A mode whose die action counts how often it is raised.
class countingMode : public kestrel::heroStateBaseSO {
  public:
    int raised = 0;

  protected:
    // With run false the caller only asks whether the name is known, so the count must not move
    // then. A name other than Count is refused with false.
    bool BoundAction(std::string_view name, bool run) override {
        if (name != "Count") return false;
        if (run) ++raised;
        return true;
    }
};

// The racer is spawned but not started, so tests begin from the wait state and start it
// themselves. The movement pointer is borrowed from the racer, which owns the container.
class movementFixture : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        racer = Spawn();
        movement = racer->_movementContainer.get();
    }
    // Started and running, with a counting die action as its mode.
    countingMode& CountingRace() {
        game->StartPlay();
        Frame();
        // The mode is swapped in after the start and its first frame, replacing the one the racer
        // began with. The racer's record keeps the asset alive, so the returned reference holds
        // until mySO is replaced.
        auto mode = std::make_shared<countingMode>();
        mode->dieMethod = {"Count"};
        racer->myHeroState.mySO = mode;
        return *mode;
    }

    kestrel::hero* racer = nullptr;
    kestrel::movementContainer* movement = nullptr;
};

TEST_F(movementFixture, WaitingRacerStaysKinematicAtTheStart) {
    Seconds(1.f);
    EXPECT_EQ(movement->myState, MoveState::wait);
    EXPECT_FLOAT_EQ(movement->pathDistance, 0.f);
    EXPECT_TRUE(movement->myRigi->isKinematic());
    racer->StartPlay();
    EXPECT_EQ(movement->myState, MoveState::moveOnRoad);
    EXPECT_EQ(movement->prevState, MoveState::wait);
    EXPECT_FALSE(movement->myRigi->isKinematic());
}

TEST_F(movementFixture, SpeedBlendsLinearlyToTheTarget) {
    movement->curSpeed = 4.f;
    // Target 10, die time 100 s, blend time 2 s. From 4 the speed covers half of the missing 6 in
    // the first second, which gives 7, and stays at 10 in the third instead of running past.
    movement->SetSpeedValues(10.f, 100.f, 2.f, 0.f);
    Seconds(1.f);
    EXPECT_NEAR(movement->curSpeed, 7.f, 1e-4f);
    Seconds(1.f);
    EXPECT_NEAR(movement->curSpeed, 10.f, 1e-4f);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(movement->curSpeed, 10.f);
}

TEST_F(movementFixture, ZeroBlendTimeKeepsTheSpeed) {
    movement->curSpeed = 4.f;
    movement->SetSpeedValues(10.f, 100.f, 0.f, 0.f);
    Seconds(1.f);
    EXPECT_FLOAT_EQ(movement->curSpeed, 4.f);
}

TEST_F(movementFixture, DieActionFiresEveryFrameFromItsTimeUntilNewValues) {
    countingMode& mode = CountingRace();
    // The die time is 0.5 s and 31 frames make 0.484375 s, just short of it. From frame 32 on each
    // frame raises the action, so two more give 3; new values start the time from 0 again.
    movement->SetSpeedValues(5.f, 0.5f, 1.f, 0.f);
    Frames(31);
    EXPECT_EQ(mode.raised, 0);
    Frame();  // 32 frames of 1/64 s: exactly 0.5 s
    EXPECT_EQ(mode.raised, 1);
    Frames(2);
    EXPECT_EQ(mode.raised, 3);
    movement->SetSpeedValues(5.f, 0.5f, 1.f, 0.f);
    Frames(31);
    EXPECT_EQ(mode.raised, 3);
}

TEST_F(movementFixture, DieActionWaitsForThePlay) {
    auto mode = std::make_shared<countingMode>();
    mode->dieMethod = {"Count"};
    racer->myHeroState.mySO = mode;
    // The game is not started here, so twice the die time may pass without a raise; the finished
    // state must hold it back just as well.
    movement->SetSpeedValues(5.f, 0.5f, 1.f, 0.f);
    Seconds(1.f);
    EXPECT_EQ(mode->raised, 0);
    game->SetState(kestrel::gameManager::State::fin);
    Seconds(1.f);
    EXPECT_EQ(mode->raised, 0);
}

TEST_F(movementFixture, BoardLeavingWaterSnapsToThePathHeight) {
    racer->StartPlay();
    movement->SetState(MoveState::surfOnLine);
    movement->SetState(MoveState::moveOnRoad);
    movement->SetSpeedValues(5.f, 60.f, 1.f, 0.f);
    // The height blend runs from 0, so a timer put at 2 is already past its end and the height is
    // taken at once. Coming from swimming the timer starts at 0 and the height blends.
    EXPECT_FLOAT_EQ(movement->vertTimer, 2.f);
    movement->SetState(MoveState::swim);
    movement->SetState(MoveState::moveOnRoad);
    movement->SetSpeedValues(5.f, 60.f, 1.f, 0.f);
    EXPECT_FLOAT_EQ(movement->vertTimer, 0.f);
}

TEST_F(movementFixture, HeightBlendsToThePathWithinHalfASecond) {
    racer->StartPlay();
    movement->yTarget = 4.f;
    movement->SetSpeedValues(5.f, 60.f, 1.f, 0.f);
    Seconds(0.25f);
    EXPECT_NEAR(movement->yTarget, 2.f, 1e-4f);
    Seconds(0.25f);
    EXPECT_NEAR(movement->yTarget, 0.f, 1e-4f);
}

struct RunUpCase {
    bool player;
    int finalPlace;
    float progress;
    float factor;  // after 2 s of run-up
};
void PrintTo(const RunUpCase& c, std::ostream* os) {
    *os << (c.player ? "player" : "bot") << " place " << c.finalPlace << " progress " << c.progress;
}

class runUp : public movementFixture, public ::testing::WithParamInterface<RunUpCase> {};

TEST_P(runUp, FactorFollowsTappingOrPlace) {
    const RunUpCase& c = GetParam();
    kestrel::hero* runner = c.player ? racer : Spawn(kestrel::racerTemplates::kBot);
    runner->myPath = path;
    runner->StartPlay();
    runner->myFinalPlace = c.finalPlace;
    level->finalJumpProg = c.progress;
    runner->SetState(kestrel::hero::State::final);
    Seconds(2.f);
    EXPECT_NEAR(runner->_movementContainer->moveFollowCoef, c.factor, 2e-3f);
}

// The player's factor follows the tapping as 2 + 4 * progress, so 0.5 gives 4. A bot's follows its
// place and ignores progress: place 0 gets the full 6, and places 1 and 2 get 2 even at progress
// 1.
INSTANTIATE_TEST_SUITE_P(
    final, runUp,
    ::testing::Values(RunUpCase{true, 0, 0.f, 2.f}, RunUpCase{true, 0, 1.f, 6.f},
                      RunUpCase{true, 0, 0.5f, 4.f}, RunUpCase{false, 0, 0.f, 6.f},
                      RunUpCase{false, 1, 1.f, 2.f}, RunUpCase{false, 2, 1.f, 2.f}));

struct JumpCase {
    float progress;
    bool maxForces;
};
void PrintTo(const JumpCase& c, std::ostream* os) { *os << "progress " << c.progress; }

class finalJump : public movementFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(finalJump, ForcesAndThrowDelayFollowTheTapping) {
    const JumpCase& c = GetParam();
    eng::Physics::SetGravity(glm::vec3(0.f));
    racer->StartPlay();
    racer->SwitchMode(Mode::bike);
    auto* bike = dynamic_cast<kestrel::myBike*>(racer->myHeroState.mySO->myTransport.get());
    ASSERT_NE(bike, nullptr);
    Frame();
    level->finalJumpProg = c.progress;
    // Read before the jump begins, since entering finalJump raises the connector by 0.2 as the
    // rider stands up.
    const float pelvisY = bike->bodyIkConnector->transform().localPosition().y;
    movement->SetState(MoveState::finalJump);
    const float forward =
        c.maxForces ? movement->maxForwardJumpForce : movement->minForwardJumpForce;
    const float up = c.maxForces ? movement->maxUpJumpForce : movement->minUpJumpForce;
    const float mass = movement->myRigi->mass();
    const glm::vec3 v = movement->myRigi->velocity();
    // The jump force acts once as an impulse, so the speed is force over mass with no time in it.
    // It is read before a frame passes.
    EXPECT_NEAR(v.z, forward / mass, 1e-3f);
    EXPECT_NEAR(v.y, up / mass, 1e-3f);
    EXPECT_TRUE(bike->isStanding);
    EXPECT_NEAR(bike->bodyIkConnector->transform().localPosition().y, pelvisY + 0.2f, 1e-5f);

    const float delay =
        c.maxForces ? movement->maxDisconnectDelayTime : movement->minDisconnectDelayTime;
    // Two frames before the delay ends nothing has been thrown; three frames later it is one frame
    // past, and rider and bike are loose.
    Seconds(delay - 2 * kFrame);
    EXPECT_EQ(racer->myState, kestrel::hero::State::move);
    Seconds(3 * kFrame);
    EXPECT_EQ(racer->myState, kestrel::hero::State::finalJump);
    EXPECT_EQ(racer->transform().parent(), nullptr);
    EXPECT_EQ(bike->transform().parent(), nullptr);
    EXPECT_FALSE(bike->myRigi->isKinematic());
    EXPECT_EQ(bike->myState, kestrel::myBike::State::move);
    EXPECT_FLOAT_EQ(movement->myCollider->transform().localScale().x, 2.f);
}

INSTANTIATE_TEST_SUITE_P(tapping, finalJump,
                         ::testing::Values(JumpCase{0.f, false}, JumpCase{1.f, true}));

TEST_F(movementFixture, PathEndStartsTheJumpAlsoWithoutABike) {
    racer->StartPlay();
    // Half a unit past the end is set by hand and no jump is asked for, so the movement has to
    // notice the end of the path itself.
    movement->pathDistance = kPathLength + 0.5f;
    Frame();
    EXPECT_EQ(movement->myState, MoveState::finalJump);
    Seconds(movement->minDisconnectDelayTime + 0.1f);
    EXPECT_EQ(racer->myState, kestrel::hero::State::finalJump);
}

TEST_F(movementFixture, FreePhysicsPushesForwardUpToTheSpeed) {
    eng::Physics::SetGravity(glm::vec3(0.f));
    movement->followPath = false;
    racer->StartPlay();
    // The blend time of 0 leaves curSpeed alone, so it is set by hand below. The fourth value is
    // the push: one fixed step adds 1 to the forward speed, and half a second more must not take
    // it past 3.
    movement->SetSpeedValues(3.f, 60.f, 0.f, 1.f);
    movement->curSpeed = 3.f;
    movement->sts = 0.f;
    movement->startSp = 3.f;
    world.Step(eng::Time::fixedDeltaTime);
    EXPECT_NEAR(movement->myRigi->velocity().z, 1.f, 1e-4f);
    Seconds(0.5f);
    EXPECT_NEAR(movement->myRigi->velocity().z, 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(movement->pathDistance, 0.f);  // no path following
}

// The HUD's fill is 0 up to distance 1 and full at the path's length, in free physics too.
TEST_F(movementFixture, ProgressReportCountsFromDistanceOneToThePathsEnd) {
    auto* ui = eng::GameObject::Create("UI")->AddComponent<kestrel::uiManager>();
    auto* hud = eng::GameObject::Create("HUD")->AddComponent<kestrel::upPanelUI>();
    hud->fillImage = eng::GameObject::Create("Fill")->AddComponent<eng::Image>();
    ui->_upPanelUi = hud;
    movement->followPath = false;  // the distance stays where it is put
    racer->StartPlay();
    // The fill runs over the distance between 1 and the path's end: with a length of 200, 100.5
    // gives 99.5 / 199 = 0.5. Below 1 it stays 0 and does not go negative.
    const struct {
        float distance;
        float fill;
    } cases[] = {{0.5f, 0.f}, {1.f, 0.f}, {100.5f, 0.5f}, {kPathLength, 1.f}};
    for (const auto& c : cases) {
        movement->pathDistance = c.distance;
        Frame();
        EXPECT_FLOAT_EQ(hud->fillImage->fillAmount(), c.fill) << "distance " << c.distance;
    }
}

class rockFixture : public movementFixture {
  protected:
    void SetUp() override {
        movementFixture::SetUp();
        eng::Physics::SetGravity(glm::vec3(0.f));
        racer->StartPlay();
        movement->pathDistance = 2.f;
        Frame();
    }
    // A rock just ahead of the racer.
    void DropRock() {
        eng::GameObject* rock = eng::GameObject::Create("Rock");
        rock->SetLayer(kestrel::physicsLayers::kRock);
        rock->AddComponent<eng::BoxCollider>()->SetSize({4.f, 4.f, 1.f});
        // The box is 1 deep and its centre 0.8 ahead, so its near face is 0.3 in front of the
        // movement's origin.
        rock->transform().SetPosition(movement->transform().position() + glm::vec3(0, 0.9f, 0.8f));
    }
};

TEST_F(rockFixture, KnocksTheRacerFourBackEvenBehindTheStart) {
    DropRock();
    const float before = movement->pathDistance;
    Frames(3);
    ASSERT_TRUE(log.Contains("ROCK COLLIDER False"));
    EXPECT_LT(movement->pathDistance, before);
    // The racer set out from about 2, so 4 back puts it near -2: the distance is not held at 0.
    // The margin covers what it runs in the three frames.
    EXPECT_NEAR(movement->pathDistance, before - 4.f, 0.5f);
}

TEST_F(rockFixture, LiftsAFallingRacerInstead) {
    movement->StartFalling();
    EXPECT_TRUE(movement->isFalling);
    DropRock();
    const float before = movement->pathDistance;
    Frames(3);
    ASSERT_TRUE(log.Contains("ROCK COLLIDER True"));
    EXPECT_GT(movement->pathDistance, before);
    Seconds(1.f);
    EXPECT_FALSE(movement->isFalling);
}

}  // namespace
