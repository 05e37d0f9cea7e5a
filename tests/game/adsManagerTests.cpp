// The ad manager against an SDK the test answers by hand: retry back-off on scaled time, the
// interstitial gate, the consent step of the first start, rewards reaching only the offer that
// showed the ad, a display failure ending the wait for an interstitial, and the one instance
// that outlives scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "game/gameManager.h"
#include "game/loading.h"
#include "game/myDataFunc.h"
#include "saveFolderTest.h"
#include "scriptedAdSdk.h"
#include "services/adsManager.h"

using kestrel::adMediationSdk;
using kestrel::adsManager;

namespace {

// The ids differ so that the SDK's records of loads, shows and banners tell which ad a call was
// for.
constexpr const char* kInterstitial = "0123456789abcdef";
constexpr const char* kRewarded = "fedcba9876543210";
constexpr const char* kBanner = "00112233445566ff";

// Attempts count from 1 and the delays are in seconds.
struct BackoffCase {
    int attempt;
    float interstitial, rewarded;
};
// GoogleTest finds this by argument lookup and uses it to name the case in its messages instead of
// dumping bytes.
void PrintTo(const BackoffCase& c, std::ostream* os) { *os << "failure " << c.attempt; }

class retryBackoff : public ::testing::TestWithParam<BackoffCase> {};

// The delay is 2 to the power of the attempt, with the rewarded exponent held at 6. Failure 6
// gives 64 s for both; failure 7 gives 128 s for the interstitial and still 64 s for the rewarded
// ad.
TEST_P(retryBackoff, GrowsByPowersOfTwoAndOnlyTheRewardedOneStopsAt64) {
    const BackoffCase c = GetParam();
    EXPECT_FLOAT_EQ(adsManager::InterstitialRetryDelay(c.attempt), c.interstitial);
    EXPECT_FLOAT_EQ(adsManager::RewardedRetryDelay(c.attempt), c.rewarded);
}

INSTANTIATE_TEST_SUITE_P(Failures, retryBackoff,
                         ::testing::Values(BackoffCase{1, 2, 2}, BackoffCase{2, 4, 4},
                                           BackoffCase{3, 8, 8}, BackoffCase{4, 16, 16},
                                           BackoffCase{5, 32, 32}, BackoffCase{6, 64, 64},
                                           BackoffCase{7, 128, 64}, BackoffCase{8, 256, 64},
                                           BackoffCase{10, 1024, 64}, BackoffCase{16, 65536, 64}));

// An ad manager started on the scripted SDK, which has reported its start.
class adsManagerTest : public saveFolderTest {
  protected:
    // The frame runs the manager's start, but the SDK does not report back until a test calls
    // sdk.Start(). That lets tests look at the state before it and choose the consent answer.
    void SetUp() override {
        saveFolderTest::SetUp();
        ads = MakeManager("Ads");
        Frame();  // its start: key, initialisation, age flag
    }
    // The ids and the SDK are filled in before a frame runs, because the manager's start already
    // uses them. Managers made here share one scripted SDK, so a second copy's loads would show up
    // in the same records.
    adsManager* MakeManager(const char* name) {
        auto* manager = eng::GameObject::Create(name)->AddComponent<adsManager>();
        manager->adSdkKey = "key";
        manager->interstitialAdUnitId = kInterstitial;
        manager->rewardedAdUnitId = kRewarded;
        manager->bannerAdUnitId = kBanner;
        manager->_sdk = &sdk;
        return manager;
    }
    // Runs frames of 1/60 real second, so the game time that passes is s times timeScale. The
    // small margin absorbs the rounding of the sum, which could otherwise add a frame: 0.2 s is 12
    // frames.
    void Seconds(float s) {
        for (float t = 0.f; t < s - 1e-4f; t += 1.f / 60.f) Frame();
    }
    // Shows a rewarded ad for an offer; returns whether it was shown.
    bool Offer(int& rewards) {
        // The handler is subscribed after the ad was shown, so a refused ad leaves no handler
        // behind to collect a later reward. The counter passed in must outlive the handler.
        sdk.rewardedReady = true;
        if (!ads->ShowRewarded()) return false;
        // The event keeps the offer's address. Holding offers by pointer keeps that address valid
        // when the vector grows and after this method returns.
        offers.push_back(std::make_unique<offer>(rewards));
        ads->OnFinishWatchRewardes.Subscribe(offers.back().get(), &offer::Reward);
        return true;
    }
    // A page's reward handler that, like every page's, removes itself when it runs.
    struct offer {
        explicit offer(int& n) : rewards(n) {}
        void Reward() {
            ++rewards;
            // Unsubscribes while the event is being raised, so the event must cope with its list
            // changing under it. It also means one offer counts one reward at most.
            adsManager::Instance->OnFinishWatchRewardes.Unsubscribe(this, &offer::Reward);
        }
        int& rewards;
    };

