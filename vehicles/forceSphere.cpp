/*
 * Frees a kinematic block on contact and knocks it outward and along the sphere's forward axis.
 */
#include "vehicles/forceSphere.h"

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/physicsLayers.h"

namespace kestrel {

void forceSphere::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject& block = other.gameObject();
    if (block.layer() != physicsLayers::kPushableBlock) return;
    auto* body = block.GetComponent<eng::RigidBody>();
    if (!body || !body->isKinematic()) return;
    const glm::vec3 away = block.transform().position() - transform().position();
    // Not normalised again: the sphere's forward adds to the outward push.
    const float distance = glm::length(away);
    // A block straight ahead gets length 2, so an impulse of 20; one exactly at the side gets
    // about 14. At zero distance only forward remains, giving 10.
    const glm::vec3 direction =
        (distance > 0.f ? away / distance : glm::vec3(0.f)) + transform().forward();
    body->SetKinematic(false);
    body->AddForce(direction * kImpulse, eng::ForceMode::Impulse);
}

}  // namespace kestrel
