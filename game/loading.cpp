#include "game/loading.h"

#include <cstdint>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scenes.h"
#include "game/gameplaySettingsSO.h"
#include "game/myDataFunc.h"
#include "services/adsManager.h"
#include "services/analyticsManager.h"

namespace kestrel {

namespace {
// Scene name -> why it could not be built.
std::map<std::string, std::string>& BrokenLevels() {
    static std::map<std::string, std::string> broken;
    return broken;
}

// What the loading page shows when the level of passed-level count ml cannot be played.
std::string CannotLoad(int ml) {
    return "LEVEL " + std::to_string(int64_t{ml} + 1) + " COULD NOT BE LOADED";
}

// ...and when no level can be: the progression or the settings every race needs are missing.
constexpr const char* kNoGameData = "GAME DATA COULD NOT BE LOADED";
}  // namespace

void loading::MarkBroken(const std::string& sceneName, const std::string& reason) {
    BrokenLevels()[sceneName] = reason;
}

void loading::ForgetBrokenLevels() { BrokenLevels().clear(); }

void loading::Awake() { Instance = this; }

void loading::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void loading::Init() {
    eng::Log("INIT LOADING");
    progress_ = 0.5f;
    if (myDataFunc::Instance && myDataFunc::Instance->readMyData.privacy) {
        LoadScene();
        return;
    }
    eng::Log("GDPR");
    // Whether consent must be asked is the ad manager's call; without one there is nobody to
    // ask, so the level loads at once.
    if (adsManager::Instance)
        adsManager::Instance->GDPRInitialize();
    else
        LoadScene();
}

void loading::LoadScene() {
    if (!myDataFunc::Instance) {
        eng::LogWarning("no save file was read in this scene; no level to choose");
        return;
    }
    const int ml = myDataFunc::Instance->readMyData.mainLevel;
    eng::Log("LOADING ml " + std::to_string(ml));
    const auto selection =
        _levelProgressionSo ? _levelProgressionSo->SelectEntry(ml) : std::nullopt;
    if (!selection) {
        eng::LogWarning("LevelProgression has no levels; staying in this scene");
        problem_ = kNoGameData;
        return;
    }
    // Without them a race would start with no characters, vehicles or prices, and never end.
    if (!eng::Assets::Load<gameplaySettingsSO>("GameplaySettings")) {
        eng::LogWarning("no level can be played without GameplaySettings; staying in this scene");
        problem_ = kNoGameData;
        return;
    }
    const levelProgression& entry = _levelProgressionSo->sceneLevelsNames[selection->index];
    const auto broken = BrokenLevels().find(entry.levelSceneName);
    // An entry the progression refused has no name left.
    if (broken != BrokenLevels().end() || entry.levelSceneName.empty()) {
        eng::LogWarning("level '" + entry.levelSceneName +
                        "' cannot be played; staying in this scene: " +
                        (broken != BrokenLevels().end() ? broken->second
                                                        : "LevelProgression.json names no scene"));
        problem_ = CannotLoad(ml);
        return;
    }
    if (!selection->inRandom) eng::Log("PROGRESSION sceneName " + entry.levelSceneName);
    // The bar is full once a level is chosen; a name no scene has (the engine warns naming
    // it) cannot be played either, and the page says so.
    progress_ = 1.f;
    if (!eng::Scenes::Load(entry.levelSceneName)) {
        problem_ = CannotLoad(ml);
        return;
    }
    if (analyticsManager* record = analyticsManager::Instance) {
        record->inRandom = selection->inRandom;
        record->originalLevel = selection->index + 1;
        record->levelCount = eng::math::SaturatingAdd(ml, 1);
        record->chestReward = entry.chestReward;
        record->bossLevel = entry.isBossLevel;
    }
}

void loading::ActivatePrivacy() {
    if (privacyObj) privacyObj->SetActive(true);
}

void loading::DisactivatePrivacy() {
    if (privacyObj) privacyObj->SetActive(false);
    LoadScene();
}

}  // namespace kestrel
