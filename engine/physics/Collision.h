#pragma once
// What a behaviour learns when its object's collider starts touching another one.
#include <glm/vec3.hpp>

namespace eng {

class Collider;
class GameObject;
class RigidBody;

class Collision {
  public:
    Collision(Collider& other, const glm::vec3& point, const glm::vec3& normal,
              const glm::vec3& relativeVelocity, float impulse)
        : other_(&other),
          point_(point),
          normal_(normal),
          relativeVelocity_(relativeVelocity),
          impulse_(impulse) {}

    // The other collider, its object (whose layer() says what was hit) and its body.
    Collider& collider() const { return *other_; }
    GameObject& gameObject() const;
    RigidBody* rigidbody() const;
    // A contact point in world space, and the surface normal there pointing away from
    // the other collider.
    glm::vec3 point() const { return point_; }
    glm::vec3 normal() const { return normal_; }
    // The other body's velocity minus this one's, just before they met (m/s).
    glm::vec3 relativeVelocity() const { return relativeVelocity_; }
    // Size of the impulse that separated them in the step they met (N·s).
    float impulse() const { return impulse_; }

  private:
    Collider* other_;
    glm::vec3 point_;
    glm::vec3 normal_;
    glm::vec3 relativeVelocity_;
    float impulse_;
};

}  // namespace eng