    scriptedAdSdk sdk;
    adsManager* ads = nullptr;
    std::vector<std::unique_ptr<offer>> offers;
};

TEST_F(adsManagerTest, StartsTheSdkThenLoadsBothAdsAndCreatesTheBanner) {
    EXPECT_EQ(sdk.key, "key");
    EXPECT_TRUE(sdk.initialized);
    EXPECT_FALSE(sdk.ageRestricted);
    EXPECT_TRUE(sdk.loads.empty()) << "nothing loads before the SDK has started";
    // Both loads and the banner's creation happen within this call, as no frame runs before the
    // checks.
    sdk.Start();
    EXPECT_EQ(sdk.LoadsOf(kInterstitial), 1);
    EXPECT_EQ(sdk.LoadsOf(kRewarded), 1);
    EXPECT_EQ(sdk.bannerCreated, kBanner);
    EXPECT_FALSE(sdk.bannerShown) << "hidden until a race starts";
    ads->ShowBanner();
    EXPECT_TRUE(sdk.bannerShown);
    ads->HideBanner();
    EXPECT_FALSE(sdk.bannerShown);
}

TEST_F(adsManagerTest, AFailedLoadRetriesAfterItsBackoffInScaledTimeAndASuccessResetsIt) {
    sdk.Start();
    eng::Time::timeScale = 0.5f;
    // At half speed a delay takes twice as long in real time. Failure 1 waits 2 s of game time:
    // after 3.9 real seconds (1.95 s) nothing may have loaded, and after 4.1 (2.05 s) the retry
    // must be there. Failure 3 waits 8 s, so 16 real seconds.
    for (int failure = 1; failure <= 3; ++failure) {
        const int before = sdk.LoadsOf(kInterstitial);
        const double failedAt = eng::Time::time;
        sdk.Interstitial.OnAdLoadFailedEvent.Raise(kInterstitial, 204);
        EXPECT_EQ(ads->interstitialRetryAttempt, failure);
        EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: 204"));
        const float delay = adsManager::InterstitialRetryDelay(failure);
        Seconds(2.f * delay - 0.1f);  // real seconds: twice the scaled delay
        EXPECT_EQ(sdk.LoadsOf(kInterstitial), before) << "failure " << failure << ": too early";
        Seconds(0.2f);
        ASSERT_EQ(sdk.LoadsOf(kInterstitial), before + 1) << "failure " << failure;
        // A frame at half speed is about 0.008 s of game time, so the tolerance allows the retry
        // to come a frame or two late.
        EXPECT_NEAR(sdk.loads.back().at - failedAt, delay, 0.02);
    }
    sdk.Interstitial.OnAdLoadedEvent.Raise(kInterstitial);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);

    // Makes the ad ready first, so that the failure below can be seen to clear the flag.
    sdk.Rewarded.OnAdLoadedEvent.Raise(kRewarded);
    EXPECT_TRUE(ads->rewardedIsReady);
    // Jumps close to the tenth failure instead of waiting through nine. The event raises the count
    // to 10, for which the uncapped delay would be 1024 s.
    ads->rewardedRetryAttempt = 9;
    const int before = sdk.LoadsOf(kRewarded);
    sdk.Rewarded.OnAdLoadFailedEvent.Raise(kRewarded, 204);
    EXPECT_FALSE(ads->rewardedIsReady);
    EXPECT_EQ(ads->rewardedRetryAttempt, 10);
    // 127.9 real seconds are 63.95 s of game time, just short of the 64 s cap; the 0.2 s that
    // follow take it to 64.05.
    Seconds(2.f * 64.f - 0.1f);
    EXPECT_EQ(sdk.LoadsOf(kRewarded), before);
    Seconds(0.2f);
    EXPECT_EQ(sdk.LoadsOf(kRewarded), before + 1) << "the tenth rewarded failure waits 64 s";
    eng::Time::timeScale = 1.f;
}

