// The vehicles: wreck states and impulses, the shrink sequence, model choice, ripple, level
// hold.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "raceFixture.h"
#include "racers/bikeBody.h"
#include "vehicles/myBike.h"
#include "vehicles/myGlider.h"
#include "vehicles/mySurf.h"

namespace {

// Builds single vehicles from their templates under a plain holder object and drives them by state
// changes, without a race around them. Make runs one frame before it returns the component, and
// the tests then step time to follow wrecks, poses and model changes. A vehicle that is wrecked
// leaves the holder and later destroys itself, so tests that wait for this keep an eng::Ref
// instead of a raw pointer. Vehicle models follow the shared profile and settings, which the model
// tests set before calling InitModel.
class vehicleFixture : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        // Without gravity the speeds and turns measured below come from the vehicles' own
        // impulses, not from falling.
        eng::Physics::SetGravity(glm::vec3(0.f));
        holder = eng::GameObject::Create("Holder");
    }
    template <class V>
    V* Make(const char* name) {
        eng::GameObject* object = eng::Templates::Instantiate(name);
        object->transform().SetParent(&holder->transform(), false);
        Frame();
        return object->GetComponent<V>();
    }
    eng::GameObject* holder = nullptr;
};

TEST_F(vehicleFixture, WreckedBikeShrinksAfterTwoSecondsAndIsGoneTwoLater) {
    eng::Ref<kestrel::myBike> bike = Make<kestrel::myBike>(kestrel::vehicleTemplates::kBike);
    bike->SetState(kestrel::myBike::State::dead);
    // A wreck is let go by its holder, and its body becomes dynamic with the collider on, so
    // physics carries it from here.
    EXPECT_EQ(bike->transform().parent(), nullptr);
    EXPECT_FALSE(bike->myRigi->isKinematic());
    EXPECT_TRUE(bike->colliderObject->activeSelf());
    // One frame before two seconds the bike still has its full size. A second later the shrinking
    // is half done, which puts the scale near 0.5.
    Seconds(2.f - kFrame);
    EXPECT_FLOAT_EQ(bike->transform().localScale().x, 1.f);
    Seconds(1.f);
    ASSERT_TRUE(bike);
    EXPECT_NEAR(bike->transform().localScale().x, 0.5f, 0.02f);
    // The total is now four frames short of 4 s, and the bike must still exist; the four frames
    // that follow complete the time and it must be gone.
    Seconds(1.f - 3 * kFrame);
    ASSERT_TRUE(bike);
    Frames(4);
    EXPECT_FALSE(bike);
}

TEST_F(vehicleFixture, DeadBikeSpinsAndTakesNoSecondWreck) {
    kestrel::myBike* bike = Make<kestrel::myBike>(kestrel::vehicleTemplates::kBike);
    bike->SetState(kestrel::myBike::State::dead);
    // Read before any frame runs, so it is the bare impulse of the wreck; the negative dot product
    // means the bike is thrown backwards.
    const glm::vec3 thrown = bike->myRigi->velocity();
    EXPECT_LT(glm::dot(thrown, bike->transform().forward()), 0.f);
    Frames(3);
    // Set before each step; the step's angular damping takes a little off.
    EXPECT_NEAR(bike->myRigi->angularVelocity().z, 40.f, 0.1f);
    // Dead is final: a later state must be refused, or a wrecked bike would start a second
    // sequence.
    bike->SetState(kestrel::myBike::State::swim);
    EXPECT_EQ(bike->myState, kestrel::myBike::State::dead);
}

TEST_F(vehicleFixture, JumpFreezesTheBikeButKeepsItRidden) {
    kestrel::myBike* bike = Make<kestrel::myBike>(kestrel::vehicleTemplates::kBike);
    bike->SetState(kestrel::myBike::State::jump);
    // Unlike a wreck, a jump keeps the bike under its holder and takes it out of physics:
    // kinematic, with the collider off.
    EXPECT_EQ(bike->transform().parent(), &holder->transform());
    EXPECT_TRUE(bike->myRigi->isKinematic());
    EXPECT_FALSE(bike->colliderObject->activeSelf());
}

