#pragma once
// An ad manager in the scene on a scripted SDK with a rewarded ad ready, for the pages that
// offer rewards: Watch() plays the shown ad to its end and closes it.
#include "engine/core/GameObject.h"
#include "scriptedAdSdk.h"
#include "services/adsManager.h"

struct scriptedAds {
    static constexpr const char* kRewarded = "rewarded-unit";

    // Before the scene's first frame, so the manager starts with it.
    void Create() {
        manager = eng::GameObject::Create("Ads")->AddComponent<kestrel::adsManager>();
        manager->adSdkKey = "key";
        manager->interstitialAdUnitId = "interstitial-unit";
        manager->rewardedAdUnitId = kRewarded;
        manager->bannerAdUnitId = "banner-unit";
        manager->_sdk = &sdk;
    }
    // After the manager's start: the SDK is up and a rewarded ad has loaded.
    void Ready() {
        sdk.Start();
        sdk.rewardedReady = true;
    }
    void Watch() {
        sdk.Rewarded.OnAdReceivedRewardEvent.Raise(kRewarded, "coins", 1);
        sdk.Rewarded.OnAdHiddenEvent.Raise(kRewarded);
    }

    scriptedAdSdk sdk;
    kestrel::adsManager* manager = nullptr;
};
