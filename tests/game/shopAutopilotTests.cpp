// The autopilot's shopping through the real start page, from the start-up scene: upgrades
// while the coins pay for them, saving up for a random skin, equipping another owned skin,
// and what the profile keeps of it after a won race.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "autopilotRaceTest.h"
#include "engine/core/Scenes.h"
#include "game/gameplaySettingsSO.h"
#include "game/myData.h"
#include "scenes/skinPanelTemplate.h"
#include "ui/skinPanelUI.h"
#include "ui/startUpgradesUI.h"
#include "ui/uiManager.h"

namespace {

using kestrel::uiManager;

class ShopAutopilot : public autopilotRaceTest {
  protected:
    static bool OnStartPage() {
        return uiManager::Instance && uiManager::Instance->startPageObj->activeSelf();
    }
    // Plays from "Loading" with this profile until the start button has been tapped.
    kestrel::myData ShopWith(nlohmann::ordered_json changes) {
        auto save = nlohmann::ordered_json::parse(kestrel::sceneCatalog::kNewPlayerProfile);
        save["privacy"] = true;
        save.update(changes);
        WriteSave(save.dump());
        world.LoadNow("Loading");
        EXPECT_TRUE(Until(OnStartPage, 5.f));
        EXPECT_TRUE(Until([] { return !OnStartPage(); }, 10.f)) << "the start button";
        auto saved = kestrel::myData::FromJson(ReadSave(), {}, "test");
        EXPECT_TRUE(saved.has_value());
        return saved.value_or(kestrel::myData{});
    }
    static int32_t Price(int32_t base, float factor, int32_t level) {
        return kestrel::startUpgradesUI::Price(base, factor, level);
    }
};

TEST_F(ShopAutopilot, BuysTheCheapestUpgradeTheCoinsPayForAndKeepsItThroughARace) {
    const auto& s = *eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings");
    // The bike's fourth level is dearer than the first surf and glider levels; the surf's is
    // the cheapest, and after it nothing is affordable (and no level is ad-only).
    const int32_t bike = Price(s.bikeBasePrice, s.bikePriceCoef, 4);
    const int32_t surf = Price(s.surfBasePrice, s.surfPriceCoef, 1);
    const int32_t glider = Price(s.gliderBasePrice, s.gliderPriceCoef, 1);
    ASSERT_LT(surf, glider);
    ASSERT_LT(glider, bike);
    const int32_t coins = glider - 1;
    const kestrel::myData shopped = ShopWith({{"money", coins}, {"bikeUpgradeLevel", 3}});
    EXPECT_EQ(shopped.surfUpgradeLevel, 1);
    EXPECT_EQ(shopped.bikeUpgradeLevel, 3);
    EXPECT_EQ(shopped.gliderUpgradeLevel, 0);
    EXPECT_EQ(shopped.money, coins - surf);

    const auto nextStartPage = [] {
        return eng::Scenes::ActiveName() == "Level 2" && OnStartPage();
    };
    ASSERT_TRUE(Until(nextStartPage, 150.f)) << "the race won with the upgraded board";
    Frame();
    auto saved = kestrel::myData::FromJson(ReadSave(), {}, "test");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->mainLevel, 1);
    EXPECT_EQ(saved->surfUpgradeLevel, 1);
    EXPECT_GT(saved->money, coins - surf) << "the reward on top";
}

TEST_F(ShopAutopilot, SavesUpForARandomSkinAndEquipsIt) {
    const kestrel::myData shopped =
        ShopWith({{"mainLevel", 16}, {"money", kestrel::skinPanelTemplate::kRandomPrice}});
    EXPECT_EQ(shopped.money, 0) << "the skin, not an upgrade";
    EXPECT_EQ(shopped.bikeUpgradeLevel, 0);
    ASSERT_EQ(shopped.bikeSkinAvailable.size(), 2u) << "a locked bike skin bought";
    EXPECT_EQ(shopped.bikeSkinLevel, shopped.bikeSkinAvailable[1]) << "and equipped";
    EXPECT_FALSE(uiManager::Instance->_skinPanelUi->panelIsActive) << "the panel slid out";
}

TEST_F(ShopAutopilot, EquipsAnotherOwnedSkinWhenItCannotBuyOne) {
    const kestrel::myData shopped = ShopWith({{"bikeSkinAvailable", {0, 2}}, {"bikeSkinLevel", 0}});
    EXPECT_EQ(shopped.bikeSkinLevel, 2);
    EXPECT_EQ(shopped.bikeSkinAvailable, (std::vector<int32_t>{0, 2}));
}

}  // namespace
