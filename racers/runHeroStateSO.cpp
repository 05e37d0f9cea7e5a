/*
 * Puts the racer on foot without creating a vehicle and passes one set of JSON values to its
 * movementContainer on road and lava. StartState has to run first, because it stores the racer
 * that the other methods need. On water nothing changes at once: a delayed call leads to SetSwim,
 * which can also be reached by name through BoundAction.
 */
#include "racers/runHeroStateSO.h"

#include "engine/assets/JsonReader.h"
#include "engine/tween/Tween.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"

namespace kestrel {

void runHeroStateSO::Read(eng::JsonReader& r) {
    r.Get("newMoveSpeed", newMoveSpeed);
    r.Get("speedChangingSpeed", speedChangingSpeed);
    r.Get("dieTime", dieTime);
    r.Get("acceleration", acceleration);
    r.Get("swimDelay", swimDelay);
    heroStateBaseSO::Read(r);
}

void runHeroStateSO::StartState(hero& racer, bool /*demo*/) {
    _hero = &racer;
    racer.AttachToMovement();
}

void runHeroStateSO::SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) {
    using Env = gameplayManager::EnvLevelState;
    if (!_hero || !_hero->_movementContainer) return;
    movementContainer& movement = *_hero->_movementContainer;
    switch (ground) {
        case Env::road:
        case Env::lava:
            // Skipped when already on the road, so prevState survives; SetSpeedValues reads it
            // next to choose between snapping and blending the height.
            if (movement.myState != movementContainer::State::moveOnRoad)
                movement.SetState(movementContainer::State::moveOnRoad);
            movement.SetSpeedValues(newMoveSpeed, dieTime, speedChangingSpeed, acceleration);
            break;
        case Env::water:
            // Never cancelled: a runner that leaves the water meanwhile still ends up swimming.
            eng::Tween::DelayedCall(
                swimDelay, [this] { SetSwim(); }, eng::Clock::Unscaled, _hero.get());
            break;
        // Over a hole the racer keeps its state and values.
        case Env::hole:
            break;
    }
}

void runHeroStateSO::SetSwim() { RacerSwims(); }

bool runHeroStateSO::BoundAction(std::string_view name, bool run) {
    static constexpr std::pair<std::string_view, void (runHeroStateSO::*)()> kRoutines[] = {
        {"SetSwim", &runHeroStateSO::SetSwim}};
    return Dispatch(*this, kRoutines, name, run);
}

}  // namespace kestrel
