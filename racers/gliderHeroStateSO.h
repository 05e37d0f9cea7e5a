#pragma once
// Glider mode: flight values (told the ground once, at the start), the glider held by the
// rider's hands, and the die routine at the end of a flight.
#include "engine/core/Ref.h"
#include "racers/heroStateBaseSO.h"

namespace kestrel {

class myGlider;

class gliderHeroStateSO : public heroStateBaseSO {
  public:
    float delayConnect = 0.f;
    eng::Ref<myGlider> _myGlider;
    float startUpForce = 0.f;
    float startMoveForce = 0.f;
    float endUpForce = 0.f;
    float endMoveForce = 0.f;
    float flyStabTime = 0.f;
    // Seconds of flight before the die action.
    float dieTime = 0.f;

    void StartState(hero& racer, bool demo) override;
    void SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) override;
    void FinishState() override;

    // Pins the hands only.
    void ConnectToIK();
    // Over road the racer runs, over water it swims; over lava or a hole it stays where it is.
    void GliderDie();

    void Read(eng::JsonReader& r) override;

  protected:
    bool BoundAction(std::string_view name, bool run) override;
};

}  // namespace kestrel
