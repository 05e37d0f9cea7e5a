/*
 * Takes a racer from waiting through its modes to the final run and jump, a win, a loss or a
 * death. SetState does the entry work of each state; Update and FixedUpdate only keep the effects
 * and the ragdoll pull going. A mode switch runs FinishHeroState, StartMode, SetHeroState and
 * EnterMove, where the mode asset starts, and then the asset is told the ground. Animation, IK and
 * ragdoll calls work through links taken from the character model and do nothing while those are
 * empty.
 */
#include "racers/hero.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/rig/FullBodyIK.h"
#include "engine/rig/Ragdoll.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldText.h"
#include "game/finishObj.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "racers/heroBot.h"
#include "racers/heroModel.h"
#include "racers/heroStateBaseSO.h"
#include "racers/movementContainer.h"
#include "ui/uiManager.h"
#include "vehicles/camParent.h"
#include "vehicles/oneShot.h"
#include "vehicles/transportBase.h"

namespace kestrel {

using Mode = gameplayManager::HeroLevelState;
using Env = gameplayManager::EnvLevelState;
using Anim = heroClips::Anim;
using eng::math::InverseLerp;
using eng::math::Lerp;

namespace {
// Height above the water up to which a glider still raises ripples: with water at 2, a racer at
// 2.3 does and one at 2.4 does not.
constexpr float kRippleFlightMargin = 0.3f;
// Both lava limits are compared with lavaTimer: up to 1 s the racer smokes, from there to 2 s it
// burns, and beyond 2 s it dies.
constexpr float kSmokeUntil = 1.f;
constexpr float kLavaDeath = 2.f;
// Speed per unit of distance, so the pull eases off near the target: 2 m away gives 10 m/s, 0.2 m
// away gives 1 m/s.
constexpr float kRagdollPull = 5.f;
constexpr float kThrowForward = 15.f;
constexpr float kThrowDown = 10.f;
constexpr float kThrowSpin = 20.f;
constexpr float kFinishCameraSeconds = 5.f;

void SetActiveIf(const eng::Ref<eng::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void Pin(eng::FullBodyIK::Effector& effector, eng::GameObject* anchor) {
    effector.target = anchor ? &anchor->transform() : nullptr;
    effector.positionWeight = 1.f;
}
}  // namespace

void hero::Start() {
    if (gameManager::Instance)
        gameManager::Instance->OnStartPlayGame.Subscribe(this, &hero::StartPlay);
    // A bot is a racer with a driver; a bot template marks its racer before the driver is
    // added.
    if (imbot || GetComponent<heroBot>()) {
        imbot = true;
        const levelManager* level = levelManager::Instance;
        std::string name = "BOSS";
        // A bot that is no boss gets an empty label when there is no level or name generator.
        if (!imBoss)
            name = level && level->_nameGenerator ? level->_nameGenerator->GenerateName() : "";
        if (myNameText) myNameText->SetText(name);
        // Only the bot branch calls Init; for the player it needs the profile and the level
        // settings, and is not called from here.
        Init();
    } else if (myNameText) {
        myNameText->SetText("Player");
    }
    ShowName(false);
}

void hero::Init() {
    if (imbot) {
        SetLinksFromModel();
        return;
    }
    const levelManager* level = levelManager::Instance;
    if (!level || !level->_gameplaySettingsSo || !playerManager::Instance) {
        eng::LogWarning("racer model: no settings or profile to choose the character from");
        return;
    }
    const auto& characters = level->_gameplaySettingsSo->characterProgression;
    if (characters.empty()) {
        eng::LogWarning("racer model: the settings list no characters");
        return;
    }
    // A saved number outside the list is pulled to its nearest end: with 5 characters, 7 picks
    // number 4 and -1 picks 0.
    const int number = std::clamp(playerManager::Instance->characterModelLevel, 0,
                                  static_cast<int>(characters.size()) - 1);
    // The old model goes only after the checks above, so missing settings leave it in place.
    if (_heroModel) eng::Destroy(&_heroModel->gameObject());
    GenerateModel(number);
}

void hero::GenerateModel(int numb) {
    const levelManager* level = levelManager::Instance;
    if (!level || !level->_gameplaySettingsSo) return;
    const auto& characters = level->_gameplaySettingsSo->characterProgression;
    if (numb < 0 || numb >= static_cast<int>(characters.size())) {
        eng::LogWarning("racer model: no character number " + std::to_string(numb));
        return;
    }
    heroModel* found = eng::Templates::InstantiateWith<heroModel>(characters[numb].characterPrefab);
    if (!found) return;
    _heroModel = found;
    eng::Transform& t = found->transform();
    // Parenting keeps the world pose, so the local pose is written afterwards to put the model
    // exactly on the racer. The scale comes from the model itself.
    t.SetParent(&transform(), true);
    t.SetLocalPosition(glm::vec3(0.f));
    t.SetLocalEulerAngles(glm::vec3(0.f));
    t.SetLocalScale(found->myScale);
    SetLinksFromModel();
}

// Must run after every change of model, or the animator, IK, root body and pelvis links would
// still point into the old rig.
void hero::SetLinksFromModel() {
    if (!_heroModel) return;
    myAnim = _heroModel->myAnim;
    myIK = _heroModel->myIK;
    rootRigi = _heroModel->rootRigi;
    pelvisTr = _heroModel->pelvisTr;
}

void hero::StartPlay() {
    if (gameManager::Instance)
        gameManager::Instance->OnStartPlayGame.Unsubscribe(this, &hero::StartPlay);
    // The movement gets its racer and path before the first mode starts, because the mode asset
    // tunes it as soon as SetHeroState runs.
    if (_movementContainer) {
        _movementContainer->_hero = this;
        _movementContainer->myPath = myPath;
        _movementContainer->SetStartYTarget();
    }
    SetHeroState(StateRecord(Mode::run));
    ShowName(true);
}

// The record is taken by value, so nextHeroState or an entry of allStates can be passed and stays
// whole. Only the asset behind mySO is shared between the copies.
void hero::SetHeroState(heroState hs) {
    myHeroState = std::move(hs);
    SetState(State::move);
    if (myHeroState.mySO) myHeroState.mySO->SetValueWithLevelStateValue(myLevelState.myState);
}

void hero::SetLevelState(const levelState& ls) {
    // The ground is stored even while the racer waits or glides. SetHeroState passes the stored
    // ground to the next mode, so that mode starts with the right values.
    myLevelState = ls;
    if (myState == State::wait) return;
    // A glider ignores the ground until its flight ends.
    if (myHeroState.myState == Mode::plane) return;
    if (myHeroState.mySO) myHeroState.mySO->SetValueWithLevelStateValue(ls.myState);
    // Each report of lava starts the burn time anew, so seconds spent on an earlier stretch do not
    // count.
    if (ls.myState == Env::lava) lavaTimer = 0.f;
}

// myState changes before the entry work, so code called from there already sees the new state.
// Setting the same state again repeats that work, and SetHeroState relies on this to start a new
// mode while the racer is already moving.
void hero::SetState(State s) {
    myState = s;
    switch (s) {
        case State::wait:
            break;
        case State::move:
            EnterMove();
            break;
        case State::final:
            eng::Log({gameObject().name(), " SET FINAL"});
            if (!imbot) ShowFinish();
            if (_movementContainer) _movementContainer->SetState(movementContainer::State::final);
            break;
        case State::finalJump:
            EnterFinalJump();
            break;
        case State::win:
            StandUp(Anim::win);
            break;
        case State::loose:
            StandUp(Anim::lose);
            break;
        case State::die:
            EnterDie();
            break;
    }
}

void hero::EnterMove() {
    heroStateBaseSO* asset = myHeroState.mySO.get();
    if (asset) {
        // StartState comes first because it may make the vehicle that is then given the path and
        // started. An asset without a transport skips that part.
        asset->StartState(*this, false);
        if (asset->myTransport) {
            asset->myTransport->curPath = myPath;
            asset->myTransport->StartMove();
        }
    }
    if (_movementContainer) _movementContainer->notABot = !imbot;
    // Run and swim animate at once, vehicle modes after moveStateDelay. DelMoveAnim reads the mode
    // when the call fires, so after a quick second switch it plays the animation of the mode
    // current by then.
    if (myHeroState.myState == Mode::run || myHeroState.myState == Mode::swim)
        DelMoveAnim();
    else
        // Real time, so the finish slow motion does not stretch it.
        eng::Tween::DelayedCall(
            moveStateDelay, [this] { DelMoveAnim(); }, eng::Clock::Unscaled, this);
}

camParent* hero::PlayerCamera() {
    return gameManager::Instance ? gameManager::Instance->_camParent.get() : nullptr;
}

void hero::ShowFinish() {
    if (const levelManager* level = levelManager::Instance; level && level->_finishObj) {
        finishObj& finish = *level->_finishObj;
        SetActiveIf(finish.cubsParent, true);
        SetActiveIf(finish.particleParent, true);
        SetActiveIf(finish.forceSphere, true);
    }
    if (camParent* camera = PlayerCamera()) camera->FinCamStateBikeJump(kFinishCameraSeconds);
    PreFinal();
    if (uiManager::Instance) uiManager::Instance->ActivateFinalGauge();
}

void hero::PreFinal() {
    if (uiManager::Instance && uiManager::Instance->buttonsPanelObj)
        uiManager::Instance->buttonsPanelObj->SetActive(false);
}

void hero::EnterFinalJump() {
    eng::Log({gameObject().name(), " SET FINAL JUMP"});
    if (!imbot) {
        // From here on FixedUpdate drives the ragdoll's root body, not the racer object, so the
        // player's camera has to follow the root.
        if (camParent* camera = PlayerCamera(); camera && rootRigi)
            camera->followObject = &rootRigi->gameObject();
        if (uiManager::Instance) uiManager::Instance->DisactivateFinslGauge();
    }
    // IK and parent are let go before the ragdoll starts, so that neither the anchors nor the
    // vehicle hold the body back.
    DisconnectIK();
    transform().SetParent(nullptr, true);
    SetRagdoll(true);
    // A racer that reached the end without a vehicle simply flies on its own.
    eng::GameObject* vehicle = myHeroState.mySO ? myHeroState.mySO->transportObject.get() : nullptr;
    if (vehicle) {
        vehicle->transform().SetParent(nullptr, true);
        // Without its wreck colliders the thrown vehicle would drop through the floor. They
        // sit on the wreck layer, which never touches racers, so the ragdoll flies on freely.
        if (const transportBase* transport = myHeroState.mySO->myTransport.get())
            if (eng::GameObject* colliders = transport->WreckColliders())
                colliders->SetActive(true);
        if (auto* body = vehicle->GetComponent<eng::RigidBody>()) {
            // The body is freed first, since a kinematic body does not respond to forces. The push
            // follows the racer's own axes, 15 forward and 10 down, and as an impulse it gives a
            // heavier vehicle less speed.
            body->SetConstraints(eng::RigidbodyConstraints::None);
            body->SetKinematic(false);
            body->AddForce(transform().forward() * kThrowForward - transform().up() * kThrowDown,
                           eng::ForceMode::Impulse);
            body->AddTorque(eng::Random::InsideUnitSphere() * kThrowSpin, eng::ForceMode::Impulse);
        }
    }
    // Gives FixedUpdate a target for any physics step that comes before the next Update.
    if (_movementContainer) targetPos = _movementContainer->transform().position();
}

// Turns a ragdoll back into an animated figure where it landed. A new holder is placed at the
// ragdoll's root, the animated model is zeroed under it, and the root is hung back under the
// model. Without a root body or animator only the animation value is set.
void hero::StandUp(Anim anim) {
    if (rootRigi && myAnim) {
        eng::Transform& root = rootRigi->transform();
        eng::Transform& animated = myAnim->transform();
        eng::GameObject* holder = eng::GameObject::Create(gameObject().name() + " Stand Up");
        // The holder faces against the racer's own forward: a racer turned to 90 degrees stands up
        // at 270.
        holder->transform().SetPositionAndRotation(
            root.position(),
            eng::math::FromEuler(transform().eulerAngles() + glm::vec3(0, 180, 0)));
        // The root is detached first, so that moving the animated model does not drag the body
        // away from where it lies.
        root.SetParent(nullptr, true);
        animated.SetParent(&holder->transform(), true);
        animated.SetLocalPosition(glm::vec3(0.f));
        animated.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
        root.SetParent(&animated, true);
        // The pelvis keeps its world position: the root moves under it instead.
        if (pelvisTr) {
            // With the root at height 0 and the pelvis under it at 1, the offset is 1: the root
            // rises to 1 and carries the pelvis to 2, and taking the offset off again brings the
            // pelvis back to 1.
            const glm::vec3 offset = pelvisTr->position() - root.position();
            root.SetPosition(root.position() + offset);
            pelvisTr->SetPosition(pelvisTr->position() - offset);
        }
        // Physics lets go only once the hierarchy is in place; from here the animator poses the
        // body.
        SetRagdoll(false);
        myAnim->applyRootMotion = true;
    }
    SetAnimInt(anim);
}

void hero::EnterDie() {
    DisconnectIK();
    // The movement is stopped and the racer detached before the ragdoll starts, so the body is not
    // carried on along the path.
    if (_movementContainer) _movementContainer->SetState(movementContainer::State::stop);
    transform().SetParent(nullptr, true);
    SetRagdoll(true);
    // Any racer's death loses the race, a bot's as well as the player's.
    if (levelManager::Instance) levelManager::Instance->FinishLooseLevelFunc();
}

void hero::DelMoveAnim() {
    switch (myHeroState.myState) {
        case Mode::bike:
            SetAnimInt(Anim::rideBike);
            break;
        case Mode::surf:
            SetAnimInt(imBoss ? Anim::rideBike : Anim::surf);
            break;
        case Mode::plane:
            SetAnimInt(imBoss ? Anim::bossGlide : Anim::glideHanging);
            break;
        case Mode::run:
            SetAnimInt(Anim::run);
            break;
        case Mode::swim:
            SetAnimInt(Anim::swim);
            break;
    }
}

void hero::FinishHeroState() {
    if (myHeroState.mySO) myHeroState.mySO->FinishState();
    if (!fxPrefab.empty())
        oneShot::Spawn(fxPrefab, transform().position() + glm::vec3(0, 1, 0),
                       transform().rotation());
    // The look only begins here; SwitchMode starts the next mode in the same call. A vehicle mode
    // leaves a flip showing for moveStateDelay, while run and swim set their own animation at
    // once.
    switch (mySwitchType) {
        case SwitchType::bounce:
            SetAnimInt(Anim::bounce);
            StartCoroutine(BounceInFly(bounceTime, bounceScale));
            break;
        case SwitchType::flipForw:
            SetAnimInt(Anim::flipForward);
            break;
        case SwitchType::flipBack:
            SetAnimInt(Anim::flipBack);
            break;
        case SwitchType::simple:
            break;
    }
}

void hero::FinishFlip() { SetHeroState(nextHeroState); }

void hero::SwitchMode(Mode mode) {
    FinishHeroState();
    StartMode(mode);
}

void hero::StartMode(Mode mode) {
    const heroState& record = StateRecord(mode);
    if (mySwitchType != SwitchType::simple) nextHeroState = record;
    SetHeroState(record);
}

// Shows a mode on a racer without starting its movement: myState is left alone and the asset is
// started with its demo flag set. The asset held before is finished first, so changing the shown
// vehicle does not pile them up.
void hero::SetDemoState(heroState hs) {
    if (myHeroState.mySO) myHeroState.mySO->FinishState();
    myHeroState = std::move(hs);
    if (myHeroState.mySO) myHeroState.mySO->StartState(*this, true);
    inDemoMode = true;
    DelMoveAnim();
}

void hero::FinishDemoState() {
    // myHeroState keeps the finished asset, so a following SetDemoState calls its FinishState once
    // more. Mode assets have to bear that second call.
    if (myHeroState.mySO) myHeroState.mySO->FinishState();
    inDemoMode = false;
    SetAnimInt(Anim::idle);
}

void hero::ConnectIkToPoints(eng::GameObject* leftHand, eng::GameObject* rightHand,
                             eng::GameObject* leftFoot, eng::GameObject* rightFoot,
                             eng::GameObject* body) {
    if (!myIK) return;
    Pin(myIK->leftHand, leftHand);
    Pin(myIK->rightHand, rightHand);
    Pin(myIK->leftFoot, leftFoot);
    Pin(myIK->rightFoot, rightFoot);
    Pin(myIK->body, body);
}

void hero::ConnectIkToPoints(eng::GameObject* leftHand, eng::GameObject* rightHand) {
    if (!myIK) return;
    Pin(myIK->leftHand, leftHand);
    Pin(myIK->rightHand, rightHand);
    // Feet and body are set to 0 explicitly, because an earlier five-point pinning may have left
    // them at 1.
    myIK->leftFoot.positionWeight = 0.f;
    myIK->rightFoot.positionWeight = 0.f;
    myIK->body.positionWeight = 0.f;
}

void hero::DisconnectIK() {
    eng::Log("DisconnectIK");
    if (!myIK) return;
    // Only the weights drop. The targets stay set and have no pull until Pin raises a weight
    // again.
    for (eng::FullBodyIK::Effector* e :
         {&myIK->leftHand, &myIK->rightHand, &myIK->leftFoot, &myIK->rightFoot, &myIK->body})
        e->positionWeight = 0.f;
}

void hero::FinFinalRun() {
    // With root motion off, the final run clip no longer moves the model by itself.
    if (myAnim) myAnim->applyRootMotion = false;
    SetAnimInt(Anim::finalRun);
}

void hero::JumpAnimDelay() { SetAnimInt(Anim::jump); }

void hero::TimeBack() { StartCoroutine(TimeFinal(0.2f, 1.f)); }

bool hero::CheckForHeroState(Mode m) const {
    return std::any_of(allStates.begin(), allStates.end(),
                       [m](const heroState& s) { return s.myState == m; });
}

heroState hero::ConvertGameplayStateToHeroState(Mode m) const {
    for (const heroState& s : allStates)
        if (s.myState == m) return s;
    return heroState{};
}

void hero::AttachToMovement() {
    if (!_movementContainer) return;
    transform().SetParent(&_movementContainer->transform(), true);
    transform().SetLocalPosition(glm::vec3(0.f));
    transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
}

void hero::SetRagdoll(bool on) {
    // Looked up on the current model at each call, so a changed model needs no extra link. A model
    // without a ragdoll makes both directions do nothing.
    eng::Ragdoll* ragdoll = _heroModel ? _heroModel->GetComponent<eng::Ragdoll>() : nullptr;
    if (!ragdoll) return;
    if (on)
        ragdoll->EnableRagdoll();
    else
        ragdoll->DisableRagdoll();
}

void hero::ShowName(bool shown) {
    if (myNameText) myNameText->gameObject().SetActive(shown);
}

void hero::SetAnimInt(Anim value) {
    if (myAnim) myAnim->SetInteger(heroClips::kParameter, static_cast<int>(value));
}

// maxScale is a final size, not a factor on the start size. With a start of 1, maxScale 1.2 and
// workTime 0.5, the scale is 1.1 at 0.125 s, 1.2 at 0.25 s and 1.1 again at 0.375 s, where the
// second InverseLerp runs backwards from workTime to half.
eng::Routine hero::BounceInFly(float workTime, float maxScale) {
    const glm::vec3 start = transform().localScale();
    const float half = workTime / 2.f;
    float t = 0.f;
    while (t < workTime) {
        co_await eng::NextFrame{};
        t += eng::Time::deltaTime;
        const float f = t <= half ? InverseLerp(0.f, half, t) : InverseLerp(workTime, half, t);
        transform().SetLocalScale(eng::math::Lerp(start, glm::vec3(maxScale), f));
    }
}

eng::Routine hero::TimeFinal(float delayTime, float targetTime) {
    const float from = eng::Time::timeScale;
    float timer = 0.f;
    while (timer < delayTime) {
        co_await eng::NextFrame{};
        // Counted in unscaled time because the time scale is what changes here; scaled time would
        // stretch the blend. Going from 0.2 to 1 over 0.2 s, the scale is 0.6 after 0.1 s.
        timer += eng::Time::unscaledDeltaTime;
        eng::Time::timeScale = Lerp(from, targetTime, InverseLerp(0.f, delayTime, timer));
    }
    // Sets the exact target whatever the last frame's step was, and also when delayTime is 0 and
    // the loop never runs.
    eng::Time::timeScale = targetTime;
}

void hero::Update() {
    // The movement may still travel during the jump, so the point the ragdoll is pulled to is
    // refreshed every frame.
    if (myState == State::finalJump) {
        if (_movementContainer) targetPos = _movementContainer->transform().position();
        return;
    }
    // Outside the move state the ripple, smoke, fire and backpack objects are no longer updated
    // here and stay as last set.
    if (myState != State::move) return;
    UpdateRipple();
    UpdateLava(eng::Time::deltaTime);
    SetActiveIf(ranecObj, imBoss && myHeroState.myState == Mode::plane);
}

void hero::UpdateRipple() {
    const Mode mode = myHeroState.myState;
    // Surf and swim raise no ripple, even on water.
    const bool rippleMode = mode == Mode::bike || mode == Mode::run || mode == Mode::plane;
    if (myLevelState.myState != Env::water || !rippleMode) {
        SetActiveIf(rippleParticleObject, false);
        return;
    }
    if (mode == Mode::plane)
        SetActiveIf(rippleParticleObject,
                    transform().position().y <= waterHeight + kRippleFlightMargin);
    else
        SetActiveIf(rippleParticleObject, true);
    if (rippleParticleObject) {
        eng::Transform& ripple = rippleParticleObject->transform();
        glm::vec3 p = ripple.position();
        // Only the height is overwritten, so the ripple lies on the water surface while the racer
        // glides above it.
        p.y = waterHeight;
        ripple.SetPosition(p);
    }
}

void hero::UpdateLava(float dt) {
    if (myLevelState.myState != Env::lava) {
        SetActiveIf(smokeParticleObject, false);
        SetActiveIf(fireParticleObject, false);
        return;
    }
    if (lavaTimer <= kSmokeUntil) {
        SetActiveIf(smokeParticleObject, true);
        SetActiveIf(fireParticleObject, false);
    } else if (lavaTimer < kLavaDeath) {
        SetActiveIf(fireParticleObject, true);
        SetActiveIf(smokeParticleObject, false);
    }
    // The timer is tested before this frame's time is added, and exactly 2 s is not yet deadly.
    // Once the racer is dead, Update returns early and this is not reached again.
    if (lavaTimer > kLavaDeath && myState != State::die) SetState(State::die);
    // A glider is over the lava, not on it. This undoes the smoke switched on above in the same
    // frame and holds the timer at zero, so a racer whose flight ends over lava still has its full
    // 2 s.
    if (myHeroState.myState == Mode::plane) {
        SetActiveIf(smokeParticleObject, false);
        SetActiveIf(fireParticleObject, false);
        lavaTimer = 0.f;
    } else {
        lavaTimer += dt;
    }
}

void hero::FixedUpdate() {
    if (myState != State::finalJump || !rootRigi) return;
    // The velocity is replaced on every physics step, not added to, so gravity and knocks cannot
    // build up against the pull.
    rootRigi->SetVelocity((targetPos - rootRigi->position()) * kRagdollPull);
}

}  // namespace kestrel
