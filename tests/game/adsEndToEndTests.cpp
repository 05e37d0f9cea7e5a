// The ads of a player's first levels, from the start-up scene through the real pages and the
// local ad SDK, every press a tap: the privacy window at the first start, the banner during
// the race, MULTIPLY through a rewarded ad watched to its end with the multiplied coins saved,
// no interstitial after the first level and one after the second.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "autopilotRaceTest.h"
#include "devtools/pageAutopilot.h"
#include "engine/core/Random.h"
#include "engine/core/Scenes.h"
#include "game/levelManager.h"
#include "game/loading.h"
#include "game/myData.h"
#include "game/playerManager.h"
#include "services/adsManager.h"
#include "services/localAdMediationSdk.h"
#include "services/localAdPage.h"
#include "servicesSettingsScope.h"
#include "ui/uiManager.h"
#include "ui/winPageUI.h"

namespace {

using kestrel::localAdPage;
using kestrel::pageAutopilot;
using kestrel::uiManager;

class adsEndToEnd : public autopilotRaceTest {
  protected:
    adsEndToEnd() : services(servicesSettingsScope::consent::applies) {
        // Ads that are always there and always show, so the run takes every step.
        services.settings.ads.fillRate = 1.f;
        services.settings.ads.displayFailRate = 0.f;
        services.Apply();
    }
    bool Until(const std::function<bool()>& done, float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
            if (done()) return true;
            Frame();
            Watch();
        }
        return done();
    }
    // Notes what the player sees in each frame.
    void Watch() {
        const auto* loader = kestrel::loading::Instance;
        const bool privacyNow = loader && loader->privacyObj && loader->privacyObj->activeSelf();
        privacyShows += privacyNow && !privacyBefore;
        privacyBefore = privacyNow;
        if (localAdPage* page = Sdk() ? Sdk()->page() : nullptr) {
            const bool rewarded = page->myKind() == localAdPage::kind::rewarded;
            (rewarded ? rewardedSeenIn : interstitialSeenIn) = eng::Scenes::ActiveName();
        }
        if (uiManager::Instance && uiManager::Instance->buttonsPanelObj &&
            uiManager::Instance->buttonsPanelObj->activeSelf())
            bannerDuringRace |= Sdk() && Sdk()->visibleBanner();
    }
    static kestrel::localAdMediationSdk* Sdk() {
        return kestrel::adsManager::Instance ? dynamic_cast<kestrel::localAdMediationSdk*>(
                                                   kestrel::adsManager::Instance->_sdk)
                                             : nullptr;
    }
    static bool OnStartPageOf(const char* level) {
        return eng::Scenes::ActiveName() == level && uiManager::Instance &&
               uiManager::Instance->startPageObj && uiManager::Instance->startPageObj->activeSelf();
    }
    static bool WinPageShown() {
        return uiManager::Instance && uiManager::Instance->winPageObj &&
               uiManager::Instance->winPageObj->activeSelf();
    }
    kestrel::myData Saved() {
        return kestrel::myData::FromJson(ReadSave(), {}, "test").value_or(kestrel::myData{});
    }

    servicesSettingsScope services;
    int privacyShows = 0;
    bool privacyBefore = false;
    bool bannerDuringRace = false;
    std::string rewardedSeenIn;
    std::string interstitialSeenIn;
};

TEST_F(adsEndToEnd, TheFirstLevelsMultiplyThroughAWatchedAdAndShowAnInterstitialAfterTheSecond) {
    eng::Random::Seed(2);
    pageAutopilot::multiplyShare = 1.f;
    pageAutopilot::closeRewardedEarlyShare = 0.f;
    world.LoadNow("Loading");
    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 1"); }, 10.f));
    EXPECT_EQ(privacyShows, 1) << "the first start asks for consent";
    EXPECT_TRUE(Saved().privacy);

    ASSERT_TRUE(Until(WinPageShown, 120.f)) << "level 1 won";
    const int coins = kestrel::playerManager::Instance->money;
    const int reward = kestrel::levelManager::Instance->finalMultiplier;
    ASSERT_GT(reward, 0);
    EXPECT_TRUE(bannerDuringRace);
    const eng::Ref<kestrel::winPageUI> page = uiManager::Instance->_winPageUi;
    int mult = 0;
    ASSERT_TRUE(Until(
        [&] {
            if (page) mult = page->mult;
            return OnStartPageOf("Level 2");
        },
        30.f));
    EXPECT_EQ(rewardedSeenIn, "Level 1") << "MULTIPLY played the rewarded ad";
    EXPECT_TRUE(log.Contains("OnADSFinish watched type rewarded"));
    EXPECT_TRUE(mult == 2 || mult == 3) << mult;
    EXPECT_EQ(Saved().money, coins + reward * mult) << "the multiplied reward saved";
    EXPECT_TRUE(interstitialSeenIn.empty()) << "no interstitial after the first level";

    // Level 2, left with "no thanks": more than 30 s since the reward, so an interstitial.
    pageAutopilot::multiplyShare = 0.f;
    bannerDuringRace = false;
    ASSERT_TRUE(Until(WinPageShown, 120.f)) << "level 2 won";
    EXPECT_TRUE(bannerDuringRace);
    ASSERT_TRUE(Until([] { return OnStartPageOf("Level 3"); }, 30.f));
    EXPECT_EQ(interstitialSeenIn, "Level 2") << "between the second and the third level";
    EXPECT_EQ(Saved().mainLevel, 2);
    EXPECT_EQ(privacyShows, 1) << "asked once only";
}

}  // namespace
