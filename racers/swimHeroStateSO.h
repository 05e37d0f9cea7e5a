#pragma once
// Swimming: one set of values, used on water; reaching road switches back to running.
#include "racers/heroStateBaseSO.h"

namespace kestrel {

class swimHeroStateSO : public heroStateBaseSO {
  public:
    float newMoveSpeed = 0.f;
    float speedChangingSpeed = 0.f;
    float dieTime = 0.f;
    float acceleration = 0.f;

    void StartState(hero& racer, bool demo) override;
    void SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) override;

    void Read(eng::JsonReader& r) override;
};

}  // namespace kestrel
