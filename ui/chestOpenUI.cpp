/*
 * Runs the chest page from filling the chests to paying out one of them. Init starts the opening
 * animation, puts a random locked skin into one random chest if the skins panel lists any, and
 * draws coins for the rest. A tap passes through PressChest to OpenChest, which credits the prize,
 * sets showingReward and starts ShowReward. That flag blocks further taps and also tells the back
 * key that the page may be left. PressNextButton starts ClosePage, which raises the finish event.
 */
#include "ui/chestOpenUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelManager.h"
#include "game/playerManager.h"
#include "ui/chestUI.h"
#include "ui/skinPanelUI.h"
#include "ui/uiManager.h"

namespace kestrel {

namespace {
skinPanelUI* Panel() {
    return uiManager::Instance ? uiManager::Instance->_skinPanelUi.get() : nullptr;
}

// The icon of skin `number` of a vehicle; empty when the table has no such row.
std::string SkinIcon(skinCellUI::SkinType type, int32_t number) {
    const gameplaySettingsSO* settings =
        levelManager::Instance ? levelManager::Instance->_gameplaySettingsSo.get() : nullptr;
    // The negative case must be caught here: cast to size_t it would become a huge index.
    if (!settings || number < 0) return {};
    auto icon = [number](const auto& rows) {
        return static_cast<size_t>(number) < rows.size()
                   ? rows[static_cast<size_t>(number)].skinIcon
                   : std::string();
    };
    switch (type) {
        case skinCellUI::SkinType::bike:
            return icon(settings->bikeSkins);
        case skinCellUI::SkinType::surf:
            return icon(settings->surfSkins);
        case skinCellUI::SkinType::glider:
            return icon(settings->gliderSkins);
    }
    return {};
}
}  // namespace

void chestOpenUI::Init() {
    StartCoroutine(OpenPage(kOpenTime));
    // CheckForAvailableSkin being true guarantees both a panel and a non-empty locked list, so
    // neither is checked again below.
    if (!allChestUI.empty() && CheckForAvailableSkin()) {
        chestUI* chest = allChestUI[static_cast<size_t>(
                                        eng::Random::Range(0, static_cast<int>(allChestUI.size())))]
                             .get();
        skinPanelUI* panel = Panel();
        const std::vector<int32_t>& locked = panel->availableForRandom;
        // The list holds positions in allCells, not skin numbers. If the drawn position has no
        // cell, the chest keeps its reward type.
        const int32_t position =
            locked[static_cast<size_t>(eng::Random::Range(0, static_cast<int>(locked.size())))];
        if (chest && position >= 0 && static_cast<size_t>(position) < panel->allCells.size() &&
            panel->allCells[static_cast<size_t>(position)]) {
            chest->myRewardType = chestUI::RewardType::skin;
            chest->skin =
                panel->allCells[static_cast<size_t>(position)]->GetComponent<skinCellUI>();
        }
    }
    // Must follow the skin draw, so that the chosen chest is already marked and passed over. The
    // upper bound is excluded: 50 and 100 give 50 to 99 coins. Chests the scene marked as skin
    // chests are passed over too.
    for (const eng::Ref<chestUI>& chest : allChestUI)
        if (chest && chest->myRewardType != chestUI::RewardType::skin)
            chest->rewardCoins = eng::Random::Range(minRewardCoins, maxRewardCoins);
}

bool chestOpenUI::CheckForAvailableSkin() const {
    const skinPanelUI* panel = Panel();
    return panel && !panel->availableForRandom.empty();
}

// The methods count from 1 and the list from 0, so PressChest3 opens index 2. On a page with fewer
// than nine chests, the surplus methods fall out at PressChest's range check.
void chestOpenUI::PressChest1() { PressChest(0); }
void chestOpenUI::PressChest2() { PressChest(1); }
void chestOpenUI::PressChest3() { PressChest(2); }
void chestOpenUI::PressChest4() { PressChest(3); }
void chestOpenUI::PressChest5() { PressChest(4); }
void chestOpenUI::PressChest6() { PressChest(5); }
void chestOpenUI::PressChest7() { PressChest(6); }
void chestOpenUI::PressChest8() { PressChest(7); }
void chestOpenUI::PressChest9() { PressChest(8); }

void chestOpenUI::PressChest(int index) {
    if (showingReward || index < 0 || static_cast<size_t>(index) >= allChestUI.size() ||
        !allChestUI[static_cast<size_t>(index)])
        return;
    // Both fields are set before OpenChest, which takes its chest from chooseChestUi; GiveSkin
    // names chestArrNumb in its warning.
    chestArrNumb = index;
    chooseChestUi = allChestUI[static_cast<size_t>(index)];
    OpenChest();
}

bool chestOpenUI::GiveSkin(chestUI& chest) {
    if (!chest.skin) {
        eng::LogWarning("chest page: skin chest " + std::to_string(chestArrNumb) +
                        " names no skin, it gives coins");
        return false;
    }
    // The icon stands in for the coin text, so the text is hidden.
    if (rewartText) rewartText->gameObject().SetActive(false);
    if (rewardImage)
        rewardImage->SetSprite(
            eng::SpriteCatalog::Get(SkinIcon(chest.skin->mySkinType, chest.skin->myArrNumb)));
    if (playerManager::Instance) playerManager::Instance->AddSkinToArray(*chest.skin);
    // The panel is on screen again before the next level loads (the chest page closes onto the
    // win page, then the start page), so its cell and locked lists follow the prize at once.
    chest.skin->IMAvailable();
    chest.skin->AvailableOutline();
    if (skinPanelUI* panel = Panel()) panel->Init();
    return true;
}

void chestOpenUI::OpenChest() {
    chestUI* chest = chooseChestUi.get();
    if (!chest) return;
    chest->gameObject().SetActive(false);
    // GiveSkin runs only for a skin chest, and a false result falls through to the coin branch,
    // which pays the chest's rewardCoins as they stand.
    if (chest->myRewardType != chestUI::RewardType::skin || !GiveSkin(*chest)) {
        if (rewartText) rewartText->SetText(std::to_string(chest->rewardCoins));
        if (playerManager::Instance) playerManager::Instance->IncreaseMoney(chest->rewardCoins);
    }
    // Set in the same call that credits the prize, with no frame in between, so a second tap
    // cannot be paid.
    showingReward = true;
    StartCoroutine(ShowReward(kRewardTime));
}

void chestOpenUI::PressNextButton() { StartCoroutine(ClosePage(kCloseTime)); }

eng::Routine chestOpenUI::OpenPage(float _time) {
    eng::Image* background = GetComponent<eng::Image>();
    float elapsed = 0.f;
    // The end is tested after drawing, so the last step finishes without waiting another frame.
    // With 0.2 s frames and a _time of 0.5, t goes 0.4, 0.8, 1 and the loop ends.
    while (true) {
        elapsed += eng::Time::deltaTime;
        const float t = eng::math::Clamp01(elapsed / _time);
        if (background) background->SetAlpha(t);
        if (container) container->SetLocalScale(glm::vec3{t});
        if (elapsed >= _time) break;
        co_await eng::NextFrame{};
    }
    if (background) background->SetAlpha(1.f);
    if (container) container->SetLocalScale(glm::vec3{1.f});
}

eng::Routine chestOpenUI::ShowReward(float _time) {
    // Skips only the animation; OpenChest has already credited the prize.
    if (!rewardObj) co_return;
    eng::Transform& reward = rewardObj->transform();
    // Shrunk to zero before being activated, so the prize does not flash at its full size first.
    reward.SetLocalScale(glm::vec3{0.f});
    rewardObj->SetActive(true);
    float elapsed = 0.f;
    while (true) {
        elapsed += eng::Time::deltaTime;
        reward.SetLocalScale(glm::vec3{eng::math::Clamp01(elapsed / _time)});
        if (elapsed >= _time) break;
        co_await eng::NextFrame{};
    }
    reward.SetLocalScale(glm::vec3{1.f});
}

eng::Routine chestOpenUI::ClosePage(float _time) {
    eng::Image* background = GetComponent<eng::Image>();
    float elapsed = 0.f;
    while (true) {
        elapsed += eng::Time::deltaTime;
        const float t = eng::math::Clamp01(elapsed / _time);
        if (container) container->SetLocalScale(glm::vec3{1.f - t});
        if (background) background->SetAlpha(1.f - t);
        if (elapsed >= _time) break;
        co_await eng::NextFrame{};
    }
    // Listeners run while the page is still active; deactivating first would end this coroutine's
    // run. showingReward stays set, so the chests remain locked after closing.
    OnFinishChestOpen.Raise();
    gameObject().SetActive(false);
}

}  // namespace kestrel
