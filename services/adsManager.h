#pragma once
// The game's side of the ad-mediation SDK: starts it, keeps one interstitial and one rewarded
// ad loaded (reloading after failures with a growing back-off on scaled game time), shows the
// banner while a race runs, gates interstitials between levels, asks for consent at the first
// start when the SDK says consent rules apply, and reports ad events to the race holder's
// analytics. One for the whole run of the app: it survives scene loads, and a copy arriving
// with a reloaded start-up scene removes itself.
//
// A page that offers a reward shows the rewarded ad, and only when ShowRewarded() returned
// true subscribes its handler to OnFinishWatchRewardes; the handler unsubscribes itself. An ad
// that ends without its reward (closed early, or failed to display) drops every handler of
// OnFinishWatchRewardes, so a later reward reaches only the offer that showed that ad, and
// raises OnCloseRewardedWithoutReward for a page that wants its offer back.
#include <cstdint>
#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "services/adMediationSdk.h"

namespace kestrel {

class adsManager : public eng::Behaviour {
  public:
    // Strictly more than this since the last interstitial or reward allows an interstitial.
    static constexpr float kInterstitialGap = 30.f;
    // The rewarded back-off stops growing at 2^6 s.
    static constexpr int kRewardedMaxBackoffExponent = 6;
    static constexpr const char* kInterstitialType = "interstitial";
    static constexpr const char* kInterstitialPlacement = "level_continue";
    static constexpr const char* kRewardedType = "rewarded";
    static constexpr const char* kRewardedPlacement = "bonus";

    static inline adsManager* Instance = nullptr;
    std::string adSdkKey;
    std::string interstitialAdUnitId;
    int32_t interstitialRetryAttempt = 0;
    bool interstitialEventWasSend = false;  // nothing reads it
    std::string rewardedAdUnitId;
    int32_t rewardedRetryAttempt = 0;
    bool rewardedEventWasSend = false;  // nothing reads it
    // True after a rewarded ad has loaded, false after a failed load; nothing reads it.
    bool rewardedIsReady = false;
    std::string bannerAdUnitId;
    glm::vec4 banerBkgColor{1.f, 1.f, 1.f, 1.f};
    // The player has earned the reward of the rewarded ad being shown.
    eng::Event<> OnFinishWatchRewardes;
    // The interstitial has closed, or failed to display after it was shown.
    eng::Event<> OnFinishWatchInterstitial;
    // Seconds of scaled time since the last interstitial closed or reward was granted; counts
    // only while alreadyPlayVideo.
    float timerSinceVideoPlay = 0.f;
    // A video ad has been shown in this run of the app.
    bool alreadyPlayVideo = false;
    // The SDK has started and said that consent rules do not apply.
    bool loaded = false;
    // The rewarded ad being shown ended without its reward.
    eng::Event<> OnCloseRewardedWithoutReward;

    // The SDK this manager drives; set by the scene that creates the manager, lives on the
    // same object.
    adMediationSdk* _sdk = nullptr;

    // The first start's consent step: loads the level at once when the SDK has already said
    // that no consent is needed, and in every case decides when the SDK reports its start.
    void GDPRInitialize();
    // The player has accepted the privacy terms.
    void AcceptPrivacy();
    // No video ad yet in this run, or more than 30 s since the last one ended.
    bool CheckForInterstitial() const;
    // Shows the interstitial when one is ready; false (and nothing happens) otherwise.
    bool ShowInterstitial();
    // Shows the rewarded ad when one is ready; false (and nothing happens) otherwise.
    bool ShowRewarded();
    void ShowBanner();
    void HideBanner();
    void ResetPlayVideoAtributes();
    void LoadInterstitial();
    void LoadRewardedAd();

    // Seconds before the next load after this many failures in a row.
    static float InterstitialRetryDelay(int32_t attempt);
    static float RewardedRetryDelay(int32_t attempt);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void OnSdkInitialized(adMediationSdk::sdkConfiguration configuration);
    void OnConsentConfiguration(adMediationSdk::sdkConfiguration configuration);

    void OnInterstitialLoaded(const std::string& adUnitId);
    void OnInterstitialLoadFailed(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayFailed(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayed(const std::string& adUnitId);
    void OnInterstitialClicked(const std::string& adUnitId);
    void OnInterstitialHidden(const std::string& adUnitId);

    void OnRewardedLoaded(const std::string& adUnitId);
    void OnRewardedLoadFailed(const std::string& adUnitId, int errorCode);
    void OnRewardedDisplayFailed(const std::string& adUnitId, int errorCode);
    void OnRewardedDisplayed(const std::string& adUnitId);
    void OnRewardedClicked(const std::string& adUnitId);
    void OnRewardedHidden(const std::string& adUnitId);
    void OnRewardedReceivedReward(const std::string& adUnitId, const std::string& label,
                                  int amount);
    // The rewarded ad being shown is over without its reward.
    void EndRewardedWithoutReward();

    // The rewarded ad being shown has granted its reward.
    bool rewardGranted_ = false;
};

}  // namespace kestrel
