/*
 * Forwards the static calls to the PhysicsWorld of whichever world is current at that moment,
 * keeping no state of its own. The system is created on demand, so even a getter can bring it into
 * being.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {
PhysicsWorld& Live() { return World::Current().GetOrCreateSystem<PhysicsWorld>(); }
}  // namespace

// Null for a hit that was never filled in.
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

glm::vec3 Physics::gravity() { return Live().gravity(); }

void Physics::SetGravity(const glm::vec3& gravity) { Live().SetGravity(gravity); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    Live().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) { return Live().GetIgnoreLayerCollision(a, b); }

bool Physics::queriesHitTriggers() { return Live().queriesHitTriggers; }

void Physics::SetQueriesHitTriggers(bool hit) { Live().queriesHitTriggers = hit; }

// On a miss hit keeps its old contents, so check the result first.
bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit) {
    return Live().Raycast(origin, direction, maxDistance, layerMask, hit);
}

}  // namespace eng
