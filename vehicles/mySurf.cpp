/*
 * Runs a board through riding, dropping and removal, with the rider's anchors kept recoverable
 * throughout. Awake records the anchors' local positions, and ResetForReuse brings them back under
 * the board after they have been moved elsewhere. SetState wrecks the board on road and on dead,
 * and only dead starts the shrink. Update governs the ripple only in move, so the wreck path
 * switches it off itself.
 */
#include "vehicles/mySurf.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/gameplaySettingsSO.h"
#include "game/myData.h"
#include "racers/hero.h"

namespace kestrel {

namespace {
constexpr float kThrowAway = 200.f;
const glm::vec3 kDropTorque{0.f, 0.f, -20.f};
const glm::vec3 kDropPush{-8.f, 0.f, 0.f};
}  // namespace

void mySurf::Awake() {
    myRigi = Require<eng::RigidBody>();
    // Positions are stored by index, so Anchors must return the same order here and in
    // ResetForReuse. A missing anchor leaves a zero that is never used.
    const auto anchors = Anchors();
    for (size_t i = 0; i < anchors.size(); ++i)
        if (anchors[i]) anchorHomes_[i] = anchors[i]->transform().localPosition();
}

std::array<eng::GameObject*, 5> mySurf::Anchors() const {
    return {leftHandIkConnector.get(), rightHandIkConnector.get(), leftFootIkConnector.get(),
            rightFootIkConnector.get(), bodyIkConnector.get()};
}

void mySurf::ResetForReuse() {
    transportBase::ResetForReuse();
    myState = State::wait;
    _hero = nullptr;
    if (myCollider) myCollider->SetEnabled(false);
    if (rippleParticleObject) rippleParticleObject->SetActive(false);
    const auto anchors = Anchors();
    for (size_t i = 0; i < anchors.size(); ++i) {
        if (!anchors[i]) continue;
        eng::Transform& anchor = anchors[i]->transform();
        // The parent is set first because the local position, rotation and scale below are
        // relative to it.
        anchor.SetParent(&transform(), false);
        anchor.SetLocalPosition(anchorHomes_[i]);
        anchor.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        anchor.SetLocalScale(glm::vec3(1.f));
    }
}

void mySurf::InitModel() {
    const gameplaySettingsSO* settings = nullptr;
    const myData* profile = nullptr;
    modelContainer = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    if (!modelContainer || !ModelSources(settings, profile)) return;
    // The false keeps the scale the model template came with, unlike the bike and the glider,
    // which force it to 1.
    if (auto* row = ModelRow(settings->surfUpgrades, profile->surfUpgradeLevel, "surfUpgrades"))
        ReplaceModel(myDoska, row->upgradeModel, false);
    if (auto* row = ModelRow(settings->surfSkins, profile->surfSkinLevel, "surfSkins"))
        ReplaceModel(myBody, row->skinModel, false);
}

void mySurf::StartMove() {
    // Writes the state directly, so it needs its own check to keep a dead board dead.
    if (myState != State::dead) myState = State::move;
}

void mySurf::SetState(State s) {
    // Only dead is final: a board dropped on the road can still be sent to dead, and is then
    // thrown and shrunk.
    if (myState == State::dead) return;
    myState = s;
    if (s == State::road) {
        Wreck();
        if (myRigi) {
            myRigi->AddTorque(kDropTorque, eng::ForceMode::Impulse);
            myRigi->AddForce(kDropPush, eng::ForceMode::Impulse);
        }
        // No shrink: the board stays on the course.
    } else if (s == State::dead) {
        Wreck();
        if (myRigi)
            myRigi->AddForce(kThrowAway * transform().up() - kThrowAway * transform().forward(),
                             eng::ForceMode::Impulse);
        StartShrinkSequence();
    }
}

void mySurf::Wreck() {
    // Update returns early outside move, so a ripple left on here would stay on.
    if (rippleParticleObject) rippleParticleObject->SetActive(false);
    if (myCollider) myCollider->SetEnabled(false);
    BecomeWreck(myRigi.get(), colliderObject.get());
}

void mySurf::Update() {
    if (myState != State::move || !rippleParticleObject) return;
    // A board with no rider counts as off the water, so its ripple is turned off.
    const bool onWater =
        _hero && _hero->myLevelState.myState == gameplayManager::EnvLevelState::water;
    rippleParticleObject->SetActive(onWater);
}

}  // namespace kestrel
