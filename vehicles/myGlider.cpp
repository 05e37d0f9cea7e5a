/*
 * Fits the glider's models, pins its rotation while it flies and throws it off when it dies.
 * SetState has side effects only for dead, where the body is detached and freed first, then
 * pushed, then left to the base class's wait and shrink. Leaving fly also ends the pinning in
 * Update, so physics can tumble the wreck.
 */
#include "vehicles/myGlider.h"

#include "engine/physics/RigidBody.h"
#include "game/gameplaySettingsSO.h"
#include "game/myData.h"

namespace kestrel {

namespace {
constexpr float kThrowAway = 200.f;
}

void myGlider::Awake() { myRigi = Require<eng::RigidBody>(); }

void myGlider::ResetForReuse() {
    transportBase::ResetForReuse();
    myState = State::wait;
    _hero = nullptr;
}

void myGlider::InitModel() {
    const gameplaySettingsSO* settings = nullptr;
    const myData* profile = nullptr;
    modelContainer = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
    if (!modelContainer || !ModelSources(settings, profile)) return;
    if (auto* row =
            ModelRow(settings->gliderUpgrades, profile->gliderUpgradeLevel, "gliderUpgrades"))
        ReplaceModel(myHandler, row->upgradeModel, true);
    if (auto* row = ModelRow(settings->gliderSkins, profile->gliderSkinLevel, "gliderSkins"))
        ReplaceModel(myBody, row->skinModel, true);
}

void myGlider::SetState(State s) {
    if (myState == State::dead) return;
    myState = s;
    if (s != State::dead) return;
    BecomeWreck(myRigi.get(), myColliderObject.get());
    // Equal parts up and backward: 45 degrees between the two axes, with a total impulse of about
    // 283.
    if (myRigi)
        myRigi->AddForce(kThrowAway * transform().up() - kThrowAway * transform().forward(),
                         eng::ForceMode::Impulse);
    StartShrinkSequence();
}

void myGlider::Update() {
    // Points along the path-movement object whatever the model or the physics did to it.
    if (myState == State::fly) transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

}  // namespace kestrel
