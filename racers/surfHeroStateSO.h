#pragma once
// Surf mode: per-ground rows (surfing on water, riding elsewhere), the board placed under the
// rider, and its die routine: the board is lost and the racer runs.
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "racers/heroStateBaseSO.h"

namespace kestrel {

class mySurf;

class surfHeroStateSO : public heroStateBaseSO {
  public:
    float delayConnect = 0.f;
    eng::Ref<mySurf> _mySurf;

    void StartState(hero& racer, bool demo) override;
    void SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) override;
    void FinishState() override;

    void ConnectToIK();
    void DieInWater() {}
    // Whatever the ground: the board tumbles and stays, the racer runs.
    void DieOnRoad();
    // Puts the rider and the anchors under the board's model container and enables the
    // board's collider.
    void HeroToBody();
    // The floor below heroPoint on the board's floor layers: a ray down from 3 above, 200
    // long; (0, 0, 0) when nothing is hit.
    glm::vec3 GetFloorPoint(const glm::vec3& heroPoint) const;

    void Read(eng::JsonReader& r) override;

  protected:
    bool BoundAction(std::string_view name, bool run) override;
};

}  // namespace kestrel
