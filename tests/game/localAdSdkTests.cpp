// The local ad SDK behind the ad manager: start-up and consent from its settings, loads with
// latency and fill rate from the seeded generator, the house ad page (countdown, close, click,
// reward only when watched to the end) and the banner strip, all played by taps.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "saveFolderTest.h"
#include "scenes/adTemplates.h"
#include "services/adsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"
#include "ui/backKey.h"

using kestrel::adMediationSdk;
using kestrel::adsManager;
using kestrel::localAdMediationSdk;
using kestrel::localAdPage;

namespace {

// Runs the ad manager and the local SDK together on one object. A test first adjusts settings,
// then calls Start or StartReady, because Start hands the SDK a copy. The subscribed handlers
// write to consent and events, so a test can compare both what happened and in what order.
class localAdSdkTest : public saveFolderTest {
  protected:
    void SetUp() override {
        saveFolderTest::SetUp();
        kestrel::adTemplates::Register();
        settings.adSdkKey = "key";
        settings.interstitialAdUnitId = "0000000000000001";
        settings.rewardedAdUnitId = "0000000000000002";
        settings.bannerAdUnitId = "0000000000000003";
        settings.ads.fillRate = 1.f;
        // Equal bounds make each load take exactly half a second. With a fill rate of 1 and a
        // display failure rate of 0, the default set-up leaves nothing to chance, and tests change
        // only the value they are about.
        settings.ads.loadLatencyMin = settings.ads.loadLatencyMax = 0.5f;
        settings.ads.displayFailRate = 0.f;
        settings.ads.initLatency = 0.25f;
        settings.ads.interstitialCloseWait = 1.f;
        settings.ads.rewardedLength = 2.f;
        settings.consentDialogState = adMediationSdk::consentDialogState::doesNotApply;
        eng::Random::Seed(11);
    }
    // The ad manager on the local SDK, with the settings as they are now.
    void Start() {
        eng::GameObject* object = eng::GameObject::Create("Ads");
        ads = object->AddComponent<adsManager>();
        // Manager and SDK take their ids from the same settings, so what one asks for is what the
        // other serves.
        ads->adSdkKey = settings.adSdkKey;
        ads->interstitialAdUnitId = settings.interstitialAdUnitId;
        ads->rewardedAdUnitId = settings.rewardedAdUnitId;
        ads->bannerAdUnitId = settings.bannerAdUnitId;
        sdk = object->AddComponent<localAdMediationSdk>();
        // A copy, so later changes to the fixture's settings do not reach a running SDK. A test
        // that wants that has to replace this pointer.
        sdk->settings = std::make_shared<kestrel::localServicesSO>(settings);
        ads->_sdk = sdk;
        // Subscribed before any frame runs. The start-up event comes after initLatency, so it
        // cannot be missed.
        sdk->OnSdkInitializedEvent.Subscribe(this, &localAdSdkTest::Started);
        sdk->Rewarded.OnAdReceivedRewardEvent.Subscribe(this, &localAdSdkTest::Rewarded);
        // Both ad kinds share the handlers for hidden and displayed. The tests show one ad at a
        // time, so the entries need not say which kind it was.
        sdk->Rewarded.OnAdHiddenEvent.Subscribe(this, &localAdSdkTest::Hidden);
        sdk->Interstitial.OnAdHiddenEvent.Subscribe(this, &localAdSdkTest::Hidden);
        sdk->Interstitial.OnAdClickedEvent.Subscribe(this, &localAdSdkTest::Clicked);
        sdk->Interstitial.OnAdDisplayedEvent.Subscribe(this, &localAdSdkTest::Displayed);
        sdk->Rewarded.OnAdDisplayedEvent.Subscribe(this, &localAdSdkTest::Displayed);
    }
    // Counts a frame as 1/60 s. The small margin keeps rounding in the summed floats from adding a
    // frame, so 0.1 s is 6 frames and 1 s is 60.
    void Seconds(float s) {
        for (float t = 0.f; t < s - 1e-4f; t += 1.f / 60.f) Frame();
    }
    // Starts and waits until both ads are in.
    void StartReady() {
        Start();
        // Start-up takes 0.25 s and a load 0.5 s, so both ads are due after about 0.75 s.
        Seconds(1.f);
        ASSERT_TRUE(sdk->IsInterstitialReady(settings.interstitialAdUnitId));
        ASSERT_TRUE(sdk->IsRewardedAdReady(settings.rewardedAdUnitId));
    }
    // Goes through the input system at the widget's screen position instead of calling the button,
    // so whatever lies on top there receives the tap.
    void Tap(eng::GameObject& widget) {
        eng::Input::InjectTap(eng::RectTransform::Of(widget).screenCenter());
        Frame();
    }
    // Aims at the place of the close button even while it is hidden. It needs an open page.
    void TapClose() { Tap(sdk->page()->closeButton->gameObject()); }

