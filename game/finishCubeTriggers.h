#pragma once
// One multiplier cube of the finish area. The first contact of any counted collider
// (layer 15) has the level manager decide the race; the highest cube reached sets the reward
// multiplier.
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace kestrel {

class finishCubeTriggers : public eng::Behaviour {
  public:
    int32_t multiplier = 1;

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace kestrel
