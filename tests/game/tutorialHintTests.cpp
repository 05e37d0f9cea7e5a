// The first minute's lessons: which level teaches what, when a hint is up, and the slow-down
// of the very first race until the player presses the button the hint points at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "autopilotRaceTest.h"
#include "devtools/headlessRace.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/gameManager.h"
#include "game/playerManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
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
    hint->lessons = {{80.f, Mode::surf, "WATER"}, {145.f, Mode::plane, "LAVA"}};
    const struct {
        float distance;
        Mode mode;
        int due;
    } cases[] = {{49.f, Mode::bike, -1},   {50.f, Mode::bike, 0},  {79.f, Mode::run, 0},
                 {83.9f, Mode::swim, 0},   {70.f, Mode::surf, -1}, {84.1f, Mode::swim, -1},
                 {114.f, Mode::bike, -1},  {116.f, Mode::bike, 1}, {149.f, Mode::bike, 1},
                 {140.f, Mode::plane, -1}, {150.f, Mode::bike, -1}};
    for (const auto& c : cases) EXPECT_EQ(hint->LessonAt(c.distance, c.mode), c.due) << c.distance;
    EXPECT_EQ(hint->LessonAt(60.f, Mode::bike, 1), -1) << "the water lesson already done";
}

class tutorialRace : public autopilotRaceTest {
  protected:
    // Level 1 for a player with that profile, the autopilot never pressing, until the race
    // has started.
    void StartFirstLevel(bool newPlayer) {
        kestrel::autopilot::style = kestrel::autopilot::Style::idle;
        ASSERT_TRUE(kestrel::headlessRace::ChooseLevel("Level 1"));
        if (!newPlayer) WriteSave(Replaced(ReadSave(), "\"allMoney\":0", "\"allMoney\":40"));
        world.LoadNow("Loading");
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
        Frame();
    }
    eng::Ref<kestrel::gameManager> game;
    eng::Ref<tutorialHintUI> hint;
};

TEST_F(tutorialRace, TheVeryFirstRaceSlowsDownUntilTheHintedButtonIsPressed) {
    StartFirstLevel(true);
    ASSERT_TRUE(hint->hintObj->activeSelf());
    EXPECT_EQ(hint->labelText->text(), "TAP BIKE TO RIDE!");
    EXPECT_FLOAT_EQ(eng::Time::timeScale, tutorialHintUI::kSlowScale);
    kestrel::uiManager::Instance->buttonsPanelObj->GetComponent<kestrel::buttonsPanelUI>()
        ->PressBikeButton();
    Frame();
    EXPECT_FALSE(hint->hintObj->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
}

TEST_F(tutorialRace, ALaterRaceShowsTheHintAtFullSpeedAndNoLessonComesTwice) {
    StartFirstLevel(false);
    ASSERT_TRUE(hint->hintObj->activeSelf());
    EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
    // The idle runner lets every lesson go by; each is up once, then gone.
    std::vector<std::string> shown;
    for (int i = 0; i < 60 * 60 && game && game->myState == kestrel::gameManager::State::play;
         ++i) {
        Frame();
        if (hint && hint->hintObj->activeSelf() &&
            (shown.empty() || shown.back() != hint->labelText->text()))
            shown.push_back(hint->labelText->text());
        EXPECT_FLOAT_EQ(eng::Time::timeScale, 1.f);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"TAP BIKE TO RIDE!", "WATER AHEAD — SURF!",
                                               "ROAD AHEAD — BIKE!"}));
}

}  // namespace
