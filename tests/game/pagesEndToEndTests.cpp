// Whole levels from the start-up scene through the real pages, every press a tap at a button's
// place on the screen (the autopilot's thumb): start, mode buttons, the gauge, then "no thanks"
// on the win page into the next level's start page, or restart from the lose page.
#include <gtest/gtest.h>

#include <functional>

#include "autopilotRaceTest.h"
#include "devtools/autopilot.h"
#include "engine/core/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/myData.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "scenes/sceneCatalog.h"
#include "ui/uiManager.h"
#include "ui/upPanelUI.h"

namespace {

using kestrel::autopilot;
using kestrel::uiManager;

class PagesEndToEnd : public autopilotRaceTest {
  protected:
    // Steps frames until done() holds, for at most that much game time.
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    static bool Shown(const eng::Ref<eng::GameObject>& page) { return page && page->activeSelf(); }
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

}  // namespace
