/*
 * Fills the strip from the player's profile, moves the racers' markers and runs the countdown
 * lights as a coroutine. Init writes the coin and level texts before it looks for a boss, so a
 * failed search costs only the boss texts. Each widget is tested before use, so an unassigned one
 * is skipped while the rest still update.
 */
#include "ui/upPanelUI.h"

#include <cstdint>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/playerManager.h"
#include "services/hapticManager.h"
#include "services/soundManager.h"

namespace kestrel {

// Walks forward from mainLevel and returns the first play index whose row is marked as a boss, so
// a player standing on a boss level gets mainLevel itself back.
std::optional<int> upPanelUI::NextBossLevel(const levelProgressionSO& levels, int mainLevel) {
    const int rows = static_cast<int>(levels.sceneLevelsNames.size());
    // The search stops at the largest level count rather than wrapping past it.
    for (int i = 0; i < kBossSearchSpan && i <= INT32_MAX - mainLevel; ++i) {
        const int n = mainLevel + i;
        // A list of one or two rows has no cycle, so levels past its end have no row.
        if (n >= rows && rows < 3) continue;
        // The selected row's index can differ from n, so the flag is read through the entry while
        // n is what is returned; Init's countdown needs the play index, not the row.
        const auto entry = levels.SelectEntry(n);
        if (entry && levels.sceneLevelsNames[static_cast<size_t>(entry->index)].isBossLevel)
            return n;
    }
    return std::nullopt;
}

void upPanelUI::Init() {
    playerManager* profile = playerManager::Instance;
    const int money = profile ? profile->money : 0;
    const int mainLevel = profile ? profile->mainLevel : 0;
    if (moneyText) moneyText->SetText(std::to_string(money));
    if (fillImage) fillImage->SetFillAmount(0.f);
    if (levelText) levelText->SetText(std::to_string(int64_t{mainLevel} + 1));

    _levelProgressionSo = eng::Assets::Load<levelProgressionSO>("LevelProgression");
    const std::optional<int> boss =
        _levelProgressionSo ? NextBossLevel(*_levelProgressionSo, mainLevel) : std::nullopt;
    // Index 0 is handled like no result: the boss texts keep what they had.
    if (!boss || *boss == 0) {
        eng::LogWarning("FAIL CALCULATE NEXT BOSS LEVEL");
        return;
    }
    // Indices are 0-based and the texts 1-based: boss index 4 with mainLevel 2 gives 5, 6 and
    // "BOSS IN 2". The sums are widened to 64 bits so that an index near the int limit cannot
    // overflow.
    if (nextAwardLevelText) nextAwardLevelText->SetText(std::to_string(int64_t{*boss} + 1));
    if (lastAwardLevelText) lastAwardLevelText->SetText(std::to_string(int64_t{*boss} + 2));
    if (bossInText)
        bossInText->SetText(*boss == mainLevel
                                ? std::string("BOSS LEVEL!")
                                : "BOSS IN " + std::to_string(int64_t{*boss} - mainLevel));
}

void upPanelUI::PlaceDash(eng::RectTransform* dash, float prog) {
    if (!dash) return;
    // Progress 0 gives x = -195, 0.5 gives 0 and 1 gives 195.
    const float x = eng::math::Lerp(-kDashRange, kDashRange, prog);
    dash->transform().SetLocalPosition({x, 0.f, 0.f});
}

void upPanelUI::ProgressLevel(float prog) {
    if (fillImage) fillImage->SetFillAmount(prog);
    PlaceDash(dash1.get(), prog);
}

void upPanelUI::ProgressBot1Level(float prog) { PlaceDash(dash2.get(), prog); }

void upPanelUI::ProgressBot2Level(float prog) { PlaceDash(dash3.get(), prog); }

void upPanelUI::ActivateTrafficLight() {
    if (trafficLightObj) trafficLightObj->SetActive(true);
    StartCoroutine(TrafficLight());
}

// Each wait comes before its lamp, and lit lamps keep their colour. The event is raised in the
// middle of the routine, so the light stays visible for one more step after the race has been
// released.
eng::Routine upPanelUI::TrafficLight() {
    co_await eng::WaitSeconds{kLampStep};
    if (trafficLight1) trafficLight1->SetColor(kRed);
    soundManager::Play(soundManager::Cue::light);
    if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
    co_await eng::WaitSeconds{kLampStep};
    if (trafficLight2) trafficLight2->SetColor(kYellow);
    soundManager::Play(soundManager::Cue::light);
    if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
    co_await eng::WaitSeconds{kLampStep};
    if (trafficLight3) trafficLight3->SetColor(kGreen);
    OnFinishTrafficLight.Raise();
    if (hapticManager::Instance) hapticManager::Instance->LightHaptic();
    co_await eng::WaitSeconds{kLampStep};
    if (trafficLightObj) trafficLightObj->SetActive(false);
}

void upPanelUI::ActivateMap() {
    if (mapObject) mapObject->SetActive(true);
    const int mainLevel = playerManager::Instance ? playerManager::Instance->mainLevel : 0;
    if (curLevelText) curLevelText->SetText(std::to_string(int64_t{mainLevel} + 1));
}

void upPanelUI::HideMap() {
    if (mapObject) mapObject->SetActive(false);
}

void upPanelUI::PressMapButton() {
    if (gameManager::Instance) gameManager::Instance->LoadMap();
}

}  // namespace kestrel
