/*
 * Keeps the racer swimming on water and hands it over to running when it reaches a road; other
 * grounds change nothing. StartState creates no vehicle, but it must come first, since it stores
 * the racer used afterwards.
 */
#include "racers/swimHeroStateSO.h"

#include "engine/assets/JsonReader.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"

namespace kestrel {

void swimHeroStateSO::Read(eng::JsonReader& r) {
    r.Get("newMoveSpeed", newMoveSpeed);
    r.Get("speedChangingSpeed", speedChangingSpeed);
    r.Get("dieTime", dieTime);
    r.Get("acceleration", acceleration);
    heroStateBaseSO::Read(r);
}

void swimHeroStateSO::StartState(hero& racer, bool /*demo*/) {
    _hero = &racer;
    racer.AttachToMovement();
}

void swimHeroStateSO::SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) {
    using Env = gameplayManager::EnvLevelState;
    if (!_hero || !_hero->_movementContainer) return;
    if (ground == Env::road) {
        // A real switch: effect and switch look of the racer.
        _hero->SwitchMode(gameplayManager::HeroLevelState::run);
    } else if (ground == Env::water) {
        movementContainer& movement = *_hero->_movementContainer;
        // Entering swim before the values are set makes movementContainer follow the lowered water
        // line; a repeated call only restarts the speed blend and die timer.
        if (movement.myState != movementContainer::State::swim)
            movement.SetState(movementContainer::State::swim);
        movement.SetSpeedValues(newMoveSpeed, dieTime, speedChangingSpeed, acceleration);
    }
}

}  // namespace kestrel
