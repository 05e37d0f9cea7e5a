// The back key on every page: one press closes what lies on top (or takes the page's own way
// on), pauses a running race, resumes a paused one, and on the start page (or over the first
// start's privacy window) asks whether to quit; QUIT saves the profile and closes the window.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scenes.h"
#include "engine/platform/Window.h"
#include "game/loading.h"
#include "levelPagesFixture.h"
#include "scenes/quitQuestionTemplate.h"
#include "scenes/startPageTemplate.h"
#include "services/leaderboardService.h"
#include "services/localLeaderboard.h"
#include "servicesSettingsScope.h"
#include "ui/chestOpenUI.h"
#include "ui/leaderboardUI.h"
#include "ui/pausePageUI.h"
#include "ui/quitQuestionUI.h"
#include "ui/settingsPageUI.h"
#include "ui/skinPanelUI.h"

namespace {

using kestrel::gameManager;

// Starts a level, brings it to some page, presses the back key once and looks at what changed. The
// cases are plain lambdas outside the class, so the using lines and the small accessors make
// protected parts of the base fixture public for them. The start-up scene is replaced by a
// counter, which lets a case tell that the level was left without running the real start-up.
class backKeyTest : public levelPagesTest {
  public:
    using levelPagesTest::Frame;
    using levelPagesTest::Run;
    using levelPagesTest::TapOn;

    void SetUp() override {
        levelPagesTest::SetUp();
        // The lambda holds its own share of the counter, so the counter stays valid even if the
        // registered scene outlives the fixture.
        eng::Scenes::Register("Loading", [left = left] { ++*left; });
        // Gives the leaderboard case a service that opens its page inside the game.
        kestrel::leaderboardService::Install(std::make_unique<kestrel::localLeaderboard>());
    }
    void TearDown() override {
        kestrel::leaderboardService::Install(nullptr);
        levelPagesTest::TearDown();
    }
    void PressBack() {
        // Press and release are both queued before the next frame, so the key is not left held
        // down for later steps.
        eng::Input::InjectKey(eng::Key::Escape, true);
        eng::Input::InjectKey(eng::Key::Escape, false);
        Frame();
        Frame();  // what was closed is gone at the end of the frame
    }
    void StartRace() {
        TapOn("Start Button");
        // The tap only begins the countdown, so up to 600 frames, ten seconds at sixty per second,
        // are allowed for the race to start.
        for (int i = 0; i < 600 && game->myState != gameManager::State::play; ++i) Frame();
        ASSERT_EQ(game->myState, gameManager::State::play);
    }
    bool Paused() const { return kestrel::pausePageUI::Instance->paused(); }

    // Times the start-up scene was asked for: the level left.
    std::shared_ptr<int> left = std::make_shared<int>(0);
    kestrel::gameManager* Game() { return game; }
    kestrel::uiManager* Ui() { return ui; }
    kestrel::winPageUI* Win() { return win; }
};

struct backCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits only.
    const char* name;
    // Brings a freshly started level to the page under test, without using the back key itself.
    std::function<void(backKeyTest&)> reach;
    // Checked after one press of the back key.
    std::function<void(backKeyTest&)> check;
};

// Takes the parameter through the interface class, because the fixture already derives from a test
// class and TestWithParam would add a second one.
class backKeyOnPage : public backKeyTest, public ::testing::WithParamInterface<backCase> {};

TEST_P(backKeyOnPage, OnePressDoesWhatAPhonePlayerExpects) {
    StartLevel();
    // A fatal assertion inside the lambda ends only the lambda; the press and the check still
    // follow.
    GetParam().reach(*this);
    PressBack();
    GetParam().check(*this);
}

using kestrel::quitQuestionUI;
using kestrel::settingsPageUI;

