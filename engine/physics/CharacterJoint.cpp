#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace eng {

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

void CharacterJoint::OnEnable() {
    World::Current().GetOrCreateSystem<PhysicsWorld>().Register(*this);
}

void CharacterJoint::OnDisable() {
    if (world_) world_->Unregister(*this);
}

void CharacterJoint::OnComponentDestroy() { OnDisable(); }

}  // namespace eng
