// The profile's operations: coins, skins, filling from the file and saving every change.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/io/Files.h"
#include "engine/platform/Window.h"
#include "game/gameManager.h"
#include "game/myDataFunc.h"
#include "game/playerManager.h"
#include "saveFolderTest.h"
#include "scenes/sceneCatalog.h"

using kestrel::myData;
using kestrel::playerManager;

namespace {

// Runs the player profile's operations in a small live scene and checks each result twice: in
// memory and in the save file. One scene object carries both the data handler and the profile, and
// the handler's start list calls SetValues to fill the profile. Default data and that callback are
// put in place before the first frame. Tests then set fields directly, call one operation and
// compare the fields with the record read back through Saved(). The derived fixtures feed the same
// set-up with coin amounts and with the moments at which waiting coins must be saved.
class playerManagerTest : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        auto* scene = eng::GameObject::Create("Level");
        handler = scene->AddComponent<kestrel::myDataFunc>();
        handler->defaultData = kestrel::sceneCatalog::kNewPlayerProfile;
        profile = scene->AddComponent<playerManager>();
        // Captures the fixture rather than the pointer's value, so profile is read when the
        // callback runs.
        handler->StartIntitialization.push_back([this] { profile->SetValues(); });
        Frame();
    }
    // The profile as the file now holds it.
    myData Saved() const { return *myData::FromJson(ReadSave(), myData{}, "test"); }

    // Both pointers are borrowed from the scene and dangle once its object is destroyed.
    kestrel::myDataFunc* handler = nullptr;
    playerManager* profile = nullptr;
};

enum class MoneyOp { increase, reduce };

// Cases are filled by position: {reduce, 10, 400, 25, 0, 400} starts with 10 coins and a lifetime
// count of 400, takes 25, and expects 0 and 400.
struct MoneyCase {
    MoneyOp op;
    int money, allMoney, change;
    int expectedMoney, expectedAll;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MoneyCase. A failing case then reads "reduce 10 by 25" instead of raw bytes.
void PrintTo(const MoneyCase& c, std::ostream* os) {
    *os << (c.op == MoneyOp::increase ? "increase " : "reduce ") << c.money << " by " << c.change;
}

class moneyChange : public playerManagerTest, public ::testing::WithParamInterface<MoneyCase> {};

// The starting counts are assigned without a save, so the operation itself has to write the whole
// record: after a reduce, the untouched lifetime count of 400 must reach the file too.
TEST_P(moneyChange, ChangesTheCountsAndSaves) {
    const MoneyCase c = GetParam();
    profile->money = c.money;
    profile->allMoney = c.allMoney;
    if (c.op == MoneyOp::increase)
        profile->IncreaseMoney(c.change);
    else
        profile->ReduceMoney(c.change);
    EXPECT_EQ(profile->money, c.expectedMoney);
    EXPECT_EQ(profile->allMoney, c.expectedAll);
    EXPECT_EQ(Saved().money, c.expectedMoney);
    EXPECT_EQ(Saved().allMoney, c.expectedAll);
}

// Top of the count's range. kMax - 2 plus 10 does not fit in an int, so the cap has to be applied
// without first overflowing; 10 - kMax does fit and only has to be raised to 0.
constexpr int kMax = std::numeric_limits<int32_t>::max();

INSTANTIATE_TEST_SUITE_P(Coins, moneyChange,
                         ::testing::Values(
                             // Both counts grow, and stop at the largest count instead of wrapping.
                             MoneyCase{MoneyOp::increase, 0, 0, 5, 5, 5},
                             MoneyCase{MoneyOp::increase, 10, 300, 5, 15, 305},
                             MoneyCase{MoneyOp::increase, kMax - 2, kMax - 1, 10, kMax, kMax},
                             // Coins stop at 0; the lifetime count never shrinks.
                             MoneyCase{MoneyOp::reduce, 100, 400, 30, 70, 400},
                             MoneyCase{MoneyOp::reduce, 100, 400, 100, 0, 400},
                             MoneyCase{MoneyOp::reduce, 10, 400, 25, 0, 400},
                             MoneyCase{MoneyOp::reduce, 10, 400, kMax, 0, 400}));

// Coins taken in a race are counted at once and saved soon after: when they have waited
// kCoinSaveDelay, once the race is decided, when the window hides, or when the scene ends.
struct CoinSaveCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    // Takes the base fixture because coinSave is declared later and itself needs this struct; the
    // lambdas cast back to coinSave, which is valid as only its tests pass themselves in.
    std::function<void(playerManagerTest&, kestrel::gameManager&)> then;
};
void PrintTo(const CoinSaveCase& c, std::ostream* os) { *os << c.name; }

// The helpers are public because the case lambdas call them from outside the class.
class coinSave : public playerManagerTest, public ::testing::WithParamInterface<CoinSaveCase> {
  public:
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Removes the object holding both components, so neither profile nor handler may be used
    // afterwards; the test then reads only the file.
    void DestroyScene() {
        eng::Destroy(&profile->gameObject());
        Frame();
    }
};

