/*
 * Works in two halves: Update blends speed and flight forces, advances pathDistance and samples a
 * target from the path, and FixedUpdate turns that target into body velocity. The racer's mode
 * calls SetState first and SetSpeedValues after it, because the height blend is chosen from
 * myState and prevState. The speed blend and the die timer share chTimer, so new values restart
 * both. Once pathDistance passes the path's length the state becomes finalJump, following stops
 * and an impulse launches the racer. Without followPath the target is ignored and the body is
 * pushed directly.
 */
#include "racers/movementContainer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/path/CoursePath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tween.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"
#include "racers/hero.h"
#include "racers/heroBot.h"
#include "racers/heroStateBaseSO.h"
#include "services/soundManager.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"
#include "vehicles/camParent.h"
#include "vehicles/myBike.h"

namespace kestrel {

using eng::math::InverseLerp;
using eng::math::Lerp;

namespace {
constexpr float kVerticalBlendEnd = 2.f;   // vertTimer at which the height has reached the path
constexpr float kVerticalBlendRate = 2.f;  // the height is on the path after half a second
// Path metres per metre of speed: on the road (grown to the maximum by the finish taps), on
// the water and in flight.
constexpr float kStartFollowCoef = 2.f;
constexpr float kMaxFollowCoef = 6.f;
constexpr float kWaterFollowCoef = 2.f;
constexpr float kFlightFollowCoef = 2.f;
// How fast a winning bot's follow factor grows to the maximum on the finish stretch.
constexpr float kWinnerFollowRate = 4.f;
// Per-second blend rates of the target height: toward the water line, and up to the lift in
// flight (a falling racer that hits a rock is lifted the same way).
constexpr float kWaterHeightRate = 8.f;
constexpr float kLiftRate = 4.f;
// Free physics on the water: vertical speed per metre below or above the water line.
constexpr float kFloatSpring = 3.f;
// The progress bar starts one metre down the path.
constexpr float kProgressStart = 1.f;
// The collider holder once the racer has let go of its vehicle in the final jump.
constexpr float kPlayerJumpColliderScale = 2.f;
constexpr float kPlayerJumpColliderHeight = 1.f;
constexpr float kBotJumpColliderScale = 0.5f;
constexpr float kBotJumpColliderHeight = 0.5f;
constexpr float kSteerRaise = 0.3f;
constexpr float kMaxSteerGain = 15.f;
constexpr float kSteerGainSpeed = 10.f;
constexpr float kSwimDepth = 1.1f;
constexpr float kMaxLift = 16.f;
constexpr float kFullLiftForce = 5.f;
constexpr float kFallingSeconds = 1.f;
constexpr float kRockKnockBack = 4.f;
constexpr float kOnGroundTolerance = 0.5f;
constexpr float kCameraFarSpeed = 9.f;

// Null unless the racer is in bike mode and its transport really is a myBike, so callers must test
// the result.
myBike* BikeOf(const hero& racer) {
    const auto& mode = racer.myHeroState;
    if (!mode.mySO || mode.myState != gameplayManager::HeroLevelState::bike) return nullptr;
    return dynamic_cast<myBike*>(mode.mySO->myTransport.get());
}

// Without a level manager the progress is 0, which gives the player the minimum follow factor and
// jump forces.
float TappingProgress() {
    return levelManager::Instance ? levelManager::Instance->finalJumpProg : 0.f;
}
}  // namespace

void movementContainer::Awake() {
    myRigi = Require<eng::RigidBody>();
    if (followPath && myRigi)
        myRigi->SetConstraints(eng::RigidbodyConstraints::FreezeRotationX |
                               eng::RigidbodyConstraints::FreezeRotationZ);
    pathDistance = 0.f;
    moveFollowCoef = kStartFollowCoef;
}

// Puts both heights on the path, so that the first blend doesn't start from the default height of
// 0.
void movementContainer::SetStartYTarget() {
    if (!myPath) return;
    yTarget = startYTarget = myPath->PointAtDistance(pathDistance).y;
}

// Doesn't test for a repeated state: setting the current one again overwrites prevState with it,
// and a second finalJump would launch the racer twice. FinishPath and ReachedPathEnd therefore
// compare first.
void movementContainer::SetState(State s) {
    if (myState == State::wait && s == State::moveOnRoad) {
        // Leaving the start line: the body starts to take part in the physics.
        if (myRigi) myRigi->SetKinematic(false);
        prevState = State::wait;
        myState = State::moveOnRoad;
        return;
    }
    prevState = myState;
    myState = s;
    if (s == State::fly) {
        flyTimer = 0.f;
    } else if (s == State::stop) {
        // FixedUpdate doesn't steer in stop, so without this the last steering velocity would
        // carry the racer on.
        if (myRigi) myRigi->SetVelocity(glm::vec3(0.f));
    } else if (s == State::finalJump) {
        if (_hero && !_hero->imbot) soundManager::Play(soundManager::Cue::jump);
        StartFinalJump();
    }
}

// speedChangeSpeed is a duration in seconds, so a larger value means a slower change. Going from 4
// to 10 with a value of 2, curSpeed is 7 after one second.
void movementContainer::SetSpeedValues(float newSpeed, float newDeadTime, float speedChangeSpeed,
                                       float accel) {
    // Has to run before the assignments below, or the values being replaced would be lost to
    // ReturnPreviosSpeedValues.
    SetPrevValues();
    changeLevelState = true;
    targetSpeed = newSpeed;
    sts = speedChangeSpeed;
    deadTime = newDeadTime;
    accelerate = accel;
    startSp = curSpeed;
    chTimer = 0.f;
    // A board coming out of the water snaps to the path's height; every other change blends.
    vertTimer =
        (myState == State::moveOnRoad && prevState == State::surfOnLine) ? kVerticalBlendEnd : 0.f;
    startYTarget = yTarget;
}

// Restarts the force blend and the die timer. The die timer counts only after SetSpeedValues has
// set changeLevelState once.
void movementContainer::SetFlyValues(float stUpFor, float stMFor, float endUpFor, float endMFor,
                                     float newFlyStabTime, float newDeadTime) {
    startUpForce = stUpFor;
    startMoveForce = stMFor;
    endUpForce = endUpFor;
    endMoveForce = endMFor;
    flyStabTime = newFlyStabTime;
    deadTime = newDeadTime;
    flyTimer = 0.f;
    chTimer = 0.f;
}

void movementContainer::SetPrevValues() {
    prevTargetSpeed = targetSpeed;
    prevSts = sts;
    prevDeadTime = deadTime;
    prevAccelerate = accelerate;
}

// The arguments are copied before SetSpeedValues saves the current values over the prev fields, so
// the two sets trade places and a second call brings the first set back.
void movementContainer::ReturnPreviosSpeedValues() {
    SetSpeedValues(prevTargetSpeed, prevDeadTime, prevSts, prevAccelerate);
}

void movementContainer::FinishPath() {
    if (myState != State::finalJump) SetState(State::finalJump);
}

int movementContainer::GetCurrentCollabState() const {
    if (!_hero || !_hero->myHeroState.mySO) return kNoCollabRow;
    const auto& rows = _hero->myHeroState.mySO->myBikeCollaborations;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].levelState == _hero->myLevelState.myState) return static_cast<int>(i);
    // Not a valid index: callers must compare with kNoCollabRow before using the result on the
    // rows.
    return kNoCollabRow;
}

