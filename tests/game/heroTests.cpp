// The racer controller: lava, die routines, switches, demo mode, bounce, start, stand-up.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/Ragdoll.h"
#include "engine/ui/WorldText.h"
#include "game/finishObj.h"
#include "game/physicsLayers.h"
#include "raceFixture.h"
#include "racers/bikeHeroStateSO.h"
#include "racers/gliderHeroStateSO.h"
#include "racers/heroAnim.h"
#include "racers/heroBot.h"
#include "racers/heroModel.h"
#include "racers/surfHeroStateSO.h"
#include "scenes/courseScenery.h"
#include "vehicles/camParent.h"
#include "vehicles/myBike.h"
#include "vehicles/myGlider.h"
#include "vehicles/mySurf.h"

using kestrel::hero;

namespace {

// Gives each case one player racer that is spawned but still waiting. Cases that need a running
// race call StartRace first, and extra racers are spawned before it so that they hear the start
// too.
class heroFixture : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        racer = Spawn();
    }
    void StartRace() {
        game->StartPlay();
        Frame();
    }
    // The racer in a mode on a ground, the asset told that ground at the start.
    void RideOn(Mode mode, Env ground) {
        // Writes the field directly instead of calling SetLevelState, so the ground is known
        // before the mode starts and no change of ground is handled for the mode being left.
        racer->myLevelState = Ground(ground);
        racer->SetHeroState(racer->StateRecord(mode));
    }
    // The cast is unchecked: T must be the asset class that belongs to the mode, or the reference
    // is to the wrong type.
    template <class T>
    T& Asset(Mode m) {
        return static_cast<T&>(*racer->StateRecord(m).mySO);
    }
    bool Active(const eng::Ref<eng::GameObject>& o) const { return o->activeSelf(); }

    hero* racer = nullptr;
};

// A frame is 1/64 s, which is exact in binary, so the limits can be tested to the frame. The timer
// is checked before the frame's time is added: after 66 frames the last check saw 65/64 s, past
// the one second at which smoke turns to fire.
TEST_F(heroFixture, LavaSmokesThenBurnsThenKillsAfterTwoSeconds) {
    StartRace();
    RideOn(Mode::bike, Env::road);
    racer->SetLevelState(Ground(Env::lava));
    Frames(64);  // lava timer 63/64 s when last checked
    EXPECT_TRUE(Active(racer->smokeParticleObject));
    EXPECT_FALSE(Active(racer->fireParticleObject));
    Frames(2);
    EXPECT_TRUE(Active(racer->fireParticleObject));
    EXPECT_FALSE(Active(racer->smokeParticleObject));
    Frames(63);  // 129 frames: timer exactly 2 at the last check
    EXPECT_EQ(racer->myState, hero::State::move);
    // Frame 130 checks 129/64 s. Exactly 2 s on the frame before was not enough, so the limit is
    // strict.
    Frame();
    EXPECT_EQ(racer->myState, hero::State::die);
    EXPECT_EQ(racer->_movementContainer->myState, MoveState::stop);
    // The dead racer has let go of the bike.
    EXPECT_EQ(racer->transform().parent(), nullptr);
    EXPECT_EQ(game->myState, kestrel::gameManager::State::loose);
}

// Each stay of 1.5 s is long enough to burn but too short to kill. If the timer were kept across
// the road, the second stay would bring it to about 3 s and the racer would be dead.
TEST_F(heroFixture, LeavingLavaPutsOutTheFireAndReturningStartsOver) {
    StartRace();
    RideOn(Mode::bike, Env::road);
    racer->SetLevelState(Ground(Env::lava));
    Seconds(1.5f);
    racer->SetLevelState(Ground(Env::road));
    Frame();
    EXPECT_FALSE(Active(racer->fireParticleObject));
    EXPECT_FALSE(Active(racer->smokeParticleObject));
    racer->SetLevelState(Ground(Env::lava));
    Seconds(1.5f);
    EXPECT_EQ(racer->myState, hero::State::move);
    EXPECT_TRUE(Active(racer->fireParticleObject));
}

TEST_F(heroFixture, GliderOverLavaNeverBurns) {
    StartRace();
    RideOn(Mode::plane, Env::road);
    racer->SetLevelState(Ground(Env::lava));
    // Longer than the 2 s that kill a racer on a bike. The timer must still be 0 afterwards, so in
    // the air the time is not even counted.
    Seconds(3.f);
    EXPECT_EQ(racer->myState, hero::State::move);
    EXPECT_FLOAT_EQ(racer->lavaTimer, 0.f);
    EXPECT_FALSE(Active(racer->smokeParticleObject));
    EXPECT_FALSE(Active(racer->fireParticleObject));
}

TEST_F(heroFixture, BotDyingOnLavaLosesTheRaceButThePlayerStaysUp) {
    hero* bot = Spawn(kestrel::racerTemplates::kBot);
    StartRace();
    // The bot is put straight into the die state, with no ground involved. Its death alone decides
    // the race, and the player then goes to loose and not to die.
    bot->SetState(hero::State::die);
    EXPECT_EQ(game->myState, kestrel::gameManager::State::loose);
    EXPECT_EQ(racer->myState, hero::State::loose);
}

enum class Vehicle { bike, surf, glider };

