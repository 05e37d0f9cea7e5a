// The game's designer data loads cleanly and holds what the first release needs.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelProgressionSO.h"
#include "game/nameGeneratorSO.h"
#include "tests/common/jsonProblems.h"

namespace {

// Checks the shipped data assets and the code that reads them. Tests of an asset as shipped go
// through eng::Assets::Load under the root set in SetUp, and two of them take an empty log as
// proof that loading raised no complaint. Tests of bad values hand altered JSON straight to Read
// through a JsonReader, so they look for complaints in reader.problems() instead. The
// nameGenerator tests need no asset: they fill their lists in memory.
class gameAssets : public ::testing::Test {
  protected:
    void SetUp() override { eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets"); }
    eng::LogCapture log;
};

TEST_F(gameAssets, GameplaySettingsLoadWithoutWarnings) {
    const auto settings = eng::Assets::Load<kestrel::gameplaySettingsSO>("GameplaySettings");
    ASSERT_TRUE(settings);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty log.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    std::vector<int> openLevels;
    for (const auto& c : settings->characterProgression) {
        openLevels.push_back(c.openLevel);
        EXPECT_FALSE(c.characterPrefab.empty());
        EXPECT_FALSE(c.charIcon.empty());
    }
    // Comparing the whole list pins the number of characters and their order as well as the
    // levels.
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
        // i counts from 0, so the fifth level has i = 4 and (4 + 1) % 5 == 0 asks for a boss,
        // while i = 5 gives 1 and asks for none. An extra boss fails just as a missing one does.
        EXPECT_EQ(levels[i].isBossLevel, (i + 1) % 5 == 0) << levels[i].levelSceneName;
        chests += levels[i].chestReward;
    }
    EXPECT_GT(chests, 0);
}

// The shipped settings with one value changed, read as the game reads the asset.
TEST_F(gameAssets, SettingsValuesPastTheirRangeAreRefusedWithTheirField) {
    std::ifstream in(KESTREL_SOURCE_DIR "/assets/GameplaySettings.json");
    const nlohmann::json shipped = nlohmann::json::parse(in);
    // Each row changes one value. 1e39 fits the double held in the JSON but lies past the largest
    // float, about 3.4e38, so it is refused for its range although it is above 0.
    const struct {
        const char* pointer;
        nlohmann::json value;
        const char* warning;
        // Whole-number fields are cast to float so that all rows can share this one pointer type.
        float (*read)(const kestrel::gameplaySettingsSO&);
        // What the field must hold after the refusal: 1 for multipliers and coefficients, 0 for
        // whole numbers. Both are exact as floats, so an equality check is enough.
        float kept;
    } cases[] = {
        {"/bikeUpgrades/1/speedMultiplier", 0, "bikeUpgrades[1].speedMultiplier is not above 0",
         [](const auto& s) { return s.bikeUpgrades[1].speedMultiplier; }, 1.f},
        {"/surfUpgrades/0/speedMultiplier", -2, "surfUpgrades[0].speedMultiplier is not above 0",
         [](const auto& s) { return s.surfUpgrades[0].speedMultiplier; }, 1.f},
        {"/gliderUpgrades/0/speedMultiplier", 1e39,
         "gliderUpgrades[0].speedMultiplier is out of range",
         [](const auto& s) { return s.gliderUpgrades[0].speedMultiplier; }, 1.f},
        {"/bikePriceCoef", 0, "bikePriceCoef is not above 0",
         [](const auto& s) { return s.bikePriceCoef; }, 1.f},
        {"/surfPriceCoef", 50, "surfPriceCoef is 50, outside 0 to 10",
         [](const auto& s) { return s.surfPriceCoef; }, 1.f},
        {"/gliderBasePrice", -5, "gliderBasePrice is -5, outside 0 to 1000000000",
         [](const auto& s) { return static_cast<float>(s.gliderBasePrice); }, 0.f},
        {"/bikeRewardPriceCycle", 2.5, "bikeRewardPriceCycle is not a whole number",
         [](const auto& s) { return static_cast<float>(s.bikeRewardPriceCycle); }, 0.f},
        {"/characterProgression/2/openLevel", -1,
         "characterProgression[2].openLevel is -1, outside 0 to 2147483647",
         [](const auto& s) { return static_cast<float>(s.characterProgression[2].openLevel); },
         0.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        nlohmann::json file = shipped;
        file[nlohmann::json::json_pointer(c.pointer)] = c.value;
        kestrel::gameplaySettingsSO settings;
        eng::JsonReader reader(file, "GameplaySettings.json");
        settings.Read(reader);
        EXPECT_TRUE(Mentions(reader.problems(), std::string("GameplaySettings.json: ") + c.warning))
            << FirstText(reader.problems());
        EXPECT_EQ(c.read(settings), c.kept);
    }
}

TEST_F(gameAssets, BrokenProgressionEntriesKeepTheirPlacesAndCannotBePlayed) {
    const nlohmann::json file = nlohmann::json::parse(R"({"sceneLevelsNames": [
        {"levelSceneName": "Level 1"}, {"levelSceneName": ""}, {"levelSceneName": "Loading"},
        {"levelSceneName": "Level 1"}, {"isBossLevel": true}, {"levelSceneName": 5},
        {"levelSceneName": "Map Lobby"}, {"levelSceneName": "Level 2", "chestReward": true}]})");
    kestrel::levelProgressionSO progression;
    eng::JsonReader reader(file, "LevelProgression.json");
    progression.Read(reader);
    const auto& entries = progression.sceneLevelsNames;
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].levelSceneName, "Level 1");
    EXPECT_EQ(entries[7].levelSceneName, "Level 2");
    EXPECT_TRUE(entries[7].chestReward);
    // A bad entry stays in the list with a blank name. If the six were dropped instead, "Level 2"
    // would move from place 7 to place 1.
    for (size_t i = 1; i < 7; ++i) EXPECT_EQ(entries[i].levelSceneName, "") << i;
    // Each warning gives the entry's place in the file, and a repeat also names the entry that had
    // the name first.
    for (const char* warning : {"sceneLevelsNames[1].levelSceneName is empty",
                                "sceneLevelsNames[2].levelSceneName is "
                                "'Loading', a scene of the game itself",
                                "sceneLevelsNames[3].levelSceneName repeats entry 0's 'Level 1'",
                                "sceneLevelsNames[4].levelSceneName is missing",
                                "sceneLevelsNames[5].levelSceneName is not text",
                                "sceneLevelsNames[6].levelSceneName is 'Map Lobby'"})
        EXPECT_TRUE(Mentions(reader.problems(), std::string("LevelProgression.json: ") + warning))
            << warning;
}