void movementContainer::Update() {
    const float dt = eng::Time::deltaTime;
    if (changeLevelState) {
        chTimer += dt;
        const bool inPlay =
            gameManager::Instance && gameManager::Instance->myState == gameManager::State::play;
        // chTimer also counts outside play, so a deadTime that ran out earlier takes effect on the
        // first frame of play. Nothing here resets the timer, so the condition holds until new
        // values or a rock restart it.
        if (chTimer >= deadTime && inPlay && _hero && _hero->myHeroState.mySO)
            _hero->myHeroState.mySO->RaiseDieMethod();
        curSpeed = Lerp(startSp, targetSpeed, InverseLerp(0.f, sts, chTimer));
    }
    // Every racer sets the camera's distance, bots included.
    if (gameManager::Instance && gameManager::Instance->_camParent && myRigi)
        gameManager::Instance->_camParent->RecalculateCam(
            myState == State::final ? 0.f
                                    : InverseLerp(0.f, kCameraFarSpeed, myRigi->velocity().z));
    // Runs before FollowUpdate, so FlightFollow moves with this frame's forces. With an up force
    // from 6 to 2 and flyStabTime 2, curYFlyForce is 4 after one second.
    if (myState == State::fly) {
        flyTimer += dt;
        const float f = InverseLerp(0.f, flyStabTime, flyTimer);
        curYFlyForce = Lerp(startUpForce, endUpForce, f);
        curZFlyForce = Lerp(startMoveForce, endMoveForce, f);
    }
    // Following and progress both dereference myPath; the timers and blends above run without it.
    if (!myPath) return;
    if (followPath) FollowUpdate(dt);
    // Free physics reports its progress too.
    if (myState != State::wait) ReportProgress();
}

