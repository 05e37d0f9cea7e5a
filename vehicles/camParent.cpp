/*
 * Runs a camera rig from one late pass: while the state is play, the root closes in on
 * followObject, then the child camera eases toward the pose in tarP and tarE, and last the root's
 * height is limited over water. Start puts root and camera at their start poses, and SetMoveCam
 * tweens them onward and switches to play when the camera arrives. RecalculateCam only stores a
 * target pose; the easing in LateUpdate is what moves the camera there.
 */
#include "vehicles/camParent.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "racers/hero.h"

namespace kestrel {

namespace {

using eng::math::FromEuler;

// Moves an angle toward a target by a fraction of the shorter arc (degrees).
float LerpAngle(float from, float to, float t) {
    // From 350 to 10, fmod leaves -340, which becomes +20, so t = 0.5 gives 360. The result is not
    // wrapped back below 360.
    float delta = std::fmod(to - from, 360.f);
    if (delta > 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
    return from + delta * std::clamp(t, 0.f, 1.f);
}

// The normalised blend of two rotations, the short way round. `to` need not be of unit
// length: a rotation with masked-out parts keeps its smaller weight in the blend.
glm::quat Nlerp(const glm::quat& from, glm::quat to, float t) {
    // q and -q are the same rotation, so flipping on a negative dot product picks the shorter way.
    if (glm::dot(from, to) < 0.f) to = -to;
    const float f = std::clamp(t, 0.f, 1.f);
    const glm::quat blend = from * (1.f - f) + to * f;
    const float length = glm::length(blend);
    // A target masked down to zero length gives a zero blend at t = 1; from is kept, as the
    // division would yield NaN.
    return length > 0.f ? blend / length : from;
}

}  // namespace

void camParent::Start() {
    if (followObject) _hero = followObject->GetComponent<hero>();
    transform().SetEulerAngles(startParentEul);
    if (camObj) {
        camObj->transform().SetLocalPosition(starCamPos);
        camObj->transform().SetLocalEulerAngles(startCamEul);
    }
    if (followObject) transform().SetPosition(followObject->transform().position());
}

void camParent::SetMoveCam() {
    // The quaternion takes w first, so this is the identity: the root turns from its start angles
    // to the world axes.
    eng::Tween::Rotate(transform(), glm::quat(1.f, 0.f, 0.f, 0.f), kMoveTime, eng::Clock::Scaled);
    // Without a camera there is no tween to report completion, so play has to begin here.
    if (!camObj) {
        myState = State::play;
        return;
    }
    eng::Transform& cam = camObj->transform();
    eng::Tween::RotateLocal(cam, FromEuler(moveCamEul), kMoveTime, eng::Clock::Scaled);
    eng::Tween::MoveLocal(cam, moveCamPos, kMoveTime, eng::Clock::Scaled).OnComplete([this] {
        myState = State::play;
    });
}

void camParent::RecalculateCam(float prog) {
    const float t = eng::math::Clamp01(prog);
    tarP = eng::math::Lerp(closeCamPos, farCamPos, t);
    tarE = eng::math::Lerp(closeCamEul, farCamEul, t);
}

void camParent::FinCamStateBikeJump(float _time) {
    // Goes off before the root's own tween below; otherwise FollowTarget would keep writing the
    // same rotation during play.
    rotationFollow = false;
    if (camObj) {
        eng::Transform& cam = camObj->transform();
        eng::Tween::MoveLocal(cam, finCamBikeJumpPos, _time, eng::Clock::Scaled);
        eng::Tween::RotateLocal(cam, FromEuler(finCamBikeJumpEul), _time, eng::Clock::Scaled);
    }
    // Only the yaw is kept, so the rig ends level but still faces the way it did.
    const float yaw = transform().eulerAngles().y;
    eng::Tween::Rotate(transform(), FromEuler({0.f, yaw, 0.f}), _time, eng::Clock::Scaled);
}

void camParent::FinCamStateRun() {
    if (!camObj) return;
    eng::Transform& cam = camObj->transform();
    eng::Tween::MoveLocal(cam, finCamRunPos, kRunTime, eng::Clock::Scaled);
    eng::Tween::RotateLocal(cam, FromEuler(finCamRunEul), kRunTime, eng::Clock::Scaled);
}

void camParent::SetState(State s) { myState = s; }

void camParent::LateUpdate() {
    const float dt = eng::Time::deltaTime;
    if (myState == State::play) FollowTarget(dt);
    if (moveChildCamera) EaseTowardSpeedPose(dt);
    ClampAboveWater();
}

void camParent::FollowTarget(float dt) {
    if (!followObject) return;
    const eng::Transform& target = followObject->transform();
    // The step is a share of the remaining gap: at dt = 0.02 it is 0.02 * 6 * 1 = 0.12, so the rig
    // slows as it gets near.
    if (positionFollow)
        transform().SetPosition(eng::math::Lerp(transform().position(), target.position(),
                                                dt * kFollowRate * speedMultiplier));
    if (rotationFollow) {
        glm::quat q = target.rotation();
        if (!followX) q.x = 0.f;
        if (!followY) q.y = 0.f;
        if (!followZ) q.z = 0.f;
        transform().SetRotation(Nlerp(transform().rotation(), q, dt * kFollowRate));
    }
}

void camParent::EaseTowardSpeedPose(float dt) {
    if (!camObj) return;
    eng::Transform& cam = camObj->transform();
    // Here dt alone is the share, so 0.02 s closes 2% of the gap, six times gentler than the
    // root's follow.
    cam.SetLocalPosition(eng::math::Lerp(cam.localPosition(), tarP, dt));
    const glm::vec3 e = cam.localEulerAngles();
    cam.SetLocalEulerAngles(
        {LerpAngle(e.x, tarE.x, dt), LerpAngle(e.y, tarE.y, dt), LerpAngle(e.z, tarE.z, dt)});
}

void camParent::ClampAboveWater() {
    if (!_hero || _hero->myLevelState.myState != gameplayManager::EnvLevelState::water) return;
    glm::vec3 p = transform().position();
    // With waterHeight 5 the lowest height is 2.7. std::clamp needs its lower bound at or below
    // the upper one, so waterHeight must not exceed 102.3.
    p.y = std::clamp(p.y, _hero->waterHeight - kBelowWater, kCeiling);
    transform().SetPosition(p);
}

}  // namespace kestrel