struct DieCase {
    Vehicle vehicle;
    Env ground;
    // Kept as a plain int because the three vehicles have State enums of their own.
    int vehicleState;  // the vehicle's State value afterwards
    Mode modeAfter;
    MoveState movementAfter;
    bool detached;  // the racer hangs free where it is
};
// GoogleTest finds this function by its name and uses it to show the parameter of a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const DieCase& c, std::ostream* os) {
    *os << "vehicle " << int(c.vehicle) << " on ground " << int(c.ground);
}

class dieRoutine : public heroFixture, public ::testing::WithParamInterface<DieCase> {};

TEST_P(dieRoutine, FallsBackWithoutSwitchEffect) {
    const DieCase& c = GetParam();
    StartRace();
    const Mode mode = c.vehicle == Vehicle::bike   ? Mode::bike
                      : c.vehicle == Vehicle::surf ? Mode::surf
                                                   : Mode::plane;
    RideOn(mode, c.ground);
    Frame();
    // Taken before the racer dies, because the racer may be in another mode afterwards while the
    // old vehicle still has to be read.
    eng::Ref<eng::GameObject> vehicle = racer->StateRecord(mode).mySO->transportObject;
    ASSERT_TRUE(vehicle);
    // Tries the bike, then the board, and takes anything else for a glider without a check, so the
    // vehicle must be one of these three.
    auto state = [&]() -> int {
        if (auto* b = vehicle->GetComponent<kestrel::myBike>()) return int(b->myState);
        if (auto* s = vehicle->GetComponent<kestrel::mySurf>()) return int(s->myState);
        return int(vehicle->GetComponent<kestrel::myGlider>()->myState);
    };
    // Each asset's own routine is called directly whatever the ground is, so DieInWater also runs
    // on road and lava. The outcome depends on the ground the racer was given, not on the
    // routine's name.
    switch (c.vehicle) {
        case Vehicle::bike:
            Asset<kestrel::bikeHeroStateSO>(mode).DieInWater();
            break;
        case Vehicle::surf:
            Asset<kestrel::surfHeroStateSO>(mode).DieOnRoad();
            break;
        case Vehicle::glider:
            Asset<kestrel::gliderHeroStateSO>(mode).GliderDie();
            break;
    }
    EXPECT_EQ(state(), c.vehicleState);
    EXPECT_EQ(racer->myHeroState.myState, c.modeAfter);
    EXPECT_EQ(racer->_movementContainer->myState, c.movementAfter);
    EXPECT_EQ(racer->transform().parent() == nullptr, c.detached);
    // An ordinary switch leaves one such effect; falling back to running or swimming must not.
    EXPECT_EQ(Count("Switch Effect"), 0);
}

// The numeric values of the vehicles' own State enums, compared with the ints read above.
// Reordering one of those enums means changing these too.
constexpr int kBikeMove = 1, kBikeSwim = 3, kBikeDead = 5, kSurfRoad = 3, kGliderDead = 2;

// A bike leaves its rider running on road and lava, swimming in water, and hanging free in its old
// mode over a hole. A board always leaves a runner, though over water the movement stays
// surfOnLine. A glider gives a runner on road and a swimmer in water, and over lava or a hole the
// racer hangs free, still in plane mode.
INSTANTIATE_TEST_SUITE_P(
    grounds, dieRoutine,
    ::testing::Values(
        DieCase{Vehicle::bike, Env::road, kBikeDead, Mode::run, MoveState::moveOnRoad, false},
        DieCase{Vehicle::bike, Env::water, kBikeSwim, Mode::swim, MoveState::swim, false},
        DieCase{Vehicle::bike, Env::lava, kBikeDead, Mode::run, MoveState::moveOnRoad, false},
        DieCase{Vehicle::bike, Env::hole, kBikeMove, Mode::bike, MoveState::moveOnRoad, true},
        DieCase{Vehicle::surf, Env::road, kSurfRoad, Mode::run, MoveState::moveOnRoad, false},
        DieCase{Vehicle::surf, Env::water, kSurfRoad, Mode::run, MoveState::surfOnLine, false},
        DieCase{Vehicle::surf, Env::lava, kSurfRoad, Mode::run, MoveState::moveOnRoad, false},
        DieCase{Vehicle::surf, Env::hole, kSurfRoad, Mode::run, MoveState::moveOnRoad, false},
        DieCase{Vehicle::glider, Env::road, kGliderDead, Mode::run, MoveState::moveOnRoad, false},
        DieCase{Vehicle::glider, Env::water, kGliderDead, Mode::swim, MoveState::swim, false},
        DieCase{Vehicle::glider, Env::lava, kGliderDead, Mode::plane, MoveState::fly, true},
        DieCase{Vehicle::glider, Env::hole, kGliderDead, Mode::plane, MoveState::fly, true}));

TEST_F(heroFixture, HeroToBodyPutsRiderAndAnchorsUnderTheBoardModel) {
    StartRace();
    RideOn(Mode::surf, Env::water);
    auto& surfMode = Asset<kestrel::surfHeroStateSO>(Mode::surf);
    kestrel::mySurf* board = surfMode._mySurf.get();
    surfMode.HeroToBody();
    // The model is the board's first child. Once racer and anchors hang under it instead of under
    // the board's root, they follow the model's own motion.
    eng::Transform* model = board->transform().GetChild(0);
    EXPECT_EQ(racer->transform().parent(), model);
    EXPECT_EQ(board->bodyIkConnector->transform().parent(), model);
    EXPECT_EQ(board->leftHandIkConnector->transform().parent(), model);
    EXPECT_TRUE(board->myCollider->enabled());
}

