#pragma once
// A coin on the course. Any racer's body (layer 10) takes it, a bot's too; the money always
// goes to the player. It is granted once and the coin leaves at once.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace kestrel {

class hero;

class coinPfb : public eng::Behaviour {
  public:
    int32_t myMoney = 1;
    // The racer that took the coin.
    eng::Ref<hero> _hero;

    void OnTriggerEnter(eng::Collider& other) override;

  private:
    bool taken_ = false;
};

}  // namespace kestrel
