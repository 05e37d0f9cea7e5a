// Every level of the progression teaches its hazards: the good driver wins on each seed tried
// and every wrong style (never switching, one mode only, switching late) loses. The full sweep
// over more seeds is bench/levelCheckBench.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "autopilotRaceTest.h"
#include "devtools/headlessRace.h"
#include "devtools/levelCheck.h"
#include "engine/assets/Assets.h"
#include "game/gameManager.h"
#include "game/levelProgressionSO.h"
#include "progressionLevels.h"
#include "racers/hero.h"
#include "racers/movementContainer.h"
#include "scenes/levelFile.h"

namespace {

using kestrel::levelCheck;

// Checks the levels of the progression by racing them and by reading their files. One test per
// level runs levelCheck::Check with this many seeds and judges the row it returns. The table test
// feeds hand-made rows to the same verdicts, so the rules and the printed line are pinned without
// a race. The remaining tests drive a bike into the first lava and compare the bots' models in the
// level files.
constexpr int kSeeds = 2;

// The parameter is a level's name, so each level passes or fails as a test of its own.
class levelTeaches : public autopilotRaceTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(levelTeaches, TheGoodDriverWinsAndEveryWrongStyleLoses) {
    // Both verdicts are read from one set of races, and a failure prints the table's header and
    // row to show which style broke the rule.
    const levelCheck::row r = levelCheck::Check(GetParam(), kSeeds);
    EXPECT_TRUE(r.Teaches()) << levelCheck::Header() << "\n" << levelCheck::Line(r);
    EXPECT_TRUE(r.InLength()) << levelCheck::Header() << "\n" << levelCheck::Line(r);
}

// The names come from the progression itself, so a level added there is tested without a change
// here.
INSTANTIATE_TEST_SUITE_P(Progression, levelTeaches, ::testing::ValuesIn(progressionLevels::Names()),
                         progressionLevels::TestName);

TEST(levelCheckTable, ALevelTeachesOnlyWhenTheGoodDriverAloneWinsEveryRaceAndNoBotDies) {
    levelCheck::row all;
    all.level = "Level 7";
    all.seeds = 3;
    // Wins per style in the order of the header's columns: good, idle, bike, surf, glider, late.
    // Three of three for the first and none for the rest is the pattern that teaches.
    all.wins = {3, 0, 0, 0, 0, 0};
    all.shortest = 31.2f;
    all.longest = 33.6f;
    all.closest = 14.4f;
    EXPECT_TRUE(all.Teaches());
    EXPECT_TRUE(all.InLength());
    EXPECT_EQ(levelCheck::Header(),
              "level     good    idle    bike    surf    glider  late    seconds  lead m  teaches");
    // Times and lead are rounded to whole numbers: 31.2 and 33.6 print as 31-34, and 14.4 as 14.
    EXPECT_EQ(levelCheck::Line(all),
              "Level 7   3/3     0/3     0/3     0/3     0/3     0/3     31-34    14      yes");

    // Each case differs from the passing row in one respect, so a failure points to the rule that
    // was not applied.
    struct {
        const char* why;
        std::array<int, levelCheck::kStyleCount> wins;
        int undecided;
        int botDeaths;
    } failing[] = {{"good driver lost once", {2, 0, 0, 0, 0, 0}, 0, 0},
                   {"the late driver won once", {3, 0, 0, 0, 0, 1}, 0, 0},
                   {"a bike-only driver won", {3, 0, 3, 0, 0, 0}, 0, 0},
                   {"a race was left undecided", {3, 0, 0, 0, 0, 0}, 1, 0},
                   // The idle driver lost, but to a bot's death, not to the hazards.
                   {"a bot died", {3, 0, 0, 0, 0, 0}, 0, 1}};
    for (const auto& c : failing) {
        SCOPED_TRACE(c.why);
        levelCheck::row r = all;
        r.wins = c.wins;
        r.undecided = c.undecided;
        r.botDeaths = c.botDeaths;
        EXPECT_FALSE(r.Teaches());
        EXPECT_NE(levelCheck::Line(r).find("NO"), std::string::npos);
    }
    // Too short or too long a race is marked, whatever it teaches.
    for (const auto& [shortest, longest] : {std::pair{24.6f, 26.f}, std::pair{50.f, 60.5f}}) {
        levelCheck::row r = all;
        r.shortest = shortest;
        r.longest = longest;
        EXPECT_FALSE(r.InLength()) << shortest << "-" << longest;
        EXPECT_NE(levelCheck::Line(r).find("!"), std::string::npos);
    }
    // With no seeds, no wins would equal "won them all"; such a row must still not count as
    // teaching.
    levelCheck::row none;
    EXPECT_FALSE(none.Teaches()) << "no race run";
    levelCheck::row refused;
    refused.level = "Level 7";
    // A refused level prints its reason in place of the columns.
    refused.refused = "assets/levels/Level 7.json: course is missing";
    EXPECT_FALSE(refused.Teaches());
    EXPECT_EQ(levelCheck::Line(refused),
              "Level 7   NO: assets/levels/Level 7.json: course is missing");
    // An unknown level comes back as a row carrying the error, with seeds left at 0 although one
    // was asked for.
    const levelCheck::row missing = levelCheck::Check("No Such Level", 1);
    EXPECT_NE(missing.refused.find("asset 'levels/No Such Level' not found"), std::string::npos)
        << missing.refused;
    EXPECT_EQ(missing.seeds, 0) << "nothing raced";
}

}  // namespace

