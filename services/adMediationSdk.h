#pragma once
// The ad-mediation SDK as the game uses it: the account key and start-up, the consent and
// age flags, interstitial and rewarded ads by ad unit (load, readiness, show), a banner at the
// bottom centre of the screen, and the callbacks of each format. Callbacks arrive on the main
// thread and never from inside the call that caused them (a show reports back on a later
// frame), so a caller may subscribe to what a show leads to after the show has returned.
// A phone build puts the vendor's SDK behind this; game code never sees which one it is.
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Event.h"

namespace kestrel {

class adMediationSdk {
  public:
    enum class consentDialogState { unknown, applies, doesNotApply };
    // What the SDK reports once it has started.
    struct sdkConfiguration {
        consentDialogState dialogState = consentDialogState::unknown;
    };

    // The callbacks of one full-screen format; every one names its ad unit.
    struct adCallbacks {
        eng::Event<const std::string&> OnAdLoadedEvent;
        eng::Event<const std::string&, int> OnAdLoadFailedEvent;  // error code
        eng::Event<const std::string&, int> OnAdDisplayFailedEvent;
        eng::Event<const std::string&> OnAdDisplayedEvent;
        eng::Event<const std::string&> OnAdClickedEvent;
        // The ad has been closed.
        eng::Event<const std::string&> OnAdHiddenEvent;
    };
    struct rewardedCallbacks : adCallbacks {
        // The ad was watched to its end: reward label and amount. Comes before the hide.
        eng::Event<const std::string&, const std::string&, int> OnAdReceivedRewardEvent;
    };

    virtual ~adMediationSdk() = default;

    // Raised once, when InitializeSdk has finished.
    eng::Event<sdkConfiguration> OnSdkInitializedEvent;
    adCallbacks Interstitial;
    rewardedCallbacks Rewarded;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;
    virtual void SetIsAgeRestrictedUser(bool restricted) = 0;
    virtual void SetHasUserConsent(bool consent) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // The banner loads itself once created and stays hidden until shown.
    virtual void CreateBannerAtBottomCenter(const std::string& adUnitId) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
};

}  // namespace kestrel
