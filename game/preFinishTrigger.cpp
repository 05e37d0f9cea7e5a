/*
 * Tells the gameManager's hero to run PreFinal when a racer's body enters this trigger.
 */
#include "game/preFinishTrigger.h"

#include "engine/physics/Collider.h"
#include "game/gameManager.h"
#include "game/physicsLayers.h"
#include "racers/hero.h"

namespace kestrel {

void preFinishTrigger::OnTriggerEnter(eng::Collider& other) {
    // Colliders on other layers, kGroundSensor for one, are ignored.
    if (other.gameObject().layer() != physicsLayers::kRacerBody) return;
    if (gameManager::Instance && gameManager::Instance->_hero)
        gameManager::Instance->_hero->PreFinal();
}

}  // namespace kestrel
