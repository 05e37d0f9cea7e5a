// The analytics events of whole races, read back from the local SDK's file: what a lost race,
// its restart and the won retry report, the level numbers past the end of the progression list,
// the coins before the win page's reward, the ad events and their log lines, and the editor
// leaving the level events out.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "autopilotRaceTest.h"
#include "devtools/autopilot.h"
#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scenes.h"
#include "engine/platform/Network.h"
#include "game/gameManager.h"
#include "game/levelProgressionSO.h"
#include "game/myData.h"
#include "game/playerManager.h"
#include "scenes/sceneCatalog.h"
#include "services/analyticsManager.h"
#include "services/analyticsSdk.h"
#include "services/localAnalytics.h"

namespace {

using kestrel::autopilot;
using kestrel::gameManager;
using State = gameManager::State;

// Runs whole races under the autopilot and turns the events that reached the analytics file into
// strings a test can compare. A test loads the start-up scene, steps with PlayUntilDecided until
// the race is won or lost, lets LeaveLevel carry it into the next level and then reads Rows or
// LevelRows. The two stepping helpers take turns, because a second PlayUntilDecided in the same
// level would find the old decision again.
class analyticsTest : public autopilotRaceTest {
  protected:
    void SetUp() override {
        autopilotRaceTest::SetUp();
        kestrel::analyticsSdk::Install(nullptr);
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp: the SDK is replaced while the save folder of the
        // base fixture is still in place.
        kestrel::analyticsSdk::Install(nullptr);
        autopilotRaceTest::TearDown();
    }

    // Each line of the file as "event key=value ...", values in their JSON form (so 1, true
    // and "1" differ).
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // A file that cannot be read counts as empty text, so a test may expect no rows before
        // anything has been sent.
        std::istringstream lines(
            eng::Files::ReadAll(kestrel::localAnalytics::FilePath()).value_or(""));
        for (std::string line; std::getline(lines, line);) {
            // The ordered JSON type keeps the parameters in the order they were written, which the
            // expected strings depend on. The last argument turns exceptions off, so a broken line
            // yields a discarded value that is not an object.
            const auto event = nlohmann::ordered_json::parse(line, nullptr, false);
            if (!event.is_object()) {
                // A broken line becomes a row of its own, so it shows up in the comparison instead
                // of vanishing or ending the test.
                rows.push_back("unreadable: " + line);
                continue;
            }
            std::string row = event.value("event", "?");
            // For example, an event level_start with the parameters level_number 3 and win false
            // becomes "level_start level_number=3 win=false". Text values keep their quotes, as in
            // ad_type="rewarded".
            for (const auto& [key, value] : event["parameters"].items())
                row += " " + key + "=" + value.dump();
            rows.push_back(row);
        }
        return rows;
    }
    // The rows but those of ad events, which the same races write and are checked apart.
    std::vector<std::string> LevelRows() const {
        std::vector<std::string> rows = Rows();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The remaining rows keep their order.
        std::erase_if(rows, [](const std::string& row) { return row.rfind("video_ads_", 0) == 0; });
        return rows;
    }

    // Steps until the race of the loaded level is decided; the coins held at that moment.
    int PlayUntilDecided() {
        // At most 12000 frames, which is 200 seconds at a sixtieth of a second per frame.
        for (int frame = 0; frame < 200 * 60; ++frame) {
            Frame();
            // Looked up again after each frame, since the start-up scene has no race yet and the
            // manager appears only once the level is built.
            const gameManager* game = gameManager::Instance;
            // The money is read in the very frame that shows the decision, so a reward paid later
            // by the win page is not in it.
            if (game && (game->myState == State::win || game->myState == State::loose))
                return kestrel::playerManager::Instance->money;
        }
        // A non-fatal failure, because the fatal macros need a function that returns void. The -1
        // lets the caller go on with an amount no race would hold.
        ADD_FAILURE() << "no decision";
        return -1;
    }
    // Steps until the pages have left the level and the next one has read the save.
    void LeaveLevel() {
        const eng::Ref<gameManager> left = gameManager::Instance;
        // Waits for two things, for at most 3600 frames: the old manager must be gone and a new
        // one must exist. Checking only for an instance would stop at once, on the level that is
        // still there.
        for (int frame = 0; frame < 60 * 60 && (left || !gameManager::Instance); ++frame) Frame();
        Frame();
    }
    int SavedMoney() const {
        // A save that does not parse counts as a default profile, so the result is then that
        // profile's money.
        return kestrel::myData::FromJson(ReadSave(), {}, "test").value_or(kestrel::myData{}).money;
    }
};