TEST_F(adsManagerTest, AFailureToDisplayReloadsAtOnce) {
    sdk.Start();
    // The start made the first load, so a count of 2 is the reload. No frame runs in between,
    // which shows that a display failure takes no back-off, unlike a failed load.
    sdk.Interstitial.OnAdDisplayFailedEvent.Raise(kInterstitial, -23);
    EXPECT_EQ(sdk.LoadsOf(kInterstitial), 2);
    sdk.Rewarded.OnAdDisplayFailedEvent.Raise(kRewarded, -23);
    EXPECT_EQ(sdk.LoadsOf(kRewarded), 2);
}

TEST_F(adsManagerTest, InterstitialGateOpensOnlyStrictlyAfterThirtySecondsSinceTheLastReset) {
    sdk.Start();
    EXPECT_TRUE(ads->CheckForInterstitial()) << "the first request of a run";
    // A request that shows nothing must leave alreadyPlayVideo false, or the gate would close
    // without an ad having been seen.
    EXPECT_FALSE(ads->ShowInterstitial()) << "none ready";
    EXPECT_TRUE(sdk.shows.empty());
    EXPECT_FALSE(ads->alreadyPlayVideo);

    sdk.interstitialReady = true;
    ASSERT_TRUE(ads->ShowInterstitial());
    EXPECT_EQ(sdk.shows.back(), kInterstitial);
    EXPECT_TRUE(ads->alreadyPlayVideo);
    EXPECT_FALSE(ads->CheckForInterstitial()) << "a video has played, none has ended yet";
    sdk.Interstitial.OnAdHiddenEvent.Raise(kInterstitial);
    EXPECT_EQ(sdk.LoadsOf(kInterstitial), 2) << "the next one loads";
    EXPECT_FALSE(ads->CheckForInterstitial()) << "reset by the close";
    // Sets the timer right on the limit to test the strict comparison; the single frame after it
    // adds about 1/60 s and opens the gate.
    ads->timerSinceVideoPlay = adsManager::kInterstitialGap;
    EXPECT_FALSE(ads->CheckForInterstitial()) << "exactly 30 s is not enough";
    Frame();
    EXPECT_TRUE(ads->CheckForInterstitial());

    int rewards = 0;
    ASSERT_TRUE(Offer(rewards));
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    EXPECT_FALSE(ads->CheckForInterstitial()) << "reset by the reward";
    // The reward set the timer back to zero, so 29.9 s is still closed and 30.1 s is open.
    Seconds(29.9f);
    EXPECT_FALSE(ads->CheckForInterstitial());
    Seconds(0.2f);
    EXPECT_TRUE(ads->CheckForInterstitial());
    ASSERT_TRUE(ads->ShowInterstitial());
    // The timer restarts when an ad ends, by its close or its reward, not when it is shown. Just
    // after showing it therefore still stands above 30 s.
    EXPECT_TRUE(ads->CheckForInterstitial()) << "showing does not reset the timer";
}

TEST_F(adsManagerTest, TheGateTimerRunsOnScaledTime) {
    // Without this the gate would be open from the start, as no video has played, and the timer
    // would go untested.
    ads->ResetPlayVideoAtributes();
    eng::Time::timeScale = 0.f;
    // 40 s of frames would be more than enough at normal speed, but at time scale 0 they add
    // nothing; the 30.1 s after the pause have to do it all.
    Seconds(40.f);
    EXPECT_FALSE(ads->CheckForInterstitial()) << "a paused game does not count";
    eng::Time::timeScale = 1.f;
    Seconds(30.1f);
    EXPECT_TRUE(ads->CheckForInterstitial());
}

TEST_F(adsManagerTest, ARewardReachesOnlyTheOfferWhoseAdEarnedIt) {
    sdk.Start();
    int first = 0, second = 0;
    ASSERT_TRUE(Offer(first));
    int cancelled = 0;
    struct page {
        int& n;
        void Cancelled() { ++n; }
    } firstPage{cancelled};
    // This handler does not remove itself, unlike offer::Reward, so the empty subscriber list
    // checked further down is the manager's doing.
    ads->OnCloseRewardedWithoutReward.Subscribe(&firstPage, &page::Cancelled);
    sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);  // closed early
    EXPECT_EQ(cancelled, 1) << "the page is told its ad ended without reward";
    // The first offer's handler never ran and so could not remove itself; the manager dropped it
    // when the ad closed. Otherwise the second ad's reward would also pay the first offer.
    EXPECT_EQ(ads->OnFinishWatchRewardes.subscriberCount(), 0u);
    EXPECT_EQ(sdk.LoadsOf(kRewarded), 2);

    ASSERT_TRUE(Offer(second));
    // The order of the two events decides the outcome: a close after a reward is a watched ad, a
    // close without one is a cancellation.
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);
    EXPECT_EQ(first, 0) << "the offer whose ad was closed early gets nothing";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(cancelled, 1) << "a watched ad is no cancellation";
    EXPECT_EQ(ads->OnCloseRewardedWithoutReward.subscriberCount(), 0u);

    int third = 0;
    ASSERT_TRUE(Offer(third));
    // A display failure has to drop the waiting handler just as an early close does, or the fourth
    // ad's reward would be counted for the third offer too.
    sdk.Rewarded.OnAdDisplayFailedEvent.Raise(kRewarded, -23);
    int fourth = 0;
    ASSERT_TRUE(Offer(fourth));
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    EXPECT_EQ(third, 0) << "an ad that never showed earns nothing";
    EXPECT_EQ(fourth, 1);
}

