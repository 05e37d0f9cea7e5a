// The race HUD: the next boss level search, the progress markers and the refresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"

namespace {

using kestrel::upPanelUI;

// Checks the race HUD at two depths. NextBossLevel is called directly on small level lists built
// by Levels, while the Hud tests start a real level from an edited profile and read the texts,
// markers and bar that the panel shows. Boss rows and mainLevel count from zero, whereas the scene
// names built here and the level numbers on the panel count from one. One test swaps the asset
// folder, so the fixture puts it back after each test.
kestrel::levelProgressionSO Levels(int rows, const std::set<int>& bosses) {
    kestrel::levelProgressionSO levels;
    for (int i = 0; i < rows; ++i) {
        kestrel::levelProgression row;
        row.levelSceneName = "Level " + std::to_string(i + 1);
        row.isBossLevel = bosses.contains(i);
        levels.sceneLevelsNames.push_back(row);
    }
    return levels;
}

struct BossCase {
    const char* name;
    int rows;
    std::set<int> bosses;
    int mainLevel;
    // A level index, not a row: past the end of the list it can be larger than the number of rows.
    std::optional<int> expected;
};

TEST(NextBossLevel, FindsTheFirstBossInPlayOrder) {
    // With 10 rows, level L from 10 on uses row 2 + (L - 10) % 8. Level 11 therefore lands on row
    // 3, and from level 12 the boss in row 2 is next met at level 18. The search covers twenty
    // levels including the current one, so from level 0 row 19 is found and row 30 is not.
    const std::vector<BossCase> cases{
        {"ahead in the list", 10, {7}, 4, 7},
        {"the current level itself", 10, {4, 7}, 4, 4},
        {"past the end the cycle skips rows 0 and 1", 10, {0, 1, 3}, 10, 11},
        {"a boss in row 0 is never met again", 10, {0}, 10, std::nullopt},
        {"the cycle wraps around", 10, {2}, 12, 18},
        {"none within twenty levels", 40, {30}, 0, std::nullopt},
        {"the twentieth candidate still counts", 40, {19}, 0, 19},
        {"a short list has no rows past its end", 2, {1}, 2, std::nullopt},
        {"a short list inside its rows", 2, {1}, 0, 1},
        {"an empty list", 0, {}, 0, std::nullopt},
    };
    for (const BossCase& c : cases)
        EXPECT_EQ(upPanelUI::NextBossLevel(Levels(c.rows, c.bosses), c.mainLevel), c.expected)
            << c.name;
}

class Hud : public levelPagesTest {
  protected:
    void TearDown() override {
        // The root is shared by the whole process. It is restored here and not in the test body,
        // so it also happens when an assertion ends the test early.
        eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
        eng::Assets::UnloadUnused();
        levelPagesTest::TearDown();
    }
    void StartAt(int mainLevel, int money) {
        StartLevel(Replaced(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0",
                                     "\"mainLevel\":" + std::to_string(mainLevel)),
                            "\"money\":0", "\"money\":" + std::to_string(money)));
    }
};

TEST_F(Hud, InitShowsCoinsLevelAndTheNextBossOfTheGamesLevelList) {
    // The game's list has bosses at rows 4 and 9.
    StartAt(2, 340);
    EXPECT_EQ(hud->moneyText->text(), "340");
    // Index 2 is shown as level 3. The next boss is row 4, shown as 5, with 6 beside it, and the
    // distance is 4 - 2 = 2.
    EXPECT_EQ(hud->levelText->text(), "3");
    EXPECT_EQ(hud->curLevelText->text(), "3");
    EXPECT_EQ(hud->nextAwardLevelText->text(), "5");
    EXPECT_EQ(hud->lastAwardLevelText->text(), "6");
    EXPECT_EQ(hud->bossInText->text(), "BOSS IN 2") << "what the player reads";
    EXPECT_FALSE(log.Contains("FAIL CALCULATE NEXT BOSS LEVEL"));
}

