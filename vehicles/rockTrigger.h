#pragma once
// A rock warning before an obstacle: a bot that is not flying yet asks for the glider. The
// player's racer is not affected; the rock itself is a separate obstacle (layer 13).
#include "engine/core/Behaviour.h"

namespace kestrel {

class rockTrigger : public eng::Behaviour {
  public:
    void OnTriggerEnter(eng::Collider& other) override;
};

}  // namespace kestrel
