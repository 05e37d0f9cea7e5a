// Level files: the shipped levels read cleanly, a malformed file is refused with an error
// naming the file and the field, and its scene falls back to the start-up scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Scenes.h"
#include "game/levelProgressionSO.h"
#include "game/loading.h"
#include "saveFolderTest.h"
#include "scenes/levelAssembler.h"
#include "scenes/levelFile.h"
#include "scenes/sceneCatalog.h"
#include "servicesSettingsScope.h"

namespace {

using nlohmann::json;

// Passed to the reader as the file's name. A refusal must begin with this text, followed by a
// colon and the field.
const char* kSource = "assets/levels/Test.json";

// A small level that reads without error and that each test changes in its own copy. The course is
// a straight 200 m along z, with preFinish at 150 and finish at 170, both inside it. One ground
// gives its kind as a number and the other as a name, so both spellings are read. myTimeScale and
// setting are left out on purpose, since the first test expects their defaults, 1 and "meadow".
json ValidLevel() {
    return json::parse(R"({
      "course": [[0, 0, 0], [0, 0, 100], [0, 0, 200]],
      "grounds": [{"kind": 0, "start": 0}, {"kind": "water", "start": 50, "waterHeight": 0.2}],
      "coins": [{"at": 20, "money": 5}],
      "preFinish": 150, "finish": 170,
      "finishArea": {"multipliers": [1, 2, 3]},
      "bots": [{"number": 0, "lane": -2}, {"number": 1, "lane": 2}]
    })");
}

TEST(levelFileTest, AValidFileReadsItsFieldsAndDefaults) {
    std::string error;
    auto level = kestrel::levelFile::FromJson(ValidLevel(), kSource, error);
    ASSERT_TRUE(level) << error;
    EXPECT_EQ(level->grounds.size(), 2u);
    EXPECT_EQ(level->grounds[1].kind, kestrel::gameplayManager::EnvLevelState::water);
    EXPECT_FLOAT_EQ(level->grounds[1].waterHeight, 0.2f);
    EXPECT_EQ(level->coins[0].money, 5);
    EXPECT_EQ(level->bots[1].number, 1);
    EXPECT_FLOAT_EQ(level->myTimeScale, 1.f);
    EXPECT_EQ(level->setting, "meadow");
}

// One change to ValidLevel() and the refusal it must bring. The error is written without the file
// name, which the test puts in front.
struct MalformedCase {
    const char* pointer;  // the JSON pointer to change
    json value;           // null: remove the field
    const char* error;
};

class levelFileMalformed : public ::testing::TestWithParam<MalformedCase> {};

// Makes a single change to a sound level, so the one error that comes back can only be due to that
// change.
TEST_P(levelFileMalformed, IsRefusedWithTheFileAndTheField) {
    const MalformedCase& c = GetParam();
    json file = ValidLevel();
    const json::json_pointer at(c.pointer);
    // A reference into file, so erasing from it alters the level itself. For a top-level field
    // such as "/course" the parent pointer is empty and yields the whole document.
    json& parent = file[at.parent_pointer()];
    // An array drops an entry by index and an object drops a field by key, hence the two erase
    // calls. "/bots/1" with null erases index 1 of bots and leaves one bot, while "/course" erases
    // the key from the root. Any other value is written in place, and a field the level lacks,
    // such as "/finishArea/gap", is created by the assignment.
    if (c.value.is_null() && parent.is_array())
        parent.erase(std::stoul(at.back()));
    else if (c.value.is_null())
        parent.erase(at.back());
    else
        file[at] = c.value;
    // The setting cases are judged against the files under assets/settings, so the root has to
    // point at the source tree before the level is read.
    eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
    eng::LogCapture log;
    std::string error;
    EXPECT_FALSE(kestrel::levelFile::FromJson(file, kSource, error));
    // Compares the whole text, so a second problem tacked on to the first would fail too. Removing
    // the course must give exactly "assets/levels/Test.json: course is missing".
    EXPECT_EQ(error, std::string(kSource) + ": " + c.error);
}

