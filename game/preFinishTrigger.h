#pragma once
// Just before the finish line: the first racer body (layer 10) through it, a bot's as well,
// takes the mode buttons away from the player.
#include "engine/core/Behaviour.h"

namespace kestrel {

class preFinishTrigger : public eng::Behaviour {
  public:
    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace kestrel
