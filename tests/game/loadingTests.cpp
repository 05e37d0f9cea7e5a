// Level selection, the start-up loader and the Loading scene from start to the level request.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "game/levelProgressionSO.h"
#include "game/loading.h"
#include "game/myDataFunc.h"
#include "saveFolderTest.h"
#include "scenes/sceneCatalog.h"
#include "services/adsManager.h"
#include "services/analyticsManager.h"
#include "services/socialManager.h"
#include "servicesSettingsScope.h"
#include "tests/common/TestFolder.h"

using kestrel::levelProgressionSO;

namespace {

// Builds n made-up levels whose flags follow from their position. Progression(10) gives "Test
// Level 1" to "Test Level 10", boss levels at indexes 4 and 9 and a chest reward at index 2. The
// expected values in the case tables below depend on this layout, so a change here means a change
// there. With n = 0 the list is empty.
levelProgressionSO Progression(int n) {
    levelProgressionSO p;
    for (int i = 0; i < n; ++i) {
        kestrel::levelProgression level;
        level.levelSceneName = "Test Level " + std::to_string(i + 1);
        // i counts from 0 while levels count from 1, so the fifth level is i = 4.
        level.isBossLevel = (i + 1) % 5 == 0;
        level.chestReward = i == 2;
        p.sceneLevelsNames.push_back(level);
    }
    return p;
}

// One list length and progress with the expected choice. index counts from 0, and inRandom is
// expected true as soon as mainLevel is no longer a valid index, so with 10 entries it is false at
// 9 and true at 10.
struct SelectionCase {
    int entries, mainLevel;
    int index;
    bool inRandom;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SelectionCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) {
    *os << c.entries << " entries, mainLevel " << c.mainLevel;
}

class levelSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(levelSelection, PicksTheEntryForThePassedLevels) {
    const SelectionCase c = GetParam();
    // The list is a temporary that ends with this statement, so the checks below read the index
    // and the flag, not the entry itself.
    const auto selection = Progression(c.entries).SelectEntry(c.mainLevel);
    // A fatal check, because the lines below dereference the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(selection.has_value());
    EXPECT_EQ(selection->index, c.index);
    EXPECT_EQ(selection->inRandom, c.inRandom);
}

// Past the end the list repeats from index 2. With 10 entries the repeating part is 8 long:
// mainLevel 17 gives 2 + (17 - 10) % 8 = 9, and both 18 and 26 come back to index 2. With 3
// entries the repeating part is a single entry, so 3 and 50 both give index 2.
INSTANTIATE_TEST_SUITE_P(
    TenLevels, levelSelection,
    ::testing::Values(SelectionCase{10, 0, 0, false}, SelectionCase{10, 1, 1, false},
                      SelectionCase{10, 9, 9, false}, SelectionCase{10, 10, 2, true},
                      SelectionCase{10, 11, 3, true}, SelectionCase{10, 17, 9, true},
                      SelectionCase{10, 18, 2, true}, SelectionCase{10, 26, 2, true},
                      SelectionCase{3, 2, 2, false}, SelectionCase{3, 3, 2, true},
                      SelectionCase{3, 50, 2, true}));

// Too short to repeat from the third entry: the last entry repeats.
INSTANTIATE_TEST_SUITE_P(
    ShortLists, levelSelection,
    ::testing::Values(SelectionCase{2, 0, 0, false}, SelectionCase{2, 1, 1, false},
                      SelectionCase{2, 2, 1, true}, SelectionCase{2, 9, 1, true},
                      SelectionCase{1, 0, 0, false}, SelectionCase{1, 1, 0, true},
                      SelectionCase{1, 40, 0, true}));

// Both a new player and one with progress must get an empty optional. With no entries there is
// neither a first level to pick nor a range to repeat.
TEST(levelSelectionEmpty, EmptyListSelectsNothing) {
    EXPECT_FALSE(Progression(0).SelectEntry(0).has_value());
    EXPECT_FALSE(Progression(0).SelectEntry(5).has_value());
}

// Puts together just what the loader needs, without the real Loading scene: player data and loader
// on one object and the analytics record on another. Tests set the data or swap the progression
// first, then call the loader directly and run a frame to let the scene change happen.
class loadingTest : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        // The loader refuses an entry whose scene is not registered, so each made-up name gets an
        // empty scene.
        for (const auto& level : progression.sceneLevelsNames)
            eng::Scenes::Register(level.levelSceneName, [] {});
        auto* scene = eng::GameObject::Create("Loading");
        data = scene->AddComponent<kestrel::myDataFunc>();
        loader = scene->AddComponent<kestrel::loading>();
        // The loader gets its own copy. A later change to the fixture's progression would not
        // reach it, so tests that need other levels replace this pointer.
        loader->_levelProgressionSo = std::make_shared<levelProgressionSO>(progression);
        // The loader is given no pointer to this record. The tests reach it through the static
        // Instance, and it is the first one, which the duplicate test relies on.
        eng::GameObject::Create("Analytics")->AddComponent<kestrel::analyticsManager>();
    }

    // Ten entries make mainLevel 10 the first value past the end. The member is initialised before
    // SetUp runs, which reads it.
    levelProgressionSO progression = Progression(10);
    // Not owned here: both components belong to the "Loading" object made in SetUp.
    kestrel::myDataFunc* data = nullptr;
    kestrel::loading* loader = nullptr;
};