TEST_F(vehicleFixture, StandUpAndSitBackReturnThePelvisAnchor) {
    kestrel::myBike* bike = Make<kestrel::myBike>(kestrel::vehicleTemplates::kBike);
    // Taken as the reference because the seat height depends on the body model; standing adds 0.2
    // to it and sitting back must remove exactly that.
    const glm::vec3 seat = bike->bodyIkConnector->transform().localPosition();
    bike->StandUpHero();
    EXPECT_TRUE(bike->isStanding);
    EXPECT_NEAR(bike->bodyIkConnector->transform().localPosition().y, seat.y + 0.2f, 1e-5f);
    bike->SitBackHero();
    EXPECT_FALSE(bike->isStanding);
    EXPECT_NEAR(bike->bodyIkConnector->transform().localPosition().y, seat.y, 1e-5f);
}

struct ModelCase {
    int upgradeLevel, skinLevel;
    const char* wheels;
    const char* body;
};
void PrintTo(const ModelCase& c, std::ostream* os) {
    *os << "upgrade " << c.upgradeLevel << " skin " << c.skinLevel;
}

class bikeModel : public vehicleFixture, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(bikeModel, FollowsTheProfileAndStopsAtTheLastRow) {
    const ModelCase& c = GetParam();
    profile->bikeUpgradeLevel = c.upgradeLevel;
    profile->bikeSkinLevel = c.skinLevel;
    kestrel::myBike* bike = Make<kestrel::myBike>(kestrel::vehicleTemplates::kBike);
    bike->InitModel();
    // The second call must replace the models of the first, not add to them: after the frame one
    // set of wheels and one body remain, hence two children.
    bike->InitModel();
    Frame();
    EXPECT_EQ(bike->modelContainer->childCount(), 2);
    EXPECT_EQ(bike->myWheels->name(), c.wheels);
    EXPECT_EQ(bike->myBody->name(), c.body);
    // The anchor height belongs to the chosen body, so a change of skin also has to move the
    // pelvis anchor.
    EXPECT_EQ(bike->bodyIkConnector->transform().localPosition(),
              bike->myBody->GetComponent<kestrel::bikeBody>()->bodyIKlocalPosition);
}

// Upgrade 4 picks Wheels5, since levels count from zero. Levels past the table stay on its last
// row: 10 and 99 both give Wheels10, and skin 99 gives BodyFlame.
INSTANTIATE_TEST_SUITE_P(
    rows, bikeModel,
    ::testing::Values(ModelCase{0, 0, "Prefabs/Bike/Wheels1", "Prefabs/Bike/BodyRed"},
                      ModelCase{4, 1, "Prefabs/Bike/Wheels5", "Prefabs/Bike/BodyBlue"},
                      ModelCase{10, 4, "Prefabs/Bike/Wheels10", "Prefabs/Bike/BodyNight"},
                      ModelCase{99, 99, "Prefabs/Bike/Wheels10", "Prefabs/Bike/BodyFlame"}));

TEST_F(vehicleFixture, SkinWithoutSeatLeavesThePelvisAnchor) {
    // A body without a bikeBody component, so InitModel finds no seat position to copy.
    eng::Templates::Register("Prefabs/Bike/Plain", [](eng::Transform* parent) {
        return eng::GameObject::Create("Plain", parent);
    });
    kestrel::myBike* bike = Make<kestrel::myBike>(kestrel::vehicleTemplates::kBike);
    // An arbitrary height that remains only if InitModel leaves the anchor alone.
    bike->bodyIkConnector->transform().SetLocalPosition({0.f, 5.f, 0.f});
    // A private copy is changed and handed to the level; editing the loaded settings in place
    // would carry the single skin over to other users of the same object.
    auto settings = std::make_shared<kestrel::gameplaySettingsSO>(*level->_gameplaySettingsSo);
    settings->bikeSkins = {{{"Prefabs/Bike/Plain", ""}}};
    level->_gameplaySettingsSo = settings;
    bike->InitModel();
    EXPECT_EQ(bike->myBody->name(), "Plain");
    EXPECT_FLOAT_EQ(bike->bodyIkConnector->transform().localPosition().y, 5.f);
}

