// The race's pause: by the HUD button, the back key, a lost focus or the game hidden, only while
// the race runs; time stands still while paused, and resuming gives back the scale the race ran
// at (a level's own); restarting from the pause page starts the level again at that scale.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "autopilotRaceTest.h"
#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/platform/Window.h"
#include "levelPagesFixture.h"
#include "scenes/pausePageTemplate.h"
#include "services/SDKInit.h"
#include "ui/pausePageUI.h"

namespace {

using kestrel::gameManager;
using kestrel::pausePageTemplate;
using kestrel::pausePageUI;

// A level's own time scale, as its race holder sets it.
constexpr float kLevelScale = 0.8f;

class pause : public levelPagesTest {
  protected:
    // The level started, the countdown run to the green lamp, the race at its own scale.
    void StartRace() {
        StartLevel();
        eng::Time::timeScale = kLevelScale;
        TapOn("Start Button");
        for (int i = 0; i < 600 && game->myState != gameManager::State::play; ++i) Frame();
        ASSERT_EQ(game->myState, gameManager::State::play);
        Frame();
    }
    pausePageUI& Pause() { return *pausePageUI::Instance; }
    bool PageShown() { return Pause().pausePageObj->activeSelf(); }
    bool ButtonShown() { return Pause().pauseButtonObj->activeSelf(); }
    void PressEscape() {
        eng::Input::InjectKey(eng::Key::Escape, true);
        eng::Input::InjectKey(eng::Key::Escape, false);
        Frame();
    }
};

enum class way { button, backKey, focusLost, hidden, focusLostThenHidden };

std::string WayName(const ::testing::TestParamInfo<way>& info) {
    constexpr const char* kNames[] = {"button", "backKey", "focusLost", "hidden",
                                      "focusLostThenHidden"};
    return kNames[static_cast<int>(info.param)];
}

class pauseWays : public pause, public ::testing::WithParamInterface<way> {
  protected:
    void PauseIt() {
        switch (GetParam()) {
            case way::button:
                return TapOn(pausePageTemplate::kPauseButton);
            case way::backKey:
                return PressEscape();
            case way::focusLost:
                return eng::Window::OnFocusChanged.Raise(false);
            case way::hidden:
                // Minimised: the services layer holds the time first; shown again, it stays held.
                kestrel::SDKInit::OnHideUnity(false);
                Run(0.2f);
                return kestrel::SDKInit::OnHideUnity(true);
            case way::focusLostThenHidden:
                eng::Window::OnFocusChanged.Raise(false);
                kestrel::SDKInit::OnHideUnity(false);
                return kestrel::SDKInit::OnHideUnity(true);
        }
    }
};

TEST_P(pauseWays, HoldsTimeUntilResumedAtTheScaleTheRaceRanAt) {
    StartRace();
    EXPECT_TRUE(ButtonShown()) << "offered while the race runs";
    eng::LogCapture log;
    PauseIt();
    EXPECT_TRUE(Pause().paused());
    EXPECT_TRUE(log.Contains("GAME PAUSED"));
    EXPECT_TRUE(PageShown());
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(eng::Time::timeScale, 0.f);
    const double before = eng::Time::time;
    Run(0.5f);
    Frame();
    EXPECT_EQ(eng::Time::time, before) << "no game time passes while paused";

    // A second way to pause changes nothing, and neither does the game being shown again.
    eng::Window::OnFocusChanged.Raise(false);
    kestrel::SDKInit::OnHideUnity(true);
    EXPECT_EQ(eng::Time::timeScale, 0.f);
    EXPECT_TRUE(PageShown());

    TapOn(pausePageTemplate::kResumeButton);
    EXPECT_FALSE(Pause().paused());
    EXPECT_FALSE(PageShown());
    EXPECT_EQ(eng::Time::timeScale, kLevelScale);
    Frame();
    EXPECT_TRUE(ButtonShown());
    EXPECT_GT(eng::Time::time, before);
}

INSTANTIATE_TEST_SUITE_P(ways, pauseWays,
                         ::testing::Values(way::button, way::backKey, way::focusLost, way::hidden,
                                           way::focusLostThenHidden),
                         WayName);

TEST_F(pause, TheBackKeyOnThePausePageResumes) {
    StartRace();
    PressEscape();
    ASSERT_TRUE(Pause().paused());
    PressEscape();
    EXPECT_FALSE(Pause().paused());
    EXPECT_EQ(eng::Time::timeScale, kLevelScale);
}

TEST_F(pause, OnlyARunningRacePauses) {
    StartLevel();
    eng::Time::timeScale = kLevelScale;
    struct moment {
        const char* name;
        std::function<void()> reach;
    };
    const std::vector<moment> moments = {
        {"start page", [] {}},
        {"countdown", [this] { TapOn("Start Button"); }},
        {"past the finish line", [this] { game->myState = gameManager::State::fin; }},
        {"won", [this] { game->myState = gameManager::State::win; }},
        {"lost", [this] { game->myState = gameManager::State::loose; }},
    };
    for (const moment& m : moments) {
        m.reach();
        Frame();
        EXPECT_FALSE(ButtonShown()) << m.name;
        eng::Window::OnFocusChanged.Raise(false);
        Pause().Pause();
        EXPECT_FALSE(Pause().paused()) << m.name;
        EXPECT_FALSE(PageShown()) << m.name;
        EXPECT_EQ(eng::Time::timeScale, kLevelScale) << m.name;
    }
}

TEST_F(pause, RestartGivesTimeBackAndLeavesThroughTheStartUpScene) {
    StartRace();
    auto loadingBuilt = std::make_shared<int>(0);
    eng::Scenes::Register("Loading", [loadingBuilt] { ++*loadingBuilt; });
    TapOn(pausePageTemplate::kPauseButton);
    TapOn(pausePageTemplate::kRestartButton);
    EXPECT_EQ(eng::Time::timeScale, kLevelScale) << "the start-up scene waits on game time";
    Frame();
    EXPECT_EQ(*loadingBuilt, 1);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
}

TEST_F(pause, APauseEndsWithItsScene) {
    StartRace();
    TapOn(pausePageTemplate::kPauseButton);
    ASSERT_EQ(eng::Time::timeScale, 0.f);
    eng::Scenes::Register("Elsewhere", [] {});
    world.LoadNow("Elsewhere");
    EXPECT_EQ(eng::Time::timeScale, kLevelScale);
}

using pageAutopilotPause = autopilotRaceTest;

TEST_F(pageAutopilotPause, TheAutopilotResumesAPausedRaceAndStillWins) {
    world.LoadNow("Loading");
    ASSERT_TRUE(Until([] { return pausePageUI::CanPause(); }, 30.f));
    eng::Window::OnFocusChanged.Raise(false);
    ASSERT_TRUE(pausePageUI::Instance->paused());
    EXPECT_TRUE(Until([] { return !pausePageUI::Instance->paused(); }, 5.f));
    // A hint of the first race, due while paused, slows the race only once it runs again.
    EXPECT_TRUE(
        Until([] { return gameManager::Instance->myState == gameManager::State::win; }, 150.f));
}

}  // namespace
