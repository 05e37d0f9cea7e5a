/*
 * Wraps one Bullet rigid body and turns object-level settings, velocities, forces and poses into
 * Bullet's terms. Setters store their value in a field first, then SettingsChanged pushes the
 * fields to Bullet through ApplySettings, or takes the body out of the world and adds it again
 * when it switches between kinematic and dynamic. Without a physics world the fields simply hold
 * the values. Velocities and forces skip that path and act on the Bullet body directly. Poses pass
 * through NativePose and ObjectPose, because Bullet puts a body's origin at its centre of mass.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// A body slower than this (m/s and rad/s) for two seconds goes to sleep.
constexpr float kSleepLinearSpeed = 0.1f;
constexpr float kSleepAngularSpeed = 0.1f;

// Bullet scales linear motion per world axis by this factor, so FreezePositionY alone gives (1, 0,
// 1): pushes along Y are lost, X and Z stay free.
btVector3 LinearFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezePositionX) ? 0.f : 1.f,
            HasAny(c, RigidbodyConstraints::FreezePositionY) ? 0.f : 1.f,
            HasAny(c, RigidbodyConstraints::FreezePositionZ) ? 0.f : 1.f};
}

btVector3 AngularFactor(RigidbodyConstraints c) {
    return {HasAny(c, RigidbodyConstraints::FreezeRotationX) ? 0.f : 1.f,
            HasAny(c, RigidbodyConstraints::FreezeRotationY) ? 0.f : 1.f,
            HasAny(c, RigidbodyConstraints::FreezeRotationZ) ? 0.f : 1.f};
}

// Bullet damps by (1 - d)^dt per step; drag here slows by a factor 1 / (1 + drag dt).
float BulletDamping(float drag) {
    // With dt 0.02 and drag 1, perStep is 1 / 1.02 = 0.9804; raised to the power 50 that is about
    // 0.37, so the result is about 0.63. Bullet's (1 - 0.63)^0.02 then gives 0.9804 again. The
    // fallback step keeps 1 / dt finite.
    const float dt = Time::fixedDeltaTime > 0.f ? Time::fixedDeltaTime : 0.02f;
    const float perStep = 1.f / (1.f + dt * std::max(drag, 0.f));
    return std::clamp(1.f - std::pow(perStep, 1.f / dt), 0.f, 1.f);
}

}  // namespace

RigidBody::RigidBody()
    : motion_(std::make_unique<btDefaultMotionState>()),
      compound_(std::make_unique<btCompoundShape>()) {
    // Bullet keeps the motion state and shape as plain pointers and does not own them, so both
    // must outlive the body. Inertia is left at zero here; ApplySettings works it out.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, motion_.get(), compound_.get());
    native_ = std::make_unique<btRigidBody>(info);
    // Made with the body, so a shape placed on it mid-race (a vehicle's wreck colliders the
    // first time it breaks) takes no new memory then.
    children_.reserve(kChildrenRoom);
}

RigidBody::~RigidBody() = default;

void RigidBody::Join(PhysicsWorld& world) { world.Register(*this); }

void RigidBody::Leave(PhysicsWorld& world) { world.Unregister(*this); }

void RigidBody::ApplySettings() {
    btRigidBody& n = *native_;
    n.setDamping(BulletDamping(drag_), BulletDamping(angularDrag_));
    // Bullet's own thresholds would put a slowly rolling body to sleep mid-roll.
    n.setSleepingThresholds(kSleepLinearSpeed, kSleepAngularSpeed);
    // Both kind flags are cleared first so that a body changing kind carries nothing over from its
    // old one.
    const int flags = n.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                btCollisionObject::CF_STATIC_OBJECT);
    if (isKinematic_) {
        n.setMassProps(0.f, btVector3(0, 0, 0));
        // Bullet marks massless bodies static; a kinematic one must stay in the moving set.
        n.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        n.setLinearVelocity(btVector3(0, 0, 0));
        n.setAngularVelocity(btVector3(0, 0, 0));
        n.forceActivationState(ACTIVE_TAG);
        // Bullet takes a kinematic body's pose from its motion state each step.
        if (!n.getMotionState()) {
            // Attaching a motion state makes Bullet read the pose from it at once, so it must hold
            // the present pose first or the body would jump to an old one.
            motion_->setWorldTransform(n.getWorldTransform());
            n.setMotionState(motion_.get());
        }
    } else {
        // A dynamic body's pose is read from Bullet itself; with a motion state Bullet would
        // work out an interpolated pose for it after every step that nobody reads.
        n.setMotionState(nullptr);
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = n.getCollisionShape();
        // An empty compound has no extent to take inertia from, so inertia stays zero and the ball
        // below stands in: 0.4 m r² with r = 0.5 is 0.1 m.
        if (shape != compound_.get() || compound_->getNumChildShapes() > 0)
            shape->calculateLocalInertia(mass_, inertia);
        // Without shapes, spin like a half-metre ball.
        if (inertia.fuzzyZero()) inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
        n.setCollisionFlags(flags);
        n.setMassProps(mass_, inertia);
        // setMassProps changes only the local inertia; the world-space tensor that torque impulses
        // use is refreshed here.
        n.updateInertiaTensor();
        n.forceActivationState(ACTIVE_TAG);
        n.activate(true);
    }
    const bool falls = useGravity_ && !isKinematic_;
    // The flag keeps Bullet from putting the world's gravity on this body by itself. The body's
    // own gravity is set below, after the mass, because Bullet turns it into a force using the
    // mass.
    n.setFlags(falls ? n.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                     : n.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    PhysicsWorld* world = physicsWorld();
    n.setGravity(falls && world ? ToBt(world->gravity()) : btVector3(0, 0, 0));
    n.setLinearFactor(LinearFactor(constraints_));
    n.setAngularFactor(AngularFactor(constraints_));
    // The factors only hold back new pushes. Speed the body already has along a newly frozen axis
    // would carry on, so it is removed here.
    n.setLinearVelocity(n.getLinearVelocity() * n.getLinearFactor());
    n.setAngularVelocity(n.getAngularVelocity() * n.getAngularFactor());
}

void RigidBody::SettingsChanged(bool kindChanged) {
    PhysicsWorld* world = physicsWorld();
    if (!world) return;
    if (kindChanged && inWorld_) {
        // Bullet files a body by kind when it is added, so a change of kind needs a fresh entry.
        world->RemoveBody(*this);
        world->AddBody(*this);
    } else {
        ApplySettings();
    }
}

void RigidBody::SetMass(float kg) {
    // Bullet treats zero mass as immovable, so zero or less becomes a tiny positive mass and the
    // body stays dynamic.
    mass_ = std::max(kg, 1e-7f);
    SettingsChanged(false);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (isKinematic_ == kinematic) return;
    isKinematic_ = kinematic;
    // A body carried by its transform had no velocity of its own; it starts from rest.
    native_->setLinearVelocity(btVector3(0, 0, 0));
    native_->setAngularVelocity(btVector3(0, 0, 0));
    SettingsChanged(true);
}

// Clears what could carry motion over into a new start: velocities, gathered forces, the sleep
// timer and pending move targets. The pose and the settings stay as they are.
void RigidBody::ResetMotion() {
    btRigidBody& n = *native_;
    const btVector3 zero(0, 0, 0);
    n.setLinearVelocity(zero);
    n.setAngularVelocity(zero);
    n.setInterpolationLinearVelocity(zero);
    n.setInterpolationAngularVelocity(zero);
    n.clearForces();
    n.setDeactivationTime(0.f);
    n.setHitFraction(1.f);
    hasMovePosition_ = hasMoveRotation_ = false;
    velocityBeforeStep_ = glm::vec3(0.f);
}

void RigidBody::SetUseGravity(bool use) {
    useGravity_ = use;
    SettingsChanged(false);
}

void RigidBody::SetDrag(float drag) {
    drag_ = drag;
    SettingsChanged(false);
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    SettingsChanged(false);
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) {
    // Only stores the limit; the present spin is not cut here. Keeping it at zero or above means
    // SetAngularVelocity never divides by a zero length.
    maxAngularVelocity_ = std::max(radiansPerSecond, 0.f);
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    SettingsChanged(false);
}

glm::vec3 RigidBody::velocity() const { return ToGlm(native_->getLinearVelocity()); }

void RigidBody::SetVelocity(const glm::vec3& v) {
    native_->setLinearVelocity(ToBt(v) * LinearFactor(constraints_));
    native_->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const { return ToGlm(native_->getAngularVelocity()); }

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    btVector3 spin = ToBt(w) * AngularFactor(constraints_);
    // Frozen axes are dropped before the length is measured, so they use up none of the limit.
    // With a limit of 7, a spin of 14 is scaled by 0.5 and keeps its axis.
    if (spin.length() > maxAngularVelocity_) spin *= maxAngularVelocity_ / spin.length();
    native_->setAngularVelocity(spin);
    native_->activate(true);
}

btTransform RigidBody::NativePose(const glm::vec3& position, const glm::quat& rotation) const {
    // The offset turns with the body but is not scaled. Position (5, 0, 0), centre (0, 1, 0) and a
    // quarter turn about Z give a Bullet origin of (4, 0, 0).
    return ToBt(position + rotation * centerOfMass_, rotation);
}

void RigidBody::ObjectPose(glm::vec3& position, glm::quat& rotation) const {
    const btTransform& pose = native_->getWorldTransform();
    // The inverse of NativePose; the rotation must be read first, since it turns the centre offset
    // that is subtracted.
    rotation = ToGlm(pose.getRotation());
    position = ToGlm(pose.getOrigin()) - rotation * centerOfMass_;
}

glm::vec3 RigidBody::position() const {
    // Outside the Bullet world the native pose may be out of date, so the transform answers
    // instead.
    if (!inWorld_) return transform().position();
    glm::vec3 p;
    glm::quat r;
    ObjectPose(p, r);
    return p;
}

glm::quat RigidBody::rotation() const {
    return inWorld_ ? ToGlm(native_->getWorldTransform().getRotation()) : transform().rotation();
}

// Force and Acceleration gather in Bullet until it steps, while Impulse and VelocityChange alter
// the velocity at once. Kinematic bodies ignore all four.
void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& n = *native_;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            n.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels Bullet's division: 2 m/s² on 5 kg is applied as 10 N.
            n.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            n.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity directly bypasses Bullet's axis factor, so it is applied by hand.
            n.setLinearVelocity(n.getLinearVelocity() + f * n.getLinearFactor());
            break;
    }
    n.activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    btRigidBody& n = *native_;
    const btVector3 t = ToBt(torque);
    const float dt = Time::fixedDeltaTime;
    switch (mode) {
        case ForceMode::Force:
            n.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Adds one step's worth of spin directly, which needs no inertia: 10 rad/s² at a step
            // of 0.02 s adds 0.2 rad/s.
            n.setAngularVelocity(n.getAngularVelocity() + t * n.getAngularFactor() * dt);
            break;
        case ForceMode::Impulse:
            n.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            n.setAngularVelocity(n.getAngularVelocity() + t * n.getAngularFactor());
            break;
    }
    n.activate(true);
}

void RigidBody::MovePosition(const glm::vec3& position) {
    // Only records a target; a later call before it is used replaces it, and ResetMotion drops it.
    movePosition_ = position;
    hasMovePosition_ = true;
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    moveRotation_ = glm::normalize(rotation);
    hasMoveRotation_ = true;
}

bool RigidBody::IsSleeping() const {
    // A body that Bullet has merely marked as ready to sleep still counts as awake.
    return inWorld_ && native_->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() { native_->activate(true); }

}  // namespace eng
