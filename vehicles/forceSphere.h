#pragma once
// The finish area's force sphere: scatters the stacked blocks (layer 14) it meets. A block is
// kinematic until pushed, so each is pushed once.
#include "engine/core/Behaviour.h"

namespace kestrel {

class forceSphere : public eng::Behaviour {
  public:
    static constexpr float kImpulse = 10.f;

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace kestrel
