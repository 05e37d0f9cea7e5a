#pragma once
// Bike mode: per-ground rows, the bike made and pinned to the rider, and the bike's die
// routine for every ground.
#include "engine/core/Ref.h"
#include "racers/heroStateBaseSO.h"

namespace kestrel {

class myBike;

class bikeHeroStateSO : public heroStateBaseSO {
  public:
    // Seconds from the start of the mode to the IK pinning (race only).
    float delayConnect = 0.f;
    eng::Ref<myBike> _myBike;

    void StartState(hero& racer, bool demo) override;
    void SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) override;
    void FinishState() override;

    // Pins hands, feet and pelvis to the bike the asset holds now.
    void ConnectToIK();
    // Thrown back on road and lava (the racer runs), sunk in water (the racer swims).
    void DieInWater();
    void DieOnRoad() {}

    void Read(eng::JsonReader& r) override;

  protected:
    bool BoundAction(std::string_view name, bool run) override;
};

}  // namespace kestrel
