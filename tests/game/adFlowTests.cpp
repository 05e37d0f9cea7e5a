// Ads in a level's pages, against an SDK the test answers by hand: the banner from the green
// lamp until the level is left, the interstitial of the continue flow (never after the first
// level, waiting for its close, never hanging on a display failure), and MULTIPLY on the win
// page through the rewarded ad, with the offer given back when the ad ends without reward.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>

#include "engine/ui/Text.h"
#include "levelPagesFixture.h"
#include "scriptedAdSdk.h"
#include "services/adsManager.h"
#include "ui/needleSwing.h"

namespace {

using kestrel::adsManager;

constexpr const char* kInterstitial = "0123456789abcdef";
constexpr const char* kRewarded = "fedcba9876543210";

class adFlowTest : public levelPagesTest {
  protected:
    void SetUp() override {
        levelPagesTest::SetUp();
        ads = eng::GameObject::Create("Ads")->AddComponent<adsManager>();
        ads->interstitialAdUnitId = kInterstitial;
        ads->rewardedAdUnitId = kRewarded;
        ads->_sdk = &sdk;
        Frame();
        sdk.Start();
    }
    // A level whose profile has passed that many levels and holds that many coins. Past the
    // last character's level, no character page follows the win page.
    static constexpr int kPastTheCharacters = 40;
    // A level whose profile has passed that many levels and holds that many coins.
    void StartAt(int mainLevel, int money) {
        StartLevel(Replaced(Replaced(kestrel::sceneCatalog::kNewPlayerProfile, "\"mainLevel\":0",
                                     "\"mainLevel\":" + std::to_string(mainLevel)),
                            "\"money\":0", "\"money\":" + std::to_string(money)));
        // Counted here: the counter goes with the level scene when "Loading" replaces it.
        auto* counter = eng::GameObject::Create("Counter")->AddComponent<raiseCounter>();
        counter->onRaise = [this] {
            ++continues;
            savedOnContinue = kestrel::myData::FromJson(ReadSave(), {}, "test");
        };
        ui->OnPressContinue.Subscribe(counter, &raiseCounter::Raised);
    }
    // Opens the win page with the needle held at a turn whose z is sin(half).
    void OpenWinPage(int reward, float half) {
        level->finalMultiplier = reward;
        ui->ActivateWinPage();
        win->fortunaObj->GetComponent<kestrel::needleSwing>()->SetEnabled(false);
        win->multArrow->SetLocalRotation(glm::quat(std::cos(half), 0.f, 0.f, std::sin(half)));
        Run(0.6f);
    }
    bool NeedleSwings() const {
        return win->fortunaObj->GetComponent<kestrel::needleSwing>()->enabled();
    }
    int Continues() const { return continues; }

