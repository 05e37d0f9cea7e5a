#pragma once
// Ties the body on this object to another body, or to a fixed point of the world when it
// has none, at an anchor: the body may swing in a cone around the joint's axis and twist
// about it within limits (a ragdoll's hip, shoulder or neck). Connected bodies do not
// collide with each other. The joint takes the bodies' poses when it joins the physics
// world (and again after either body leaves and comes back, or a setting changes).
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/physics/PhysicsComponent.h"

class btConeTwistConstraint;

namespace eng {

class PhysicsWorld;
class RigidBody;

class CharacterJoint : public PhysicsComponent {
  public:
    CharacterJoint();
    ~CharacterJoint() override;

    RigidBody* connectedBody() const { return connected_.get(); }
    void SetConnectedBody(RigidBody* body);
    // The pivot, in this object's local space.
    glm::vec3 anchor() const { return anchor_; }
    void SetAnchor(const glm::vec3& anchor);
    // The twist axis, in this object's local space.
    glm::vec3 axis() const { return axis_; }
    void SetAxis(const glm::vec3& axis);
    // Degrees the axis may tilt away from its rest direction, and turn about itself.
    float swingLimit() const { return swingLimit_; }
    void SetSwingLimit(float degrees);
    float twistLimit() const { return twistLimit_; }
    void SetTwistLimit(float degrees);

  private:
    friend class PhysicsWorld;
    void Join(PhysicsWorld& world) override;
    void Leave(PhysicsWorld& world) override;

    Ref<RigidBody> connected_;
    glm::vec3 anchor_{0.f};
    glm::vec3 axis_{1.f, 0.f, 0.f};
    float swingLimit_ = 45.f;
    float twistLimit_ = 20.f;

    // Bookkeeping of the physics world.
    std::unique_ptr<btConeTwistConstraint> native_;
    RigidBody* jointedBody_ = nullptr;  // the bodies native_ was built on
    RigidBody* jointedConnected_ = nullptr;
    bool rebuild_ = true;
};

}  // namespace eng
