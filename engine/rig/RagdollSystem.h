#pragma once
// Solves the joints of every ragdoll that is on, once per physics step: after the behaviours'
// FixedUpdate (which may drive a root body) and before the physics step itself.
#include <vector>

#include "engine/core/System.h"

namespace eng {

class Ragdoll;

class RagdollSystem : public System {
  public:
    // Before the physics world (order 0).
    int order() const override { return -10; }
    void FixedStep(float dt) override;

    void Add(Ragdoll& ragdoll);
    void Remove(Ragdoll& ragdoll);

  private:
    std::vector<Ragdoll*> active_;
};

}  // namespace eng
