/*
 * Holds what the racer mode assets have in common: reading their fields from JSON, running the
 * bound die routines, working out the speed factor, and taking a vehicle from creation to release.
 * CreateTransport records the racer and vehicle in _hero, transportObject and myTransport; the
 * pinning, release and fall-back steps then work on _hero and do nothing while it is null.
 * Vehicles stay listed in vehicles_ so that a parked one can be ridden again.
 */
#include "racers/heroStateBaseSO.h"

#include "engine/assets/JsonReader.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/heroBot.h"
#include "racers/movementContainer.h"
#include "vehicles/myBike.h"
#include "vehicles/myGlider.h"
#include "vehicles/mySurf.h"

namespace kestrel {

namespace {
constexpr float kGrowInSeconds = 0.3f;
}

void collaborationRow::Read(eng::JsonReader& r) {
    r.Get("levelState", levelState);
    r.Get("newMoveSpeed", newMoveSpeed);
    r.Get("speedChangingSpeed", speedChangingSpeed);
    r.Get("dieTime", dieTime);
    r.Get("acceleration", acceleration);
}

void heroStateBaseSO::Read(eng::JsonReader& r) {
    r.Get("isBot", isBot);
    r.Get("myType", myType);
    r.Get("myTransportPrefab", myTransportPrefab);
    r.Get("myBikeCollaborations", myBikeCollaborations);
    r.Get("mySurfCollaborations", mySurfCollaborations);
    std::vector<std::string> bound;
    r.Get("dieMethod", bound);
    // Names from an earlier read are dropped, so reading an asset twice does not bind a routine
    // twice.
    dieMethod.clear();
    for (std::string& name : bound) {
        // With run false, BoundAction only reports whether the name is offered, so loading a file
        // sets off no routine.
        if (BoundAction(name, false))
            dieMethod.push_back(std::move(name));
        else
            r.Warn("dieMethod", "names '" + name + "', which this mode does not offer");
    }
}

void heroStateBaseSO::RaiseDieMethod() {
    for (const std::string& name : dieMethod) BoundAction(name, true);
}

namespace {
template <class Row>
float FactorOfRow(const std::vector<Row>& upgrades, int level) {
    // Levels index the rows from 0: with three rows, levels 0 to 2 pick a row, while -1 and 3 give
    // a factor of 1.
    if (level < 0 || level >= static_cast<int>(upgrades.size())) return 1.f;
    return upgrades[level].speedMultiplier;
}
}  // namespace

float heroStateBaseSO::UpgradeFactor(gameplayManager::HeroLevelState vehicle) const {
    using Mode = gameplayManager::HeroLevelState;
    // Bots are settled before the player's profile is looked at, and their factor is the same for
    // every vehicle.
    if (isBot) {
        const heroBot* driver = _hero ? _hero->GetComponent<heroBot>() : nullptr;
        return driver ? driver->speedFactor : 1.f;
    }
    if (!levelManager::Instance || !levelManager::Instance->_gameplaySettingsSo ||
        !playerManager::Instance)
        return 1.f;
    const gameplaySettingsSO& settings = *levelManager::Instance->_gameplaySettingsSo;
    const playerManager& profile = *playerManager::Instance;
    switch (vehicle) {
        case Mode::bike:
            return FactorOfRow(settings.bikeUpgrades, profile.bikeUpgradeLevel);
        case Mode::surf:
            return FactorOfRow(settings.surfUpgrades, profile.surfUpgradeLevel);
        case Mode::plane:
            return FactorOfRow(settings.gliderUpgrades, profile.gliderUpgradeLevel);
        case Mode::run:
        case Mode::swim:
            break;
    }
    return 1.f;
}

template <class Vehicle>
Vehicle* heroStateBaseSO::TakeParked() {
    // References to destroyed vehicles test as null; removing them here keeps the list from
    // filling with dead entries.
    std::erase_if(vehicles_, [](const eng::Ref<transportBase>& v) { return !v; });
    for (const eng::Ref<transportBase>& v : vehicles_) {
        auto* vehicle = dynamic_cast<Vehicle*>(v.get());
        if (!vehicle || !vehicle->parked()) continue;
        vehicle->ResetForReuse();
        return vehicle;
    }
    return nullptr;
}

template <class Vehicle>
Vehicle* heroStateBaseSO::CreateTransport(hero& racer, const glm::vec3& position,
                                          const glm::quat& rotation, float growTurn) {
    _hero = &racer;
    Vehicle* vehicle = TakeParked<Vehicle>();
    if (vehicle) {
        // The pose is set before SetActive, so the vehicle becomes active at its new place and not
        // where its last ride ended.
        vehicle->transform().SetPositionAndRotation(position, rotation);
        vehicle->gameObject().SetActive(true);
        // Its updates come after everything made since its last ride, as a new copy's would.
        eng::World::Current().ListAsNew(vehicle->gameObject());
    } else {
        vehicle = eng::Templates::InstantiateWith<Vehicle>(myTransportPrefab);
        // On this return _hero is already the new racer, while transportObject and myTransport
        // still hold the previous vehicle, so callers must test the result.
        if (!vehicle) return nullptr;
        vehicle->pooled = true;
        vehicles_.emplace_back(vehicle);
        vehicle->transform().SetPositionAndRotation(position, rotation);
    }
    eng::GameObject* object = &vehicle->gameObject();
    vehicle->_hero = &racer;
    // Bots ride the models their template was built with.
    if (!racer.imbot) vehicle->InitModel();
    // The grow-in runs on game time; only the delayed calls run in real time.
    if (eng::Transform* model =
            object->transform().childCount() > 0 ? object->transform().GetChild(0) : nullptr) {
        // Only the first child is scaled and turned. The root keeps its exact pose, and a racer
        // mounted under the root does not grow with the model.
        model->SetLocalScale(glm::vec3(0.f));
        eng::Tween::ScaleLocal(*model, glm::vec3(1.f), kGrowInSeconds, eng::Clock::Scaled);
        model->SetLocalEulerAngles({0.f, growTurn, 0.f});
        // glm::quat takes w first, so this is the identity: the model unwinds from growTurn to no
        // turn in the same 0.3 s in which it reaches full size.
        eng::Tween::RotateLocal(*model, glm::quat(1.f, 0.f, 0.f, 0.f), kGrowInSeconds,
                                eng::Clock::Scaled);
    }
    transportObject = object;
    myTransport = vehicle;
    return vehicle;
}

// The template's body is in this file, so each vehicle type that other files use needs a line
// here; without it the program does not link.
template myBike* heroStateBaseSO::CreateTransport<myBike>(hero&, const glm::vec3&, const glm::quat&,
                                                          float);
template mySurf* heroStateBaseSO::CreateTransport<mySurf>(hero&, const glm::vec3&, const glm::quat&,
                                                          float);
template myGlider* heroStateBaseSO::CreateTransport<myGlider>(hero&, const glm::vec3&,
                                                              const glm::quat&, float);

void heroStateBaseSO::ScheduleConnect(hero& racer, bool demo, float delay,
                                      std::function<void()> connect) {
    // In the demo connect has finished when this returns. Otherwise it runs later, even if the
    // racer has changed mode by then, so it has to check the state it finds.
    if (demo)
        connect();
    else
        eng::Tween::DelayedCall(delay, std::move(connect), eng::Clock::Unscaled, &racer);
}

void heroStateBaseSO::ReleaseRacer() {
    if (!_hero) return;
    // The limbs are freed from the vehicle's anchors before the racer leaves it; the true flag
    // keeps the racer's world pose, so it does not jump.
    _hero->DisconnectIK();
    _hero->transform().SetParent(nullptr, true);
}

void heroStateBaseSO::RacerRuns() {
    if (_hero) _hero->SetHeroState(_hero->StateRecord(gameplayManager::HeroLevelState::run));
}

void heroStateBaseSO::RacerRunsOnRoad() {
    RacerRuns();
    if (_hero && _hero->_movementContainer)
        _hero->_movementContainer->SetState(movementContainer::State::moveOnRoad);
}

void heroStateBaseSO::Mount(hero& racer, eng::Transform& vehicle, const glm::vec3& localPosition) {
    // The racer goes under the vehicle first, so the later moves of the vehicle carry it along.
    racer.transform().SetParent(&vehicle, true);
    racer.transform().SetLocalPosition(glm::vec3(0.f));
    racer.transform().SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    // Without a path movement the vehicle keeps its present parent, and localPosition is then
    // relative to that.
    if (racer._movementContainer) vehicle.SetParent(&racer._movementContainer->transform(), true);
    vehicle.SetLocalPosition(localPosition);
}

template <class Vehicle>
void heroStateBaseSO::PinToAnchors(Vehicle* vehicle) {
    // A null vehicle is accepted, so a failed CreateTransport result can be passed straight in.
    if (!_hero || !vehicle) return;
    _hero->ConnectIkToPoints(vehicle->leftHandIkConnector.get(),
                             vehicle->rightHandIkConnector.get(),
                             vehicle->leftFootIkConnector.get(),
                             vehicle->rightFootIkConnector.get(), vehicle->bodyIkConnector.get());
}

template void heroStateBaseSO::PinToAnchors<myBike>(myBike*);
template void heroStateBaseSO::PinToAnchors<mySurf>(mySurf*);

void heroStateBaseSO::RacerSwims() {
    if (_hero) _hero->SetHeroState(_hero->StateRecord(gameplayManager::HeroLevelState::swim));
}

}  // namespace kestrel
