// The character unlock page: which row it shows for a level, the unlocked and progress states,
// the fill and percentage it animates, the event it closes with, and the win page storing the
// character chosen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Window.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteCatalog.h"
#include "engine/ui/Text.h"
#include "game/gameplaySettingsSO.h"
#include "gpuPixels.h"
#include "levelPagesFixture.h"
#include "ui/characterOpenUI.h"

namespace {

using kestrel::characterOpenUI;

// Opens the character page on a real level scene with rows chosen by the test, then checks what
// Init picked, what the animation shows over time and what the closing event carries. Init
// compares the player's mainLevel with each row's openLevel: an equal one gives the unlocked state
// with the Go button, a later one the progress state with the Next button, and none at all closes
// the page again. Either button closes the page, and the listener hears of it once the closing has
// ended. The last tests use the game's own rows, one through the win page and one on the icons.
class CharacterPage : public levelPagesTest {
  protected:
    // The level scene with the game's settings but these character rows.
    void OpenWith(const std::vector<int>& openLevels, int mainLevel) {
        StartLevel();
        // The rows are replaced in a copy, so the settings object the level came with keeps its
        // own.
        auto settings = std::make_shared<kestrel::gameplaySettingsSO>(*level->_gameplaySettingsSo);
        settings->characterProgression.clear();
        for (int open : openLevels) {
            // Read from the original settings, because the copy's rows were just cleared. The copy
            // may therefore go into the level only after this loop. Rows differ in openLevel
            // alone.
            kestrel::characterProgression row = level->_gameplaySettingsSo->characterProgression[0];
            row.openLevel = open;
            settings->characterProgression.push_back(row);
        }
        level->_gameplaySettingsSo = settings;
        // Set before Init, which picks the row and the fill from it.
        profile->mainLevel = mainLevel;
        page = win->characterPageObj->GetComponent<characterOpenUI>();
        win->characterPageObj->SetActive(true);
        finished = eng::GameObject::Create("Listener")->AddComponent<finishRecord>();
        // Subscribed before Init, so an event raised during Init itself would be recorded too.
        page->OnFinishCharacterOpen.Subscribe(finished, &finishRecord::Finished);
        page->Init();
    }
    // Removes the level scene, for the next case of a table.
    void CloseLevel() {
        // After this, page points into a scene that is gone, until the next OpenWith sets it
        // again.
        for (eng::GameObject* root : world.activeScene().RootObjects()) eng::Destroy(root);
        Frame();
    }
    std::string Percent() const { return page->percentText->text(); }
    float Fill() const { return page->fillImage->fillAmount(); }

