#pragma once
// A trigger across the course: a ground trigger tells every racer whose ground sensor
// (layer 18) passes it which ground lies ahead and how high the water is; the finish line
// records the finish order and starts each racer's final run.
#include "engine/core/Behaviour.h"
#include "game/gameplayManager.h"

namespace kestrel {

class hero;

class levelTrigger : public eng::Behaviour {
  public:
    bool finishTrigger = false;
    // Ground trigger: the ground of the stretch that begins here and its water height.
    gameplayManager::EnvLevelState myLevState = gameplayManager::EnvLevelState::road;
    float myYBorder = 0.f;

    void OnTriggerEnter(eng::Collider& other) override;

  private:
    void BotFinished(hero& bot, const eng::Collider& sensor);
    void PlayerFinished(hero& player, const eng::Collider& sensor);
};

}  // namespace kestrel