// Several values pass one check in order to reach the next. A ground start of 250 lies within 0 to
// 20000 but beyond this 200 m course, whereas 1e9 already fails the range. 1e39 is too big for a
// float, whose largest value is about 3.4e38, and so is reported as out of range without a number.
// A finish of 140 is on the course but falls before preFinish at 150.
INSTANTIATE_TEST_SUITE_P(
    Fields, levelFileMalformed,
    ::testing::Values(
        MalformedCase{"/course", nullptr, "course is missing"},
        MalformedCase{"/course", json::array({json::array({0, 0, 0})}),
                      "course needs two or more points"},
        MalformedCase{"/grounds/1/kind", "sea", "grounds[1].kind is not the name of a value"},
        MalformedCase{"/grounds/1/kind", 7, "grounds[1].kind is not a kind of ground (0 to 3)"},
        MalformedCase{"/grounds/0/start", 5, "grounds[0].start is not 0"},
        MalformedCase{"/grounds/1/start", 0,
                      "grounds[1].start does not come after the stretch "
                      "before it"},
        MalformedCase{"/preFinish", -10, "preFinish is off the course"},
        MalformedCase{"/finish", 140, "preFinish does not come before finish"},
        MalformedCase{"/finish", 260, "finish is not before the course's end at 200 m"},
        MalformedCase{"/bots/1", nullptr, "bots does not list two bots"},
        MalformedCase{"/bots/1/number", 0, "bots[1].number repeats bot 0's"},
        MalformedCase{"/bots/0/switchType", 9, "bots[0].switchType is not 0 to 3"},
        MalformedCase{"/coins/0/at", -5, "coins[0].at is off the course"},
        MalformedCase{"/finishArea/multipliers", json::array(), "finishArea.multipliers is empty"},
        // Numbers past any sense, and levels that could never be decided.
        MalformedCase{"/myTimeScale", 1e-6, "myTimeScale is 1e-06, outside 0.1 to 4"},
        MalformedCase{"/myTimeScale", 1e39, "myTimeScale is out of range"},
        MalformedCase{"/playerLane", 1e39, "playerLane is out of range"},
        MalformedCase{"/playerLane", 80, "playerLane is 80, outside -50 to 50"},
        MalformedCase{"/course/1", json::array({0, 0, 1e7}),
                      "course[1] is 1e+07, outside -100000 to 100000"},
        MalformedCase{"/course/2", json::array({0, 0, 30000}),
                      "course is 30000 m long, longer than 20000 m"},
        MalformedCase{"/grounds/1/kind", 2.9, "grounds[1].kind is not a whole number"},
        MalformedCase{"/grounds/1/kind", 1e20, "grounds[1].kind is out of range"},
        MalformedCase{"/grounds/0/kind", 3,
                      "grounds[0].kind is a hole or lava; the race cannot start on it"},
        MalformedCase{"/grounds/1/start", 1e9, "grounds[1].start is 1e+09, outside 0 to 20000"},
        MalformedCase{"/grounds/1/start", 250, "grounds[1].start is past the course's end"},
        MalformedCase{"/grounds/1/waterHeight", 500,
                      "grounds[1].waterHeight is 500, outside -100 to 100"},
        MalformedCase{"/coins/0/money", 1e9, "coins[0].money is 1000000000, outside 0 to 100000"},
        MalformedCase{"/coins", json(std::vector<json>(2001, json{{"at", 20}})),
                      "coins has 2001 entries, more than 2000"},
        MalformedCase{"/speedZones", json::array({{{"at", 30}, {"targetSpeed", -10}}}),
                      "speedZones[0].targetSpeed is not above 0"},
        MalformedCase{"/finishArea/gap", -1000, "finishArea.gap is -1000, outside 0 to 100"},
        MalformedCase{"/finishArea/cubeLength", 1e39, "finishArea.cubeLength is out of range"},
        MalformedCase{"/finishArea/blockRows", 2147483647,
                      "finishArea.blockRows is 2147483647, outside 0 to 50"},
        MalformedCase{"/bots/0/reactMaxDel", 1e6,
                      "bots[0].reactMaxDel is 1000000, outside 0 to 60"},
        MalformedCase{"/bots/1/flyTime", 0, "bots[1].flyTime is not above 0"},
        MalformedCase{"/bots/0/model", 99, "bots[0].model is not a character of GameplaySettings"},
        // A setting names a file of assets/settings, and nothing outside it.
        MalformedCase{"/setting", "sea",
                      "setting names no setting: there is no assets/settings/sea.json"},
        MalformedCase{"/setting", "../levels/Level 1", "setting is not a plain lower-case name"},
        MalformedCase{"/setting", 2, "setting is not text"}));