    scriptedAdSdk sdk;
    adsManager* ads = nullptr;
    int continues = 0;
    std::optional<kestrel::myData> savedOnContinue;
};

TEST_F(adFlowTest, TheBannerShowsFromTheGreenLampUntilTheLevelIsLeft) {
    StartAt(2, 0);
    ui->ActivateTrafficLight();
    Run(1.4f);
    EXPECT_FALSE(sdk.bannerShown) << "not during the countdown";
    Run(0.2f);
    EXPECT_TRUE(sdk.bannerShown);
    ui->PressRestartButton();
    EXPECT_FALSE(sdk.bannerShown) << "hidden on restart";

    sdk.bannerShown = true;
    ui->PressContinueButton();
    EXPECT_FALSE(sdk.bannerShown) << "hidden when continuing";
}

struct ContinueCase {
    const char* name;
    int mainLevel;             // before the win
    bool ready;                // an interstitial is loaded
    bool videoPlayedRecently;  // an ad ended less than 30 s ago
    bool shows;
};
void PrintTo(const ContinueCase& c, std::ostream* os) { *os << c.name; }

class continueFlow : public adFlowTest, public ::testing::WithParamInterface<ContinueCase> {};

TEST_P(continueFlow, AsksForAnInterstitialOnlyWhenAllowedAndWaitsForItsClose) {
    const ContinueCase c = GetParam();
    StartAt(c.mainLevel, 40);
    level->finalMultiplier = 25;
    sdk.interstitialReady = c.ready;
    if (c.videoPlayedRecently) ads->ResetPlayVideoAtributes();
    ui->PressContinueButton();
    EXPECT_EQ(sdk.shows.size(), c.shows ? 1u : 0u);
    if (c.shows) {
        EXPECT_EQ(Continues(), 0) << "waits for the interstitial";
        Run(2.f);
        EXPECT_EQ(Continues(), 0);
        sdk.Interstitial.OnAdHiddenEvent.Raise(kInterstitial);
    }
    EXPECT_EQ(Continues(), 1);
    ASSERT_TRUE(savedOnContinue.has_value());
    EXPECT_EQ(savedOnContinue->mainLevel, c.mainLevel + 1);
    EXPECT_EQ(savedOnContinue->money, 65);
    EXPECT_EQ(ads->OnFinishWatchInterstitial.subscriberCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Win, continueFlow,
    ::testing::Values(ContinueCase{"after the first level", 0, true, false, false},
                      ContinueCase{"after the second level", 1, true, false, true},
                      ContinueCase{"later on", 7, true, false, true},
                      ContinueCase{"none loaded", 7, false, false, false},
                      ContinueCase{"an ad ended lately", 7, true, true, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(adFlowTest, AnInterstitialThatFailsToDisplayDoesNotHoldTheContinueFlow) {
    StartAt(3, 0);
    sdk.interstitialReady = true;
    ui->PressContinueButton();
    ASSERT_EQ(sdk.shows.size(), 1u);
    EXPECT_EQ(Continues(), 0);
    sdk.Interstitial.OnAdDisplayFailedEvent.Raise(kInterstitial, -23);
    EXPECT_EQ(Continues(), 1);
}

TEST_F(adFlowTest, MultiplyStopsTheNeedleAndTheRewardCountsTheMultipliedCoins) {
    StartAt(kPastTheCharacters, 100);
    OpenWinPage(25, 0.4f);  // the ×3 side
    EXPECT_EQ(win->mult, 3);
    sdk.rewardedReady = true;
    win->PressMultiplyButton();
    ASSERT_EQ(sdk.shows.size(), 1u);
    EXPECT_EQ(sdk.shows[0], kRewarded);
    EXPECT_FALSE(win->multArrow) << "the multiplier is frozen";
    EXPECT_FALSE(NeedleSwings());
    EXPECT_FALSE(win->multButton->interactable());
    EXPECT_FALSE(win->noThanxButton->interactable());
    Run(3.f);
    EXPECT_EQ(hud->moneyText->text(), "100") << "nothing before the reward";

    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);
    EXPECT_EQ(ads->OnFinishWatchRewardes.subscriberCount(), 0u);
    Run(2.5f);
    EXPECT_EQ(hud->moneyText->text(), "175") << "the count into the HUD";
    Run(3.f);
    ASSERT_EQ(Continues(), 1);
    EXPECT_EQ(savedOnContinue->money, 175);
}

TEST_F(adFlowTest, AnAdEndingWithoutRewardGivesTheNeedleAndBothButtonsBack) {
    StartAt(kPastTheCharacters, 100);
    OpenWinPage(25, 0.f);
    sdk.rewardedReady = true;
    win->PressMultiplyButton();
    ASSERT_FALSE(NeedleSwings());
    sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);  // closed early
    EXPECT_TRUE(NeedleSwings());
    EXPECT_TRUE(win->multArrow) << "the needle reads again";
    EXPECT_TRUE(win->multButton->interactable());
    EXPECT_TRUE(win->noThanxButton->interactable());

    // Another offer's ad, watched: this page gets nothing of it.
    struct otherOffer {
        int rewards = 0;
        void Reward() { ++rewards; }
    } other;
    ads->OnFinishWatchRewardes.Subscribe(&other, &otherOffer::Reward);
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    EXPECT_EQ(other.rewards, 1);
    Run(4.f);
    EXPECT_EQ(hud->moneyText->text(), "100") << "no count on this page";
    EXPECT_EQ(Continues(), 0);

    // The needle, again in the middle, and a second try that fails to display.
    win->PressMultiplyButton();
    sdk.Rewarded.OnAdDisplayFailedEvent.Raise(kRewarded, -23);
    EXPECT_TRUE(win->multButton->interactable());
    win->PressNoThanxButton();
    Run(1.5f);
    ASSERT_EQ(Continues(), 1);
    EXPECT_EQ(savedOnContinue->money, 125);
}

TEST_F(adFlowTest, MultiplyWithNoAdReadyChangesNothing) {
    StartAt(kPastTheCharacters, 100);
    OpenWinPage(25, 0.f);
    win->PressMultiplyButton();
    EXPECT_TRUE(sdk.shows.empty());
    EXPECT_TRUE(win->multArrow);
    EXPECT_TRUE(win->multButton->interactable());
    EXPECT_EQ(ads->OnFinishWatchRewardes.subscriberCount(), 0u);
}

struct ChestPathCase {
    const char* name;
    bool chestLevel;
    float needleHalfTurn;  // the needle's turn is twice this, in radians
    int mult;
    bool chestPage;
};
void PrintTo(const ChestPathCase& c, std::ostream* os) { *os << c.name; }

class chestPath : public adFlowTest, public ::testing::WithParamInterface<ChestPathCase> {};

TEST_P(chestPath, TheWatchedAdOpensTheChestPageOnlyOnTheChestSideOfAChestLevel) {
    const ChestPathCase c = GetParam();
    StartAt(kPastTheCharacters, 100);
    OpenWinPage(25, c.needleHalfTurn);
    win->chestAvailable = c.chestLevel;
    sdk.rewardedReady = true;
    win->PressMultiplyButton();
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);
    EXPECT_EQ(ads->OnFinishWatchRewardes.subscriberCount(), 0u);
    EXPECT_EQ(win->mult, c.mult);
    ASSERT_EQ(win->chestPageObj->activeSelf(), c.chestPage);
    int chestCoins = 0;
    if (c.chestPage) {
        Run(3.5f);
        EXPECT_EQ(hud->moneyText->text(), "100") << "the count waits for the chest page";
        TapOn("Chest 4");
        chestCoins = profile->money - 100;
        Run(0.6f);
        TapOn("Next Button");
        Run(0.4f);
        EXPECT_FALSE(win->chestPageObj->activeSelf());
    }
    Run(4.5f);
    ASSERT_EQ(Continues(), 1);
    EXPECT_EQ(savedOnContinue->money, 100 + chestCoins + 25 * c.mult);
}

INSTANTIATE_TEST_SUITE_P(
    Win, chestPath,
    ::testing::Values(ChestPathCase{"chest side of a chest level", true, 0.4f, 3, true},
                      ChestPathCase{"centre of a chest level", true, 0.f, 2, false},
                      ChestPathCase{"other side of a chest level", true, -0.4f, 3, false},
                      ChestPathCase{"chest side without a chest", false, 0.4f, 3, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
