#pragma once
// Removes a short-lived effect object one second of game time after it first runs.
#include "engine/core/Behaviour.h"

namespace kestrel {

class oneShot : public eng::Behaviour {
  public:
    static constexpr float kLifetime = 1.f;

    void Start() override;

  private:
    eng::Routine DestroyLater();
};

}  // namespace kestrel