TEST_F(heroFixture, BikeOutOfTimeInWaterSinksThroughTheDieAction) {
    StartRace();
    RideOn(Mode::bike, Env::water);
    auto* bike = Asset<kestrel::bikeHeroStateSO>(Mode::bike)._myBike.get();
    // The limit is read from the asset, so retuning it does not break the test. Entry 1 is the one
    // that applies on this ground.
    const float limit = Asset<kestrel::bikeHeroStateSO>(Mode::bike).myBikeCollaborations[1].dieTime;
    // The two waits bracket the limit: 0.05 s short of it the bike still moves, 0.05 s past it the
    // bike has sunk and its rider swims.
    Seconds(limit - 0.05f);
    EXPECT_EQ(bike->myState, kestrel::myBike::State::move);
    Seconds(0.1f);
    EXPECT_EQ(bike->myState, kestrel::myBike::State::swim);
    EXPECT_EQ(racer->myHeroState.myState, Mode::swim);
}

TEST_F(heroFixture, LosingRacerStopsTheBikeRoutineAfterLettingGo) {
    StartRace();
    RideOn(Mode::bike, Env::road);
    auto* bike = Asset<kestrel::bikeHeroStateSO>(Mode::bike)._myBike.get();
    // Sets only the field, without SetState and what that would set off, so the die routine alone
    // meets a racer that has already lost.
    racer->myState = hero::State::loose;
    Asset<kestrel::bikeHeroStateSO>(Mode::bike).DieInWater();
    // On road the same call normally wrecks the bike and leaves a runner. Here it gets only as far
    // as letting the racer go, and the bike's state stays untouched.
    EXPECT_EQ(bike->myState, kestrel::myBike::State::move);
    EXPECT_EQ(racer->transform().parent(), nullptr);
}

TEST_F(heroFixture, FlipSwitchStartsTheNewModeInTheSameCall) {
    StartRace();
    racer->mySwitchType = hero::SwitchType::flipForw;
    // The checks come before any frame is stepped, so the new mode must be complete when this call
    // returns, while the flip animation has only begun.
    racer->SwitchMode(Mode::bike);
    EXPECT_EQ(racer->myHeroState.myState, Mode::bike);
    EXPECT_EQ(racer->nextHeroState.myState, Mode::bike);
    EXPECT_TRUE(Asset<kestrel::bikeHeroStateSO>(Mode::bike)._myBike);
    EXPECT_EQ(Playing(*racer->myAnim), Anim::flipForward);
    Frame();
    EXPECT_EQ(Count("Switch Effect"), 1);
}

TEST_F(heroFixture, SwitchWrecksTheOldVehicleAndPinsTheNewOneLater) {
    StartRace();
    racer->SwitchMode(Mode::bike);
    auto& bikeMode = Asset<kestrel::bikeHeroStateSO>(Mode::bike);
    kestrel::myBike* bike = bikeMode._myBike.get();
    EXPECT_EQ(racer->transform().parent(), &bike->transform());
    // The hands are not pinned by the switch itself; that waits for the asset's delayConnect.
    EXPECT_FLOAT_EQ(racer->myIK->leftHand.positionWeight, 0.f);
    Seconds(bikeMode.delayConnect + 0.05f);
    EXPECT_FLOAT_EQ(racer->myIK->leftHand.positionWeight, 1.f);
    EXPECT_EQ(racer->myIK->body.target.get(), &bike->bodyIkConnector->transform());
    racer->SwitchMode(Mode::plane);
    // The pointer is still good here: a vehicle that is left becomes a wreck first and does not
    // vanish at once.
    EXPECT_EQ(bike->myState, kestrel::myBike::State::dead);
    EXPECT_TRUE(log.Contains("DisconnectIK"));
    auto& gliderMode = Asset<kestrel::gliderHeroStateSO>(Mode::plane);
    Seconds(gliderMode.delayConnect + 0.05f);
    EXPECT_FLOAT_EQ(racer->myIK->rightHand.positionWeight, 1.f);
    // A glider is held by the hands only, so the foot and body weights that the bike had raised
    // must come down again.
    EXPECT_FLOAT_EQ(racer->myIK->leftFoot.positionWeight, 0.f);
    EXPECT_FLOAT_EQ(racer->myIK->body.positionWeight, 0.f);
}

