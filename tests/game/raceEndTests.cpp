// A race the player's racer can no longer finish ends as a loss with the lose page, in a real
// level; a player who finishes after both bots still gets the finish run before the loss.
#include <gtest/gtest.h>

#include <string>

#include "autopilotRaceTest.h"
#include "devtools/headlessRace.h"
#include "devtools/pageAutopilot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/gameManager.h"
#include "game/levelManager.h"
#include "game/unfinishedRaceRule.h"
#include "racers/hero.h"
#include "ui/uiManager.h"

namespace {

using kestrel::autopilot;
using kestrel::gameManager;
using kestrel::hero;
using kestrel::unfinishedRaceRule;

struct raceEnd {
    gameManager::State state = gameManager::State::wait;
    double botsFinishedAt = -1.0;
    double decidedAt = -1.0;
    bool playerReachedFinalRun = false;
    bool losePageShown = false;
};

class raceEndTest : public autopilotRaceTest {
  protected:
    // Races the level with the style until the race is decided and the lose page is up; the
    // pages are left alone then, so the page stays.
    raceEnd Race(const std::string& level, autopilot::Style style) {
        autopilot::style = style;
        eng::Random::Seed(3);
        EXPECT_TRUE(kestrel::headlessRace::ChooseLevel(level));
        world.LoadNow("Loading");
        for (int i = 0; i < 600 && !gameManager::Instance; ++i) Frame();
        eng::Ref<gameManager> game = gameManager::Instance;
        raceEnd r;
        if (!game) return r;
        const auto* levels = kestrel::levelManager::Instance;
        // Ten minutes of frames: far past any bound of the rule.
        for (int frame = 0; frame < 36000 && game; ++frame) {
            Frame();
            int bots = 0;
            for (const auto& placed : levels->finishPlaces)
                if (placed && placed != game->_hero) ++bots;
            if (bots == 2 && r.botsFinishedAt < 0.0) r.botsFinishedAt = eng::Time::time;
            if (game->_hero && (game->_hero->myState == hero::State::final ||
                                game->_hero->myState == hero::State::finalJump))
                r.playerReachedFinalRun = true;
            if (r.decidedAt < 0.0 && (game->myState == gameManager::State::win ||
                                      game->myState == gameManager::State::loose)) {
                r.decidedAt = eng::Time::time;
                for (eng::GameObject* root : world.activeScene().RootObjects())
                    if (auto* pages = root->GetComponent<kestrel::pageAutopilot>())
                        pages->SetEnabled(false);
            }
            if (r.decidedAt >= 0.0 && eng::Time::time > r.decidedAt + 1.0) break;
        }
        if (!game) return r;
        r.state = game->myState;
        const auto* ui = kestrel::uiManager::Instance;
        r.losePageShown = ui && ui->loosePageObj && ui->loosePageObj->activeSelf() &&
                          ui->loosePageObj->transform().Find("Restart Button");
        return r;
    }
};

TEST_F(raceEndTest, AnIdleRunnerAtARockWallLosesSoonAfterTheBotsFinish) {
    const raceEnd r = Race("Level 3", autopilot::Style::idle);
    ASSERT_GE(r.botsFinishedAt, 0.0) << "the bots did not finish";
    ASSERT_GE(r.decidedAt, 0.0) << "the race never ended";
    EXPECT_EQ(r.state, gameManager::State::loose);
    EXPECT_TRUE(r.losePageShown);
    EXPECT_FALSE(r.playerReachedFinalRun);
    // Knocked back by the wall: blocked, not merely late.
    EXPECT_LE(r.decidedAt - r.botsFinishedAt, unfinishedRaceRule::kBlockedSeconds + 1.0);
    EXPECT_TRUE(log.Contains("RACE CANNOT BE FINISHED: player blocked"));
}

TEST_F(raceEndTest, APlayerWhoFinishesAfterTheBotsGetsTheFinishRunAndALoss) {
    const raceEnd r = Race("Level 1", autopilot::Style::bike);
    ASSERT_GE(r.decidedAt, 0.0) << "the race never ended";
    EXPECT_GE(r.decidedAt, r.botsFinishedAt);
    EXPECT_TRUE(r.playerReachedFinalRun);
    EXPECT_EQ(r.state, gameManager::State::loose);
    EXPECT_TRUE(r.losePageShown);
    EXPECT_GT(kestrel::levelManager::Instance->finalMultiplier, 0) << "no finish block reached";
    EXPECT_FALSE(log.Contains("RACE CANNOT BE FINISHED"));
}

}  // namespace
