#pragma once
// A speed zone on a stretch of road: a racer on the bike on road that enters it takes the
// zone's speed setting, which lasts until the next one.
#include "engine/core/Behaviour.h"

namespace kestrel {

class speedTrigger : public eng::Behaviour {
  public:
    float targetSpeedinTrigger = 10.f;
    float accelerationInTrigger = 2.f;
    float deadTimeInTrigger = 60.f;
    // Seconds over which the speed blends to the target.
    float speedToChangeSpeedInTrigger = 1.f;

    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace kestrel
