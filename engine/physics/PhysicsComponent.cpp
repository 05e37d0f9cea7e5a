/*
 * Joins the current world's physics on enable and leaves the joined one on disable.
 */
#include "engine/physics/PhysicsComponent.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void PhysicsComponent::OnEnable() { Join(World::Current().GetOrCreateSystem<PhysicsWorld>()); }

void PhysicsComponent::OnDisable() {
    if (world_) Leave(*world_);
}

// Unregistering nulls world_, so a second leave does nothing.
void PhysicsComponent::OnComponentDestroy() { OnDisable(); }

}  // namespace eng
