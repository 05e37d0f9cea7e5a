#pragma once
// A behaviour that is in the physics world while it is enabled and its object is active,
// and leaves it when disabled, deactivated or destroyed.
#include "engine/core/Behaviour.h"

namespace eng {

class PhysicsWorld;

class PhysicsComponent : public Behaviour {
  public:
    void OnEnable() final;
    void OnDisable() final;

  protected:
    void OnComponentDestroy() final;
    // The world this component is registered with, or null.
    PhysicsWorld* physicsWorld() const { return world_; }

  private:
    friend class PhysicsWorld;
    virtual void Join(PhysicsWorld& world) = 0;
    virtual void Leave(PhysicsWorld& world) = 0;

    PhysicsWorld* world_ = nullptr;
};

}  // namespace eng