INSTANTIATE_TEST_SUITE_P(
    pages, backKeyOnPage,
    ::testing::Values(
        backCase{"startPageAsksToQuit", [](backKeyTest&) {},
                 [](backKeyTest& t) {
                     EXPECT_NE(quitQuestionUI::Instance, nullptr);
                     // The question lies on top of the start page, which stays active beneath it.
                     EXPECT_TRUE(t.Ui()->startPageObj->activeSelf());
                 }},
        backCase{"quitQuestionCancels", [](backKeyTest&) { quitQuestionUI::Open(); },
                 [](backKeyTest& t) {
                     EXPECT_EQ(quitQuestionUI::Instance, nullptr);
                     EXPECT_TRUE(t.Ui()->startPageObj->activeSelf());
                 }},
        backCase{"settingsCloses",
                 [](backKeyTest& t) { t.TapOn(kestrel::startPageTemplate::kSettingsButton); },
                 [](backKeyTest&) {
                     EXPECT_EQ(settingsPageUI::Instance, nullptr);
                     // The start page under the settings must not answer the same press with its
                     // own question.
                     EXPECT_EQ(quitQuestionUI::Instance, nullptr) << "one thing per press";
                 }},
        backCase{"leaderboardCloses",
                 [](backKeyTest& t) {
                     kestrel::leaderboardService::Get().ShowLeaderboardUI();
                     t.Frame();
                     ASSERT_NE(kestrel::leaderboardUI::Instance, nullptr);
                 },
                 [](backKeyTest&) {
                     EXPECT_EQ(kestrel::leaderboardUI::Instance, nullptr);
                     EXPECT_EQ(quitQuestionUI::Instance, nullptr);
                 }},
        backCase{"skinsPanelSlidesOut",
                 [](backKeyTest& t) {
                     t.TapOn("Skins Button");
                     // Makes sure the panel is really out, or the check after the press would pass
                     // without anything having closed.
                     ASSERT_TRUE(t.Ui()->_skinPanelUi->panelIsActive);
                 },
                 [](backKeyTest& t) {
                     EXPECT_FALSE(t.Ui()->_skinPanelUi->panelIsActive);
                     EXPECT_EQ(quitQuestionUI::Instance, nullptr);
                 }},
        backCase{"countdownRunsOn", [](backKeyTest& t) { t.TapOn("Start Button"); },
                 [](backKeyTest& t) {
                     // During the countdown the press has no effect: no pause, no question, and
                     // time keeps running.
                     EXPECT_FALSE(t.Paused());
                     EXPECT_EQ(quitQuestionUI::Instance, nullptr);
                     EXPECT_NE(eng::Time::timeScale, 0.f);
                 }},
        backCase{"raceRunningPauses", [](backKeyTest& t) { t.StartRace(); },
                 [](backKeyTest& t) {
                     EXPECT_TRUE(t.Paused());
                     // A pause shows in two places, the page's own flag and the time scale, and
                     // both have to agree.
                     EXPECT_EQ(eng::Time::timeScale, 0.f);
                 }},
        backCase{"pausePageResumes",
                 [](backKeyTest& t) {
                     t.StartRace();
                     // Paused by a direct call, so that the single press of the test is the one
                     // that resumes.
                     kestrel::pausePageUI::Instance->Pause();
                 },
                 [](backKeyTest& t) {
                     EXPECT_FALSE(t.Paused());
                     EXPECT_EQ(eng::Time::timeScale, 1.f);
                 }},
        backCase{"finishRunUpRunsOn",
                 [](backKeyTest& t) {
                     t.StartRace();
                     // Writes the state directly instead of calling SetState, so the run-up is in
                     // force without the work that goes with a state change.
                     t.Game()->myState = gameManager::State::fin;
                 },
                 [](backKeyTest& t) {
                     EXPECT_FALSE(t.Paused());
                     // The counter still at zero shows that the press did not leave the level
                     // either.
                     EXPECT_EQ(*t.left, 0);
                 }},
        backCase{"losePageRestarts",
                 [](backKeyTest& t) {
                     t.StartRace();
                     t.Game()->SetState(gameManager::State::loose);
                 },
                 [](backKeyTest& t) { EXPECT_EQ(*t.left, 1); }},
        backCase{"winPageTakesNoThanks",
                 [](backKeyTest& t) {
                     t.StartRace();
                     t.Game()->SetState(gameManager::State::win);
                     // The button can be pressed only some time after the page opens, so a second
                     // passes and the next line confirms it.
                     t.Run(1.f);
                     ASSERT_TRUE(t.Win()->noThanxButton->interactable());
                 },
                 [](backKeyTest& t) {
                     EXPECT_EQ(t.Win()->mult, 1) << "the plain reward";
                     // Once taken, the button is locked, so the reward cannot be chosen a second
                     // time.
                     EXPECT_FALSE(t.Win()->noThanxButton->interactable());
                 }},
        backCase{"chestPageWaitsForAChest",
                 [](backKeyTest& t) {
                     // Opens the chest page by hand on top of the win page, with no race run
                     // before it.
                     t.Ui()->ActivateWinPage();
                     t.Win()->chestPageObj->SetActive(true);
                     t.Win()->chestPageObj->GetComponent<kestrel::chestOpenUI>()->Init();
                     t.Run(0.6f);
                 },
                 [](backKeyTest& t) {
                     // No chest has been opened yet, so the press must neither skip the page nor
                     // bring up the question.
                     EXPECT_TRUE(t.Win()->chestPageObj->activeSelf());
                     EXPECT_EQ(quitQuestionUI::Instance, nullptr);
                 }},
        backCase{"chestPageGoesOnOnceAPrizeShows",
                 [](backKeyTest& t) {
                     t.Ui()->ActivateWinPage();
                     t.Win()->chestPageObj->SetActive(true);
                     t.Win()->chestPageObj->GetComponent<kestrel::chestOpenUI>()->Init();
                     t.Run(0.6f);
                     t.TapOn("Chest 5");
                     // Waits until the opened chest has shown its prize, because only then does
                     // the key lead on.
                     t.Run(kestrel::chestOpenUI::kRewardTime);
                 },
                 [](backKeyTest& t) {
                     // PressBack steps just two frames, so the page gets another half second to go
                     // away.
                     t.Run(0.5f);
                     EXPECT_FALSE(t.Win()->chestPageObj->activeSelf());
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(backKeyTest, QuitSavesTheProfileAndClosesTheWindow) {
    // Quitting is seen on a real window, so one has to be open before the question is answered.
    auto window = eng::Window::Open();
    ASSERT_NE(window, nullptr) << "the offscreen GL window does not open";
    StartLevel();
    // Changes the chosen character, so that the saved profile has a value that tells it from an
    // untouched one.
    TapOn("Char Right");
    PressBack();
    ASSERT_NE(quitQuestionUI::Instance, nullptr);
    // Asking alone must not close anything; the request comes only with the tap on the quit
    // button.
    EXPECT_FALSE(window->closeRequested());
    TapOn(kestrel::quitQuestionTemplate::kQuitButton);
    EXPECT_TRUE(window->closeRequested());
    // Saves are written in the background, so the file is read only after the pending writes are
    // done.
    eng::Files::DrainWrites();
    EXPECT_NE(ReadSave().find("\"characterModelLevel\":1"), std::string::npos) << ReadSave();
}

TEST_F(backKeyTest, OverThePrivacyWindowItAsksToQuit) {
    // Has to live until the end of the test, since it makes the consent rules apply and the
    // privacy window appear.
    const servicesSettingsScope rules(servicesSettingsScope::consent::applies);
    // Registering again under the same name replaces the counting scene from SetUp.
    kestrel::sceneCatalog::RegisterAll();  // the real start-up scene
    world.LoadNow("Loading");
    Run(1.f);
    ASSERT_TRUE(kestrel::loading::Instance->privacyObj->activeSelf());
    PressBack();
    EXPECT_NE(quitQuestionUI::Instance, nullptr);
    // The press opens the question but leaves the privacy window standing, so the back key is no
    // way around the choice.
    EXPECT_TRUE(kestrel::loading::Instance->privacyObj->activeSelf());
    // The second press closes the question again, as it does on the start page.
    PressBack();
    EXPECT_EQ(quitQuestionUI::Instance, nullptr);
}

}  // namespace
