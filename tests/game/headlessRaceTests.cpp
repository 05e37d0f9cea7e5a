// Whole races from the start-up scene to the decision, driven by the autopilot: the good
// driver wins, one who never switches loses, and the same seed gives the same race.
#include <gtest/gtest.h>

#include "autopilotRaceTest.h"
#include "devtools/autopilot.h"
#include "devtools/headlessRace.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "engine/path/CoursePath.h"
#include "game/gameManager.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "scenes/sceneCatalog.h"
#include "tests/common/TestFolder.h"

namespace {

using kestrel::autopilot;
using kestrel::headlessRace;

class headlessRaceTest : public autopilotRaceTest {
  protected:
    headlessRace::result Race(autopilot::Style style, uint64_t seed) {
        autopilot::style = style;
        eng::Random::Seed(seed);
        world.LoadNow("Loading");
        return headlessRace::PlayNext(world);
    }
};

TEST_F(headlessRaceTest, TheGoodDriverWinsTheFirstLevelAndTheSameSeedRacesTheSame) {
    const headlessRace::result first = Race(autopilot::Style::good, 7);
    ASSERT_TRUE(first.decided);
    EXPECT_EQ(first.scene, "Level 1");
    EXPECT_EQ(first.level, 1);
    EXPECT_TRUE(first.win);
    EXPECT_EQ(first.place, 1);
    EXPECT_GT(first.multiplier, 0);
    // The win counted the level: the next race is the second level.
    const headlessRace::result next = headlessRace::PlayNext(world);
    EXPECT_EQ(next.scene, "Level 2");
}

// Each race in a world of its own, as each run of the game is.
TEST(headlessRaceRepeat, TheSameSeedGivesTheSameRace) {
    const auto folder = TestFolder("game-race-repeat");
    eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    eng::Files::SetDataFolder(folder);
    kestrel::sceneCatalog::RegisterAll();
    autopilot::UseInLevels(true);
    eng::LogCapture quiet;
    std::string lines[2];
    for (std::string& line : lines) {
        eng::Files::DrainWrites();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        eng::World world;
        eng::Random::Seed(11);
        world.LoadNow("Loading");
        line = headlessRace::Line(headlessRace::PlayNext(world));
    }
    autopilot::UseInLevels(false);
    eng::Files::DrainWrites();
    std::filesystem::remove_all(folder);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_NE(lines[0].find("scene=Level 1 result="), std::string::npos) << lines[0];
}

TEST_F(headlessRaceTest, ADriverWhoNeverSwitchesLosesAndPlaysTheSameLevelAgain) {
    const headlessRace::result r = Race(autopilot::Style::idle, 7);
    ASSERT_TRUE(r.decided);
    EXPECT_FALSE(r.win);
    EXPECT_NE(r.place, 1);
    const headlessRace::result next = headlessRace::PlayNext(world);
    EXPECT_EQ(next.scene, "Level 1");
}

TEST_F(headlessRaceTest, ASwimmerComingOutOfTheWaterKeepsUpWithItsPath) {
    autopilot::style = autopilot::Style::idle;
    world.LoadNow("Loading");
    // The first level's first water ends at 135 m; the idle racer swims it and runs on.
    kestrel::movementContainer* movement = nullptr;
    while (eng::Time::time < 60.0 && !(movement && movement->pathDistance > 150.f)) {
        world.Step(headlessRace::kFrame);
        kestrel::gameManager* game = kestrel::gameManager::Instance;
        movement = game && game->_hero ? game->_hero->_movementContainer.get() : nullptr;
    }
    ASSERT_TRUE(movement && movement->pathDistance > 150.f);
    const glm::vec3 onPath = movement->myPath->PointAtDistance(movement->pathDistance);
    const glm::vec3 body = movement->transform().position();
    EXPECT_LT(glm::length(glm::vec2(body.x - onPath.x, body.z - onPath.z)), 2.f);
}

TEST_F(headlessRaceTest, ARaceSlowedToACrawlEndsOnUnscaledTime) {
    autopilot::style = autopilot::Style::good;
    world.LoadNow("Loading");
    for (int i = 0; i < 600 && !kestrel::gameManager::Instance; ++i)
        world.Step(headlessRace::kFrame);
    ASSERT_NE(kestrel::gameManager::Instance, nullptr);
    world.Step(headlessRace::kFrame);
    // A level slowed to almost nothing: its game clock would need years to reach any limit.
    eng::Time::timeScale = 1e-6f;
    const double began = eng::Time::unscaledTime;
    const headlessRace::result r = headlessRace::PlayNext(world);
    const double took = eng::Time::unscaledTime - began;
    eng::Time::timeScale = 1.f;
    EXPECT_FALSE(r.decided);
    EXPECT_FALSE(r.win);
    EXPECT_GE(took, headlessRace::kMaxRaceSeconds - 1.0);
    EXPECT_LE(took, headlessRace::kMaxRaceSeconds + 1.0);
    EXPECT_TRUE(log.Contains("not decided after 900 s of frames"));
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
}

TEST_F(headlessRaceTest, TheLineCarriesEveryField) {
    headlessRace::result r;
    r.level = 2;
    r.scene = "Level 2";
    r.win = true;
    r.place = 1;
    r.multiplier = 5;
    r.coins = 30;
    r.time = 31.456f;
    EXPECT_EQ(headlessRace::Line(r),
              "race level=2 scene=Level 2 result=win place=1 multiplier=5 coins=30 time=31.46");
}

}  // namespace