TEST_F(heroFixture, LatePinningOfALeftModeStillLandsThenTheNextModeRetargets) {
    StartRace();
    auto& bikeMode = Asset<kestrel::bikeHeroStateSO>(Mode::bike);
    auto& gliderMode = Asset<kestrel::gliderHeroStateSO>(Mode::plane);
    // Both delays are whole numbers of frames. The bike's pinning is due at 0.25 s; the glider,
    // switched to at 0.125 s, is due at 0.375 s. The checks fall at 0.3125 s and 0.4375 s, one
    // after each.
    bikeMode.delayConnect = 0.25f;
    gliderMode.delayConnect = 0.25f;
    racer->SwitchMode(Mode::bike);
    kestrel::myBike* bike = bikeMode._myBike.get();
    Seconds(0.125f);
    racer->SwitchMode(Mode::plane);
    Seconds(0.1875f);  // the bike's pinning is due, the glider's not yet
    // Leaving the bike does not cancel its pending pinning, so for a moment the feet of a glider
    // pilot are pinned to the bike.
    EXPECT_FLOAT_EQ(racer->myIK->leftFoot.positionWeight, 1.f);
    EXPECT_EQ(racer->myIK->leftFoot.target.get(), &bike->leftFootIkConnector->transform());
    Seconds(0.125f);
    EXPECT_EQ(racer->myIK->leftHand.target.get(), &gliderMode._myGlider->leftHandIK->transform());
    // The glider's pinning has to release the feet as well as move the hands, or the late bike
    // pinning would stay.
    EXPECT_FLOAT_EQ(racer->myIK->leftFoot.positionWeight, 0.f);
}

struct GrowCase {
    Mode mode;
    float turn;  // degrees the model starts turned by
};
void PrintTo(const GrowCase& c, std::ostream* os) { *os << "mode " << int(c.mode); }

class growIn : public heroFixture, public ::testing::WithParamInterface<GrowCase> {};

// A new vehicle's model grows and turns in over 0.3 s of game time: slow motion slows it.
TEST_P(growIn, TakesThreeTenthsOfGameTime) {
    const GrowCase& c = GetParam();
    StartRace();
    // Slowed before the switch, so that the whole grow-in runs at half speed.
    eng::Time::timeScale = 0.5f;
    racer->SwitchMode(c.mode);
    // The vehicle's first child is what grows and turns, not the vehicle itself.
    eng::Transform& model = *racer->myHeroState.mySO->transportObject->transform().GetChild(0);
    EXPECT_FLOAT_EQ(model.localScale().x, 0.f);
    // Euler angles come back within one turn, so a start of 540 degrees reads as 180 and one of
    // 560 as 200.
    EXPECT_NEAR(eng::math::ToEuler(model.localRotation()).y, std::fmod(c.turn, 360.f), 1e-3f);
    Seconds(0.3f);  // real time: only half of the grow-in
    EXPECT_LT(model.localScale().x, 0.9f);
    // 0.62 s of real time in all is 0.31 s of game time, just past the 0.3 s of the grow-in.
    Seconds(0.32f);
    EXPECT_FLOAT_EQ(model.localScale().x, 1.f);
    // A w of 1 or -1 both mean no rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(model.localRotation().w), 1.f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(vehicles, growIn,
                         ::testing::Values(GrowCase{Mode::bike, 540.f}, GrowCase{Mode::surf, 560.f},
                                           GrowCase{Mode::plane, 560.f}));

struct DemoCase {
    Mode mode;
    // Yaw in degrees. A negative one is compared as its positive equal: -55 is read back as 305.
    float turn;
};
void PrintTo(const DemoCase& c, std::ostream* os) { *os << "mode " << int(c.mode); }

class demoMode : public heroFixture, public ::testing::WithParamInterface<DemoCase> {};

TEST_P(demoMode, ShowsThePinnedVehicleAtOnce) {
    const DemoCase& c = GetParam();
    // No race is started and no frame stepped. Unlike a switch in a race, which pins after
    // delayConnect, the hands must be pinned when this call returns.
    racer->SetDemoState(racer->StateRecord(c.mode));
    EXPECT_TRUE(racer->inDemoMode);
    eng::GameObject* vehicle = racer->myHeroState.mySO->transportObject.get();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_FLOAT_EQ(racer->myIK->leftHand.positionWeight, 1.f);
    EXPECT_FLOAT_EQ(racer->myIK->leftFoot.positionWeight, c.mode == Mode::plane ? 0.f : 1.f);
    const float yaw = eng::math::ToEuler(vehicle->transform().localRotation()).y;
    EXPECT_NEAR(yaw, c.turn < 0 ? 360.f + c.turn : c.turn, 1e-3f);
    racer->FinishDemoState();
    EXPECT_FALSE(racer->inDemoMode);
    EXPECT_EQ(Playing(*racer->myAnim), Anim::idle);
    EXPECT_EQ(racer->myState, hero::State::wait);
}

INSTANTIATE_TEST_SUITE_P(vehicles, demoMode,
                         ::testing::Values(DemoCase{Mode::bike, -55.f}, DemoCase{Mode::surf, -55.f},
                                           DemoCase{Mode::plane, 0.f}));

TEST_F(heroFixture, PlayersFinalRunOpensTheFinishAndTheJumpFollowsTheRagdoll) {
    eng::GameObject* area = eng::GameObject::Create("Finish");
    auto* finish = area->AddComponent<kestrel::finishObj>();
    // The groups begin switched off, so that finding them active later proves the final run opened
    // them.
    for (eng::Ref<eng::GameObject>* group :
         {&finish->cubsParent, &finish->particleParent, &finish->forceSphere}) {
        *group = eng::GameObject::Create("Group", &area->transform());
        (*group)->SetActive(false);
    }
    level->_finishObj = finish;
    auto* camera = eng::GameObject::Create("Cam Rig")->AddComponent<kestrel::camParent>();
    // Switched on beforehand, because the finish pose is recognised by its going off.
    camera->rotationFollow = true;
    game->_camParent = camera;
    StartRace();
    racer->SetState(hero::State::final);
    EXPECT_TRUE(log.Contains("Player SET FINAL"));
    EXPECT_TRUE(finish->cubsParent->activeSelf());
    EXPECT_TRUE(finish->particleParent->activeSelf());
    EXPECT_TRUE(finish->forceSphere->activeSelf());
    EXPECT_FALSE(camera->rotationFollow);  // the finish pose began
    EXPECT_EQ(racer->_movementContainer->myState, MoveState::final);
    racer->SetState(hero::State::finalJump);
    EXPECT_TRUE(log.Contains("Player SET FINAL JUMP"));
    // From the jump on, the camera follows the ragdoll's root body and not the racer's own object,
    // which has been taken off its vehicle.
    EXPECT_EQ(camera->followObject.get(), &racer->rootRigi->gameObject());
    EXPECT_EQ(racer->transform().parent(), nullptr);
}