TEST_F(vehicleFixture, DroppedBoardStaysAndADeadOneGoes) {
    eng::Ref<kestrel::mySurf> dropped = Make<kestrel::mySurf>(kestrel::vehicleTemplates::kSurf);
    eng::Ref<kestrel::mySurf> thrown = Make<kestrel::mySurf>(kestrel::vehicleTemplates::kSurf);
    dropped->StartMove();
    EXPECT_EQ(dropped->myState, kestrel::mySurf::State::move);
    // The road state means the board is left behind: its collider goes off but it stays in the
    // scene, while the dead one is thrown upwards and destroyed.
    dropped->SetState(kestrel::mySurf::State::road);
    thrown->SetState(kestrel::mySurf::State::dead);
    EXPECT_FALSE(dropped->myCollider->enabled());
    EXPECT_GT(thrown->myRigi->velocity().y, 0.f);
    // A dead board must not come back to life through StartMove, which does start a board that is
    // not dead.
    thrown->StartMove();
    EXPECT_EQ(thrown->myState, kestrel::mySurf::State::dead);
    Seconds(4.1f);
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(thrown);
    // Brings the total to 8.1 s, so the dropped board is shown to stay for good and not merely to
    // go later than the dead one.
    Seconds(4.f);
    EXPECT_TRUE(dropped);
}

TEST_F(vehicleFixture, BoardRippleFollowsTheGroundWhileMoving) {
    kestrel::hero* racer = Spawn();
    kestrel::mySurf* board = Make<kestrel::mySurf>(kestrel::vehicleTemplates::kSurf);
    // The board reads the ground from its racer, so the link is made by hand here.
    board->_hero = racer;
    // Water alone is not enough: the ripple stays off until the board also moves, and goes off
    // again once the racer's ground is road.
    racer->myLevelState = Ground(Env::water);
    Frame();
    EXPECT_FALSE(board->rippleParticleObject->activeSelf());  // not moving yet
    board->StartMove();
    Frame();
    EXPECT_TRUE(board->rippleParticleObject->activeSelf());
    racer->myLevelState = Ground(Env::road);
    Frame();
    EXPECT_FALSE(board->rippleParticleObject->activeSelf());
}

TEST_F(vehicleFixture, GliderHoldsLevelOnlyWhileFlying) {
    eng::Ref<kestrel::myGlider> glider =
        Make<kestrel::myGlider>(kestrel::vehicleTemplates::kGlider);
    const glm::quat tilt = eng::math::FromEuler({20.f, 0.f, 10.f});
    glider->transform().SetLocalRotation(tilt);
    // Before the fly state a frame must leave the tilt untouched, which proves that the levelling
    // below belongs to flying.
    Frame();
    EXPECT_LT(eng::math::Angle(glider->transform().localRotation(), tilt), 1e-2f);
    glider->SetState(kestrel::myGlider::State::fly);
    // Tilted again after the state change, so the level pose can only come from the following
    // frame.
    glider->transform().SetLocalRotation(tilt);
    Frame();
    EXPECT_LT(eng::math::Angle(glider->transform().localRotation(), glm::quat(1, 0, 0, 0)), 1e-3f);
    glider->SetState(kestrel::myGlider::State::dead);
    // As with the bike and the board, a dead glider refuses further states and still goes after
    // four seconds.
    glider->SetState(kestrel::myGlider::State::fly);
    EXPECT_EQ(glider->myState, kestrel::myGlider::State::dead);
    Seconds(4.1f);
    EXPECT_FALSE(glider);
}

}  // namespace
