// The leaderboard: signing in at the first run, posting after wins (signing in first while
// signed out, as the local settings may refuse it), the local score file, and the start page's
// TOP button opening the local leaderboard screen.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "services/leaderboardService.h"
#include "services/localLeaderboard.h"
#include "services/localServicesSO.h"
#include "services/socialManager.h"
#include "ui/leaderboardUI.h"

namespace {

using kestrel::localLeaderboard;
using kestrel::socialManager;
// Tests the leaderboard from the score file up to the screen. The fixture installs a
// localLeaderboard as the service and keeps a plain pointer to it, so a test can report scores
// straight to the service or post them through a socialManager it starts itself. Outcomes are read
// from the kept scores, the client's log lines or the screen that the start page opens. Both the
// service and the local settings live outside the fixture, so TearDown resets them.
constexpr const char* kBoard = "KestrelmarkLeaderboard";

// Drops the dates but keeps the order, so comparing the result also checks the sorting.
std::vector<int64_t> Values(const std::vector<localLeaderboard::score>& scores) {
    std::vector<int64_t> values;
    for (const auto& s : scores) values.push_back(s.value);
    return values;
}

class leaderboardTest : public levelPagesTest {
  protected:
    void SetUp() override {
        levelPagesTest::SetUp();
        auto local = std::make_unique<localLeaderboard>();
        // The pointer must be taken before the move, which leaves local empty. Ownership goes to
        // leaderboardService, and service only borrows.
        service = local.get();
        kestrel::leaderboardService::Install(std::move(local));
    }
    // Settings and service are cleared before the base fixture goes down, so a refused sign-in
    // cannot leak into the next test.
    void TearDown() override {
        kestrel::localServicesSO::Use(nullptr);
        kestrel::leaderboardService::Install(nullptr);
        levelPagesTest::TearDown();
    }
    // Kept out of SetUp because one test needs an app without a client and another must refuse the
    // sign-in first. The frame gives the client time for its first sign-in.
    socialManager* StartClient() {
        auto* client = eng::GameObject::Create("Social")->AddComponent<socialManager>();
        Frame();
        return client;
    }
    // Changes a copy of the current settings and puts that in use, so the shared object is not
    // edited under its other holders. It can be called again in the middle of a test.
    static void RefuseSignIn(bool refused) {
        auto settings =
            std::make_shared<kestrel::localServicesSO>(*kestrel::localServicesSO::Current());
        settings->leaderboard.signInFails = refused;
        kestrel::localServicesSO::Use(settings);
    }
    std::vector<int64_t> Kept() const { return Values(localLeaderboard::Scores(kBoard)); }
    localLeaderboard* service = nullptr;
};

TEST_F(leaderboardTest, TheFirstRunSignsInAndEveryPostKeepsTheLifetimeTotal) {
    socialManager* client = StartClient();
    // Log lines are matched by the client's exact text, odd spelling included.
    EXPECT_TRUE(log.Contains("Sosial successfull"));
    EXPECT_TRUE(client->loginSuccessful);
    EXPECT_EQ(client->myId, kBoard);
    client->PostScoreOnLeaderBoard(120);
    client->PostScoreOnLeaderBoard(300);
    EXPECT_EQ(Kept(), (std::vector<int64_t>{300, 120}));
    int uploads = 0;
    // Adds one for each line that is exactly the success text, so two posts must give two lines.
    for (const std::string& line : log.lines()) uploads += line == "Social successfull upload";
    EXPECT_EQ(uploads, 2);
}

TEST_F(leaderboardTest, APostWhileSignedOutSignsInFirstAndPostsOnlyWhenThatSucceeds) {
    // Must come before StartClient, whose frame already makes the first sign-in attempt.
    RefuseSignIn(true);
    socialManager* client = StartClient();
    EXPECT_TRUE(log.Contains("Sosial unsuccessfull"));
    EXPECT_FALSE(client->loginSuccessful);

    // This post tries to sign in again and is refused, so no score file may be created.
    client->PostScoreOnLeaderBoard(50);
    EXPECT_TRUE(log.Contains("Social unsuccessfull upload"));
    EXPECT_FALSE(std::filesystem::exists(localLeaderboard::FilePath()));

    // The same client has to pick up the new settings at its next attempt, without a restart.
    RefuseSignIn(false);
    client->PostScoreOnLeaderBoard(80);
    EXPECT_TRUE(client->loginSuccessful);
    EXPECT_EQ(Kept(), std::vector<int64_t>{80});
    EXPECT_FALSE(log.Contains("Social successfull upload")) << "the first post's result is silent";

    // By now the client is signed in, so this post's result is logged, unlike that of the 80.
    client->PostScoreOnLeaderBoard(90);
    EXPECT_TRUE(log.Contains("Social successfull upload"));
    EXPECT_EQ(Kept(), (std::vector<int64_t>{90, 80}));
}

TEST_F(leaderboardTest, TheFileKeepsTheBestScoresOnceEachAndSetsAnUnreadableFileAside) {
    // Starts as true, so the false below can come only from the callback.
    bool reported = true;
    service->ReportScore(5, kBoard, [&](bool ok) { reported = ok; });
    EXPECT_FALSE(reported) << "signed out";
    EXPECT_FALSE(std::filesystem::exists(localLeaderboard::FilePath()));

    service->Authenticate({});
    // The 9 is reported twice and kept once: 5, 9, 7, 9 becomes 9, 7, 5.
    for (int64_t value : {5, 9, 7, 9}) service->ReportScore(value, kBoard, {});
    service->ReportScore(4, "OtherBoard", {});
    EXPECT_EQ(Kept(), (std::vector<int64_t>{9, 7, 5}));
    EXPECT_EQ(Values(localLeaderboard::Scores("OtherBoard")), std::vector<int64_t>{4});
    EXPECT_EQ(localLeaderboard::Scores(kBoard).front().date.size(), 10u) << "YYYY-MM-DD";

    // Three more than the limit, on top of the 9, 7 and 5 already there, so six scores must drop
    // out. The values rise, so the last one reported has to end up in front.
    const auto many = static_cast<int64_t>(localLeaderboard::kKeptScores + 3);
    for (int64_t value = 100; value < 100 + many; ++value) service->ReportScore(value, kBoard, {});
    const std::vector<int64_t> kept = Kept();
    ASSERT_EQ(kept.size(), localLeaderboard::kKeptScores);
    EXPECT_EQ(kept.front(), 100 + many - 1);

    // Replaces the file with JSON cut off inside its array. The temporary stream closes at the end
    // of the statement, so the text is on disk before the next report.
    std::ofstream(localLeaderboard::FilePath()) << "{\"KestrelmarkLeaderboard\": [";
    service->ReportScore(3, kBoard, [&](bool ok) { reported = ok; });
    EXPECT_TRUE(reported);
    // The new file starts over with this score alone, while the broken text is kept unchanged
    // under the old name plus ".bad".
    EXPECT_EQ(Kept(), std::vector<int64_t>{3});
    auto aside = localLeaderboard::FilePath();
    aside += ".bad";
    EXPECT_EQ(eng::Files::ReadAll(aside), "{\"KestrelmarkLeaderboard\": [");
}

TEST_F(leaderboardTest, TopOpensTheLocalScoresBestFirstOverThePageUntilClosed) {
    service->Authenticate({});
    for (int64_t value : {40, 250, 120}) service->ReportScore(value, kBoard, {});
    StartClient();
    StartLevel();

    TapOn("Leaderboard Button");
    eng::GameObject* screen = Find("Leaderboard Screen");
    ASSERT_NE(screen, nullptr);
    const auto* page = screen->GetComponent<kestrel::leaderboardUI>();
    ASSERT_NE(page, nullptr);
    std::vector<std::string> shown;
    // Rows without a score are inactive and are skipped; the others read as rank and coins, such
    // as "1 250".
    for (const auto& row : page->rows)
        if (row.object->activeSelf()) shown.push_back(row.rank->text() + " " + row.coins->text());
    EXPECT_EQ(shown, (std::vector<std::string>{"1 250", "2 120", "3 40"}));
    EXPECT_FALSE(page->emptyObj->activeSelf());
    EXPECT_NE(Find("Local Text")->GetComponent<eng::Text>()->text().find("LOCAL"),
              std::string::npos);

    // The same tap is made again after closing and then works, which shows that the open screen
    // had stopped it here.
    TapOn("Start Button");
    EXPECT_TRUE(ui->startPageObj->activeSelf()) << "the screen takes the taps meant for the page";
    TapOn("Leaderboard Close Button");
    EXPECT_EQ(Find("Leaderboard Screen"), nullptr);
    TapOn("Start Button");
    EXPECT_FALSE(ui->startPageObj->activeSelf()) << "the page is back in reach";
}

TEST_F(leaderboardTest, TopShowsANoteWithoutScoresAndNothingWithoutTheClient) {
    // The service is installed here but no client exists, so the button must depend on the client.
    StartLevel();
    TapOn("Leaderboard Button");
    EXPECT_EQ(Find("Leaderboard Screen"), nullptr) << "no leaderboard client in this app";

    // The client arrives after the page was built, and the next tap must still find it.
    StartClient();
    TapOn("Leaderboard Button");
    const eng::GameObject* screen = Find("Leaderboard Screen");
    ASSERT_NE(screen, nullptr);
    const auto* page = screen->GetComponent<kestrel::leaderboardUI>();
    EXPECT_TRUE(page->emptyObj->activeSelf());
    for (const auto& row : page->rows) EXPECT_FALSE(row.object->activeSelf());
    TapOn("Leaderboard Close Cross");
    EXPECT_EQ(Find("Leaderboard Screen"), nullptr);
}

TEST_F(leaderboardTest, EveryLabelOfTheScreenFitsWithTheLongestScores) {
    StartClient();
    StartLevel();
    service->Authenticate({});
    // Eight different ten-digit scores, from 2147483647 down to 2147483640; equal ones would be
    // kept only once and fill fewer rows.
    for (int64_t value = 2147483647; value > 2147483647 - 8; --value)
        service->ReportScore(value, kBoard, {});
    TapOn("Leaderboard Button");
    eng::GameObject* screen = Find("Leaderboard Screen");
    ASSERT_NE(screen, nullptr);
    std::vector<eng::Text*> labels;
    screen->GetComponentsInChildren(labels, true);
    // Guards against a nearly empty list, with which the loop below would pass without measuring
    // much.
    ASSERT_GT(labels.size(), 20u);
    for (eng::Text* label : labels) {
        const glm::vec2 box = label->rectTransform().rect().size;
        const glm::vec2 used = label->preferredSize();
        // Half a unit of slack absorbs rounding in the text measurement.
        EXPECT_LE(used.x, box.x + 0.5f) << '"' << label->text() << "\" is too wide";
        EXPECT_LE(used.y, box.y + 0.5f) << '"' << label->text() << "\" is too tall";
    }
}

}  // namespace