// Progress going in, then the scene and analytics values expected out. originalLevel is the chosen
// entry's position counted from 1, so it differs from mainLevel + 1 once the list repeats.
struct LoadCase {
    int mainLevel;
    const char* scene;
    int originalLevel;
    bool inRandom, chestReward, bossLevel;
};
void PrintTo(const LoadCase& c, std::ostream* os) { *os << "mainLevel " << c.mainLevel; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one loadingTest already has.
class loadScene : public loadingTest, public ::testing::WithParamInterface<LoadCase> {};

// LoadScene does its work in two steps. The record and the log lines are there as soon as it
// returns, while the active scene changes in the next frame, so the order of the checks around
// Frame() matters.
TEST_P(loadScene, AsksForTheChosenSceneAndFillsTheAnalyticsRecord) {
    const LoadCase c = GetParam();
    // Progress is set straight in memory, so these cases do not depend on a save file.
    data->readMyData.mainLevel = c.mainLevel;
    loader->LoadScene();
    const auto* record = kestrel::analyticsManager::Instance;
    ASSERT_TRUE(record);
    // Filled when the change is asked for, before the level scene exists.
    EXPECT_EQ(record->levelCount, c.mainLevel + 1);
    EXPECT_EQ(record->originalLevel, c.originalLevel);
    EXPECT_EQ(record->inRandom, c.inRandom);
    EXPECT_EQ(record->chestReward, c.chestReward);
    EXPECT_EQ(record->bossLevel, c.bossLevel);
    EXPECT_TRUE(log.Contains("LOADING ml " + std::to_string(c.mainLevel)));
    // This line is logged only for a level inside the list. For a repeated level it must be
    // absent, hence the comparison with the negated flag.
    EXPECT_EQ(log.Contains(std::string("PROGRESSION sceneName ") + c.scene), !c.inRandom);
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), c.scene);
    // The same record must survive the scene change, so that its values are still there once the
    // level is open.
    EXPECT_EQ(kestrel::analyticsManager::Instance, record);
}

// mainLevel 14 gives index 2 + (14 - 10) % 8 = 6, which is "Test Level 7" with originalLevel 7.
// Repeated entries keep their own flags: 10 lands on the chest level again and 17 on the boss
// level.
INSTANTIATE_TEST_SUITE_P(Levels, loadScene,
                         ::testing::Values(LoadCase{0, "Test Level 1", 1, false, false, false},
                                           LoadCase{2, "Test Level 3", 3, false, true, false},
                                           LoadCase{9, "Test Level 10", 10, false, false, true},
                                           LoadCase{10, "Test Level 3", 3, true, true, false},
                                           LoadCase{14, "Test Level 7", 7, true, false, false},
                                           LoadCase{17, "Test Level 10", 10, true, false, true}));

