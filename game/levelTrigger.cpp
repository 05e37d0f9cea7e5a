/*
 * Turns a racer's ground sensor entering a trigger into a change of ground or a finish.
 * OnTriggerEnter finds the racer through the sensor's parent, sends ground triggers to the level
 * manager and splits finishes between BotFinished and PlayerFinished. Both take places from the
 * manager's one finish list, so the order of arrival decides who gets which slot.
 */
#include "game/levelTrigger.h"

#include <string_view>

#include "engine/assets/EnumNames.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/physicsLayers.h"
#include "racers/hero.h"
#include "racers/heroBot.h"
#include "racers/movementContainer.h"

namespace kestrel {

namespace {

// The first empty slot of the finish order, or -1 when all three are taken.
int TakeFinishSlot(hero& racer) {
    // Needs a live level manager; OnTriggerEnter has checked for one before either finish method
    // runs.
    auto& places = levelManager::Instance->finishPlaces;
    for (int i = 0; i < static_cast<int>(places.size()); ++i) {
        if (!places[i]) {
            places[i] = &racer;
            return i;
        }
    }
    return -1;
}

// "<what><sensor> parent <its parent>".
void LogFinish(std::string_view what, const eng::Collider& sensor) {
    // A sensor without a parent is logged with an empty parent name.
    const eng::Transform* parent = sensor.transform().parent();
    eng::Log({what, sensor.gameObject().name(), " parent ",
              parent ? std::string_view(parent->gameObject().name()) : std::string_view()});
}

}  // namespace

void levelTrigger::OnTriggerEnter(eng::Collider& other) {
    if (other.gameObject().layer() != physicsLayers::kGroundSensor) return;
    const eng::Transform* parent = other.transform().parent();
    auto* movement = parent ? parent->gameObject().GetComponent<movementContainer>() : nullptr;
    hero* racer = movement ? movement->_hero.get() : nullptr;
    if (!racer || !levelManager::Instance) return;
    if (!finishTrigger) {
        // The ground the player meets, as the player sees it come (the browser's race test
        // plays by it).
        if (gameManager::Instance && gameManager::Instance->_hero == racer)
            eng::Log({"GROUND TRIGGER HERO ", eng::EnumName(myLevState)});
        levelManager::Instance->EnterInLevelTrigger(myLevState, *racer, myYBorder);
        return;
    }
    // A racer that is neither a bot nor the current player is ignored at the finish line.
    if (racer->GetComponent<heroBot>())
        BotFinished(*racer, other);
    else if (gameManager::Instance && gameManager::Instance->_hero == racer)
        PlayerFinished(*racer, other);
}

void levelTrigger::BotFinished(hero& bot, const eng::Collider& sensor) {
    bot.SetState(hero::State::final);
    const int slot = TakeFinishSlot(bot);
    // When all three slots are taken the bot still starts its final run, but its myFinalPlace is
    // not touched.
    if (slot >= 0) bot.myFinalPlace = slot;
    LogFinish("FINISH TRIGGER BOT", sensor);
}

void levelTrigger::PlayerFinished(hero& player, const eng::Collider& sensor) {
    using Mode = gameplayManager::HeroLevelState;
    // Crossing the line again during the final run would otherwise take a second finish slot for
    // the player.
    if (player.myState == hero::State::final || player.myState == hero::State::finalJump) return;
    if (gameManager::Instance->myState != gameManager::State::play) return;
    // The final run is always ridden on the bike.
    if (player.myHeroState.myState != Mode::bike) player.SwitchMode(Mode::bike);
    player.SetState(hero::State::final);
    gameManager::Instance->SetState(gameManager::State::fin);
    // The returned slot is not needed here: SetWinWithDelay later compares the first finish place
    // with the player.
    TakeFinishSlot(player);
    LogFinish("FINISH TRIGGER HERO", sensor);
}

}  // namespace kestrel