class thrownVehicle : public heroFixture, public ::testing::WithParamInterface<Mode> {};

// The vehicle thrown at the final jump lands on the floor and leaves the racer alone.
TEST_P(thrownVehicle, LandsOnTheFloorWithoutTouchingTheRacer) {
    eng::GameObject* floor = eng::GameObject::Create("Floor");
    floor->SetLayer(kestrel::physicsLayers::kFloor);
    floor->AddComponent<eng::BoxCollider>()->SetSize({40.f, 1.f, 400.f});
    // The box is 1 high and centred at -0.5, so its top lies at height 0.
    floor->transform().SetPosition({0.f, -0.5f, 0.f});
    StartRace();
    racer->SwitchMode(GetParam());
    Seconds(0.25f);
    game->SetState(kestrel::gameManager::State::fin);  // past the finish line: no die timer
    // Fetched while the racer still rides it, since the final jump parts the two.
    kestrel::transportBase* vehicle = racer->myHeroState.mySO->myTransport.get();
    ASSERT_NE(vehicle, nullptr);
    eng::GameObject* wreck = vehicle->WreckColliders();
    ASSERT_NE(wreck, nullptr);
    EXPECT_FALSE(wreck->activeSelf());  // off while ridden
    racer->SetState(hero::State::finalJump);
    EXPECT_TRUE(wreck->activeSelf());
    Seconds(2.f);
    // At rest on the floor; falling freely it would be some 20 m down by now and still falling.
    EXPECT_GT(vehicle->transform().position().y, -2.5f);  // the glider hangs 2.2 below its wing
    EXPECT_NEAR(vehicle->GetComponent<eng::RigidBody>()->velocity().y, 0.f, 0.5f);
    // Takes the layers the racer's collider and root body really have, besides the two named ones,
    // so moving either to another layer without updating the collision table fails here.
    for (const int racerLayer :
         {racer->_movementContainer->myCollider->gameObject().layer(),
          racer->rootRigi->gameObject().layer(), kestrel::physicsLayers::kRacerBody,
          kestrel::physicsLayers::kGroundSensor})
        EXPECT_TRUE(eng::Physics::GetIgnoreLayerCollision(wreck->layer(), racerLayer))
            << "layer " << racerLayer;
    // The opposite check: ignoring all layers would pass the loop above but let the wreck fall
    // through the floor.
    for (const int floorLayer :
         {kestrel::physicsLayers::kFloor, kestrel::physicsLayers::kCourseFloor})
        EXPECT_FALSE(eng::Physics::GetIgnoreLayerCollision(wreck->layer(), floorLayer));
}

INSTANTIATE_TEST_SUITE_P(vehicles, thrownVehicle,
                         ::testing::Values(Mode::bike, Mode::surf, Mode::plane));

// What a ride and its wreck may leave on a vehicle, read just after a switch put it under
// its racer.
struct vehicleLook {
    // Compared by address, so a reused vehicle must hang under the very same object as before.
    const eng::Transform* parent;
    glm::vec3 scale;
    bool kinematic;
    glm::vec3 velocity, spin;
    bool wreckCollidersOn;
    int modelParts;  // not counting any on their way out
    std::vector<std::pair<const eng::Transform*, glm::vec3>> anchors;  // parent, local place
    bool boardColliderOn;
    bool effectOn;  // the bike's dust or the board's ripple
    int state;
    // Compares each field exactly, floats included, so even a tiny leftover velocity or scale
    // counts as a difference.
    bool operator==(const vehicleLook&) const = default;
};