// Acceptance stored in the player data lets Init go straight to the load. mainLevel is left as it
// was, and the first entry opens.
TEST_F(loadingTest, InitWithPrivacyAcceptedLoadsWithoutAskingForConsent) {
    data->readMyData.privacy = true;
    loader->Init();
    EXPECT_TRUE(log.Contains("INIT LOADING"));
    EXPECT_FALSE(log.Contains("GDPR"));
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Test Level 1");
}

// This fixture creates no ad manager, so nobody could report a consent state. Init must not wait
// for one: progress is already full when it returns, and the level opens a frame later.
TEST_F(loadingTest, InitWithoutPrivacyAndNoAdManagerStillLoads) {
    loader->Init();
    EXPECT_TRUE(log.Contains("GDPR"));
    EXPECT_FLOAT_EQ(loader->progress(), 1.f);
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Test Level 1");
}

TEST_F(loadingTest, PrivacyWindowShowsAndHidesThenLoads) {
    auto* window = eng::GameObject::Create("Privacy");
    // Starts hidden, so that the first check proves ActivatePrivacy showed it.
    window->SetActive(false);
    loader->privacyObj = window;
    loader->ActivatePrivacy();
    EXPECT_TRUE(window->activeSelf());
    // Closing the window is also what starts the load. The test never calls LoadScene itself.
    loader->DisactivatePrivacy();
    EXPECT_FALSE(window->activeSelf());
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Test Level 1");
}

TEST_F(loadingTest, EmptyProgressionWarnsAndStays) {
    // A progression that exists but has no entries, which is a different case from a missing one.
    // The loader has to stop short of full progress and give the player a message.
    loader->_levelProgressionSo = std::make_shared<levelProgressionSO>();
    loader->LoadScene();
    Frame();
    EXPECT_TRUE(log.Contains("LevelProgression has no levels"));
    EXPECT_LT(loader->progress(), 1.f);
    EXPECT_EQ(loader->problem(), "GAME DATA COULD NOT BE LOADED");
}

// An empty folder as asset root leaves the gameplay settings impossible to find. The progression
// is already in memory, so the settings are the only thing the loader lacks.
TEST_F(loadingTest, WithoutTheGameplaySettingsNoLevelIsAskedFor) {
    const std::filesystem::path empty = TestFolder("loading-no-settings");
    std::filesystem::create_directories(empty);
    eng::Assets::SetRoot(empty);
    // Taken before the load, so the later comparison shows that no scene change took place,
    // whatever the scene is called.
    const std::string before = eng::Scenes::ActiveName();
    loader->LoadScene();
    Frame();
    EXPECT_TRUE(log.Contains("no level can be played without GameplaySettings"));
    EXPECT_EQ(loader->problem(), "GAME DATA COULD NOT BE LOADED");
    EXPECT_EQ(eng::Scenes::ActiveName(), before);
    std::filesystem::remove_all(empty);
}

TEST_F(loadingTest, AnEntryNoSceneHasStaysWithAMessageAndRecordsNothing) {
    levelProgressionSO unknown = Progression(1);
    // The name must change before the copy is made on the next line, since the loader sees only
    // that copy.
    unknown.sceneLevelsNames[0].levelSceneName = "Test Level Nowhere";
    loader->_levelProgressionSo = std::make_shared<levelProgressionSO>(unknown);
    const std::string before = eng::Scenes::ActiveName();
    loader->LoadScene();
    Frame();
    EXPECT_TRUE(log.Contains("scene 'Test Level Nowhere' is not registered"));
    // The message counts levels from 1, so mainLevel 0 is shown as level 1.
    EXPECT_EQ(loader->problem(), "LEVEL 1 COULD NOT BE LOADED");
    EXPECT_EQ(eng::Scenes::ActiveName(), before);
    ASSERT_TRUE(kestrel::analyticsManager::Instance);
    EXPECT_EQ(kestrel::analyticsManager::Instance->levelCount, 0) << "no level was chosen";
}