namespace {

class lavaTest : public autopilotRaceTest {};

// Lava is long enough that a bike burns on it: on every level with lava and no rock wall
// before it, a driver who keeps to the bike dies there and loses at once.
TEST_F(lavaTest, ABikeBurnsOnTheFirstLavaOfEveryLevelThatHasLava) {
    for (const std::string& name : progressionLevels::Names()) {
        std::string error;
        const auto level = kestrel::levelFile::Load(name, error);
        ASSERT_TRUE(level) << name << ": " << error;
        // Negative means no lava found yet. The loop keeps the first lava entry in the list's
        // order and ignores later ones.
        float firstLava = -1.f;
        for (const auto& g : level->grounds)
            if (g.kind == kestrel::gameplayManager::EnvLevelState::lava && firstLava < 0.f)
                firstLava = g.start;
        // A rock wall before it stops the bike first.
        bool rockBefore = false;
        for (const auto& rock : level->rocks) rockBefore = rockBefore || rock.at < firstLava;
        // Levels without lava, or with a rock ahead of it, are skipped without a race.
        if (firstLava < 0.f || rockBefore) continue;
        SCOPED_TRACE(name);
        kestrel::autopilot::style = kestrel::autopilot::Style::bike;
        ASSERT_TRUE(kestrel::headlessRace::ChooseLevel(name));
        world.LoadNow("Loading");
        // The wait is bounded, so a load that never brings up a gameManager fails at the assertion
        // below instead of hanging.
        for (int i = 0; i < 600 && !kestrel::gameManager::Instance; ++i) Frame();
        eng::Ref<kestrel::gameManager> game = kestrel::gameManager::Instance;
        ASSERT_TRUE(game);
        eng::Ref<kestrel::hero> player = game->_hero;
        // Stops at the hero's death or after 7200 frames. Either way the loop just ends, so the
        // state check below tells a death from a timeout.
        for (int i = 0;
             i < 60 * 120 && game && player && player->myState != kestrel::hero::State::die; ++i)
            Frame();
        ASSERT_TRUE(game && player);
        EXPECT_EQ(player->myState, kestrel::hero::State::die);
        EXPECT_EQ(player->myLevelState.myState, kestrel::gameplayManager::EnvLevelState::lava);
        // Ties the death to the first lava: dying on a later stretch more than 25 units on would
        // fail, though the ground matches.
        EXPECT_NEAR(player->_movementContainer->pathDistance, firstLava, 25.f);
        // The game gets one frame to react to the death before it must count as lost.
        Frame();
        EXPECT_EQ(game->myState, kestrel::gameManager::State::loose);
    }
}

}  // namespace

namespace {

// Reads the level files only; no race is run.
TEST(levelBots, TheBotsOfARaceWearDifferentCharacters) {
    for (const std::string& name : progressionLevels::Names()) {
        std::string error;
        const auto level = kestrel::levelFile::Load(name, error);
        ASSERT_TRUE(level) << name << ": " << error;
        // Fatal, because the next line indexes both bots. A wrong count therefore ends the whole
        // test, while equal models are reported and the loop goes on.
        ASSERT_EQ(level->bots.size(), 2u) << name;
        EXPECT_NE(level->bots[0].model, level->bots[1].model) << name;
    }
}

}  // namespace