TEST_F(analyticsTest, ALossItsRestartAndTheWonRetryReportTheirRowsWithTheCoinsBeforeTheReward) {
    world.LoadNow("Loading");
    // The style is set before the level is built, because the pilot of that level starts with it.
    // The idle driver presses nothing and so loses the race.
    autopilot::style = autopilot::Style::idle;
    const int coinsAtLoss = PlayUntilDecided();
    autopilot::style = autopilot::Style::good;  // for the level built next
    LeaveLevel();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Level 1") << "a loss plays the same level again";

    const int coinsAtWin = PlayUntilDecided();
    ASSERT_EQ(gameManager::Instance->myState, State::win);
    LeaveLevel();
    // The saved amount is higher than the one in the win row below, which shows that the row was
    // written with the coins from before the reward.
    EXPECT_GT(SavedMoney(), coinsAtWin) << "the reward comes after the report";

    // The same three values stand in all four rows, since a loss moves neither the number nor the
    // count. There is no fifth row, because LeaveLevel stops before the next race has started.
    const std::string level = "level_number=1 level_count=1 level_random=0";
    EXPECT_EQ(LevelRows(),
              (std::vector<std::string>{
                  "level_start " + level,
                  "level_finish " + level + " money=" + std::to_string(coinsAtLoss) + " win=false",
                  "level_start " + level,
                  "level_finish " + level + " money=" + std::to_string(coinsAtWin) + " win=true",
              }));
}

TEST_F(analyticsTest, PastTheEndOfTheListTheNumberRepeatsTheCountRisesAndRandomIsOne) {
    // Two levels past the end of the shipped list, which repeats from its third entry: the
    // fifth entry is played, however long the list.
    const auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression");
    ASSERT_TRUE(progression);
    // The saved level counts from zero. With a list of 10 names this gives 12, two steps past
    // index 10, where the third entry comes round again; so the fifth entry is played and
    // level_count is 13.
    const int pastTheEnd = static_cast<int>(progression->sceneLevelsNames.size()) + 2;
    // The profile has to be written before the start-up scene loads, since the level to play is
    // chosen from it.
    WriteSave(Replaced(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0",
                                "\"mainLevel\":" + std::to_string(pastTheEnd)),
                       "\"privacy\":false", "\"privacy\":true"));
    world.LoadNow("Loading");
    for (int race = 0; race < 2; ++race) {
        PlayUntilDecided();
        // Each race must be won, because only a win moves on to the sixth entry and raises the
        // count for the second pass.
        ASSERT_EQ(gameManager::Instance->myState, State::win) << race;
        LeaveLevel();
    }
    const std::vector<std::string> rows = LevelRows();
    ASSERT_EQ(rows.size(), 4u);
    const std::string count = std::to_string(pastTheEnd + 1);
    const std::string next = std::to_string(pastTheEnd + 2);
    EXPECT_EQ(rows[0], "level_start level_number=5 level_count=" + count + " level_random=1");
    EXPECT_EQ(rows[2], "level_start level_number=6 level_count=" + next + " level_random=1");
    // Only the beginning is compared, because the coins collected in the race are not fixed.
    EXPECT_EQ(rows[3].rfind(
                  "level_finish level_number=6 level_count=" + next + " level_random=1 money=", 0),
              0u)
        << rows[3];
}

// A bare race holder with the level record, outside any level scene.
class analyticsCallsTest : public analyticsTest {
  protected:
    void SetUp() override {
        analyticsTest::SetUp();
        eng::GameObject* app = eng::GameObject::Create("Analytics");
        record = app->AddComponent<kestrel::analyticsManager>();
        // Three different values, so that a row with swapped fields would not match: they are
        // reported as level_number=3, level_count=8 and level_random=0.
        record->originalLevel = 3;
        record->levelCount = 8;
        record->inRandom = false;
        game = eng::GameObject::Create("Race")->AddComponent<gameManager>();
    }
    void TearDown() override {
        const std::string data = folder.string();
        const char* args[] = {"game_tests", "--data-dir", data.c_str()};
        // Parses once more without the editor flag, since the parsed options outlive the test and
        // would otherwise reach the next one.
        eng::App::Parse(3, args);
        analyticsTest::TearDown();
    }
    void Parse(bool editor) {
        // The string has to live until the parse is done, because the argument list only points
        // into it.
        const std::string data = folder.string();
        std::vector<const char*> args = {"game_tests", "--data-dir", data.c_str()};
        if (editor) args.push_back("--editor");
        ASSERT_FALSE(eng::App::Parse(static_cast<int>(args.size()), args.data()));
    }
    kestrel::analyticsManager* record = nullptr;
    gameManager* game = nullptr;
};

