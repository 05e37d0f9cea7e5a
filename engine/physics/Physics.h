#pragma once
// Scene-wide physics settings and queries, on the current world's PhysicsWorld.
#include <cstdint>
#include <glm/vec3.hpp>

namespace eng {

class Collider;
class RigidBody;
class Transform;

struct RaycastHit {
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    Collider* collider = nullptr;
    // The body the hit collider belongs to, or null for a static collider.
    RigidBody* rigidbody = nullptr;
    Transform* transform() const;
};

class Physics {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    static constexpr uint32_t LayerBit(int layer) { return 1u << layer; }

    // Metres per second squared; (0, -9.81, 0) in a new world.
    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& gravity);

    // The collision matrix: colliders on layers a and b neither touch nor report each other.
    // Every pair collides in a new world.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    // Whether ray casts can hit trigger colliders (they can in a new world).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The nearest collider on a layer of layerMask along the ray, within maxDistance metres.
    // direction need not be unit length; a zero direction hits nothing.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit);
};

}  // namespace eng