TEST_F(adsManagerTest, AnInterstitialThatFailsToDisplayEndsTheWaitForIt) {
    sdk.Start();
    sdk.interstitialReady = true;
    int finished = 0;
    struct waiter {
        int& n;
        void Finished() { ++n; }
    } flow{finished};
    ASSERT_TRUE(ads->ShowInterstitial());
    ads->OnFinishWatchInterstitial.Subscribe(&flow, &waiter::Finished);
    // The failure raises the same event as a finished ad, so a flow that waits for
    // OnFinishWatchInterstitial goes on without having to know the difference.
    sdk.Interstitial.OnAdDisplayFailedEvent.Raise(kInterstitial, -23);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(sdk.LoadsOf(kInterstitial), 2);
}

// The analytics lines the race holder writes for each ad event, in order.
std::vector<std::string> AdReports(const eng::LogCapture& log) {
    std::vector<std::string> reports;
    // Lines count only when the prefix stands at their very start, and they keep the order of the
    // log.
    for (const std::string& line : log.lines())
        if (line.rfind("OnADS", 0) == 0) reports.push_back(line);
    return reports;
}

TEST_F(adsManagerTest, AdEventsAreReportedByTheRaceHolderAndNotBeforeThereIsOne) {
    sdk.Start();
    sdk.Interstitial.OnAdLoadedEvent.Raise(kInterstitial);
    EXPECT_TRUE(AdReports(log).empty()) << "no race holder in the start-up scene";

    // From here on the same events are reported. The load raised before this line is not made up
    // for later: the list below has one ready line per ad.
    eng::GameObject::Create("Game")->AddComponent<kestrel::gameManager>();
    sdk.Interstitial.OnAdLoadedEvent.Raise(kInterstitial);
    sdk.Rewarded.OnAdLoadedEvent.Raise(kRewarded);
    sdk.interstitialReady = sdk.rewardedReady = true;
    ASSERT_TRUE(ads->ShowInterstitial());
    sdk.Interstitial.OnAdDisplayedEvent.Raise(kInterstitial);
    sdk.Interstitial.OnAdClickedEvent.Raise(kInterstitial);
    sdk.Interstitial.OnAdHiddenEvent.Raise(kInterstitial);
    ASSERT_TRUE(ads->ShowRewarded());
    sdk.Rewarded.OnAdDisplayedEvent.Raise(kRewarded);
    sdk.Rewarded.OnAdClickedEvent.Raise(kRewarded);
    sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
    sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);
    // The order shows which event writes what. The interstitial's "watched" comes before its
    // "clicked", so it is written by the time the ad is displayed and not by its close. The
    // rewarded ad's "watched" comes after the click, once the reward is earned.
    EXPECT_EQ(AdReports(log), (std::vector<std::string>{
                                  "OnADSReady True type interstitial",
                                  "OnADSReady True type rewarded",
                                  "OnADSStart type interstitial",
                                  "OnADSFinish watched type interstitial",
                                  "OnADSFinish clicked type interstitial",
                                  "OnADSStart type rewarded",
                                  "OnADSFinish clicked type rewarded",
                                  "OnADSFinish watched type rewarded",
                              }));
}

