/*
 * Looks up what was hit through the stored other collider on each call.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace eng {

GameObject& Collision::gameObject() const { return other_->gameObject(); }

RigidBody* Collision::rigidbody() const { return other_->attachedRigidbody(); }

}  // namespace eng
