// The game's designer data loads cleanly and holds what the first release needs.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelProgressionSO.h"
#include "game/nameGeneratorSO.h"

namespace {

class gameAssets : public ::testing::Test {
  protected:
    void SetUp() override { eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets"); }
    eng::LogCapture log;
};

TEST_F(gameAssets, GameplaySettingsLoadWithoutWarnings) {
    const auto settings = eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings");
    ASSERT_TRUE(settings);
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    std::vector<int> openLevels;
    for (const auto& c : settings->characterProgression) {
        openLevels.push_back(c.openLevel);
        EXPECT_FALSE(c.characterPrefab.empty());
        EXPECT_FALSE(c.charIcon.empty());
    }
    EXPECT_EQ(openLevels, (std::vector<int>{0, 4, 9, 15, 21, 27}));
    for (size_t n : {settings->bikeUpgrades.size(), settings->surfUpgrades.size(),
                     settings->gliderUpgrades.size()})
        EXPECT_GE(n, 10u);
    for (size_t n :
         {settings->bikeSkins.size(), settings->surfSkins.size(), settings->gliderSkins.size()})
        EXPECT_GE(n, 4u);
    EXPECT_GT(settings->bikeBasePrice, 0);
    EXPECT_GT(settings->gliderPriceCoef, 1.f);
}

TEST_F(gameAssets, ProgressionHasABossEveryFiveLevelsAndSomeChests) {
    const auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    ASSERT_TRUE(progression);
    EXPECT_TRUE(log.lines().empty());
    const auto& levels = progression->sceneLevelsNames;
    ASSERT_GE(levels.size(), 10u);
    int chests = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].isBossLevel, (i + 1) % 5 == 0) << levels[i].levelSceneName;
        chests += levels[i].chestReward;
    }
    EXPECT_GT(chests, 0);
}

TEST_F(gameAssets, BotNamesAreTwentyDistinctNames) {
    const auto names = eng::Assets::Load<kestrel::nameGeneratorSO>("nameGenerator");
    ASSERT_TRUE(names);
    EXPECT_EQ(std::set<std::string>(names->names.begin(), names->names.end()).size(), 20u);
}

TEST(nameGenerator, DrawsEveryNameAndOnlyListedOnes) {
    kestrel::nameGeneratorSO generator;
    generator.names = {"Ace", "Blaze", "Comet"};
    eng::Random::Seed(7);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[generator.GenerateName()];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [name, count] : seen) EXPECT_GT(count, 60) << name;
}

TEST(nameGenerator, OneNameGivesEveryBotThatName) {
    kestrel::nameGeneratorSO generator;
    generator.names = {"Solo"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(generator.GenerateName(), "Solo");
}

TEST(nameGenerator, EmptyListGivesNoNameAndWarns) {
    kestrel::nameGeneratorSO generator;
    eng::LogCapture log;
    EXPECT_EQ(generator.GenerateName(), "");
    EXPECT_TRUE(log.Contains("nameGenerator has no names"));
}

}  // namespace