TEST_F(analyticsCallsTest, AdEventsWaitInTheBufferLogTheirLinesAndCarryTheConnection) {
    game->OnAdsVideoReady(true, "interstitial", "level_continue");
    game->OnAdsVideoStarted("rewarded", "bonus");
    game->OnAdsVideoFinished("clicked", "rewarded", "bonus");
    EXPECT_TRUE(Rows().empty()) << "ad events wait for the next send";
    // The parameters are emptied after each event, so none of them can slip into the next one.
    EXPECT_TRUE(game->eventParameters.empty());
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"OnADSReady True type interstitial",
                                                     "OnADSStart type rewarded",
                                                     "OnADSFinish clicked type rewarded"}));

    game->OnAdsVideoReady(false, "rewarded", "bonus");
    // Shutting down sends what is still in the buffer; without it the four ad events would not be
    // in the file yet.
    kestrel::analyticsSdk::Shutdown();
    // Asked of the machine that runs the test, so the expectation holds with and without a
    // network.
    const std::string online = eng::Network::Reachable() ? "true" : "false";
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "video_ads_available ad_type=\"interstitial\" "
                          "placement=\"level_continue\" result=\"success\" connection=" +
                              online,
                          "video_ads_started ad_type=\"rewarded\" placement=\"bonus\" "
                          "result=\"start\" connection=" +
                              online,
                          "video_ads_watch ad_type=\"rewarded\" placement=\"bonus\" "
                          "result=\"clicked\" connection=" +
                              online,
                          "video_ads_available ad_type=\"rewarded\" placement=\"bonus\" "
                          "result=\"not_available\" connection=" +
                              online,
                      }));
    EXPECT_TRUE(log.Contains("OnADSReady False type rewarded"));
}

TEST_F(analyticsCallsTest, TheEditorLeavesOutTheLevelEventsButNotTheAdEvents) {
    for (const bool editor : {true, false}) {
        Parse(editor);
        // Starts each pass with no file, so the rows of the editor pass are not counted in the
        // second one.
        std::filesystem::remove(kestrel::localAnalytics::FilePath());
        game->StartPlay();
        // The two state changes together give a single level_finish row.
        game->SetState(State::fin);
        game->SetState(State::loose);
        game->OnAdsVideoStarted("interstitial", "level_continue");
        kestrel::analyticsSdk::Shutdown();
        std::vector<std::string> names;
        // Keeps the text up to the first space, which is the event name.
        for (const std::string& row : Rows()) names.push_back(row.substr(0, row.find(' ')));
        if (editor)
            EXPECT_EQ(names, (std::vector<std::string>{"video_ads_started"}));
        else
            EXPECT_EQ(names, (std::vector<std::string>{"level_start", "level_finish",
                                                       "video_ads_started"}));
    }
}

TEST_F(analyticsCallsTest, WithoutTheLevelRecordNoLevelEventIsReported) {
    eng::Destroy(&record->gameObject());
    // The destroyed object is gone only at the end of a frame, so one has to pass before the
    // calls.
    Frame();
    game->OnLevelStart();
    game->OnLevelFinish(true);
    // Sends anything that might still be waiting, so an empty file really means that no event was
    // made.
    kestrel::analyticsSdk::Shutdown();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(game->eventParameters.empty());
}

TEST_F(analyticsCallsTest, AFailedWriteKeepsTheEventsForTheNextSend) {
    // A data folder that cannot exist: its parent is a file.
    const auto blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "x";
    eng::Files::SetDataFolder(blocker / "data");
    game->OnLevelStart();
    EXPECT_TRUE(log.Contains("events kept for the next send"));

    eng::Files::SetDataFolder(folder);
    // This event triggers a new send, which writes the kept level_start first and then itself,
    // each once. Level events need no Shutdown here, unlike the ad events.
    game->OnLevelFinish(false);
    EXPECT_EQ(Rows(), (std::vector<std::string>{
                          "level_start level_number=3 level_count=8 level_random=0",
                          "level_finish level_number=3 level_count=8 level_random=0 money=0 "
                          "win=false",
                      }));
}

}  // namespace