void movementContainer::FollowUpdate(float dt) {
    switch (myState) {
        case State::moveOnRoad:
        case State::final:
            GroundFollow(dt);
            break;
        case State::surfOnLine:
            if (_hero) WaterFollow(dt, _hero->waterHeight);
            break;
        case State::swim:
            if (_hero) WaterFollow(dt, _hero->waterHeight - kSwimDepth);
            break;
        case State::fly:
            FlightFollow(dt);
            break;
        // In wait, stop and finalJump pathDistance stands still.
        default:
            break;
    }
}

void movementContainer::ReportProgress() {
    upPanelUI* hud = uiManager::Instance ? uiManager::Instance->_upPanelUi.get() : nullptr;
    if (!hud || !_hero) return;
    // On a path 101 long, distance 1 gives 0 and distance 51 gives 0.5.
    const float progress = InverseLerp(kProgressStart, myPath->length(), pathDistance);
    if (!_hero->imbot) {
        hud->ProgressLevel(progress);
    } else if (const heroBot* bot = _hero->GetComponent<heroBot>()) {
        if (bot->myBotNumber == heroBot::BotNumber::first)
            hud->ProgressBot1Level(progress);
        else
            hud->ProgressBot2Level(progress);
    }
}

// Tested before the distance is advanced, so the last step may overshoot the length and the jump
// starts on the following Update. True tells the caller to leave the target alone.
bool movementContainer::ReachedPathEnd() {
    if (pathDistance <= myPath->length()) return false;
    if (myState != State::finalJump) SetState(State::finalJump);
    return true;
}

// Overwrites targetPos completely, so a follow update has to apply its own height after this call.
void movementContainer::SampleTarget() {
    targetRot = myPath->RotationAtDistance(pathDistance);
    targetPos = myPath->PointAtDistance(pathDistance);
}

void movementContainer::GroundFollow(float dt) {
    if (ReachedPathEnd()) return;
    // With curSpeed 10, a factor of 2 and a frame of 0.02 s the racer gains 0.4 m; at the maximum
    // factor of 6 it gains 1.2 m.
    pathDistance += dt * curSpeed * moveFollowCoef;
    SampleTarget();
    // Keeps the path's own point, since targetPos.y may be replaced by the blended height and the
    // bike effect below compares the two.
    pathPos = targetPos;
    if (vertTimer < kVerticalBlendEnd) {
        vertTimer += dt;
        // From height 4 to a path at 0, a vertTimer of 0.25 gives a factor of 0.5 and a height of
        // 2.
        yTarget = Lerp(startYTarget, pathPos.y, kVerticalBlendRate * vertTimer);
        targetPos.y = yTarget;
    } else {
        yTarget = pathPos.y;
    }
    // Depends on the hero's state, not on this object's. The player's factor follows the tapping
    // directly (progress 0.5 gives 4), the winning bot closes a share of the remaining gap each
    // frame, and other bots keep their factor.
    if (_hero && _hero->myState == hero::State::final) {
        if (notABot)
            moveFollowCoef = Lerp(kStartFollowCoef, kMaxFollowCoef, TappingProgress());
        else if (_hero->myFinalPlace == 0)
            moveFollowCoef = Lerp(moveFollowCoef, kMaxFollowCoef, kWinnerFollowRate * dt);
    }
    if (_hero) {
        if (myBike* bike = BikeOf(*_hero); bike && bike->moveEffect)
            bike->moveEffect->SetActive(std::abs(pathPos.y - targetPos.y) < kOnGroundTolerance);
    }
}

