// Every level of the progression teaches its hazards: the good driver wins on each seed tried
// and every wrong style (never switching, one mode only, switching late) loses. The full sweep
// over more seeds is bench/levelCheckBench.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "autopilotRaceTest.h"
#include "devtools/levelCheck.h"
#include "engine/assets/Assets.h"
#include "game/levelProgressionSO.h"

namespace {

using kestrel::levelCheck;

constexpr int kSeeds = 2;

std::vector<std::string> ProgressionLevels() {
    eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    std::vector<std::string> names;
    if (auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression"))
        for (const auto& entry : progression->sceneLevelsNames)
            names.push_back(entry.levelSceneName);
    return names;
}

class levelTeaches : public autopilotRaceTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(levelTeaches, TheGoodDriverWinsAndEveryWrongStyleLoses) {
    const levelCheck::row r = levelCheck::Check(GetParam(), kSeeds);
    EXPECT_TRUE(r.Teaches()) << levelCheck::Header() << "\n" << levelCheck::Line(r);
}

INSTANTIATE_TEST_SUITE_P(Progression, levelTeaches, ::testing::ValuesIn(ProgressionLevels()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == ' ') c = '_';
                             return name;
                         });

TEST(levelCheckTable, ALevelTeachesOnlyWhenTheGoodDriverAloneWinsEveryRace) {
    levelCheck::row all;
    all.level = "Level 7";
    all.seeds = 3;
    all.wins = {3, 0, 0, 0, 0, 0};
    EXPECT_TRUE(all.Teaches());
    EXPECT_EQ(levelCheck::Header(),
              "level     good    idle    bike    surf    glider  late    teaches");
    EXPECT_EQ(levelCheck::Line(all),
              "Level 7   3/3     0/3     0/3     0/3     0/3     0/3     yes");

    struct {
        const char* why;
        std::array<int, levelCheck::kStyleCount> wins;
        int undecided;
    } failing[] = {{"good driver lost once", {2, 0, 0, 0, 0, 0}, 0},
                   {"the late driver won once", {3, 0, 0, 0, 0, 1}, 0},
                   {"a bike-only driver won", {3, 0, 3, 0, 0, 0}, 0},
                   {"a race was left undecided", {3, 0, 0, 0, 0, 0}, 1}};
    for (const auto& c : failing) {
        SCOPED_TRACE(c.why);
        levelCheck::row r = all;
        r.wins = c.wins;
        r.undecided = c.undecided;
        EXPECT_FALSE(r.Teaches());
        EXPECT_NE(levelCheck::Line(r).find("NO"), std::string::npos);
    }
    levelCheck::row none;
    EXPECT_FALSE(none.Teaches()) << "no race run";
}

}  // namespace