// Works on a vehicle that has a rigid body, wreck colliders and a model container; these are used
// unchecked. Fields that a kind of vehicle lacks keep their defaults, so a glider has two anchors
// and both effect flags false, and an unknown kind would keep state -1.
vehicleLook LookOf(const kestrel::transportBase& v) {
    const auto* body = v.GetComponent<eng::RigidBody>();
    vehicleLook look{v.transform().parent(),
                     v.transform().localScale(),
                     body->isKinematic(),
                     body->velocity(),
                     body->angularVelocity(),
                     v.WreckColliders()->activeSelf(),
                     0,
                     {},
                     false,
                     false,
                     -1};
    std::vector<eng::GameObject*> anchors;
    if (auto* bike = dynamic_cast<const kestrel::myBike*>(&v)) {
        anchors = {bike->leftHandIkConnector.get(), bike->rightHandIkConnector.get(),
                   bike->leftFootIkConnector.get(), bike->rightFootIkConnector.get(),
                   bike->bodyIkConnector.get()};
        look.effectOn = bike->moveEffect->activeSelf();
        look.state = static_cast<int>(bike->myState);
    } else if (auto* board = dynamic_cast<const kestrel::mySurf*>(&v)) {
        anchors = {board->leftHandIkConnector.get(), board->rightHandIkConnector.get(),
                   board->leftFootIkConnector.get(), board->rightFootIkConnector.get(),
                   board->bodyIkConnector.get()};
        look.boardColliderOn = board->myCollider->enabled();
        look.effectOn = board->rippleParticleObject->activeSelf();
        look.state = static_cast<int>(board->myState);
    } else if (auto* glider = dynamic_cast<const kestrel::myGlider*>(&v)) {
        anchors = {glider->leftHandIK.get(), glider->rightHandIK.get()};
        look.state = static_cast<int>(glider->myState);
    }
    // A part whose destruction has been requested can still be listed among the children. Counting
    // it would make a reused vehicle look different from a new one.
    for (const eng::Transform* part : v.modelContainer->children())
        look.modelParts += part->gameObject().destroyRequested() ? 0 : 1;
    for (const eng::GameObject* a : anchors)
        look.anchors.emplace_back(a->transform().parent(), a->transform().localPosition());
    return look;
}

struct ReuseCase {
    Mode mode;
    // Must differ from the mode under test, or the first vehicle would not be left and wrecked.
    Mode away;  // the mode that wrecks the first vehicle
    // What the first ride does to its vehicle beyond the wreck.
    void (*roughen)(kestrel::heroStateBaseSO& asset);
};
void PrintTo(const ReuseCase& c, std::ostream* os) { *os << "mode " << int(c.mode); }

class vehicleReuse : public heroFixture, public ::testing::WithParamInterface<ReuseCase> {};

// A wrecked vehicle is put away once it has shrunk, and the mode's next switch rides it again
// exactly as a new one: no leftover motion, wreck, scale, anchors or effects.
TEST_P(vehicleReuse, RidesAgainLikeANewOne) {
    const ReuseCase& c = GetParam();
    StartRace();
    racer->SwitchMode(c.mode);
    kestrel::heroStateBaseSO& asset = *racer->myHeroState.mySO;
    // A Ref and not a raw pointer, so that the check after the wreck can tell a kept vehicle from
    // a destroyed one.
    eng::Ref<kestrel::transportBase> first = asset.myTransport;
    ASSERT_TRUE(first);
    // Read before any frame, at the same moment after the switch as the second look below. A frame
    // later the vehicle would already have started to move and grow, and the two could not be
    // equal.
    const vehicleLook fresh = LookOf(*first);
    // Lets the 0.3 s grow-in finish, so the vehicle is fully grown when it is roughened and
    // wrecked.
    Seconds(0.5f);
    c.roughen(asset);
    racer->SwitchMode(c.away);
    Seconds(4.2f);  // 2 s wrecked, 2 s shrinking, put away at the frame's end
    ASSERT_TRUE(first) << "kept, not destroyed";
    EXPECT_FALSE(first->gameObject().activeSelf());

    racer->SwitchMode(c.mode);
    EXPECT_EQ(asset.myTransport.get(), first.get()) << "the same vehicle rides again";
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(LookOf(*first), fresh);
    Seconds(0.5f);
    // The look above was taken before any frame and cannot show whether the grow-in runs a second
    // time, so this is checked on its own.
    EXPECT_FLOAT_EQ(first->modelContainer->localScale().x, 1.f) << "grown in";
    EXPECT_EQ(racer->myIK->leftHand.target.get(),
              &first->transform().Find("LeftHand")->transform());
}

INSTANTIATE_TEST_SUITE_P(
    vehicles, vehicleReuse,
    ::testing::Values(ReuseCase{Mode::bike, Mode::plane,
                                [](kestrel::heroStateBaseSO& asset) {
                                    // Each entry disturbs what its vehicle has: the bike stands
                                    // its hero up and loses its dust, the board's anchors move
                                    // under the model with collider and ripple on, and the glider
                                    // has nothing beyond the wreck.
                                    auto& bike =
                                        *static_cast<kestrel::bikeHeroStateSO&>(asset)._myBike;
                                    bike.StandUpHero();
                                    bike.moveEffect->SetActive(false);
                                }},
                      ReuseCase{Mode::surf, Mode::bike,
                                [](kestrel::heroStateBaseSO& asset) {
                                    auto& surf = static_cast<kestrel::surfHeroStateSO&>(asset);
                                    surf.HeroToBody();
                                    surf._mySurf->rippleParticleObject->SetActive(true);
                                }},
                      ReuseCase{Mode::plane, Mode::bike, [](kestrel::heroStateBaseSO&) {}}));

// One second is 64 frames. The scale climbs to 2 by frame 32 and falls evenly after it: frame 48
// is halfway down at 1.5, and frame 64 is back at exactly 1.
TEST_F(heroFixture, BouncePeaksAtHalfTimeAndEndsAtTheStartScale) {
    racer->StartCoroutine(racer->BounceInFly(1.f, 2.f));
    Frames(32);
    EXPECT_NEAR(racer->transform().localScale().x, 2.f, 1e-4f);
    Frames(16);
    EXPECT_NEAR(racer->transform().localScale().x, 1.5f, 1e-4f);
    Frames(16);
    EXPECT_FLOAT_EQ(racer->transform().localScale().x, 1.f);
}

