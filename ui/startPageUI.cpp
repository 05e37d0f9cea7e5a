/*
 * Turns taps on the start page into changes of the profile, the racer and the other UI pages. The
 * arrow handlers move the chosen character by one step, then rebuild the racer and swap the start
 * button against the lock badge. Starting a race hands over to the UI and level managers. Managers
 * are looked up at each tap and skipped when absent.
 */
#include "ui/startPageUI.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "services/leaderboardService.h"
#include "services/socialManager.h"
#include "ui/settingsPageUI.h"
#include "ui/skinPanelUI.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {
hero* PlayerRacer() { return gameManager::Instance ? gameManager::Instance->_hero.get() : nullptr; }

void EndDemo() {
    hero* racer = PlayerRacer();
    if (racer && racer->inDemoMode) racer->FinishDemoState();
}
}  // namespace

void startPageUI::Start() { Settings(); }

// Fetches the settings on first need and keeps them. Start tries once; if the level manager has
// nothing yet, later calls try again, so callers must handle null.
const gameplaySettingsSO* startPageUI::Settings() {
    // The level manager loads the settings in its own start-up step, which may come later.
    if (!_gameplaySettingsSo && levelManager::Instance)
        _gameplaySettingsSo = levelManager::Instance->_gameplaySettingsSo;
    return _gameplaySettingsSo.get();
}

void startPageUI::PressStartButton() {
    // A running vehicle demo must end before the countdown begins.
    EndDemo();
    if (uiManager::Instance) uiManager::Instance->ActivateTrafficLight();
    if (playerManager::Instance) playerManager::Instance->SaveValues();
    if (levelManager::Instance) levelManager::Instance->TurnOnRoad();
}

void startPageUI::PressCharLeftButton() {
    playerManager* profile = playerManager::Instance;
    if (!profile || profile->characterModelLevel <= 0) return;
    --profile->characterModelLevel;
    CharacterChanged();
}

void startPageUI::PressCharRightButton() {
    playerManager* profile = playerManager::Instance;
    const gameplaySettingsSO* settings = Settings();
    if (!profile || !settings) return;
    // With 4 character rows the last index is 3, so a tap at 3 changes nothing.
    if (profile->characterModelLevel + 1 >= static_cast<int>(settings->characterProgression.size()))
        return;
    ++profile->characterModelLevel;
    CharacterChanged();
}

void startPageUI::PressSkinButton() {
    if (uiManager::Instance && uiManager::Instance->_skinPanelUi)
        uiManager::Instance->_skinPanelUi->PressSkinButton();
}

void startPageUI::PressLeaderboardButton() {
    if (socialManager::Instance) leaderboardService::Get().ShowLeaderboardUI();
}

void startPageUI::PressSettingsButton() { settingsPageUI::Open(); }

// Expects the new index to be in the profile already, since the racer and the lock check both work
// from it.
void startPageUI::CharacterChanged() {
    if (hero* racer = PlayerRacer()) racer->Init();
    ShowStartOrLock();
    EndDemo();
}

void startPageUI::ShowStartOrLock() {
    const playerManager* profile = playerManager::Instance;
    const gameplaySettingsSO* settings = Settings();
    if (!profile || !settings) return;
    const int character = profile->characterModelLevel;
    if (character < 0 || character >= static_cast<int>(settings->characterProgression.size())) {
        // A save made with a longer character list: no row to check, the page stays as it is.
        eng::LogWarning("start page: no character row " + std::to_string(character));
        return;
    }
    const auto& row = settings->characterProgression[static_cast<size_t>(character)];
    // Levels count from 0 but are shown from 1: with openLevel 4 and mainLevel 3 the character is
    // locked and the badge says "AVAILABLE 5 LEVEL".
    const bool locked = profile->mainLevel < row.openLevel;
    if (startButtonObj) startButtonObj->SetActive(!locked);
    if (lockCharacterObj) lockCharacterObj->SetActive(locked);
    if (locked && lockText)
        lockText->SetText("AVAILABLE " + std::to_string(row.openLevel + 1) + " LEVEL");
}

}  // namespace kestrel