// Adds the start-up scene's loader to the manager, with three empty levels to load and a privacy
// window that starts hidden, so that finding it active proves the manager opened it.
class consentTest : public adsManagerTest {
  protected:
    void SetUp() override {
        adsManagerTest::SetUp();
        for (const char* level : {"Consent Level 1", "Consent Level 2", "Consent Level 3"}) {
            kestrel::levelProgression entry;
            entry.levelSceneName = level;
            progression.sceneLevelsNames.push_back(entry);
            eng::Scenes::Register(level, [] {});
        }
        auto* scene = eng::GameObject::Create("Loading");
        scene->AddComponent<kestrel::myDataFunc>();
        loader = scene->AddComponent<kestrel::loading>();
        // The loader gets a copy of the progression, so the levels must have been added before
        // this line.
        loader->_levelProgressionSo = std::make_shared<kestrel::levelProgressionSO>(progression);
        privacy = eng::GameObject::Create("Privacy Window");
        privacy->SetActive(false);
        loader->privacyObj = privacy;
    }
    // Whether a line containing text was logged after the first `from` lines.
    bool LoggedSince(size_t from, const std::string& text) const {
        // Starting at an index lets a test that repeats its steps ignore what earlier rounds
        // logged.
        for (size_t i = from; i < log.lines().size(); ++i)
            if (log.lines()[i].find(text) != std::string::npos) return true;
        return false;
    }
    // The request is recognised by its log line, so it can be checked without a frame in which the
    // level would replace the scene.
    bool LevelRequested(size_t from = 0) const { return LoggedSince(from, "LOADING ml 0"); }

    kestrel::levelProgressionSO progression;
    kestrel::loading* loader = nullptr;
    eng::GameObject* privacy = nullptr;
};

TEST_F(consentTest, WhenConsentRulesApplyThePrivacyWindowIsShownAndNothingLoads) {
    // The flag in the log line is the manager's loaded, still false here; with loaded set to true
    // the line ends in True.
    ads->GDPRInitialize();
    EXPECT_TRUE(log.Contains("GDPR INIT False"));
    EXPECT_FALSE(LevelRequested()) << "waits for the SDK";
    sdk.Start(adMediationSdk::consentDialogState::applies);
    EXPECT_TRUE(log.Contains("GDPR ACTIVATE PRIVACY"));
    EXPECT_TRUE(privacy->activeSelf());
    EXPECT_FALSE(ads->loaded);
    EXPECT_FALSE(LevelRequested());
    EXPECT_FALSE(sdk.consent);
    // Showing the window gives no consent by itself; the SDK is told of it only through this call.
    ads->AcceptPrivacy();
    EXPECT_TRUE(sdk.consent);
}

TEST_F(consentTest, WhenConsentRulesDoNotApplyTheLevelLoadsOnceTheSdkHasStarted) {
    // An unknown answer is treated like "does not apply": the player goes on to the level and is
    // not asked.
    for (auto state : {adMediationSdk::consentDialogState::doesNotApply,
                       adMediationSdk::consentDialogState::unknown}) {
        const size_t from = log.lines().size();
        // The round before left loaded true, and then GDPRInitialize would request the level at
        // once instead of waiting for the SDK.
        ads->loaded = false;
        ads->GDPRInitialize();
        EXPECT_FALSE(LevelRequested(from));
        sdk.Start(state);
        EXPECT_TRUE(ads->loaded);
        EXPECT_TRUE(LoggedSince(from, "GDPR LOAD SCENE"));
        EXPECT_TRUE(LevelRequested(from));
        EXPECT_FALSE(privacy->activeSelf());
    }
}

TEST_F(consentTest, WithTheSdkAlreadyStartedAndNoConsentNeededTheLevelLoadsAtOnce) {
    ads->loaded = true;
    ads->GDPRInitialize();
    EXPECT_TRUE(log.Contains("GDPR INIT True"));
    EXPECT_TRUE(LevelRequested());
    // The level is requested within the call, but the check for the active scene needs a frame for
    // the change to take place.
    Frame();
    EXPECT_EQ(eng::Scenes::ActiveName(), "Consent Level 1");
}

TEST_F(adsManagerTest, OneManagerOutlivesSceneLoadsAndASecondCopyRemovesItself) {
    // The new scene builds a manager of its own, as happens when a scene that contains one is
    // loaded while the first is still alive.
    eng::Scenes::Register("Ads Next Scene", [this] { MakeManager("Ads Again"); });
    ASSERT_TRUE(eng::Scenes::Load("Ads Next Scene"));
    Frame();
    Frame();
    // The first manager must stay the instance, since pages reach it through Instance and their
    // handlers are subscribed to its events.
    EXPECT_EQ(adsManager::Instance, ads);
    EXPECT_EQ(eng::Scenes::ActiveName(), "Ads Next Scene");
    EXPECT_FALSE(world.activeScene().Find("Ads Again")) << "the copy removed itself";
    // sdk.Start() was not called in this test, so neither the surviving manager nor the copy may
    // have asked for an ad.
    EXPECT_EQ(sdk.loads.size(), 0u);
}

}  // namespace
