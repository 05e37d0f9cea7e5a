/*
 * Runs the bike mode of a racer: makes the bike, seats the racer, tunes the path movement to the
 * ground and gives the bike up again. StartState stores the bike in _myBike, which pinning,
 * finishing and dying all use later. SetValueWithLevelStateValue only changes the movement, so it
 * can run again whenever the ground changes during the ride.
 */
#include "racers/bikeHeroStateSO.h"

#include "engine/assets/JsonReader.h"
#include "engine/core/MathUtil.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "vehicles/myBike.h"

namespace kestrel {

namespace {
constexpr float kGrowTurn = 540.f;
constexpr float kSeatHeight = -0.03f;
constexpr float kDemoTurn = -55.f;
}  // namespace

void bikeHeroStateSO::Read(eng::JsonReader& r) {
    r.Get("delayConnect", delayConnect);
    heroStateBaseSO::Read(r);
}

void bikeHeroStateSO::StartState(hero& racer, bool demo) {
    myBike* bike = CreateTransport<myBike>(racer, racer.transform().position(),
                                           racer.transform().rotation(), kGrowTurn);
    _myBike = bike;
    // Without a bike nothing is mounted and no pinning is scheduled.
    if (!bike) return;
    eng::Transform& vehicle = bike->transform();
    Mount(racer, vehicle, {0.f, kSeatHeight, 0.f});
    vehicle.SetLocalEulerAngles({0.f, demo ? kDemoTurn : 0.f, 0.f});
    ScheduleConnect(racer, demo, delayConnect, [this] { ConnectToIK(); });
}

void bikeHeroStateSO::SetValueWithLevelStateValue(gameplayManager::EnvLevelState ground) {
    // A ground without a row leaves the movement with the values it had.
    const BikeCollaboration* row = FindRow(myBikeCollaborations, ground);
    if (!row) {
        eng::LogWarning("NO SUCH LEVEL STATE IN SCRIPTABLE OBJECT");
        return;
    }
    if (!_hero || !_hero->_movementContainer) return;
    // The upgrade factor scales the move speed only: a row speed of 10 with a factor of 1.2 gives
    // 12, while the die time and the two rates pass unchanged.
    const float factor = UpgradeFactor(gameplayManager::HeroLevelState::bike);
    movementContainer& movement = *_hero->_movementContainer;
    if (movement.myState != movementContainer::State::moveOnRoad)
        movement.SetState(movementContainer::State::moveOnRoad);
    movement.SetSpeedValues(row->newMoveSpeed * factor, row->dieTime, row->speedChangingSpeed,
                            row->acceleration);
}

void bikeHeroStateSO::FinishState() {
    // The racer or the bike may be gone by now (scene reload, wreck removed).
    if (_hero) {
        _hero->DisconnectIK();
        // The rotation is cleared before the racer is detached, because detaching keeps the world
        // pose of that moment.
        if (transportObject) transportObject->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
        _hero->transform().SetParent(nullptr, true);
    }
    if (_myBike) _myBike->SetState(myBike::State::dead);
}

void bikeHeroStateSO::ConnectToIK() { PinToAnchors(_myBike.get()); }

void bikeHeroStateSO::DieInWater() {
    using Env = gameplayManager::EnvLevelState;
    if (!_hero) return;
    ReleaseRacer();
    // A racer that has already lost is only released; the bike gets no new state and no new
    // movement starts.
    if (_hero->myState == hero::State::loose) return;
    switch (_hero->myLevelState.myState) {
        case Env::road:
        case Env::lava:
            if (_myBike) _myBike->SetState(myBike::State::dead);
            RacerRunsOnRoad();
            break;
        case Env::water:
            if (_myBike) _myBike->SetState(myBike::State::swim);
            RacerSwims();
            break;
        // Over a hole the racer is let go and neither running nor swimming is started.
        case Env::hole:
            break;
    }
}

bool bikeHeroStateSO::BoundAction(std::string_view name, bool run) {
    // A routine is reached by name only through its row here, so renaming one in the data needs
    // the same change in this table.
    static constexpr std::pair<std::string_view, void (bikeHeroStateSO::*)()> kRoutines[] = {
        {"DieInWater", &bikeHeroStateSO::DieInWater},
        {"DieOnRoad", &bikeHeroStateSO::DieOnRoad},
        {"ConnectToIK", &bikeHeroStateSO::ConnectToIK}};
    return Dispatch(*this, kRoutines, name, run);
}

}  // namespace kestrel
