#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

Collider::Collider() = default;
Collider::~Collider() = default;

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // A trigger leaves its body's compound for an object of its own, or the reverse.
    rebuild_ = true;
}

void Collider::SetCenter(const glm::vec3& center) { center_ = center; }

void Collider::ShapeChanged() { rebuild_ = true; }

bool Collider::ResizeShape(btCollisionShape&, const glm::vec3&) const { return false; }

void Collider::Join(PhysicsWorld& world) { world.Register(*this); }

void Collider::Leave(PhysicsWorld& world) { world.Unregister(*this); }

}  // namespace eng