    // Keeps each report instead of just the latest, so the vector's size also shows how often the
    // SDK started.
    void Started(adMediationSdk::sdkConfiguration c) { consent.push_back(c.dialogState); }
    void Rewarded(const std::string&, const std::string&, int) { events.push_back("reward"); }
    void Hidden(const std::string&) { events.push_back("hidden"); }
    void Clicked(const std::string&) { events.push_back("clicked"); }
    void Displayed(const std::string&) { events.push_back("displayed"); }

    kestrel::localServicesSO settings;
    adsManager* ads = nullptr;
    localAdMediationSdk* sdk = nullptr;
    std::vector<adMediationSdk::consentDialogState> consent;
    std::vector<std::string> events;
};

TEST_F(localAdSdkTest, StartsAfterItsLatencyWithTheConsentStateOfItsSettings) {
    // Has to come before Start, which copies the settings.
    settings.consentDialogState = adMediationSdk::consentDialogState::applies;
    Start();
    Seconds(0.2f);
    EXPECT_TRUE(consent.empty());
    EXPECT_FALSE(sdk->IsInterstitialReady(settings.interstitialAdUnitId));
    Seconds(0.1f);
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0], adMediationSdk::consentDialogState::applies);
    // 12 + 6 + 27 frames make 0.75 s, where start-up latency plus load time are only just due, so
    // the ad is not in yet. Six frames later it must be.
    Seconds(0.45f);
    EXPECT_FALSE(sdk->IsRewardedAdReady(settings.rewardedAdUnitId)) << "a load takes its time";
    Seconds(0.1f);
    EXPECT_TRUE(sdk->IsRewardedAdReady(settings.rewardedAdUnitId));
    EXPECT_TRUE(ads->rewardedIsReady);
    // Long enough for a second start-up report to show itself if there were one.
    Seconds(5.f);
    EXPECT_EQ(consent.size(), 1u) << "it starts once";
}

TEST_F(localAdSdkTest, WithoutFillEveryLoadFailsAndTheManagerBacksOff) {
    settings.ads.fillRate = 0.f;
    Start();
    Seconds(1.f);
    // The loads fail at about 0.75 s, so one second holds exactly one failed attempt for each ad
    // kind.
    EXPECT_TRUE(log.Contains("Interstitial failed to load with error code: 204"));
    EXPECT_EQ(ads->interstitialRetryAttempt, 1);
    EXPECT_EQ(ads->rewardedRetryAttempt, 1);
    // With nothing loaded, the manager turns the request down by returning false.
    EXPECT_FALSE(ads->ShowRewarded());
    EXPECT_FALSE(ads->ShowInterstitial());
    // The second failure is due at about 0.75 + 2 + 0.5 = 3.25 s, and this wait ends at 3.6 s.
    Seconds(2.6f);  // 2 s of back-off, then half a second of loading
    EXPECT_EQ(ads->interstitialRetryAttempt, 2);
}

