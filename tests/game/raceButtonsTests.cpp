// The buttons that drive the player's racer, tapped where they are on the screen: the mode
// buttons (and their keys) during the race, the start button and the character arrows.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "raceFixture.h"
#include "racers/heroStateBaseSO.h"
#include "scenes/levelPages.h"
#include "ui/buttonsPanelUI.h"
#include "ui/startPageUI.h"
#include "ui/uiManager.h"

namespace {

using kestrel::buttonsPanelUI;

// Taps the race's buttons at their screen centres and checks what the racer, the race and the
// pages do in response. The set-up builds the level pages over the course from raceFixture, spawns
// the player's racer and prepares the race, which then waits for its start. Most tests call Race()
// to get past the start lights before they switch modes. The others work on the start page, or
// call the buttons panel directly.
class RaceButtons : public raceFixture {
  protected:
    void SetUp() override {
        raceFixture::SetUp();
        // The pages are built in one awake batch and get their start values only once the batch is
        // closed.
        world.BeginAwakeBatch();
        ui = kestrel::levelPages::Build();
        world.EndAwakeBatch();
        ui->SetStartValues();
        racer = Spawn();
        // Comes after Spawn(), which hands the race holder its _hero.
        game->SetStartValues();
    }
    // A failed ASSERT ends only this helper; the test goes on.
    void TapOn(const char* name) {
        eng::GameObject* widget = world.activeScene().Find(name);
        ASSERT_NE(widget, nullptr) << name;
        eng::Input::InjectTap(eng::RectTransform::Of(*widget).screenCenter());
        Frame();
    }
    // Start, then through the start lights.
    void Race() {
        TapOn("Start Button");
        // 1.6 s at 1/64 s a frame is 102 frames, enough for the lights to finish.
        Seconds(1.6f);
    }
    // The widget must exist, because the result of Find is used unchecked.
    glm::vec2 SizeOf(const char* name) {
        return eng::RectTransform::Of(*world.activeScene().Find(name)).size();
    }
    bool LogHas(const std::string& text) const {
        for (const auto& line : log.lines())
            if (line.rfind(text, 0) == 0) return true;
        return false;
    }

