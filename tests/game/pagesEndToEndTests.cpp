// Whole levels from the start-up scene through the real pages, every press a tap at a button's
// place on the screen (the autopilot's thumb): start, mode buttons, the gauge, then "no thanks"
// on the win page into the next level's start page, or restart from the lose page; and a
// chest level won through the rewarded ad, its chest opened, then an upgrade bought and a skin
// equipped on the next start page.
#include <gtest/gtest.h>

#include <functional>

#include "autopilotRaceTest.h"
#include "devtools/autopilot.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/myData.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "scenes/sceneCatalog.h"
#include "services/adsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"
#include "servicesSettingsScope.h"
#include "ui/characterOpenUI.h"
#include "ui/chestOpenUI.h"
#include "ui/chestUI.h"
#include "ui/skinCellUI.h"
#include "ui/skinPanelUI.h"
#include "ui/startPageUI.h"
#include "ui/startUpgradesUI.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"
#include "ui/winPageUI.h"

namespace {

using kestrel::autopilot;
using kestrel::uiManager;

class PagesEndToEnd : public autopilotRaceTest {
  protected:
    static bool Shown(const eng::Ref<eng::GameObject>& page) { return page && page->activeSelf(); }
    // Taps the middle of the widget where it is on the screen, in the next frame.
    void TapOn(eng::GameObject& widget) {
        eng::Input::InjectTap(eng::RectTransform::Of(widget).screenCenter());
        Frame();
    }
    void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) Frame();
    }
    static uiManager& Ui() { return *uiManager::Instance; }
    static bool OnStartPageOf(const char* level) {
        return eng::Scenes::ActiveName() == level && uiManager::Instance &&
               Shown(Ui().startPageObj) && Shown(Ui()._upPanelUi->mapObject);
    }
    kestrel::myData Saved() {
        auto saved = kestrel::myData::FromJson(ReadSave(), {}, "test");
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(kestrel::myData{});
    }
};

TEST_F(PagesEndToEnd, AWonLevelLeadsThroughTheWinPageToTheNextLevelsStartPage) {
    kestrel::pageAutopilot::multiplyShare = 0.f;  // "no thanks"
    world.LoadNow("Loading");
    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 1"); }, 5.f));
    ASSERT_TRUE(Until([] { return !Shown(Ui().startPageObj); }, 3.f)) << "the start button";
    EXPECT_TRUE(Shown(Ui()._upPanelUi->trafficLightObj));
    ASSERT_TRUE(Until([] { return Shown(Ui().buttonsPanelObj); }, 2.f)) << "the green lamp";
    EXPECT_EQ(kestrel::gameManager::Instance->myState, kestrel::gameManager::State::play);

    const auto player = [] { return kestrel::gameManager::Instance->_hero.get(); };
    ASSERT_TRUE(Until(
        [&] {
            return player()->myHeroState.myState != kestrel::gameplayManager::HeroLevelState::run;
        },
        10.f))
        << "a mode button tapped";
    ASSERT_TRUE(Until([] { return Shown(Ui().finalObj); }, 120.f)) << "the finish run's gauge";
    EXPECT_FALSE(Shown(Ui().buttonsPanelObj));
    EXPECT_GT(Ui()._upPanelUi->dash1->transform().localPosition().x, 150.f)
        << "the player's marker near the strip's end";
    ASSERT_TRUE(Until([] { return Shown(Ui().winPageObj); }, 60.f));
    const int reward = kestrel::levelManager::Instance->finalMultiplier;
    const int coins = kestrel::playerManager::Instance->money;
    EXPECT_GT(reward, 0);

    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 2"); }, 20.f))
        << "\"no thanks\", then the fade";
    Frame();  // the new scene's start-up
    const kestrel::myData saved = Saved();
    EXPECT_EQ(saved.mainLevel, 1);
    EXPECT_EQ(saved.money, coins + reward) << "the plain reward after declining";
    EXPECT_EQ(Ui()._upPanelUi->moneyText->text(), std::to_string(coins + reward));
    EXPECT_EQ(Ui()._upPanelUi->curLevelText->text(), "2");
}

TEST_F(PagesEndToEnd, ALostLevelRestartsFromTheLosePageIntoTheSameLevel) {
    autopilot::style = autopilot::Style::idle;  // presses Start and never switches
    world.LoadNow("Loading");
    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 1"); }, 5.f));
    ASSERT_TRUE(Until([] { return uiManager::Instance && Shown(Ui().loosePageObj); }, 120.f));
    EXPECT_FALSE(Shown(Ui().buttonsPanelObj));
    const eng::Ref<uiManager> lost = uiManager::Instance;
    ASSERT_TRUE(Until([&] { return !lost && OnStartPageOf("Level 1"); }, 10.f)) << "restart";
    EXPECT_EQ(Saved().mainLevel, 0);
}