TEST_F(gameAssets, BotNamesAreTwentyDistinctNames) {
    const auto names = eng::Assets::Load<kestrel::nameGeneratorSO>("nameGenerator");
    ASSERT_TRUE(names);
    // The set folds repeats together, so this counts different names, not list entries.
    EXPECT_EQ(std::set<std::string>(names->names.begin(), names->names.end()).size(), 20u);
}

TEST(nameGenerator, DrawsEveryNameAndOnlyListedOnes) {
    kestrel::nameGeneratorSO generator;
    generator.names = {"Ace", "Blaze", "Comet"};
    // A fixed seed gives the same draws on each run, so the counts below cannot fail by chance now
    // and then.
    eng::Random::Seed(7);
    std::map<std::string, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[generator.GenerateName()];
    ASSERT_EQ(seen.size(), 3u);
    // An even draw gives each name about 100 of the 300, with a spread of about 8, so only a
    // lopsided draw falls to 60.
    for (const auto& [name, count] : seen) EXPECT_GT(count, 60) << name;
}

TEST(nameGenerator, OneNameGivesEveryBotThatName) {
    kestrel::nameGeneratorSO generator;
    generator.names = {"Solo"};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(generator.GenerateName(), "Solo");
}

TEST(nameGenerator, EmptyListGivesNoNameAndWarns) {
    kestrel::nameGeneratorSO generator;
    // There is no fixture here, so the test makes its own capture, which has to exist before
    // GenerateName logs.
    eng::LogCapture log;
    EXPECT_EQ(generator.GenerateName(), "");
    EXPECT_TRUE(log.Contains("nameGenerator has no names"));
}

}  // namespace