TEST_F(Hud, OnTheBossLevelItselfThePlayerReadsBossLevel) {
    StartAt(4, 0);
    EXPECT_EQ(hud->nextAwardLevelText->text(), "5");
    // At distance 0 the words replace the number, so no "BOSS IN 0" appears.
    EXPECT_EQ(hud->bossInText->text(), "BOSS LEVEL!");
}

TEST_F(Hud, ABossOnlyAtTheVeryFirstLevelKeepsTheBossTextsWithAWarning) {
    // A level list of the designer's whose only boss is the first level.
    const auto assets = folder / "assets";
    std::filesystem::create_directories(assets);
    // The new root replaces the whole asset folder, so the settings have to be present there as
    // well as the level list.
    std::filesystem::copy_file(KESTREL_SOURCE_DIR "/assets/GameplaySettings.json",
                               assets / "GameplaySettings.json");
    std::string rows;
    for (int i = 0; i < 10; ++i)
        rows += std::string(i ? "," : "") + R"({"levelSceneName":"L)" + std::to_string(i) +
                R"(","isBossLevel":)" + (i == 0 ? "true" : "false") + "}";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before anything loads it.
    std::ofstream(assets / "LevelProgression.json") << R"({"sceneLevelsNames":[)" + rows + "]}";
    eng::Assets::SetRoot(assets);
    // Comes after the root switch: the cached list has to go, or the next load would return it
    // without looking in the new folder.
    eng::Assets::UnloadUnused();

    StartAt(0, 0);
    EXPECT_TRUE(log.Contains("FAIL CALCULATE NEXT BOSS LEVEL"));
    EXPECT_EQ(hud->nextAwardLevelText->text(), "5") << "the scene's own text stays";
    EXPECT_EQ(hud->lastAwardLevelText->text(), "6");
    // Let go of the designer's list, so no later test reads it from the cache.
    hud->_levelProgressionSo.reset();
}

TEST_F(Hud, MarkersFollowProgressWithinTheStripAndOnlyThePlayerFillsTheBar) {
    StartAt(0, 0);
    struct Case {
        float prog;
        float x;
    };
    // The strip runs from -195 to 195, so x = -195 + 390 * prog: 0.25 gives -97.5. Values outside
    // 0 to 1 are held at the ends, as with 1.7 and -0.3.
    for (const Case& c : {Case{0.f, -195.f}, Case{0.5f, 0.f}, Case{1.f, 195.f}, Case{1.7f, 195.f},
                          Case{-0.3f, -195.f}, Case{0.25f, -97.5f}}) {
        hud->ProgressLevel(c.prog);
        hud->ProgressBot1Level(c.prog);
        hud->ProgressBot2Level(c.prog);
        for (eng::RectTransform* dash : {hud->dash1.get(), hud->dash2.get(), hud->dash3.get()}) {
            EXPECT_FLOAT_EQ(dash->transform().localPosition().x, c.x) << c.prog;
            EXPECT_FLOAT_EQ(dash->transform().localPosition().y, 0.f);
        }
        EXPECT_FLOAT_EQ(hud->fillImage->fillAmount(), std::clamp(c.prog, 0.f, 1.f));
    }
    hud->ProgressLevel(0.3f);
    // A different value from the player's is needed here; in the loop above all three racers share
    // one, which could not show who fills the bar.
    hud->ProgressBot1Level(0.9f);
    EXPECT_FLOAT_EQ(hud->fillImage->fillAmount(), 0.3f) << "a bot moves only its marker";
}

TEST_F(Hud, ACoinChangeRefreshesTheCounterAndResetsTheBar) {
    StartAt(0, 10);
    hud->ProgressLevel(0.6f);
    // No frame runs before the checks, so the refresh must happen within this call: 10 + 15 = 25
    // coins, and the bar falls from 0.6 to 0.
    profile->IncreaseMoney(15);
    EXPECT_EQ(hud->moneyText->text(), "25");
    EXPECT_FLOAT_EQ(hud->fillImage->fillAmount(), 0.f);
}

}  // namespace
