// Each level of the progression raced by the good autopilot: the race is won, the bots get
// through the whole course on their own rules, the pre-finish line takes the mode buttons
// away before anyone reaches the finish line, and the finish blocks burst open.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autopilotRaceTest.h"
#include "devtools/headlessRace.h"
#include "devtools/pageAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/gameManager.h"
#include "game/levelProgressionSO.h"
#include "game/physicsLayers.h"
#include "progressionLevels.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "ui/uiManager.h"

namespace {

using kestrel::gameManager;
using kestrel::hero;
using RacerState = hero::State;

// Game seconds a race of any level may take, bots' finish included.
constexpr double kRaceLimit = 150.0;

class levelRaceTest : public autopilotRaceTest, public ::testing::WithParamInterface<std::string> {
  protected:
    std::vector<eng::Ref<hero>> Racers() {
        std::vector<eng::Ref<hero>> found;
        for (eng::GameObject* root : world.activeScene().RootObjects())
            if (auto* racer = root->GetComponentInChildren<hero>()) found.emplace_back(racer);
        return found;
    }
    // The win page stays up, so the race goes on until the bots are through.
    void StayOnThePages() {
        for (eng::GameObject* root : world.activeScene().RootObjects())
            if (auto* pages = root->GetComponent<kestrel::pageAutopilot>())
                pages->SetEnabled(false);
    }
    static bool Finished(const hero& racer) {
        return racer.myState == RacerState::final || racer.myState == RacerState::finalJump ||
               racer.myState == RacerState::win;
    }
    static std::string Where(const hero& racer) {
        return racer.gameObject().name() + " at " +
               std::to_string(static_cast<int>(racer._movementContainer->pathDistance)) + " m";
    }
};

TEST_P(levelRaceTest, TheLevelIsWonAndItsBotsLiveToTheFinishWithTheButtonsGoneBeforeTheLine) {
    const std::string& name = GetParam();
    ASSERT_TRUE(kestrel::headlessRace::ChooseLevel(name));
    world.LoadNow("Loading");
    for (int i = 0; i < 600 && !gameManager::Instance; ++i) Frame();
    eng::Ref<gameManager> game = gameManager::Instance;
    ASSERT_TRUE(game);
    ASSERT_EQ(eng::Scenes::ActiveName(), name);
    const std::vector<eng::Ref<hero>> racers = Racers();
    ASSERT_EQ(racers.size(), 3u);

    bool buttonsGoneBeforeTheLine = false;
    bool decided = false;
    std::string died;
    const double began = eng::Time::time;
    std::vector<bool> through(racers.size(), false);
    auto allThrough = [&] {
        return std::find(through.begin(), through.end(), false) == through.end();
    };
    while (eng::Time::time - began < kRaceLimit && died.empty() && !(decided && allThrough())) {
        Frame();
        ASSERT_TRUE(game);
        for (size_t i = 0; i < racers.size(); ++i) {
            if (Finished(*racers[i])) through[i] = true;
            if (racers[i]->myState == RacerState::die) died = Where(*racers[i]);
        }
        const bool anyFinished = std::find(through.begin(), through.end(), true) != through.end();
        const auto* ui = kestrel::uiManager::Instance;
        if (game->myState == gameManager::State::play && !anyFinished && ui &&
            !ui->buttonsPanelObj->activeSelf())
            buttonsGoneBeforeTheLine = true;
        if (!decided && (game->myState == gameManager::State::win ||
                         game->myState == gameManager::State::loose)) {
            decided = true;
            EXPECT_EQ(game->myState, gameManager::State::win);
            StayOnThePages();
        }
    }
    EXPECT_EQ(died, "") << "died";
    EXPECT_TRUE(decided);
    EXPECT_TRUE(buttonsGoneBeforeTheLine);
    for (size_t i = 0; i < racers.size(); ++i)
        EXPECT_TRUE(through[i]) << Where(*racers[i]) << " did not finish";
    // The force sphere burst the finish blocks open, every one of them.
    int blocks = 0;
    int unpushed = 0;
    for (eng::GameObject* root : world.activeScene().RootObjects())
        if (root->layer() == kestrel::physicsLayers::kPushableBlock) {
            ++blocks;
            if (root->GetComponent<eng::RigidBody>()->isKinematic()) ++unpushed;
        }
    EXPECT_GT(blocks, 0);
    EXPECT_EQ(unpushed, 0) << "of " << blocks << " blocks";
}

INSTANTIATE_TEST_SUITE_P(Progression, levelRaceTest,
                         ::testing::ValuesIn(progressionLevels::Names()),
                         progressionLevels::TestName);

}  // namespace
