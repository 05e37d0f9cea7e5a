/*
 * Carries a racer through a flight: the path movement holds the glider, the glider holds the
 * racer, and the movement gets the flight forces. A flight ends in one of two ways. FinishState
 * serves a mode switch and lets the movement fall, while GliderDie picks what follows from the
 * ground the racer last recorded. Both release the racer before the glider is set dead.
 */
#include "racers/gliderHeroStateSO.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "vehicles/myGlider.h"

namespace kestrel {

namespace {
constexpr float kGrowTurn = 560.f;
}

void gliderHeroStateSO::Read(eng::JsonReader& r) {
    r.Get("delayConnect", delayConnect);
    r.Get("startUpForce", startUpForce);
    r.Get("startMoveForce", startMoveForce);
    r.Get("endUpForce", endUpForce);
    r.Get("endMoveForce", endMoveForce);
    r.Get("flyStabTime", flyStabTime);
    r.Get("dieTime", dieTime);
    heroStateBaseSO::Read(r);
}

void gliderHeroStateSO::StartState(hero& racer, bool demo) {
    myGlider* glider = CreateTransport<myGlider>(racer, racer.transform().position(),
                                                 racer.transform().rotation(), kGrowTurn);
    _myGlider = glider;
    if (!glider) return;
    glider->SetState(myGlider::State::fly);
    eng::Transform& vehicle = glider->transform();
    if (racer._movementContainer) vehicle.SetParent(&racer._movementContainer->transform(), true);
    // Local values count from the parent, so each object is parented first and zeroed after; the
    // other order would leave an offset.
    vehicle.SetLocalPosition(glm::vec3(0.f));
    racer.transform().SetParent(&vehicle, true);
    racer.transform().SetLocalPosition(glm::vec3(0.f));
    racer.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    ScheduleConnect(racer, demo, delayConnect, [this] { ConnectToIK(); });
}

// The ground is ignored, as a flight has one set of forces for every ground.
void gliderHeroStateSO::SetValueWithLevelStateValue(gameplayManager::EnvLevelState /*ground*/) {
    if (!_hero || !_hero->_movementContainer) return;
    // The upgrade factor scales the forward forces only: a start move force of 10 with a factor of
    // 1.5 becomes 15, while the up forces and both times stay as read.
    const float m = UpgradeFactor(gameplayManager::HeroLevelState::plane);
    movementContainer& movement = *_hero->_movementContainer;
    if (movement.myState != movementContainer::State::fly)
        movement.SetState(movementContainer::State::fly);
    movement.SetFlyValues(startUpForce, startMoveForce * m, endUpForce, endMoveForce * m,
                          flyStabTime, dieTime);
}

void gliderHeroStateSO::FinishState() {
    ReleaseRacer();
    if (_myGlider) _myGlider->SetState(myGlider::State::dead);
    if (_hero && _hero->_movementContainer) _hero->_movementContainer->StartFalling();
}

void gliderHeroStateSO::ConnectToIK() {
    // This also runs as a delayed call, and by then the racer or the glider may be gone.
    if (!_hero || !_myGlider) return;
    _hero->ConnectIkToPoints(_myGlider->leftHandIK.get(), _myGlider->rightHandIK.get());
}

void gliderHeroStateSO::GliderDie() {
    using Env = gameplayManager::EnvLevelState;
    eng::Log("GLIDER DIE");
    if (!_hero) return;
    ReleaseRacer();
    if (_myGlider) _myGlider->SetState(myGlider::State::dead);
    // The glider is set dead even for a racer that has already lost; only the running or swimming
    // that would follow is left out.
    if (_hero->myState == hero::State::loose) return;
    switch (_hero->myLevelState.myState) {
        case Env::road:
            RacerRunsOnRoad();
            break;
        case Env::water:
            RacerSwims();
            if (_hero && _hero->_movementContainer)
                _hero->_movementContainer->SetState(movementContainer::State::swim);
            break;
        case Env::lava:
        case Env::hole:
            break;
    }
}

bool gliderHeroStateSO::BoundAction(std::string_view name, bool run) {
    // The names by which actions reach these routines; a routine without a row cannot be called by
    // name.
    static constexpr std::pair<std::string_view, void (gliderHeroStateSO::*)()> kRoutines[] = {
        {"GliderDie", &gliderHeroStateSO::GliderDie},
        {"ConnectToIK", &gliderHeroStateSO::ConnectToIK}};
    return Dispatch(*this, kRoutines, name, run);
}

}  // namespace kestrel