TEST_F(PagesEndToEnd, AChestWonThroughTheAdThenAnUpgradeAndASkinOnTheNextStartPage) {
    // Ads that always come, quickly, and show; no consent dialog.
    servicesSettingsScope services;
    services.settings.ads.fillRate = 1.f;
    services.settings.ads.displayFailRate = 0.f;
    services.settings.ads.loadLatencyMin = services.settings.ads.loadLatencyMax = 0.1f;
    services.settings.ads.rewardedLength = 1.f;
    services.Apply();
    // Level 3, a chest level, with two won before.
    WriteSave(Replaced(Replaced(Replaced(kestrel::sceneCatalog::kNewPlayerProfile,
                                         "\"mainLevel\":0", "\"mainLevel\":2"),
                                "\"money\":0", "\"money\":100"),
                       "\"privacy\":false", "\"privacy\":true"));
    world.LoadNow("Loading");
    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 3"); }, 5.f));
    ASSERT_TRUE(Until([] { return Shown(Ui().winPageObj); }, 180.f)) << "the autopilot's race";

    // From the win page on, the taps are this test's: the level's autopilot stands aside and
    // the next level comes without one.
    for (eng::GameObject* root : world.activeScene().RootObjects())
        if (auto* pages = root->GetComponent<kestrel::pageAutopilot>()) pages->SetEnabled(false);
    autopilot::UseInLevels(false);
    kestrel::winPageUI& win = *Ui()._winPageUi;
    ASSERT_TRUE(win.chestAvailable) << "Level 3 awards a chest";
    const int reward = kestrel::levelManager::Instance->finalMultiplier;
    const int coinsBefore = kestrel::playerManager::Instance->money;
    ASSERT_TRUE(Until([] { return kestrel::adsManager::Instance->rewardedIsReady; }, 5.f));
    // The needle well inside the chest zone when the finger lands.
    ASSERT_TRUE(Until(
        [&] {
            const glm::quat q = win.multArrow->localRotation();
            return (q.w < 0.f ? -q.z : q.z) > kestrel::winPageUI::kZoneEdge + 0.08f;
        },
        10.f));
    TapOn(win.multButton->gameObject());
    ASSERT_TRUE(win.inChestArea);
    EXPECT_FALSE(win.multArrow) << "the needle stopped";

    // The house ad, watched to the end and closed.
    auto* sdk = dynamic_cast<kestrel::localAdMediationSdk*>(kestrel::adsManager::Instance->_sdk);
    ASSERT_NE(sdk, nullptr);
    ASSERT_TRUE(Until([&] { return sdk->page() && sdk->page()->finished(); }, 3.f));
    TapOn(sdk->page()->closeButton->gameObject());
    ASSERT_TRUE(Until([&] { return Shown(win.chestPageObj); }, 2.f)) << "the chest page first";

    auto& chests = *win.chestPageObj->GetComponent<kestrel::chestOpenUI>();
    Run(kestrel::chestOpenUI::kOpenTime + 0.1f);
    kestrel::chestUI& chosen = *chests.allChestUI.at(4);
    const bool skinPrize = chosen.myRewardType == kestrel::chestUI::RewardType::skin;
    const int chestCoins = skinPrize ? 0 : chosen.rewardCoins;
    TapOn(chosen.gameObject());
    EXPECT_TRUE(chests.showingReward);
    EXPECT_EQ(kestrel::playerManager::Instance->money, coinsBefore + chestCoins);
    Run(kestrel::chestOpenUI::kRewardTime + 0.1f);
    TapOn(*chests.buttonObj);
    ASSERT_TRUE(Until([&] { return !Shown(win.chestPageObj); }, 1.f));

    // The ×3 count, then the character page's progress towards the next character.
    ASSERT_TRUE(Until([&] { return Shown(win.characterPageObj); }, 5.f));
    auto& character = *win.characterPageObj->GetComponent<kestrel::characterOpenUI>();
    Run(kestrel::characterOpenUI::kOpenTime + kestrel::characterOpenUI::kFillTime + 0.1f);
    TapOn(*character.nextButtonObj);
    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 4"); }, 5.f));
    Frame();
    const int afterWin = coinsBefore + chestCoins + 3 * reward;
    kestrel::myData saved = Saved();
    EXPECT_EQ(saved.mainLevel, 3);
    EXPECT_EQ(saved.money, afterWin) << "chest coins and the tripled reward";
    // The autopilot may have shopped on Level 3's start page.
    const int upgrade = saved.bikeUpgradeLevel;

    // The next start page: a bike upgrade for coins.
    kestrel::startUpgradesUI& shop = *Ui()._startPageUi->_startUpgrades;
    ASSERT_TRUE(shop.bikeButtonObj);
    TapOn(*shop.bikeButtonObj);
    saved = Saved();
    EXPECT_EQ(saved.bikeUpgradeLevel, upgrade + 1);
    EXPECT_LT(saved.money, afterWin) << "paid for";
    const int afterUpgrade = saved.money;

    // The skins panel: a random bike skin for an ad, then the first skin equipped again.
    TapOn(Ui().startPageObj->transform().Find("Skins Button")->gameObject());
    Run(kestrel::skinPanelUI::kSlideTime + 0.1f);
    kestrel::skinPanelUI& panel = *Ui()._skinPanelUi;
    const size_t bikeSkins = saved.bikeSkinAvailable.size();
    ASSERT_TRUE(Until([] { return kestrel::adsManager::Instance->rewardedIsReady; }, 5.f));
    TapOn(*panel.videoButtonObj);
    ASSERT_TRUE(Until([&] { return sdk->page() && sdk->page()->finished(); }, 3.f));
    TapOn(sdk->page()->closeButton->gameObject());
    Run(0.2f);
    saved = Saved();
    ASSERT_EQ(saved.bikeSkinAvailable.size(), bikeSkins + 1) << "another bike skin, for the ad";
    EXPECT_NE(saved.bikeSkinLevel, 0) << "equipped at once";
    TapOn(panel.bikeAllCells.at(0)->gameObject());
    saved = Saved();
    EXPECT_EQ(saved.bikeSkinLevel, 0) << "the first skin equipped by a tap";
    EXPECT_EQ(saved.money, afterUpgrade) << "the ad's skin is free";
    EXPECT_EQ(saved.mainLevel, 3);
    EXPECT_EQ(saved.bikeUpgradeLevel, upgrade + 1);
}

}  // namespace