TEST_P(coinSave, ACollectedCoinIsCountedAtOnceAndSavedSoon) {
    auto* game = eng::GameObject::Create("Game")->AddComponent<kestrel::gameManager>();
    Frame();
    // The delay is tested with the race under way, since a decided race is itself a reason to
    // save.
    game->myState = kestrel::gameManager::State::play;
    const int before = profile->money;
    profile->CollectCoins(5);
    profile->CollectCoins(2);
    EXPECT_EQ(profile->money, before + 7);
    // Stops five frames short of the delay at 60 frames a second: a delay of 2 s would give 115
    // frames.
    constexpr int kFramesBeforeDue = static_cast<int>(playerManager::kCoinSaveDelay * 60) - 5;
    Frames(kFramesBeforeDue);
    EXPECT_EQ(Saved().money, before) << "saved at once while the race goes on";
    GetParam().then(*this, *game);
    // Lets queued writes finish before the file is read back.
    eng::Files::DrainWrites();
    EXPECT_EQ(Saved().money, before + 7);
    // before was read from money, so this also relies on a new profile starting with equal coin
    // and lifetime counts.
    EXPECT_EQ(Saved().allMoney, before + 7);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, coinSave,
    ::testing::Values(CoinSaveCase{"waited",
                                   [](playerManagerTest& t, kestrel::gameManager&) {
                                       // Five frames short plus ten lands five frames past the
                                       // delay.
                                       static_cast<coinSave&>(t).Frames(10);
                                   }},
                      CoinSaveCase{"raceDecided",
                                   [](playerManagerTest& t, kestrel::gameManager& game) {
                                       // Leaving play is enough; the one frame after it gives the
                                       // profile the chance to notice.
                                       game.myState = kestrel::gameManager::State::loose;
                                       static_cast<coinSave&>(t).Frames(1);
                                   }},
                      CoinSaveCase{"windowHidden",
                                   [](playerManagerTest&, kestrel::gameManager&) {
                                       // No frame follows, so the save must be started by the
                                       // event itself.
                                       eng::Window::OnShownChanged.Raise(false);
                                   }},
                      CoinSaveCase{"sceneEnds",
                                   [](playerManagerTest& t, kestrel::gameManager&) {
                                       static_cast<coinSave&>(t).DestroyScene();
                                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(playerManagerTest, NewSkinIsOwnedEquippedAndSaved) {
    profile->surfSkinAvailable = {0, 3};
    profile->surfSkinLevel = 3;
    // Created after the set-up, so the exact comparison below sees only what adding the skin logs.
    eng::LogCapture log;
    EXPECT_TRUE(profile->AddSkinToArray(playerManager::kSurfSkins, 2));
    // The new number goes to the end and the list is not sorted: {0, 3} with 2 becomes {0, 3, 2}.
    EXPECT_EQ(profile->surfSkinAvailable, (std::vector<int32_t>{0, 3, 2}));
    EXPECT_EQ(profile->surfSkinLevel, 2);
    EXPECT_EQ(Saved().surfSkinAvailable, (std::vector<int32_t>{0, 3, 2}));
    EXPECT_EQ(Saved().surfSkinLevel, 2);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"ADD SKIN type surf numb 2"}));
}

TEST_F(playerManagerTest, OwnedSkinChangesNothingButStillSaves) {
    profile->bikeSkinAvailable = {0, 1};
    profile->bikeSkinLevel = 0;
    profile->money = 77;  // not yet saved: the save below must carry it
    EXPECT_FALSE(profile->AddSkinToArray(playerManager::kBikeSkins, 1));
    EXPECT_EQ(profile->bikeSkinAvailable, (std::vector<int32_t>{0, 1}));
    // Asking for an owned skin does not equip it either: the level stays 0, not 1.
    EXPECT_EQ(profile->bikeSkinLevel, 0);
    EXPECT_EQ(Saved().money, 77);
}

TEST_F(playerManagerTest, UnknownSkinTypeWarnsAndChangesNothing) {
    // Copies only the myData part of the profile, which is what the comparison below casts back
    // to.
    const myData before = *profile;
    eng::LogCapture log;
    EXPECT_FALSE(profile->AddSkinToArray(3, 1));
    EXPECT_EQ(static_cast<const myData&>(*profile), before);
    EXPECT_TRUE(log.Contains("unknown skin type 3"));
}

// The set-up has already filled the profile once; this changes the handler's record and fills it
// again. "a1:4" proves the copy comes before the callbacks, which run group by group and in order
// within each group.
TEST_F(playerManagerTest, SetValuesCopiesTheReadRecordThenRunsStartIntitsInOrder) {
    handler->readMyData.mainLevel = 4;
    handler->readMyData.gliderSkinAvailable = {2, 0};
    std::vector<std::string> calls;
    profile->StartIntits = {{[&] { calls.push_back("a1:" + std::to_string(profile->mainLevel)); },
                             [&] { calls.push_back("a2"); }},
                            {[&] { calls.push_back("b1"); }}};
    profile->SetValues();
    EXPECT_EQ(profile->gliderSkinAvailable, (std::vector<int32_t>{2, 0}));
    EXPECT_EQ(calls, (std::vector<std::string>{"a1:4", "a2", "b1"}));
}

// These helpers are static and need no scene. Appending returns a new vector and leaves its input
// as it was, and an empty list contains nothing.
TEST(playerManagerArrays, MembershipAndAppend) {
    const std::vector<int32_t> owned = {3, 0};
    EXPECT_TRUE(playerManager::CheckHaveThisNumberInArray(owned, 0));
    EXPECT_FALSE(playerManager::CheckHaveThisNumberInArray(owned, 1));
    EXPECT_FALSE(playerManager::CheckHaveThisNumberInArray({}, 0));
    EXPECT_EQ(playerManager::AddNumberToArray(owned, 1), (std::vector<int32_t>{3, 0, 1}));
    EXPECT_EQ(owned, (std::vector<int32_t>{3, 0}));
}

}  // namespace