TEST_F(loadingTest, SecondAnalyticsRecordRemovesItselfAndTheFirstKeepsItsValues) {
    auto* first = kestrel::analyticsManager::Instance;
    first->levelCount = 12;
    // A Ref turns false once its object is destroyed, which the last check needs. A raw pointer
    // could not be tested after the removal.
    eng::Ref<kestrel::analyticsManager> copy =
        eng::GameObject::Create("Analytics")->AddComponent<kestrel::analyticsManager>();
    // The duplicate is checked after a frame has run, which gives its removal time to finish.
    Frame();
    EXPECT_EQ(kestrel::analyticsManager::Instance, first);
    EXPECT_EQ(first->levelCount, 12);
    EXPECT_FALSE(copy);
}

// The real scene and the real progression asset, as the game starts.
class loadingSceneTest : public saveFolderTest {
  protected:
    // The catalogue supplies the real scenes. The two levels these tests end in are registered as
    // empty scenes, so no level content gets built.
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::sceneCatalog::RegisterAll();
        eng::Scenes::Register("Level 1", [] {});
        eng::Scenes::Register("Level 5", [] {});
    }
};

TEST_F(loadingSceneTest, NewGameCreatesTheSaveAndOpensTheFirstLevel) {
    // Where consent rules do not apply, once the ad SDK has said so.
    const servicesSettingsScope noConsentDialog;
    world.LoadNow(kestrel::sceneCatalog::kFirstScene);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Loading");
    // Start-up may take several frames, so the loop runs until the scene changes. The limit of 60
    // turns a loader that hangs into a failed check instead of an endless test.
    for (int i = 0; i < 60 && eng::Scenes::ActiveName() == "Loading"; ++i) Frame();
    EXPECT_EQ(ReadSave(), kestrel::sceneCatalog::kNewPlayerProfile);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level 1");
    ASSERT_TRUE(kestrel::analyticsManager::Instance);
    // The record counts the level being played, mainLevel + 1, so a new player is at 1.
    EXPECT_EQ(kestrel::analyticsManager::Instance->levelCount, 1);
}

TEST_F(loadingSceneTest, ReturningPlayerPastTheEndRepeatsAndOneRecordSurvivesReloads) {
    // Two levels past the end of the shipped list, which repeats from its third entry: the
    // fifth entry, a boss level, however long the list.
    const auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    ASSERT_TRUE(progression);
    // size + 2 gives index 2 + 2 = 4, the fifth entry. This needs at least five entries: with
    // four, the repeating part would be two long and the choice would fall back to index 2.
    const int pastTheEnd = static_cast<int>(progression->sceneLevelsNames.size()) + 2;
    // Works on the save's text, so the fragments must match the profile exactly, including the
    // missing space after the colon. Privacy is set to accepted so that no consent question holds
    // up the load.
    const std::string save =
        Replaced(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0",
                          "\"mainLevel\":" + std::to_string(pastTheEnd)),
                 "\"privacy\":false", "\"privacy\":true");
    WriteSave(save);
    // The second visit is the point of the test: loading the scene again must not leave a second
    // record, ad manager or leaderboard client behind.
    for (int visit = 0; visit < 2; ++visit) {
        world.LoadNow("Loading");
        Frame();
        EXPECT_EQ(eng::Scenes::ActiveName(), "Level 5");
        Frame();
    }
    const auto* record = kestrel::analyticsManager::Instance;
    ASSERT_TRUE(record);
    EXPECT_EQ(record->levelCount, pastTheEnd + 1);
    EXPECT_EQ(record->originalLevel, 5);
    EXPECT_TRUE(record->inRandom);
    EXPECT_TRUE(record->bossLevel);
    // The analytics record, the ad manager and the leaderboard client, once each.
    EXPECT_EQ(world.appScene().objectCount(), 3u);
    EXPECT_TRUE(kestrel::adsManager::Instance);
    EXPECT_TRUE(kestrel::socialManager::Instance);
    // Passing through Loading twice must leave a returning player's save untouched, character for
    // character.
    EXPECT_EQ(ReadSave(), save);
}

}  // namespace
