// The first minute's lessons: which level teaches what, when a hint is up, and the slow-down
// of the very first race until the player presses the button the hint points at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "autopilotRaceTest.h"
#include "devtools/headlessRace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "scenes/levelFile.h"
#include "scenes/tutorialHintTemplate.h"
#include "ui/buttonsPanelUI.h"
#include "ui/tutorialHintUI.h"
#include "ui/uiManager.h"

namespace {

using kestrel::tutorialHintTemplate;
using kestrel::tutorialHintUI;
using Mode = tutorialHintUI::Mode;

std::vector<std::string> Labels(const std::string& levelName) {
    std::string error;
    const auto level = kestrel::levelFile::Load(levelName, error);
    // This has to be an EXPECT, since GoogleTest's ASSERT macros return without a value and don't
    // compile in a function that returns one. A level that fails to load gives an empty list, but
    // the failure recorded here keeps it from passing for a level with no lessons.
    EXPECT_TRUE(level) << error;
    std::vector<std::string> labels;
    if (level)
        for (const auto& l : tutorialHintTemplate::LessonsFor(levelName, *level))
            labels.push_back(l.label);
    return labels;
}

class tutorialLessons : public saveFolderTest {};

TEST_F(tutorialLessons, EachHazardIsTaughtOnTheFirstLevelThatHasItAndLaterLevelsTeachNothing) {
    using L = std::vector<std::string>;
    // The order counts as well: the lessons are compared in the order LessonsFor returns them.
    EXPECT_EQ(Labels("Level 1"),
              (L{"TAP BIKE TO RIDE!", "WATER AHEAD — SURF!", "ROAD AHEAD — BIKE!"}));
    EXPECT_EQ(Labels("Level 2"), (L{"LAVA AHEAD — GLIDE!", "HOLE AHEAD — GLIDE!"}));
    EXPECT_EQ(Labels("Level 3"), (L{"ROCKS AHEAD — GLIDE!"}));
    EXPECT_EQ(Labels("Level 4"), L{});
    EXPECT_EQ(Labels("Level 10"), L{});
}

TEST(tutorialHint, AHintIsDueFromItsLeadUntilTheRacerIsInTheModeOrPastIt) {
    eng::World world;
    auto* hint = eng::GameObject::Create("Tutorial")->AddComponent<tutorialHintUI>();
    // The lessons are written in directly, so the distances can be worked out by hand and no level
    // is needed.
    hint->lessons = {{80.f, Mode::surf, "WATER"}, {145.f, Mode::plane, "LAVA"}};
    // A lesson is due from 30 m before its place to 4 m past it. For the water at 80 m that is 50
    // to 84, so 49 gives nothing, 50 and 83.9 give index 0 and 84.1 gives -1. For the lava at 145
    // m it is 115 to 149, with 149 still included. A racer already in the mode gets -1 inside the
    // range as well, as with surf at 70.
    const struct {
        float distance;
        Mode mode;
        int due;
    } cases[] = {{49.f, Mode::bike, -1},   {50.f, Mode::bike, 0},  {79.f, Mode::run, 0},
                 {83.9f, Mode::swim, 0},   {70.f, Mode::surf, -1}, {84.1f, Mode::swim, -1},
                 {114.f, Mode::bike, -1},  {116.f, Mode::bike, 1}, {149.f, Mode::bike, 1},
                 {140.f, Mode::plane, -1}, {150.f, Mode::bike, -1}};
    for (const auto& c : cases) EXPECT_EQ(hint->LessonAt(c.distance, c.mode), c.due) << c.distance;
    // The third argument is the first lesson to consider. At 60 m the water would be due, but
    // starting from index 1 leaves only the lava, whose range begins at 115.
    EXPECT_EQ(hint->LessonAt(60.f, Mode::bike, 1), -1) << "the water lesson already done";
}

class tutorialRace : public autopilotRaceTest {
  protected:
    // Level 1 for a player with that profile, the autopilot never pressing, until the race
    // has started.
    void StartFirstLevel(bool newPlayer) {
        // Style and level are chosen before the scene is loaded, so the race already starts with
        // them.
        kestrel::autopilot::style = kestrel::autopilot::Style::idle;
        ASSERT_TRUE(kestrel::headlessRace::ChooseLevel("Level 1"));
        // A profile that has never earned money counts as a new player. Writing 40 into allMoney
        // turns it into one who has raced before, which is what keeps the race at full speed.
        if (!newPlayer) WriteSave(Replaced(ReadSave(), "\"allMoney\":0", "\"allMoney\":40"));
        world.LoadNow("Loading");
        // The game manager doesn't exist while the loading scene runs, so Instance is tested
        // before its state. The limit of 1200 frames ends the wait if the race never starts.
        for (int i = 0; i < 1200 && !(kestrel::gameManager::Instance &&
                                      kestrel::gameManager::Instance->myState ==
                                          kestrel::gameManager::State::play);
             ++i)
            Frame();
        game = kestrel::gameManager::Instance;
        ASSERT_TRUE(game);
        for (eng::GameObject* root : world.activeScene().RootObjects())
            if (auto* found = root->GetComponentInChildren<tutorialHintUI>()) hint = found;
        ASSERT_TRUE(hint);
        // One more frame in the play state, so the hint has been updated before a test looks at
        // it.
        Frame();
    }
    // The race loops test these references before using them, since the race may end while a loop
    // is still running.
    eng::Ref<kestrel::gameManager> game;
    eng::Ref<tutorialHintUI> hint;
};

TEST_F(tutorialRace, TheVeryFirstRaceSlowsDownUntilTheHintedButtonIsPressed) {
    StartFirstLevel(true);
    ASSERT_TRUE(hint->hintObj->activeSelf());
    EXPECT_EQ(hint->labelText->text(), "TAP BIKE TO RIDE!");
    EXPECT_FLOAT_EQ(eng::Time::timeScale, tutorialHintUI::kSlowScale);
    // The press goes through the button row the player uses. The hint then needs a frame to notice
    // the new mode, take itself down and give back the normal speed.
    kestrel::uiManager::Instance->buttonsPanelObj->GetComponent<kestrel::buttonsPanelUI>()
        ->PressBikeButton();
    Frame();
    EXPECT_FALSE(hint->hintObj->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
}

TEST_F(tutorialRace, ALaterRaceShowsTheHintAtFullSpeedAndNoLessonComesTwice) {
    // The capture starts before the race does, because the first hint is already up when
    // StartFirstLevel returns and its line would otherwise be missed.
    eng::LogCapture log;
    StartFirstLevel(false);
    ASSERT_TRUE(hint->hintObj->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
    // The idle runner lets every lesson go by; each is up once, then gone.
    std::vector<std::string> shown;
    for (int i = 0; i < 60 * 60 && game && game->myState == kestrel::gameManager::State::play;
         ++i) {
        Frame();
        // A label is added only when it differs from the last one, so a hint that stays up for
        // many frames counts once, while a lesson coming back after another would be listed again.
        if (hint && hint->hintObj->activeSelf() &&
            (shown.empty() || shown.back() != hint->labelText->text()))
            shown.push_back(hint->labelText->text());
        EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"TAP BIKE TO RIDE!", "WATER AHEAD — SURF!",
                                               "ROAD AHEAD — BIKE!"}));
    // Each hint is logged once as it shows, with the mode it asks for.
    std::vector<std::string> logged;
    // The log also tells apart what the list above can't: a hint hidden and shown again with the
    // same label would leave two lines here.
    for (const std::string& line : log.lines())
        if (line.starts_with("TUTORIAL HINT ")) logged.push_back(line);
    EXPECT_EQ(logged, (std::vector<std::string>{"TUTORIAL HINT bike TAP BIKE TO RIDE!",
                                                "TUTORIAL HINT surf WATER AHEAD — SURF!",
                                                "TUTORIAL HINT bike ROAD AHEAD — BIKE!"}));
}

// A player who does what each hint says, at once or after a moment's thought, must keep the
// vehicle it asked for: a hint shown too early teaches a tap that the ground then punishes.
// After the first level the player rides bike and board by the ground, as that level taught.
class tutorialFollower : public tutorialRace,
                         public ::testing::WithParamInterface<std::tuple<const char*, float>> {
  protected:
    // Only the three vehicles have a button here; for another mode nothing is pressed.
    void Press(Mode mode) {
        auto* row =
            kestrel::uiManager::Instance->buttonsPanelObj->GetComponent<kestrel::buttonsPanelUI>();
        if (mode == Mode::bike) row->PressBikeButton();
        if (mode == Mode::surf) row->PressSurfButton();
        if (mode == Mode::plane) row->PressGliderButton();
    }
    // The profile is always that of a player who has raced before, so these levels run without the
    // slow-down of the first race.
    void StartLaterLevel(const char* levelName) {
        kestrel::autopilot::style = kestrel::autopilot::Style::idle;
        ASSERT_TRUE(kestrel::headlessRace::ChooseLevel(levelName));
        WriteSave(Replaced(ReadSave(), "\"allMoney\":0", "\"allMoney\":40"));
        world.LoadNow("Loading");
        ASSERT_TRUE(Until(
            [] {
                return kestrel::gameManager::Instance &&
                       kestrel::gameManager::Instance->myState == kestrel::gameManager::State::play;
            },
            60.f));
        game = kestrel::gameManager::Instance;
        for (eng::GameObject* root : world.activeScene().RootObjects())
            if (auto* found = root->GetComponentInChildren<tutorialHintUI>()) hint = found;
        ASSERT_TRUE(hint);
    }
};

TEST_P(tutorialFollower, KeepsEveryHintedVehicleThroughItsGround) {
    using Env = kestrel::gameplayManager::EnvLevelState;
    const auto [levelName, reaction] = GetParam();
    // Level 1 is run as the very first race, slow-down included; the others start with a profile
    // that has earned money.
    const bool firstLevel = std::string(levelName) == "Level 1";
    if (firstLevel)
        StartFirstLevel(true);
    else
        StartLaterLevel(levelName);
    // An ASSERT that fails in a helper returns only from the helper, so the test has to stop
    // itself before it uses a hint that wasn't found.
    if (HasFatalFailure()) return;
    std::string error;
    const auto level = kestrel::levelFile::Load(levelName, error);
    ASSERT_TRUE(level) << error;
    const auto groundAt = [&](float distance) {
        // The last ground that starts at or before the distance wins, which relies on the grounds
        // being sorted by their start. Ahead of the first one it is road.
        Env ground = Env::road;
        for (const auto& g : level->grounds)
            if (g.start <= distance) ground = g.kind;
        return ground;
    };
    // Where each lesson's ground ends (at most 20 m on): the hinted vehicle must still be on.
    const std::vector<tutorialHintUI::lesson> lessons = hint->lessons;
    std::vector<float> ends;
    for (const auto& l : lessons) {
        // Used when no other ground follows the lesson's own: the vehicle is then checked 3 m
        // after the lesson.
        float end = l.at + 3.f;
        for (const auto& g : level->grounds)
            if (g.start > l.at + 0.5f) {
                // The half metre in the test above skips the ground that begins at the lesson
                // itself. For a lesson at 80 m and a next ground at 95 the check falls at 94.5;
                // with the next ground at 120 the limit of 20 m applies and it falls at 99.5.
                // Stopping half a metre short keeps the check on the lesson's own ground.
                end = std::min(g.start, l.at + 20.f) - 0.5f;
                break;
            }
        ends.push_back(end);
    }
    // The frame in which a lesson's hint was first seen, or -1 before that. A lesson is recognised
    // by its label, so two with the same label in one level would be marked together.
    std::vector<int> shownFrame(lessons.size(), -1);
    std::vector<bool> pressed(lessons.size(), false), checked(lessons.size(), false);
    for (int frame = 0;
         frame < 60 * 120 && game && game->myState == kestrel::gameManager::State::play; ++frame) {
        const auto& racer = *game->_hero;
        const float distance = racer._movementContainer->pathDistance;
        const Mode mode = racer.myHeroState.myState;
        const bool hintUp = hint && hint->hintObj->activeSelf();
        if (hintUp)
            for (size_t i = 0; i < lessons.size(); ++i)
                if (lessons[i].label == hint->labelText->text() && shownFrame[i] < 0)
                    shownFrame[i] = frame;
        for (size_t i = 0; i < lessons.size(); ++i) {
            // The reaction time is counted in frames, 60 to the second: 0 presses in the frame the
            // hint is seen, 0.4 after 24 frames and 0.8 after 48.
            if (shownFrame[i] >= 0 && !pressed[i] &&
                frame - shownFrame[i] >= static_cast<int>(reaction * 60.f)) {
                Press(lessons[i].mode);
                pressed[i] = true;
            }
            // Checked once, in the first frame at or past the end, so a change of vehicle after
            // that doesn't matter.
            if (pressed[i] && !checked[i] && distance >= ends[i]) {
                checked[i] = true;
                EXPECT_EQ(mode, lessons[i].mode) << lessons[i].label << " at " << distance << " m";
            }
        }
        // On later levels the player also picks bike or board half a metre ahead of the ground.
        // This waits while a hint is up and while the racer glides, so it never overrules the
        // vehicle a lesson has just asked for.
        if (!firstLevel && !hintUp && mode != Mode::plane) {
            const Env ground = groundAt(distance + 0.5f);
            if (ground == Env::water && mode != Mode::surf) Press(Mode::surf);
            if (ground == Env::road && mode != Mode::bike) Press(Mode::bike);
        }
        Frame();
    }
    // Without this a race that ended early, or a hint that never came up, would pass simply
    // because nothing was checked.
    for (size_t i = 0; i < lessons.size(); ++i)
        EXPECT_TRUE(checked[i]) << lessons[i].label << " never shown, taken and passed";
    EXPECT_FALSE(log.Contains("SURF DIE"));
}

// Three levels times three reaction times make nine runs.
INSTANTIATE_TEST_SUITE_P(levels, tutorialFollower,
                         ::testing::Combine(::testing::Values("Level 1", "Level 2", "Level 3"),
                                            ::testing::Values(0.f, 0.4f, 0.8f)));

}  // namespace