TEST_F(localAdSdkTest, TheSameSeedGivesTheSameLoadsAndFills) {
    settings.ads.fillRate = 0.5f;
    settings.ads.loadLatencyMin = 0.2f;
    settings.ads.loadLatencyMax = 3.f;
    // One full run from a fresh seed. The retry counters are noted in each of 2400 frames, so two
    // runs match only if each load failed or succeeded in the same frame.
    const auto run = [this] {
        std::vector<std::string> outcome;
        // Seeded before Start, so that the draws made from start-up on are the same in both runs.
        eng::Random::Seed(5);
        Start();
        for (int frame = 0; frame < 60 * 40; ++frame) {
            Frame();
            outcome.push_back(std::to_string(ads->interstitialRetryAttempt) + "/" +
                              std::to_string(ads->rewardedRetryAttempt));
        }
        // Manager and SDK share this object, so both go. The frame after it lets the removal
        // finish before the next run creates its own pair.
        eng::Destroy(&ads->gameObject());
        Frame();
        return outcome;
    };
    const auto first = run();
    EXPECT_EQ(first, run());
    // Guards against an empty proof: if no load had ever failed, both runs would be all "0/0" and
    // would match without showing anything about the fill.
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const std::string& s) {
        return s != "0/0";
    })) << "some loads failed in 40 s at half fill";
}

// Follows one ad through its life with a length of 2 s. The reward comes when the countdown ends,
// while the page is still open, and closing the page adds only the hidden event.
TEST_F(localAdSdkTest, ARewardedAdRewardsOnlyWhenWatchedToTheEnd) {
    StartReady();
    ASSERT_TRUE(ads->ShowRewarded());
    EXPECT_FALSE(sdk->IsRewardedAdReady(settings.rewardedAdUnitId)) << "showing uses the ad";
    ASSERT_TRUE(sdk->page());
    EXPECT_TRUE(sdk->page()->rewardBadge->activeSelf());
    Frame();
    EXPECT_EQ(events, std::vector<std::string>{"displayed"}) << "reported on the next frame";
    EXPECT_EQ(sdk->page()->countdownText->text(), "REWARD IN 2");
    Seconds(2.f);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "reward"}));
    EXPECT_EQ(sdk->page()->countdownText->text(), "REWARD EARNED!");
    TapClose();
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "reward", "hidden"}));
    EXPECT_FALSE(sdk->page());
    // Closing sets off the next load, which takes 0.5 s.
    Seconds(0.6f);
    EXPECT_TRUE(sdk->IsRewardedAdReady(settings.rewardedAdUnitId)) << "the next one loaded";
}

TEST_F(localAdSdkTest, ARewardedAdClosedEarlyGivesNoReward) {
    StartReady();
    ASSERT_TRUE(ads->ShowRewarded());
    Seconds(1.f);
    ASSERT_TRUE(sdk->page());
    EXPECT_TRUE(sdk->page()->closeButtonObj->activeSelf()) << "closable at any time";
    TapClose();
    // The ad was closed at about 1 s of 2. Waiting well past its full length shows that no reward
    // comes late either.
    Seconds(3.f);
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "hidden"}));
}

TEST_F(localAdSdkTest, AnInterstitialClosesOnlyAfterItsWaitAndCountsATapAsAClick) {
    StartReady();
    ASSERT_TRUE(ads->ShowInterstitial());
    // The pointer is good while the page is open. After the close the test asks the SDK again
    // instead of using it.
    localAdPage* page = sdk->page();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->rewardBadge->activeSelf());
    Frame();
    EXPECT_FALSE(page->closeButtonObj->activeSelf());
    EXPECT_EQ(page->countdownText->text(), "CLOSE IN 1");
    // A tap on the ad is reported as a click and leaves the page open.
    Tap(page->adButton->gameObject());
    EXPECT_EQ(events, (std::vector<std::string>{"displayed", "clicked"}));
    // Where the close button will be, a tap now lands on the ad.
    TapClose();
    EXPECT_TRUE(sdk->page()) << "not closable yet";
    Seconds(1.f);
    ASSERT_TRUE(page->closeButtonObj->activeSelf());
    TapClose();
    // Only the last event is compared, because the early tap at the close button's place landed on
    // the ad and may have added a click.
    EXPECT_EQ(events.back(), "hidden");
    EXPECT_FALSE(sdk->page());
}

