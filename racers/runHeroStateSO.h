#pragma once
// Running: one set of values for every ground; in water the runner starts swimming after
// swimDelay seconds.
#include "racers/heroStateBaseSO.h"

namespace kestrel {

class runHeroStateSO : public heroStateBaseSO {
  public:
    float newMoveSpeed = 0.f;
    float speedChangingSpeed = 0.f;
    float dieTime = 0.f;
    float acceleration = 0.f;
    float swimDelay = 0.f;

    void StartState(hero& racer, bool demo) override;
    void SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) override;
    // The racer swims, without a switch effect.
    void SetSwim();

    void Read(eng::JsonReader& r) override;

  protected:
    bool BoundAction(std::string_view name, bool run) override;
};

}  // namespace kestrel