// Takes only the horizontal position and rotation from the path. The height closes 8 * dt of its
// gap to the given height: at 0.02 s a gap of 1 m shrinks to 0.84 m.
void movementContainer::WaterFollow(float dt, float height) {
    if (ReachedPathEnd()) return;
    pathDistance += dt * curSpeed * kWaterFollowCoef;
    SampleTarget();
    yTarget = Lerp(yTarget, height, kWaterHeightRate * dt);
    targetPos.y = yTarget;
}

void movementContainer::FlightFollow(float dt) {
    if (ReachedPathEnd()) return;
    // Flight advances by the forward force; curSpeed plays no part.
    pathDistance += dt * curZFlyForce * kFlightFollowCoef;
    SampleTarget();
    // The lift is measured from the path's height, not from the world's zero: an up force of 2.5
    // aims 8 m above the path, 5 aims 16 m above.
    const float lift = Lerp(0.f, kMaxLift, InverseLerp(0.f, kFullLiftForce, curYFlyForce));
    yTarget = Lerp(yTarget, targetPos.y + lift, kLiftRate * dt);
    targetPos.y = yTarget;
}

void movementContainer::FixedUpdate() {
    if (!myRigi) return;
    if (!followPath) {
        FreePush();
        return;
    }
    switch (myState) {
        case State::moveOnRoad:
        case State::surfOnLine:
        case State::final:
        case State::swim:
            targetPos.y += kSteerRaise;
            // The gain grows with speed: curSpeed 5 gives 7.5, and at 0 the racer is held still
            // even if the target is away from it.
            SteerToTarget(Lerp(0.f, kMaxSteerGain, InverseLerp(0.f, kSteerGainSpeed, curSpeed)));
            break;
        case State::fly:
            SteerToTarget(curYFlyForce + curZFlyForce);
            break;
        default:
            break;
    }
}

// Sets a velocity proportional to the offset, so the body slows as it closes in: 2 m away with
// gain 7.5 means 15 m/s. Speed gathered in earlier steps is discarded.
void movementContainer::SteerToTarget(float gain) {
    myRigi->SetVelocity((targetPos - myRigi->position()) * gain);
    myRigi->MoveRotation(glm::normalize(targetRot));
}

// The push is added once per physics step without a time factor, so changing the step length
// changes the acceleration. Speed is limited along the world's z axis, although the push follows
// the object's forward.
void movementContainer::FreePush() {
    glm::vec3 v = myRigi->velocity();
    switch (myState) {
        case State::moveOnRoad:
        case State::final:
            v += transform().forward() * accelerate;
            // The inner max keeps the upper bound from falling below 0; std::clamp is undefined
            // when its bounds are reversed.
            v.z = std::clamp(v.z, 0.f, std::max(0.f, curSpeed));
            break;
        case State::surfOnLine:
            v += transform().forward() * accelerate;
            // Replaces the vertical speed instead of adding to it: half a metre below the water
            // line gives 1.5 m/s upward.
            v.y = (_hero ? _hero->waterHeight - myRigi->position().y : 0.f) * kFloatSpring;
            v.z = std::clamp(v.z, 0.f, std::max(0.f, curSpeed));
            break;
        case State::fly:
            v += glm::vec3(0.f, curYFlyForce, curZFlyForce);
            // The lower bound of 0 removes downward speed, so the racer doesn't sink during
            // flight.
            v.y = std::clamp(v.y, 0.f, std::max(0.f, curYFlyForce));
            v.z = std::clamp(v.z, 0.f, std::max(0.f, curZFlyForce));
            break;
        default:
            // Leaves without writing, so the body keeps its velocity in the other states.
            return;
    }
    myRigi->SetVelocity(v);
}

