/*
 * Stands in for the ad network in tests and does nothing on its own. Calls from the ad manager are
 * stored in public fields, and readiness is whatever the test last set. Loading an ad neither
 * makes it ready nor raises a callback: the test sets the flag and raises the inherited events
 * itself.
 */
#pragma once
// An ad SDK the test answers by hand: it records what the ad manager asks for, reports ads as
// ready when the test says so, and delivers the callbacks the test raises.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "services/adMediationSdk.h"

class scriptedAdSdk : public kestrel::adMediationSdk {
  public:
    struct load {
        std::string adUnitId;
        double at;  // scaled game time of the request
    };
    // Interstitial and rewarded requests share this list in call order, so retry delays can be
    // read from the times; LoadsOf separates them by unit id.
    std::vector<load> loads;
    std::vector<std::string> shows;
    std::string key;
    bool initialized = false;
    // Starts at true and consent at false, so a manager that reports the opposite leaves a visible
    // change.
    bool ageRestricted = true;
    bool consent = false;
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::string bannerCreated;
    bool bannerShown = false;

    void SetSdkKey(const std::string& k) override { key = k; }
    void InitializeSdk() override { initialized = true; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted = restricted; }
    void SetHasUserConsent(bool c) override { consent = c; }
    void LoadInterstitial(const std::string& id) override {
        loads.push_back({id, eng::Time::time});
    }
    // The id is ignored: one flag answers for whichever unit is asked about.
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& id) override { shows.push_back(id); }
    void LoadRewardedAd(const std::string& id) override { loads.push_back({id, eng::Time::time}); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& id) override { shows.push_back(id); }
    void CreateBannerAtBottomCenter(const std::string& id) override { bannerCreated = id; }
    void SetBannerBackgroundColor(const std::string&, glm::vec4) override {}
    void ShowBanner(const std::string&) override { bannerShown = true; }
    void HideBanner(const std::string&) override { bannerShown = false; }

    int LoadsOf(const std::string& id) const {
        int n = 0;
        for (const load& l : loads) n += l.adUnitId == id;
        return n;
    }
    // Delivers the initialisation callback by hand. It does not look at initialized, so a test can
    // raise it without InitializeSdk having been called.
    void Start(consentDialogState state = consentDialogState::doesNotApply) {
        OnSdkInitializedEvent.Raise(sdkConfiguration{state});
    }
};
