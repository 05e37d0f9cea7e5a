// The skins panel: cells from the skins tables and the profile, the locked lists the chest
// page draws from, the tabs, equipping by tap, the random purchase and the slide.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "levelPagesFixture.h"
#include "scenes/skinPanelTemplate.h"
#include "scriptedAds.h"
#include "ui/skinCellUI.h"
#include "ui/skinPanelUI.h"

namespace {

using kestrel::skinCellUI;
using kestrel::skinPanelUI;
using Window = skinPanelUI::WindowState;
using Type = skinCellUI::SkinType;

// Tests the skins panel inside a started level with small, known skin tables. StartWith has to
// come first in each test: it trims the settings, builds the profile, starts the level and fetches
// the panel, which is null until then. The tests then pick a tab, since purchases draw from the
// open one, and press buttons either by a tap on screen or by calling the handler directly.
// Results are checked in the cells and their outlines, in the profile in memory and, for purchases
// and equipping, in the saved file.
class SkinPanel : public levelPagesTest {
  protected:
    // 3 bike, 2 surf and 2 glider skins; bike 1 and glider 0 locked, unless changed.
    void StartWith(int money, nlohmann::ordered_json changes = nlohmann::ordered_json::object(),
                   bool withAds = false) {
        // Works on a copy, so cutting the tables down leaves the loaded asset as it was.
        auto small = std::make_shared<kestrel::gameplaySettingsSO>(
            *eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings"));
        small->bikeSkins.resize(3);
        small->surfSkins.resize(2);
        small->gliderSkins.resize(2);
        settings = small;
        auto save = nlohmann::ordered_json::parse(kestrel::sceneCatalog::kNewPlayerProfile);
        save["money"] = money;
        save["bikeSkinAvailable"] = {2, 0};
        save["surfSkinAvailable"] = {1, 0};
        save["gliderSkinAvailable"] = {1};
        // Glider 0 is locked in this profile, so the equipped glider has to be 1, the owned one.
        save["gliderSkinLevel"] = 1;
        // Applied last, so a test's own values replace those above; a list is replaced whole, not
        // merged.
        save.update(changes);
        if (withAds) ads.Create();
        StartLevel(save.dump());
        if (withAds) ads.Ready();
        panel = ui->_skinPanelUi.get();
        // ASSERT macros work only in functions that return void, so the panel is handed over
        // through the member.
        ASSERT_NE(panel, nullptr);
    }
    // number counts within one vehicle, not across allCells: glider 0 is the sixth skin of all.
    skinCellUI& Cell(Type type, int number) {
        skinCellUI* cell = panel->CellAt(type, number);
        EXPECT_NE(cell, nullptr);
        return *cell;
    }
    // Tells only whether the button would react, not whether it is on screen.
    static bool Usable(const eng::Ref<eng::GameObject>& button) {
        return button->GetComponent<eng::Button>()->interactable();
    }
    // The vehicle's cells whose outline shows.
    std::vector<int> Outlined(int vehicle) {
        // A list rather than one number, so that no outline or two outlines at once also show up
        // as a failure.
        std::vector<int> shown;
        for (const auto& cell : panel->CellsOf(vehicle))
            if (cell->outlineObj->activeSelf()) shown.push_back(cell->myArrNumb);
        return shown;
    }

    skinPanelUI* panel = nullptr;
    scriptedAds ads;
};

TEST_F(SkinPanel, CellsAndLockedListsFollowTheTablesAndTheProfile) {
    StartWith(0);
    EXPECT_EQ(panel->allCells.size(), 7u);
    EXPECT_EQ(panel->availableForRandomBike, (std::vector<int32_t>{1}));
    EXPECT_TRUE(panel->availableForRandomSurf.empty());
    EXPECT_EQ(panel->availableForRandomGlide, (std::vector<int32_t>{0}));
    // Counts through all vehicles in the order bike, surf, glider, unlike the three lists above.
    // Bike 1 stays 1, and glider 0 comes after 3 bikes and 2 surfs: 3 + 2 + 0 = 5.
    EXPECT_EQ(panel->availableForRandom, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(panel->internalRandomAvailable, (std::array<bool, 3>{true, false, true}));

    // Owned cells bright, locked grey; the equipped one alone outlined.
    const glm::vec4 white{1.f}, grey{0.5f, 0.5f, 0.5f, 1.f};
    for (int vehicle = 0; vehicle < 3; ++vehicle)
        for (const auto& cell : panel->CellsOf(vehicle)) {
            EXPECT_EQ(cell->buttonImage->color(), cell->isAvailable ? white : grey);
            EXPECT_EQ(cell->iconImage->color(), cell->isAvailable ? white : grey);
        }
    EXPECT_FALSE(Cell(Type::bike, 1).isAvailable);
    EXPECT_FALSE(Cell(Type::glider, 0).isAvailable);
    // The profile lists bike 2 first, yet 0 is outlined: the outline follows the equipped skin,
    // not the order of the owned ones.
    EXPECT_EQ(Outlined(0), (std::vector<int>{0}));
    EXPECT_EQ(Outlined(2), (std::vector<int>{1}));
    EXPECT_NE(Cell(Type::bike, 0).iconImage->sprite(), nullptr);
}

TEST_F(SkinPanel, EachTabShowsItsWindowBordersAndHighlight) {
    StartWith(0);
    struct Case {
        Window tab;
        std::array<bool, 3> windows;
        // Border i shows while tab i or tab i + 1 is open, so the middle tab shows both and each
        // outer tab shows one.
        std::array<bool, 2> borders;
        std::array<bool, 3> highlights;
    };
    for (const Case& c :
         {Case{Window::bikeWindow, {true, false, false}, {true, false}, {true, false, false}},
          Case{Window::surfWindow, {false, true, false}, {true, true}, {false, true, false}},
          Case{Window::gliderWindow, {false, false, true}, {false, true}, {false, false, true}}}) {
        // The same panel goes through all three tabs, so each call must also hide what the
        // previous tab showed.
        panel->SetWindowState(c.tab);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(panel->containers[i]->parent()->gameObject().activeSelf(), c.windows[i])
                << "tab " << static_cast<int>(c.tab) << " window " << i;
            EXPECT_EQ(panel->buttonsBKG[i]->activeSelf(), c.highlights[i])
                << "tab " << static_cast<int>(c.tab) << " highlight " << i;
        }
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(panel->borders[i]->activeSelf(), c.borders[i])
                << "tab " << static_cast<int>(c.tab) << " border " << i;
    }
}

TEST_F(SkinPanel, PurchaseButtonsNeedCoinsAndALockedSkinInTheOpenTab) {
    StartWith(kestrel::skinPanelTemplate::kRandomPrice);
    panel->SetWindowState(Window::bikeWindow);
    EXPECT_TRUE(Usable(panel->coinButtonObj)) << "coins exactly equal to the price";
    panel->SetWindowState(Window::surfWindow);
    EXPECT_FALSE(Usable(panel->coinButtonObj)) << "every surf skin is owned";
    EXPECT_FALSE(Usable(panel->videoButtonObj));
    // Calling the handler directly gets past the disabled button, so the handler itself has to
    // refuse the purchase.
    panel->PressMoneyRandomButton();
    EXPECT_EQ(profile->money, panel->randomPrice) << "nothing to buy on the surf tab";

    panel->SetWindowState(Window::gliderWindow);
    profile->money = panel->randomPrice - 1;
    // The coins were changed behind the panel's back; Init makes it look at the profile again
    // before the button is checked.
    panel->Init();
    EXPECT_FALSE(Usable(panel->coinButtonObj)) << "one coin short";
    panel->PressMoneyRandomButton();
    EXPECT_EQ(profile->money, panel->randomPrice - 1);
    EXPECT_FALSE(Cell(Type::glider, 0).isAvailable);
}

TEST_F(SkinPanel, ABoughtSkinIsOwnedEquippedAndOutlined) {
    StartWith(kestrel::skinPanelTemplate::kRandomPrice);
    panel->SetWindowState(Window::gliderWindow);
    panel->PressSkinButton();
    // The extra 0.05 s lets the slide finish, so the tap finds the button at its final place.
    Run(skinPanelUI::kSlideTime + 0.05f);
    TapOn("Coin Button");
    EXPECT_EQ(profile->money, 0) << "exactly the price";
    // Glider 0 is the only locked glider, so the random draw has one possible result and the test
    // needs no seed.
    EXPECT_TRUE(Cell(Type::glider, 0).isAvailable);
    EXPECT_EQ(Outlined(2), (std::vector<int>{0})) << "the outline moved to the new skin";
    EXPECT_TRUE(panel->availableForRandomGlide.empty());
    EXPECT_EQ(panel->availableForRandom, (std::vector<int32_t>{1}));
    EXPECT_FALSE(Usable(panel->coinButtonObj));
    const auto saved = nlohmann::json::parse(ReadSave());
    EXPECT_EQ(saved["gliderSkinLevel"], 0);
    // The new skin goes to the end of the owned list, which is not sorted.
    EXPECT_EQ(saved["gliderSkinAvailable"], (std::vector<int>{1, 0}));
    EXPECT_EQ(saved["money"], 0);
    EXPECT_TRUE(log.Contains("ADD SKIN type glider numb 0"));
}

TEST_F(SkinPanel, TappingAnOwnedCellEquipsItAndALockedOneDoesNothing) {
    StartWith(0);
    panel->SetWindowState(Window::bikeWindow);
    Frame();  // the grid places the cells
    // The whole file is compared, so a locked cell may not change any value in it.
    const std::string before = ReadSave();
    Cell(Type::bike, 1).PressCellButton();
    EXPECT_EQ(profile->bikeSkinLevel, 0);
    EXPECT_EQ(Outlined(0), (std::vector<int>{0}));
    EXPECT_EQ(ReadSave(), before) << "a locked cell saves nothing";

    panel->PressSkinButton();  // on screen for the tap
    Run(skinPanelUI::kSlideTime + 0.1f);
    eng::Input::InjectTap(eng::RectTransform::Of(Cell(Type::bike, 2).gameObject()).screenCenter());
    Frame();
    EXPECT_EQ(profile->bikeSkinLevel, 2);
    EXPECT_EQ(Outlined(0), (std::vector<int>{2}));
    EXPECT_EQ(nlohmann::json::parse(ReadSave())["bikeSkinLevel"], 2);

    // The equipped cell again: the outline stays and the profile is saved once more.
    std::filesystem::remove(SavePath());
    // With the file removed, the level read back below can only come from a save made by this
    // press.
    Cell(Type::bike, 2).PressCellButton();
    EXPECT_EQ(Outlined(0), (std::vector<int>{2}));
    EXPECT_EQ(nlohmann::json::parse(ReadSave())["bikeSkinLevel"], 2);
}

TEST_F(SkinPanel, TheSkinsButtonSlidesThePanelInAndOut) {
    StartWith(0);
    EXPECT_EQ(panel->transform().localPosition(), skinPanelUI::kOutPosition);
    TapOn("Skins Button");
    // The flag changes with the tap, before the slide has run.
    EXPECT_TRUE(panel->panelIsActive);
    Run(skinPanelUI::kSlideTime + 0.05f);
    // An exact comparison: the slide has to end on the target itself, not just near it.
    EXPECT_EQ(panel->transform().localPosition(), skinPanelUI::kInPosition);
    TapOn("Close Button");
    EXPECT_FALSE(panel->panelIsActive);
    Run(skinPanelUI::kSlideTime + 0.05f);
    EXPECT_EQ(panel->transform().localPosition(), skinPanelUI::kOutPosition);
    // The panel is already closed here, so this call must leave it closed and not toggle it.
    ui->CloseSkinPanel();
    EXPECT_FALSE(panel->panelIsActive);
    ui->OpenSkinPaanel();
    EXPECT_TRUE(panel->panelIsActive);
}

TEST_F(SkinPanel, AWatchedAdGrantsALockedSkinOfTheOpenTabForNoCoins) {
    StartWith(0, nlohmann::ordered_json::object(), true);
    panel->SetWindowState(Window::surfWindow);
    EXPECT_FALSE(Usable(panel->videoButtonObj)) << "every surf skin is owned";
    panel->SetWindowState(Window::gliderWindow);
    EXPECT_TRUE(Usable(panel->videoButtonObj));
    EXPECT_FALSE(Usable(panel->coinButtonObj)) << "no coins";

    ads.sdk.rewardedReady = false;
    // A press that could show no ad must leave nothing waiting, or the Watch that follows would
    // grant the skin.
    panel->PressVideoRandomButton();
    ads.Watch();
    EXPECT_FALSE(Cell(Type::glider, 0).isAvailable) << "no ad was shown";

    ads.sdk.rewardedReady = true;
    panel->PressVideoRandomButton();
    EXPECT_FALSE(Cell(Type::glider, 0).isAvailable) << "nothing before the reward";
    ads.Watch();
    EXPECT_TRUE(Cell(Type::glider, 0).isAvailable);
    EXPECT_EQ(profile->gliderSkinLevel, 0);
    EXPECT_EQ(Outlined(2), (std::vector<int>{0}));
    EXPECT_EQ(profile->money, 0);
    EXPECT_FALSE(Usable(panel->videoButtonObj)) << "the glider tab has nothing locked now";
    // The panel must stop listening once the reward has come; a handler left behind would grant
    // another skin after an ad watched for something else.
    EXPECT_EQ(ads.manager->OnFinishWatchRewardes.subscriberCount(), 0u);
}

}  // namespace