TEST_F(localAdSdkTest, TheBackKeyClosesAnAdOnlyOnceItsCloseButtonShows) {
    StartReady();
    ASSERT_TRUE(ads->ShowInterstitial());
    Frame();
    // The press is followed by a frame before the result is checked. With the 1 s wait still
    // running, it must leave the page open.
    kestrel::backKey::Press();
    Frame();
    EXPECT_TRUE(sdk->page()) << "not closable yet, and nothing under it reacts";
    Seconds(1.f);
    kestrel::backKey::Press();
    Frame();
    EXPECT_EQ(events.back(), "hidden");
    EXPECT_FALSE(sdk->page());
}

TEST_F(localAdSdkTest, AnAdThatFailsToDisplayShowsNoPageAndSaysSoOnTheNextFrame) {
    settings.ads.displayFailRate = 1.f;
    // Loading is not affected by the display failure rate, so the ads still become ready and the
    // failure can only come from the show.
    StartReady();
    std::vector<int> failures;
    // Subscribe takes an object and a member function, so a small local type collects the codes.
    // Its reference writes into the vector the test reads.
    struct listener {
        std::vector<int>& codes;
        void Failed(const std::string&, int code) { codes.push_back(code); }
    } l{failures};
    sdk->Interstitial.OnAdDisplayFailedEvent.Subscribe(&l, &listener::Failed);
    // The show is accepted even though it will fail. The caller learns of the failure from the
    // event, not from the return value.
    ASSERT_TRUE(ads->ShowInterstitial());
    EXPECT_FALSE(sdk->page());
    EXPECT_TRUE(failures.empty()) << "never from inside the show";
    Frame();
    EXPECT_EQ(failures, std::vector<int>{localAdMediationSdk::kDisplayFailed});
}

TEST_F(localAdSdkTest, TheBannerLoadsAndIsOnScreenOnlyWhileShown) {
    Start();
    // Long enough for the banner to load, so what keeps it off the screen is that nobody has asked
    // for it.
    Seconds(1.f);
    EXPECT_FALSE(sdk->visibleBanner()) << "hidden until shown";
    ads->ShowBanner();
    Frame();
    eng::GameObject* banner = sdk->visibleBanner();
    ASSERT_TRUE(banner);
    // The strip is a child of the banner object, found by name. Its height, not the parent's, is
    // what must match the template.
    const eng::Rect strip =
        eng::RectTransform::Of(
            banner->transform().Find(localAdMediationSdk::kBannerStrip)->gameObject())
            .rect();
    EXPECT_FLOAT_EQ(strip.size.y, kestrel::adTemplates::kBannerHeight);
    ads->HideBanner();
    Frame();
    EXPECT_FALSE(sdk->visibleBanner());
}

TEST_F(localAdSdkTest, ABannerThatGetsNoAdTriesAgainLater) {
    settings.ads.fillRate = 0.f;
    settings.ads.bannerRetryDelay = 2.f;
    Start();
    Seconds(0.5f);  // started, the banner created
    ads->ShowBanner();
    Seconds(0.5f);
    EXPECT_FALSE(sdk->visibleBanner());
    // The SDK holds its own copy of the settings, so a filled copy is swapped in while it runs.
    // The fixture's settings stay at a fill rate of 0.
    sdk->settings = std::make_shared<kestrel::localServicesSO>([this] {
        auto filled = settings;
        filled.ads.fillRate = 1.f;
        return filled;
    }());
    // Just over the retry delay of 2 s. ShowBanner is not called again: the earlier request still
    // stands when the retry succeeds.
    Seconds(2.1f);
    EXPECT_TRUE(sdk->visibleBanner());
}

}  // namespace
