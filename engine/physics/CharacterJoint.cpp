/*
 * Stores the joint's settings and marks it for rebuilding; no setter touches the Bullet constraint
 * itself. Join and Leave hand the joint to the physics world, which keeps the rest of its
 * bookkeeping.
 */
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

// Defined here because destroying native_ needs the complete btConeTwistConstraint, which the
// header only declares.
CharacterJoint::CharacterJoint() = default;
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::SetConnectedBody(RigidBody* body) {
    connected_ = body;
    rebuild_ = true;
}

void CharacterJoint::SetAnchor(const glm::vec3& anchor) {
    anchor_ = anchor;
    rebuild_ = true;
}

void CharacterJoint::SetAxis(const glm::vec3& axis) {
    axis_ = axis;
    rebuild_ = true;
}

void CharacterJoint::SetSwingLimit(float degrees) {
    swingLimit_ = std::clamp(degrees, 0.f, 180.f);
    rebuild_ = true;
}

void CharacterJoint::SetTwistLimit(float degrees) {
    twistLimit_ = std::clamp(degrees, 0.f, 180.f);
    rebuild_ = true;
}

void CharacterJoint::Join(PhysicsWorld& world) { world.Register(*this); }

void CharacterJoint::Leave(PhysicsWorld& world) { world.Unregister(*this); }

}  // namespace eng
