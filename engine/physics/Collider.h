#pragma once
// Base of the collision shapes. A collider on an object with a RigidBody, or below one, is
// part of that body (a trigger moves with it without shaping it); any other collider is
// static and follows its transform. The object's
// layer decides what the collider meets (see Physics::IgnoreLayerCollision). Disabled
// colliders and colliders on inactive objects are not in the physics world.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/physics/PhysicsComponent.h"

class btCollisionObject;
class btCollisionShape;

namespace eng {

class PhysicsWorld;
class RigidBody;

class Collider : public PhysicsComponent {
  public:
    Collider();
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/OnTriggerExit) and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    // Offset of the shape from the object's origin, in the object's local space.
    glm::vec3 center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    // The body this collider moves with, or null when it is static or not in the world.
    RigidBody* attachedRigidbody() const { return body_; }

  protected:
    // The shape of this collider at the given world scale, centred on its own origin.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) const = 0;
    // Fits a shape this collider made to a new world scale in place, with the same arithmetic
    // as a new one (nothing is allocated, and the physics stays the same to the bit); false
    // when this kind of shape cannot, and it is made anew.
    virtual bool ResizeShape(btCollisionShape& shape, const glm::vec3& scale) const;
    // Subclasses call this when a dimension changes; the shape is rebuilt before the next step.
    void ShapeChanged();
    // False for shapes that stay static even on or below a body.
    virtual bool joinsBodies() const { return true; }

  private:
    friend class PhysicsWorld;
    void Join(PhysicsWorld& world) override;
    void Leave(PhysicsWorld& world) override;

    bool isTrigger_ = false;
    glm::vec3 center_{0.f};

    // Bookkeeping of the physics world.
    uint64_t serial_ = 0;
    std::unique_ptr<btCollisionShape> shape_;
    glm::vec3 shapeScale_{0.f};
    // Shape or trigger flag changed: rebuild and place anew before the next step.
    bool rebuild_ = true;
    // Set when the collider sits in the world on its own (static, or a trigger of a body).
    std::unique_ptr<btCollisionObject> object_;
    bool objectInWorld_ = false;
    // Set when it belongs to a body: as a child of its compound shape unless a trigger.
    RigidBody* body_ = nullptr;
    int childIndex_ = -1;
    int placedLayer_ = -1;
    // The pose last given to Bullet: in the world when on its own, from the body's origin
    // when a compound child.
    glm::vec3 placedPosition_{0.f};
    glm::quat placedRotation_{1.f, 0.f, 0.f, 0.f};
    // What the pose was taken from, so an unmoved collider is passed over.
    uint64_t placedPoseVersion_ = 0;
    uint64_t placedBodiesVersion_ = 0;
    glm::vec3 placedCenter_{0.f};
    // The last step it was awake in Bullet or was moved there.
    uint64_t movedStep_ = 0;
};

}  // namespace eng