TEST_F(heroFixture, TimeBackReachesNormalSpeedInRealTime) {
    eng::Time::timeScale = 0.2f;
    racer->TimeBack();
    Frames(6);  // 6/64 s of 0.2 s
    // Six frames are 0.09375 s, or 0.46875 of the way from 0.2 to 1, which gives 0.575. Measured
    // in game time, the climb would be held back by the very slowness it is ending.
    EXPECT_NEAR(eng::Time::timeScale, 0.2f + 0.8f * (6.f / 64.f) / 0.2f, 1e-4f);
    // Thirteen frames are just over 0.2 s, so the result must stop at 1 and not overshoot.
    Frames(7);
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
}

TEST_F(heroFixture, SecondStartEventDoesNotRestartTheRacer) {
    StartRace();
    racer->SwitchMode(Mode::bike);
    // Raised by hand, a second start must not put the racer back to its starting mode. The empty
    // subscriber list shows why it cannot: the listeners have left the event after the first
    // start.
    game->OnStartPlayGame.Raise();
    EXPECT_EQ(racer->myHeroState.myState, Mode::bike);
    EXPECT_EQ(game->OnStartPlayGame.subscriberCount(), 0u);
}

TEST_F(heroFixture, NameLabelShowsOnceTheRaceStarts) {
    ASSERT_TRUE(racer->myNameText);
    EXPECT_EQ(racer->myNameText->text(), "Player");
    // The text is already set while the label is still hidden; the start only has to show it.
    EXPECT_FALSE(racer->myNameText->gameObject().activeSelf());
    hero* boss = Spawn(kestrel::racerTemplates::kBoss);
    EXPECT_EQ(boss->myNameText->text(), "BOSS");
    hero* bot = Spawn(kestrel::racerTemplates::kBot);
    EXPECT_FALSE(bot->myNameText->text().empty());
    StartRace();
    EXPECT_TRUE(racer->myNameText->gameObject().activeSelf());
    EXPECT_TRUE(bot->myNameText->gameObject().activeSelf());
}

TEST_F(heroFixture, RacerWithADriverIsABot) {
    // Instantiated here without Spawn, so that the driver can be added before the racer's first
    // frame, when it is decided whether this is a bot. The template is the player's own, so only
    // the driver makes the difference.
    eng::GameObject* root = eng::Templates::Instantiate(kestrel::racerTemplates::kPlayer);
    hero* driven = root->GetComponentInChildren<hero>();
    driven->gameObject().AddComponent<kestrel::heroBot>();
    Frame();
    EXPECT_TRUE(driven->imbot);
    EXPECT_NE(driven->myNameText->text(), "Player");
    EXPECT_FALSE(driven->myNameText->text().empty());
}

TEST_F(heroFixture, BotsRideTheTemplatesModelsAndThePlayerItsOwn) {
    // Changed after the player was spawned, so the levels must be read later than that. They count
    // from 0: level 4 gives Wheels5. The bot must not pick up either value and keeps the first
    // wheels and the blue body.
    profile->bikeUpgradeLevel = 4;
    profile->bikeSkinLevel = 2;
    hero* bot = Spawn(kestrel::racerTemplates::kBot);
    StartRace();
    for (hero* r : {racer, bot}) r->SwitchMode(Mode::bike);
    Frame();
    auto bikeOf = [](hero* r) {
        return static_cast<kestrel::bikeHeroStateSO&>(*r->StateRecord(Mode::bike).mySO)._myBike;
    };
    EXPECT_EQ(bikeOf(racer)->myWheels->name(), "Prefabs/Bike/Wheels5");
    EXPECT_EQ(bikeOf(racer)->myBody->name(), "Prefabs/Bike/BodyLime");
    EXPECT_EQ(bikeOf(bot)->myWheels->name(), "Prefabs/Bike/Wheels1");
    EXPECT_EQ(bikeOf(bot)->myBody->name(), "Prefabs/Bike/BodyBlue");
}

TEST_F(heroFixture, CharacterChoiceStaysInsideTheTable) {
    ASSERT_TRUE(racer->_heroModel);
    EXPECT_EQ(racer->_heroModel->gameObject().name(), "Kestrel");
    // Far past the end of the table. A number that is too high falls back to the last row, while a
    // negative one, below, is refused with a warning and leaves the current model in place.
    profile->characterModelLevel = 99;
    racer->Init();
    Frame();
    EXPECT_EQ(racer->_heroModel->gameObject().name(), "Pip");  // the last row
    EXPECT_EQ(racer->_heroModel->transform().parent(), &racer->transform());
    // The racer's link to the animator must follow the change of model, or animations would still
    // go to the old one.
    EXPECT_EQ(racer->myAnim.get(), racer->_heroModel->myAnim.get());
    racer->GenerateModel(-1);
    EXPECT_TRUE(log.Contains("warning: racer model: no character number -1"));
    EXPECT_EQ(racer->_heroModel->gameObject().name(), "Pip");
}