void movementContainer::StartFinalJump() {
    const float p = TappingProgress();
    if (myRigi) {
        // Clears the steering velocity, so that the launch depends on the impulse alone.
        myRigi->SetVelocity(glm::vec3(0.f));
        myRigi->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
    }
    // A racer that arrives without a bike still jumps; only the stand-up needs the bike.
    if (_hero)
        if (myBike* bike = BikeOf(*_hero)) bike->StandUpHero();
    float forward = minForwardJumpForce;
    float up = minUpJumpForce;
    // With forces from 10 to 30 and a tapping progress of 0.5 the player gets 20. The winning bot
    // gets the maximum, the others the minimum.
    if (notABot) {
        forward = Lerp(minForwardJumpForce, maxForwardJumpForce, p);
        up = Lerp(minUpJumpForce, maxUpJumpForce, p);
    } else if (_hero && _hero->myFinalPlace == 0) {
        forward = maxForwardJumpForce;
        up = maxUpJumpForce;
    }
    if (myRigi)
        myRigi->AddForce(transform().forward() * forward + transform().up() * up,
                         eng::ForceMode::Impulse);
    // Whichever racer jumps first ends the player's tapping.
    if (uiManager::Instance) uiManager::Instance->DisactivateFinslGauge();
    // The delay uses the player's tapping progress for bots as well, and the unscaled clock keeps
    // slow motion from stretching it.
    eng::Tween::DelayedCall(
        Lerp(minDisconnectDelayTime, maxDisconnectDelayTime, p), [this] { ThrowAwayTransport(); },
        eng::Clock::Unscaled, this);
}

void movementContainer::ThrowAwayTransport() {
    // Keeps only the heading, so the racer leaves its vehicle upright.
    transform().SetEulerAngles({0.f, transform().eulerAngles().y, 0.f});
    if (_hero) _hero->SetState(hero::State::finalJump);
    if (myCollider) {
        eng::Transform& holder = myCollider->transform();
        holder.SetLocalScale(glm::vec3(notABot ? kPlayerJumpColliderScale : kBotJumpColliderScale));
        holder.SetLocalPosition(
            {0.f, notABot ? kPlayerJumpColliderHeight : kBotJumpColliderHeight, 0.f});
    }
}

void movementContainer::StartFalling() { StartCoroutine(FallingWindow()); }

eng::Routine movementContainer::FallingWindow() {
    isFalling = true;
    float elapsed = 0.f;
    // Ends on the first frame that brings the sum to a second or more: with frames of 0.3 s, after
    // the fourth.
    while (elapsed < kFallingSeconds) {
        co_await eng::NextFrame{};
        elapsed += eng::Time::deltaTime;
    }
    isFalling = false;
}

void movementContainer::OnCollisionEnter(eng::Collision& collision) {
    if (collision.gameObject().layer() != physicsLayers::kRock) return;
    eng::Log({"ROCK COLLIDER ", isFalling ? "True" : "False"});
    // The bots' knocks are heard too, further off.
    soundManager::Play(soundManager::Cue::rock, 1.f, _hero && !_hero->imbot ? 1.f : 0.35f);
    if (isFalling) {
        // Gives the racer its full deadTime again; the speed blend restarts with it.
        chTimer = 0.f;
        if (myPath) {
            targetPos = myPath->PointAtDistance(pathDistance);
            // A single step per hit: at 0.02 s it covers 8% of the way to 16 m above the path, and
            // the follow updates go on from the raised yTarget.
            yTarget = Lerp(yTarget, targetPos.y + kMaxLift, kLiftRate * eng::Time::deltaTime);
        }
    } else {
        // Moves only the path distance, say from 50 to 46; steering then pulls the body back to
        // the earlier point.
        pathDistance -= kRockKnockBack;
    }
}

}  // namespace kestrel
