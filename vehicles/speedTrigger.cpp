/*
 * Hands its four settings to the movement container of a racer that enters by bike on road; other
 * racers pass unchanged.
 */
#include "vehicles/speedTrigger.h"

#include "engine/physics/Collider.h"
#include "game/physicsLayers.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"

namespace kestrel {

void speedTrigger::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().layer() != physicsLayers::kRacerBody) return;
    const eng::Transform* parent = other.transform().parent();
    hero* racer = parent ? parent->gameObject().GetComponent<hero>() : nullptr;
    if (!racer || !racer->_movementContainer) return;
    if (racer->myHeroState.myState != gameplayManager::HeroLevelState::bike ||
        racer->myLevelState.myState != gameplayManager::EnvLevelState::road)
        return;
    // The order differs from the fields' declaration order, and all four are floats, so a swap
    // would compile unnoticed.
    racer->_movementContainer->SetSpeedValues(targetSpeedinTrigger, deadTimeInTrigger,
                                              speedToChangeSpeedInTrigger, accelerationInTrigger);
}

}  // namespace kestrel