TEST_F(heroFixture, ModelEventsReachTheRacer) {
    StartRace();
    auto* events = racer->_heroModel->GetComponent<kestrel::heroAnim>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->_hero.get(), racer);
    EXPECT_TRUE(events->OnAnimationEvent("TakeRifle"));
    EXPECT_TRUE(events->OnAnimationEvent("MakeJump"));
    // Both events are accepted, yet neither changes the mode.
    EXPECT_EQ(racer->myHeroState.myState, Mode::run);
    // FinishFlip starts whatever mode is waiting in nextHeroState, so that has to be filled before
    // the event arrives.
    racer->nextHeroState = racer->StateRecord(Mode::surf);
    EXPECT_TRUE(events->OnAnimationEvent("FinishFlip"));
    EXPECT_EQ(racer->myHeroState.myState, Mode::surf);
    // An unknown name is reported with false and not silently accepted.
    EXPECT_FALSE(events->OnAnimationEvent("Dance"));
    EXPECT_TRUE(events->OnAnimationEvent("ActivateRagdol"));
    EXPECT_TRUE(racer->_heroModel->GetComponent<eng::Ragdoll>()->isRagdoll());
}

TEST_F(heroFixture, OnlyThePlayersRagdollCountsOnTheBlocks) {
    hero* bot = Spawn(kestrel::racerTemplates::kBot);
    auto layers = [](hero* r) {
        std::vector<eng::Collider*> parts;
        r->_heroModel->gameObject().GetComponentsInChildren(parts, true);
        int counted = 0;
        for (eng::Collider* c : parts)
            if (c->gameObject().layer() == kestrel::physicsLayers::kCubeCounter) ++counted;
        return std::pair{counted, static_cast<int>(parts.size())};
    };
    const auto [playerCounted, playerParts] = layers(racer);
    // Without this check a model with no colliders would pass the next line as 0 equal to 0.
    EXPECT_GT(playerParts, 0);
    EXPECT_EQ(playerCounted, playerParts);
    EXPECT_EQ(layers(bot).first, 0);
}

TEST_F(heroFixture, MissingModeGivesAFreshRecord) {
    // Overwrites the swim slot with a second run record. Modes are looked up by their myState and
    // not by their place in the array, so swim can no longer be found.
    racer->allStates[static_cast<size_t>(Mode::swim)].myState = Mode::run;
    EXPECT_FALSE(racer->CheckForHeroState(Mode::swim));
    const kestrel::heroState record = racer->ConvertGameplayStateToHeroState(Mode::swim);
    // The record comes back without an asset, so a caller must check mySO before using it.
    EXPECT_EQ(record.mySO, nullptr);
    EXPECT_TRUE(racer->CheckForHeroState(Mode::bike));
}

// A model whose root bone lies below its pelvis, as an imported rig has it.
class standUp : public heroFixture, public ::testing::WithParamInterface<hero::State> {};

TEST_P(standUp, PelvisKeepsItsWorldPosition) {
    world.BeginAwakeBatch();
    eng::GameObject* model = eng::GameObject::Create("Test Model", &racer->transform());
    auto* animator = model->AddComponent<eng::Animator>();
    eng::GameObject* rootBone = eng::GameObject::Create("Root", &model->transform());
    // Root and pelvis are both offset, sideways and forward too, and the racer is turned by 30
    // degrees below. A stand-up that ignored an offset or forgot to rotate it would visibly shift
    // the pelvis.
    rootBone->transform().SetLocalPosition({0.1f, 0.2f, 0.f});
    auto* body = rootBone->AddComponent<eng::RigidBody>();
    // Kinematic, so that physics does not move the bone on its own.
    body->SetKinematic(true);
    eng::GameObject* pelvis = eng::GameObject::Create("Pelvis", &rootBone->transform());
    pelvis->transform().SetLocalPosition({0.f, 0.9f, 0.3f});
    world.EndAwakeBatch();
    auto* links = model->AddComponent<kestrel::heroModel>();
    links->myAnim = animator;
    links->rootRigi = body;
    links->pelvisTr = &pelvis->transform();
    racer->_heroModel = links;
    // Must follow the assignment of the model, since the racer takes its animator, root body and
    // pelvis links from there.
    racer->SetLinksFromModel();
    racer->transform().SetPosition({3.f, 1.f, 7.f});
    racer->transform().SetEulerAngles({0.f, 30.f, 0.f});

    // Read right before the change of state with no frame between, so any difference comes from
    // the stand-up alone.
    const glm::vec3 before = pelvis->transform().position();
    racer->SetState(GetParam());
    const glm::vec3 after = pelvis->transform().position();
    EXPECT_NEAR(glm::distance(before, after), 0.f, 1e-4f);
    // The model now hangs under a separate stand-up object and no longer under the racer, with the
    // root bone still directly below the animator.
    EXPECT_EQ(animator->transform().parent()->gameObject().name(), "Player Stand Up");
    EXPECT_EQ(rootBone->transform().parent(), &animator->transform());
    // The racer's 30 degrees plus a half turn: the model ends up facing the opposite way.
    EXPECT_NEAR(eng::math::ToEuler(animator->transform().rotation()).y, 210.f, 1e-3f);
    EXPECT_TRUE(animator->applyRootMotion);
    EXPECT_EQ(Playing(*animator), GetParam() == hero::State::win ? Anim::win : Anim::lose);
}

INSTANTIATE_TEST_SUITE_P(endings, standUp, ::testing::Values(hero::State::win, hero::State::loose));

}  // namespace