    // Keeps every call with its arguments, so a test can tell no event, one event and a repeated
    // event apart.
    struct finishRecord : eng::Behaviour {
        std::vector<std::pair<bool, int>> calls;
        void Finished(bool setCharacter, int32_t charNumb) {
            calls.push_back({setCharacter, charNumb});
        }
    };
    finishRecord* finished = nullptr;
    characterOpenUI* page = nullptr;
};

TEST_F(CharacterPage, TheProgressStateFillsByOneLevelsWorth) {
    struct Case {
        const char* name;
        std::vector<int> openLevels;
        int mainLevel;
        // Index into openLevels of the character being worked towards.
        int row;
        int prevLevel;
        // Fill before and after the level just played, as shares of the way from prevLevel to the
        // row's openLevel. For level 7 between 5 and 12 that is (7 - 5 - 1) / 7 = 1/7 and (7 - 5)
        // / 7 = 2/7.
        float from, to;
        // Whole percents, with an exact half going to the even neighbour: 62.5 becomes 62 and 37.5
        // becomes 38, while 28.57 becomes 29.
        const char* fromText;
        const char* toText;
    };
    const std::vector<Case> cases{
        {"second row", {0, 5, 12}, 3, 1, 0, 0.4f, 0.6f, "40%", "60%"},
        {"third row, after the second", {0, 5, 12}, 7, 2, 5, 1.f / 7, 2.f / 7, "14%", "29%"},
        {"level 0: both ends clamp to 0", {0, 4}, 0, 1, 0, 0.f, 0.f, "0%", "0%"},
        {"62.5 % is shown as 62", {0, 8}, 5, 1, 0, 0.5f, 0.625f, "50%", "62%"},
        {"37.5 % is shown as 38", {0, 8}, 3, 1, 0, 0.25f, 0.375f, "25%", "38%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(c.openLevels, c.mainLevel);
        EXPECT_EQ(page->arrNumb, c.row);
        EXPECT_EQ(page->prevLevel, c.prevLevel);
        EXPECT_FLOAT_EQ(Fill(), c.from);
        EXPECT_EQ(Percent(), c.fromText);
        EXPECT_TRUE(page->nextButtonObj->activeSelf());
        EXPECT_FALSE(page->goButtonObj->activeSelf());
        EXPECT_FALSE(page->succImageObj->activeSelf());
        EXPECT_FALSE(page->radialImageObj->activeSelf());
        EXPECT_TRUE(page->percentText->gameObject().activeSelf());
        Run(characterOpenUI::kOpenTime + 0.5f);
        // The small slack on both bounds is for the level 0 case, where from and to are both 0 and
        // a strict comparison would fail.
        EXPECT_GT(Fill(), c.from - 1e-6f) << "half way through the fill";
        EXPECT_LT(Fill(), c.to + 1e-6f);
        Run(0.6f);
        EXPECT_FLOAT_EQ(Fill(), c.to);
        EXPECT_EQ(Percent(), c.toText);
        EXPECT_TRUE(log.Contains("CHAR VIS ml " + std::to_string(c.mainLevel) + " prevLev " +
                                 std::to_string(c.prevLevel)));
        CloseLevel();
    }
}

TEST_F(CharacterPage, TheOpeningLogsTheStartingFill) {
    OpenWith({0, 5, 12}, 3);
    EXPECT_TRUE(log.Contains("CHARACTER start open page 0.4"));
    // The filling image and the one behind it share a picture, so the fill uncovers the same
    // figure.
    EXPECT_EQ(page->fillImage->sprite(), page->bkgIconImage->sprite());
}

TEST_F(CharacterPage, OnTheCharactersOwnLevelItShowsItUnlocked) {
    // Level 5 equals the second row's openLevel, so that row is unlocked and not counted as
    // passed. One level later the page would work towards 12.
    OpenWith({0, 5, 12}, 5);
    EXPECT_EQ(page->arrNumb, 1);
    EXPECT_TRUE(log.Contains("CHARACTER succstart open page "));
    Run(characterOpenUI::kOpenTime + 0.1f);
    EXPECT_TRUE(log.Contains("CHAR VISUALIZE SUCC"));
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    EXPECT_FALSE(page->percentText->gameObject().activeSelf());
    EXPECT_TRUE(page->succImageObj->activeSelf());
    EXPECT_TRUE(page->radialImageObj->activeSelf());
    EXPECT_TRUE(page->goButtonObj->activeSelf());
    EXPECT_FALSE(page->nextButtonObj->activeSelf());
}

TEST_F(CharacterPage, ItOpensOverHalfASecondAndClosesOverATenthsThree) {
    OpenWith({0, 5, 12}, 3);
    // The backdrop sits on the page object itself and fades, while the container inside it scales.
    // Both run on the same clock.
    auto* background = win->characterPageObj->GetComponent<eng::Image>();
    EXPECT_LT(page->container->localScale().x, 0.05f) << "one frame's worth so far";
    Run(0.25f);
    EXPECT_NEAR(page->container->localScale().x, 0.5f, 0.05f);
    EXPECT_NEAR(background->color().a, 0.5f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(page->container->localScale().x, 1.f);
    EXPECT_FLOAT_EQ(background->color().a, 1.f);
    // Lets the fill run out before the tap.
    Run(1.f);
    TapOn("Next Button");
    Run(0.15f);
    // Half of the 0.3 seconds. The margin is wider than on opening because one frame is a larger
    // share of the shorter time.
    EXPECT_NEAR(page->container->localScale().x, 0.5f, 0.07f);
    EXPECT_TRUE(finished->calls.empty()) << "raised once closed";
    Run(0.2f);
    EXPECT_FALSE(win->characterPageObj->activeSelf());
}

TEST_F(CharacterPage, TheButtonsCloseItWithTheChoiceAndTheShownRow) {
    struct Case {
        int mainLevel;
        const char* button;
        bool setCharacter;
        int row;
    };
    // Level 3 is on the way to row 1 and offers Next, which declines; level 12 unlocks row 2 and
    // offers Go, which accepts.
    for (const Case& c : {Case{3, "Next Button", false, 1}, Case{12, "Go Button", true, 2}}) {
        SCOPED_TRACE(c.button);
        OpenWith({0, 5, 12}, c.mainLevel);
        Run(characterOpenUI::kOpenTime + characterOpenUI::kFillTime + 0.1f);
        TapOn(c.button);
        Run(characterOpenUI::kCloseTime + 0.05f);
        // Exactly one event, and the check also guards the index below.
        ASSERT_EQ(finished->calls.size(), 1u);
        EXPECT_EQ(finished->calls[0], std::make_pair(c.setCharacter, c.row));
        EXPECT_FALSE(win->characterPageObj->activeSelf());
        CloseLevel();
    }
}

TEST_F(CharacterPage, WithNoRowLeftItGoesStraightBackToInactive) {
    // Past the last character, and a first row of openLevel 0 skipped even at level 0.
    for (const auto& [openLevels, mainLevel] :
         std::vector<std::pair<std::vector<int>, int>>{{{0, 5, 12}, 13}, {{0}, 0}}) {
        OpenWith(openLevels, mainLevel);
        EXPECT_EQ(page->arrNumb, characterOpenUI::kNoRow);
        // Checked with no frame run since Init, so Init itself must have switched the page off.
        // The second that follows shows that no event comes late either.
        EXPECT_FALSE(win->characterPageObj->activeSelf());
        Run(1.f);
        EXPECT_TRUE(finished->calls.empty());
        CloseLevel();
    }
}

TEST_F(CharacterPage, AfterAWinTheGoButtonMakesItThePlayersCharacterAndSaves) {
    // The game's own rows: the character of openLevel 4, won at mainLevel 4.
    StartLevel(
        Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0", "\"mainLevel\":4"));
    level->finalMultiplier = 20;
    ui->ActivateWinPage();
    Run(0.6f);
    TapOn("No Thanx Button");
    EXPECT_TRUE(log.Contains("NEED TO ACTIVATE True"));
    ASSERT_TRUE(win->characterPageObj->activeSelf());
    Run(characterOpenUI::kOpenTime + 0.1f);
    // Counted here: the counter goes with the level scene when "Loading" replaces it.
    int continued = 0;
    auto* counter = eng::GameObject::Create("Counter")->AddComponent<raiseCounter>();
    counter->onRaise = [&] { ++continued; };
    ui->OnPressContinue.Subscribe(counter, &raiseCounter::Raised);
    TapOn("Go Button");
    Run(characterOpenUI::kCloseTime + 0.05f);
    // The row index carried by the closing event is what gets stored, here the second row.
    EXPECT_EQ(profile->characterModelLevel, 1);
    // The save is already written while the fade is still to come, so the choice does not depend
    // on the fade finishing.
    EXPECT_NE(ReadSave().find("\"characterModelLevel\":1"), std::string::npos);
    EXPECT_EQ(continued, 0) << "the fade first";
    Run(kestrel::winPageUI::kFadeTime + 0.1f);
    EXPECT_EQ(continued, 1);
}

TEST_F(CharacterPage, EveryCharactersIconIsDrawnFromItsOwnModel) {
    // Opened before the level, since the icon textures are read back from the GPU and that needs a
    // GL context.
    auto window = eng::Window::Open();
    ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
    StartLevel();
    std::vector<std::vector<uint8_t>> drawn;
    for (const kestrel::characterProgression& row :
         level->_gameplaySettingsSo->characterProgression) {
        const auto icon = eng::SpriteCatalog::Get(row.charIcon);
        ASSERT_NE(icon, nullptr) << row.charIcon;
        const std::vector<uint8_t> pixels = gpuPixels::Of(*icon->texture());
        size_t covered = 0;
        // Four bytes a pixel with alpha last, so this counts the pixels that are more than half
        // opaque.
        for (size_t i = 3; i < pixels.size(); i += 4) covered += pixels[i] > 128;
        // At least a twentieth of the picture: a 256 x 256 icon has 65536 pixels and needs more
        // than 3276 covered.
        EXPECT_GT(covered, pixels.size() / 4 / 20) << row.charIcon << " shows a figure";
        for (const auto& other : drawn) EXPECT_NE(other, pixels) << row.charIcon;
        drawn.push_back(pixels);
    }
}

}  // namespace