class levelSceneTest : public saveFolderTest {
  protected:
    // Registering the catalogue's scenes gives the tests the real "Loading" and level scenes. A
    // test that registers a scene of its own does so after this.
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
    }
};

TEST_F(levelSceneTest, EveryLevelOfTheProgressionHasAFileThatReads) {
    auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    ASSERT_TRUE(progression);
    // Each entry needs both a readable file and a registered scene of the same name. The checks
    // are EXPECT, so one bad level does not hide the next.
    for (const kestrel::levelProgression& entry : progression->sceneLevelsNames) {
        std::string error;
        EXPECT_TRUE(kestrel::levelFile::Load(entry.levelSceneName, error)) << error;
        EXPECT_TRUE(eng::Scenes::IsRegistered(entry.levelSceneName)) << entry.levelSceneName;
    }
}

TEST_F(levelSceneTest, ALevelWithoutAReadableFileSendsTheGameBackToLoading) {
    // The scene exists but no level file has its name, so the failure comes from inside Build
    // while LoadNow runs.
    eng::Scenes::Register("Broken Level", [] { kestrel::levelAssembler::Build("Broken Level"); });
    world.LoadNow("Broken Level");
    EXPECT_TRUE(
        log.Contains("level 'Broken Level' cannot be built, back to \"Loading\": "
                     "asset 'levels/Broken Level' not found"));
    // The return to "Loading" is looked for after one more frame, not straight after LoadNow.
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
    // The record of broken levels is kept by the class and not by a scene, so it is cleared here
    // to keep it from reaching later tests in the same process.
    kestrel::loading::ForgetBrokenLevels();
}

TEST_F(levelSceneTest, ABrokenLevelKeepsTheGameInLoadingWithAMessageInsteadOfLoopingBack) {
    // The level the loader picks for a new player cannot be built.
    eng::Scenes::Register("Level 1", [] { kestrel::levelAssembler::Build("Broken Level"); });
    // Has to exist before "Loading" starts and last until the test ends, so that start-up does not
    // stop at a consent dialog and gets as far as picking a level.
    const servicesSettingsScope noConsentDialog;
    world.LoadNow("Loading");
    // Enough frames for start-up to ask for the level, fail and come back, with plenty left over
    // in which a loop would show as further builds.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
    // Counts the lines because Contains would be just as content with ten failed builds as with
    // one.
    int builds = 0;
    for (const std::string& line : log.lines())
        if (line.find("cannot be built") != std::string::npos) ++builds;
    EXPECT_EQ(builds, 1) << "the broken level was tried again";
    // The loader reports the scene name it asked for, "Level 1", although the file that could not
    // be found is that of "Broken Level".
    EXPECT_TRUE(log.Contains("level 'Level 1' cannot be played"));
    ASSERT_TRUE(kestrel::loading::Instance);
    EXPECT_EQ(kestrel::loading::Instance->problem(), "LEVEL 1 COULD NOT BE LOADED");
    kestrel::loading::ForgetBrokenLevels();
}

}  // namespace