    // Owned by the scene, like the fixture's other pointers.
    kestrel::uiManager* ui = nullptr;
    kestrel::hero* racer = nullptr;
};

TEST_F(RaceButtons, TheStartButtonRunsTheLightsAndTheRaceBegins) {
    TapOn("Start Button");
    EXPECT_FALSE(ui->startPageObj->activeSelf());
    // The tap only starts the lights; the racer keeps waiting until they are through.
    EXPECT_EQ(racer->myState, kestrel::hero::State::wait);
    Seconds(1.6f);
    EXPECT_EQ(game->myState, kestrel::gameManager::State::play);
    EXPECT_EQ(racer->myHeroState.myState, Mode::run) << "every racer starts running";
    EXPECT_TRUE(ui->buttonsPanelObj->activeSelf());
}

// The second switch matters for the sizes: the button just left must shrink back to idle while the
// new one grows.
TEST_F(RaceButtons, AModeButtonSwitchesTheRacerAndStandsOut) {
    Race();
    TapOn("Surf Button");
    EXPECT_EQ(racer->myHeroState.myState, Mode::surf);
    EXPECT_EQ(SizeOf("Surf Button"), buttonsPanelUI::kPressedSize);
    EXPECT_EQ(SizeOf("Bike Button"), buttonsPanelUI::kIdleSize);
    EXPECT_EQ(SizeOf("Glider Button"), buttonsPanelUI::kIdleSize);

    TapOn("Glider Button");
    EXPECT_EQ(racer->myHeroState.myState, Mode::plane);
    EXPECT_TRUE(LogHas("Press Glider Button1 ("));
    EXPECT_TRUE(LogHas("Press Glider Button2 ("));
    EXPECT_TRUE(LogHas("Press Glider Button3 ("));
    EXPECT_EQ(SizeOf("Glider Button"), buttonsPanelUI::kPressedSize);
    EXPECT_EQ(SizeOf("Surf Button"), buttonsPanelUI::kIdleSize);
}

TEST_F(RaceButtons, PressingTheCurrentModeOnlyResizesAndLogs) {
    Race();
    TapOn("Bike Button");
    ASSERT_EQ(racer->myHeroState.myState, Mode::bike);
    TapOn("Surf Button");
    TapOn("Bike Button");
    // Bike, surf, bike again: this is the vehicle of the second bike switch, and another press
    // must keep that very object.
    eng::GameObject* second = racer->myHeroState.mySO->transportObject.get();
    // The count before the press is also the index of the first line the press logs; the ASSERT_GT
    // below guards that access.
    const size_t logged = log.lines().size();
    TapOn("Bike Button");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(racer->myHeroState.mySO->transportObject.get(), second) << "no new vehicle";
    EXPECT_EQ(SizeOf("Bike Button"), buttonsPanelUI::kPressedSize);
    ASSERT_GT(log.lines().size(), logged);
    EXPECT_EQ(log.lines()[logged].rfind("Press Bike Button (", 0), 0u);
}

TEST_F(RaceButtons, KeysOneTwoThreePressTheModeButtons) {
    Race();
    struct Case {
        eng::Key key;
        Mode mode;
    };
    // Starting from running, the order surf, glider, bike makes each key change the mode, so no
    // check passes on a leftover one.
    for (const Case& c : {Case{eng::Key::Num2, Mode::surf}, Case{eng::Key::Num3, Mode::plane},
                          Case{eng::Key::Num1, Mode::bike}}) {
        eng::Input::InjectKey(c.key, true);
        Frame();
        // Released for a frame, so the next key is not pressed while this one is still held.
        eng::Input::InjectKey(c.key, false);
        Frame();
        EXPECT_EQ(racer->myHeroState.myState, c.mode);
    }
}

TEST_F(RaceButtons, AFlipSwitchRemembersWhereItGoes) {
    // Set before the race, so it is in force when the surf button is tapped.
    racer->mySwitchType = kestrel::hero::SwitchType::flipBack;
    Race();
    TapOn("Surf Button");
    EXPECT_EQ(racer->nextHeroState.myState, Mode::surf);
    EXPECT_EQ(racer->myHeroState.myState, Mode::surf) << "the switch itself is at once";
}

TEST_F(RaceButtons, TheArrowsBrowseCharactersAndLockTheOnesNotYetOpen) {
    // Characters open at level indices 0, 4, 9, 15, 21 and 27.
    auto* page = ui->startPageObj->GetComponent<kestrel::startPageUI>();
    TapOn("Char Left");
    EXPECT_EQ(profile->characterModelLevel, 0) << "no wrap-around";
    EXPECT_TRUE(page->startButtonObj->activeSelf());

    TapOn("Char Right");
    EXPECT_EQ(profile->characterModelLevel, 1);
    EXPECT_FALSE(page->startButtonObj->activeSelf());
    EXPECT_TRUE(page->lockCharacterObj->activeSelf());
    // Level indices count from 0 but the text counts from 1, so the character opening at index 4
    // shows level 5.
    EXPECT_EQ(page->lockText->text(), "AVAILABLE 5 LEVEL");

    // Changing the profile does not redraw the page by itself; stepping left and back right makes
    // it look at this character again.
    profile->mainLevel = 4;
    TapOn("Char Left");
    TapOn("Char Right");
    EXPECT_TRUE(page->startButtonObj->activeSelf()) << "openLevel equal to mainLevel is open";
    EXPECT_FALSE(page->lockCharacterObj->activeSelf());

    // From character 1, four steps reach 5, the last of the six; one more must change nothing.
    for (int i = 0; i < 4; ++i) TapOn("Char Right");
    EXPECT_EQ(profile->characterModelLevel, 5);
    TapOn("Char Right");
    EXPECT_EQ(profile->characterModelLevel, 5) << "the last character stays";
}

TEST_F(RaceButtons, ASavedCharacterPastTheEndOfTheListLeavesThePageAsItIs) {
    // A save made when the game listed more characters than the six it lists now.
    auto* page = ui->startPageObj->GetComponent<kestrel::startPageUI>();
    // The rows are 0 to 5. Stepping left from 9 is allowed and gives 8, which still has no row, so
    // the page logs that and keeps its buttons. Stepping right is refused.
    profile->characterModelLevel = 9;
    TapOn("Char Left");
    EXPECT_EQ(profile->characterModelLevel, 8);
    EXPECT_TRUE(log.Contains("start page: no character row 8"));
    EXPECT_TRUE(page->startButtonObj->activeSelf());
    EXPECT_FALSE(page->lockCharacterObj->activeSelf());
    TapOn("Char Right");
    EXPECT_EQ(profile->characterModelLevel, 8) << "no row after the last one either";
}

TEST_F(RaceButtons, TheBikeButtonOfAWaitingRacerOnItsBikeStartsTheRace) {
    auto* panel = ui->buttonsPanelObj->GetComponent<buttonsPanelUI>();
    ASSERT_EQ(racer->myState, kestrel::hero::State::wait);
    // Puts the racer on its bike by assigning the record directly, as a racer otherwise starts
    // running and the press would be an ordinary switch.
    racer->myHeroState = racer->StateRecord(Mode::bike);
    panel->PressBikeButton();
    // The press goes straight to play, without the start lights and without any frame in between.
    EXPECT_EQ(game->myState, kestrel::gameManager::State::play);
    EXPECT_EQ(racer->myHeroState.myState, Mode::bike);
    EXPECT_EQ(racer->myState, kestrel::hero::State::move);
}

TEST_F(RaceButtons, TheSingleToggleSwapsBikeAndSurfOnly) {
    Race();
    auto* panel = ui->buttonsPanelObj->GetComponent<buttonsPanelUI>();
    // Called on the panel directly. From running it does nothing, so the bike tap below is needed
    // before the toggle has a pair to swap.
    panel->PressButton();
    EXPECT_EQ(racer->myHeroState.myState, Mode::run) << "running has no toggle";
    TapOn("Bike Button");
    panel->PressButton();
    EXPECT_EQ(racer->myHeroState.myState, Mode::surf);
    // The toggle leaves the sizes alone, so the bike button still looks pressed while the racer
    // surfs.
    EXPECT_EQ(SizeOf("Bike Button"), buttonsPanelUI::kPressedSize) << "no resizing";
    panel->PressButton();
    EXPECT_EQ(racer->myHeroState.myState, Mode::bike);
}

}  // namespace
