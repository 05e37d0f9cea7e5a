/*
 * Carries a bike from template to ride to wreck. InitModel fits the models and sets the pelvis
 * anchor to suit the skin, StartMove runs the animation and enters move, and SetState turns the
 * bike into a physics wreck on swim or dead. Both wrecks end in the base class's shrink sequence,
 * after which a pooled bike needs ResetForReuse before its next ride. The stand-up pair moves the
 * same anchor that InitModel places, relative to wherever it is.
 */
#include "vehicles/myBike.h"

#include "engine/anim/Animator.h"
#include "engine/physics/RigidBody.h"
#include "game/gameplaySettingsSO.h"
#include "game/myData.h"
#include "racers/bikeBody.h"

namespace kestrel {

namespace {
constexpr float kStandUpHeight = 0.2f;
constexpr float kDeadThrowBack = 50.f;
const glm::vec3 kSinkTorque{0.f, 0.f, -20.f};
const glm::vec3 kSinkPush{-1.f, 0.f, 0.f};
const glm::vec3 kDeadSpin{0.f, 0.f, 40.f};
}  // namespace

void myBike::Awake() {
    myRigi = Require<eng::RigidBody>();
    // Taken before InitModel or a stand-up shifts the anchor, so that ResetForReuse can put it
    // back.
    if (bodyIkConnector) pelvisHome_ = bodyIkConnector->transform().localPosition();
}

void myBike::ResetForReuse() {
    transportBase::ResetForReuse();
    myState = State::wait;
    isStanding = false;
    _hero = nullptr;
    if (bodyIkConnector) bodyIkConnector->transform().SetLocalPosition(pelvisHome_);
    if (moveEffect) moveEffect->SetActive(true);
}

void myBike::InitModel() {
    const gameplaySettingsSO* settings = nullptr;
    const myData* profile = nullptr;
    modelContainer = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    if (!modelContainer || !ModelSources(settings, profile)) return;
    // A null row leaves the current wheels in place; the skin below is chosen separately.
    if (auto* row = ModelRow(settings->bikeUpgrades, profile->bikeUpgradeLevel, "bikeUpgrades"))
        ReplaceModel(myWheels, row->upgradeModel, true);
    if (auto* row = ModelRow(settings->bikeSkins, profile->bikeSkinLevel, "bikeSkins")) {
        eng::GameObject* skin = ReplaceModel(myBody, row->skinModel, true);
        // The anchor moves only when the skin has a bikeBody; otherwise it stays where it was.
        if (auto* body = skin ? skin->GetComponent<bikeBody>() : nullptr; body && bodyIkConnector)
            bodyIkConnector->transform().SetLocalPosition(body->bodyIKlocalPosition);
    }
}

void myBike::StartMove() {
    SetAnimatorSpeed(1.f);
    SetState(State::move);
}

void myBike::SetState(State s) {
    myRigi = GetComponent<eng::RigidBody>();
    // Checked before the state is written, so a second dead call cannot repeat the throw or the
    // shrink.
    if (myState == State::dead) return;
    myState = s;
    switch (s) {
        case State::swim:
            // Comes before the impulses: it detaches the bike and makes its body non-kinematic, so
            // that forces can act on it.
            BecomeWreck(myRigi.get(), colliderObject.get());
            SetAnimatorSpeed(0.f);
            if (myRigi) {
                myRigi->AddTorque(kSinkTorque, eng::ForceMode::Impulse);
                myRigi->AddForce(kSinkPush, eng::ForceMode::Impulse);
            }
            StartShrinkSequence();
            break;
        case State::jump:
            // Returning to move through SetState alone leaves the animation frozen; StartMove or
            // SitBackHero sets the speed to 1 again.
            SetAnimatorSpeed(0.f);
            break;
        case State::dead:
            BecomeWreck(myRigi.get(), colliderObject.get());
            SetAnimatorSpeed(0.f);
            if (myRigi)
                myRigi->AddForce(-kDeadThrowBack * transform().forward(), eng::ForceMode::Impulse);
            StartShrinkSequence();
            break;
        case State::wait:
        case State::move:
        case State::fallHole:
            break;
    }
}

void myBike::StandUpHero() {
    SetAnimatorSpeed(0.f);
    // The shift is relative and isStanding is not checked here, so calls must alternate with
    // SitBackHero: two in a row would leave the anchor 0.4 up.
    RaisePelvis(kStandUpHeight);
    isStanding = true;
}

void myBike::SitBackHero() {
    SetAnimatorSpeed(1.f);
    RaisePelvis(-kStandUpHeight);
    isStanding = false;
}

void myBike::FixedUpdate() {
    // Written at every physics step, so contacts and damping cannot slow the spin while the wreck
    // shrinks.
    if (myState == State::dead && myRigi) myRigi->SetAngularVelocity(kDeadSpin);
}

void myBike::SetAnimatorSpeed(float speed) {
    if (myAnim) myAnim->speed = speed;
}

void myBike::RaisePelvis(float dy) {
    if (!bodyIkConnector) return;
    eng::Transform& anchor = bodyIkConnector->transform();
    anchor.SetLocalPosition(anchor.localPosition() + glm::vec3(0.f, dy, 0.f));
}

}  // namespace kestrel
