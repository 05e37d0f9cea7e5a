/*
 * Runs the game's interstitial, rewarded and banner ads through adMediationSdk, from one instance
 * that outlives scene changes. Start launches the SDK, and its completion callback attaches the ad
 * handlers and requests the first ads. After that each full-screen format keeps itself stocked: a
 * closed or failed show requests the next ad, and a failed load schedules a retry. The show
 * methods only start an ad; its outcome reaches the game later through the finish and close
 * events. alreadyPlayVideo and timerSinceVideoPlay are shared by both formats and space out
 * interstitials.
 */
#include "services/adsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scenes.h"
#include "engine/core/Time.h"
#include "game/gameManager.h"
#include "game/loading.h"

namespace kestrel {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// Ad events are reported by the race holder of the level being played; the start-up scene
// has none, and what happens there goes unreported.
void ReportReady(const char* adType, const char* placement) {
    if (gameManager::Instance) gameManager::Instance->OnAdsVideoReady(true, adType, placement);
}
void ReportStarted(const char* adType, const char* placement) {
    if (gameManager::Instance) gameManager::Instance->OnAdsVideoStarted(adType, placement);
}
void ReportFinished(const char* result, const char* adType, const char* placement) {
    if (gameManager::Instance) gameManager::Instance->OnAdsVideoFinished(result, adType, placement);
}
}  // namespace

// Doubles with each failure in a row: attempt 1 gives 2, attempt 3 gives 8.
float adsManager::InterstitialRetryDelay(int32_t attempt) {
    return std::exp2(static_cast<float>(attempt));
}

// Doubles in the same way until the attempt reaches kRewardedMaxBackoffExponent; later attempts
// all wait equally long.
float adsManager::RewardedRetryDelay(int32_t attempt) {
    return std::exp2(static_cast<float>(std::min(kRewardedMaxBackoffExponent, attempt)));
}

// The first instance wins. A later one, such as the copy made when its scene loads again, destroys
// its whole game object and leaves Instance alone.
void adsManager::Awake() {
    if (Instance && Instance != this) {
        eng::Destroy(&gameObject());
        return;
    }
    Instance = this;
    eng::Scenes::DontDestroyOnLoad(&gameObject());
}

// A duplicate being destroyed must not clear the pointer to the surviving instance.
void adsManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void adsManager::Start() {
    // Keeps a duplicate that is already marked for destruction from starting the SDK a second
    // time.
    if (Instance != this || !_sdk) return;
    _sdk->OnSdkInitializedEvent.Subscribe(this, &adsManager::OnSdkInitialized);
    _sdk->SetSdkKey(adSdkKey);
    _sdk->InitializeSdk();
    _sdk->SetIsAgeRestrictedUser(false);
}

void adsManager::Update() {
    if (alreadyPlayVideo) timerSinceVideoPlay += eng::Time::deltaTime;
}

// Handlers are attached before each first load so that its result is not missed. This relies on
// the initialised event being raised once; a second run would request everything again and could
// attach the handlers twice.
void adsManager::OnSdkInitialized(adMediationSdk::sdkConfiguration /*configuration*/) {
    adMediationSdk::adCallbacks& interstitial = _sdk->Interstitial;
    interstitial.OnAdLoadedEvent.Subscribe(this, &adsManager::OnInterstitialLoaded);
    interstitial.OnAdLoadFailedEvent.Subscribe(this, &adsManager::OnInterstitialLoadFailed);
    interstitial.OnAdDisplayFailedEvent.Subscribe(this, &adsManager::OnInterstitialDisplayFailed);
    interstitial.OnAdDisplayedEvent.Subscribe(this, &adsManager::OnInterstitialDisplayed);
    interstitial.OnAdClickedEvent.Subscribe(this, &adsManager::OnInterstitialClicked);
    interstitial.OnAdHiddenEvent.Subscribe(this, &adsManager::OnInterstitialHidden);
    LoadInterstitial();

    adMediationSdk::rewardedCallbacks& rewarded = _sdk->Rewarded;
    rewarded.OnAdLoadedEvent.Subscribe(this, &adsManager::OnRewardedLoaded);
    rewarded.OnAdLoadFailedEvent.Subscribe(this, &adsManager::OnRewardedLoadFailed);
    rewarded.OnAdDisplayFailedEvent.Subscribe(this, &adsManager::OnRewardedDisplayFailed);
    rewarded.OnAdDisplayedEvent.Subscribe(this, &adsManager::OnRewardedDisplayed);
    rewarded.OnAdClickedEvent.Subscribe(this, &adsManager::OnRewardedClicked);
    rewarded.OnAdHiddenEvent.Subscribe(this, &adsManager::OnRewardedHidden);
    rewarded.OnAdReceivedRewardEvent.Subscribe(this, &adsManager::OnRewardedReceivedReward);
    LoadRewardedAd();

    _sdk->CreateBannerAtBottomCenter(bannerAdUnitId);
    _sdk->SetBannerBackgroundColor(bannerAdUnitId, banerBkgColor);
}

// With loaded already set, the scene loads at once. Otherwise the decision waits for
// OnConsentConfiguration, so the first call has to come before the SDK finishes starting.
void adsManager::GDPRInitialize() {
    eng::Log(std::string("GDPR INIT ") + TrueFalse(loaded));
    if (loaded && loading::Instance) loading::Instance->LoadScene();
    if (_sdk) _sdk->OnSdkInitializedEvent.Subscribe(this, &adsManager::OnConsentConfiguration);
}

void adsManager::OnConsentConfiguration(adMediationSdk::sdkConfiguration configuration) {
    // The SDK starts once per run; the handler has nothing more to wait for.
    _sdk->OnSdkInitializedEvent.Unsubscribe(this, &adsManager::OnConsentConfiguration);
    // Only applies holds the game at the privacy screen, with loaded still false. Both unknown and
    // doesNotApply go on to load the scene.
    if (configuration.dialogState == adMediationSdk::consentDialogState::applies) {
        eng::Log("GDPR ACTIVATE PRIVACY");
        if (loading::Instance) loading::Instance->ActivatePrivacy();
        return;
    }
    loaded = true;
    eng::Log("GDPR LOAD SCENE");
    if (loading::Instance) loading::Instance->LoadScene();
}

void adsManager::AcceptPrivacy() {
    if (_sdk) _sdk->SetHasUserConsent(true);
}

// Before the first video the answer is always true. Afterwards the timer must exceed
// kInterstitialGap; a timer exactly equal to it still gives false.
bool adsManager::CheckForInterstitial() const {
    return !alreadyPlayVideo || timerSinceVideoPlay > kInterstitialGap;
}

// True means a show was requested, and OnFinishWatchInterstitial follows when the ad closes or
// fails to display. On false nothing was started, so the caller must not wait for that event.
bool adsManager::ShowInterstitial() {
    if (!_sdk || !_sdk->IsInterstitialReady(interstitialAdUnitId)) return false;
    _sdk->ShowInterstitial(interstitialAdUnitId);
    alreadyPlayVideo = true;
    ReportStarted(kInterstitialType, kInterstitialPlacement);
    return true;
}

bool adsManager::ShowRewarded() {
    if (!_sdk || !_sdk->IsRewardedAdReady(rewardedAdUnitId)) return false;
    // Cleared before each show: a true left from the previous ad would make OnRewardedHidden skip
    // the no-reward ending.
    rewardGranted_ = false;
    _sdk->ShowRewardedAd(rewardedAdUnitId);
    alreadyPlayVideo = true;
    ReportStarted(kRewardedType, kRewardedPlacement);
    return true;
}

void adsManager::ShowBanner() {
    if (_sdk) _sdk->ShowBanner(bannerAdUnitId);
}

void adsManager::HideBanner() {
    if (_sdk) _sdk->HideBanner(bannerAdUnitId);
}

// Restarts the gap as if a video had just ended, so CheckForInterstitial refuses until more than
// kInterstitialGap has passed.
void adsManager::ResetPlayVideoAtributes() {
    alreadyPlayVideo = true;
    timerSinceVideoPlay = 0.f;
}

void adsManager::LoadInterstitial() {
    if (_sdk) _sdk->LoadInterstitial(interstitialAdUnitId);
}

void adsManager::LoadRewardedAd() {
    if (_sdk) _sdk->LoadRewardedAd(rewardedAdUnitId);
}

void adsManager::OnInterstitialLoaded(const std::string& /*adUnitId*/) {
    interstitialRetryAttempt = 0;
    ReportReady(kInterstitialType, kInterstitialPlacement);
}

void adsManager::OnInterstitialLoadFailed(const std::string& /*adUnitId*/, int errorCode) {
    eng::Log("Interstitial failed to load with error code: " + std::to_string(errorCode));
    // Counted before the delay is computed, so the first retry waits 2 rather than 1. A successful
    // load sets the count back to 0.
    ++interstitialRetryAttempt;
    Invoke([this] { LoadInterstitial(); }, InterstitialRetryDelay(interstitialRetryAttempt));
}

void adsManager::OnInterstitialDisplayFailed(const std::string& /*adUnitId*/, int /*errorCode*/) {
    LoadInterstitial();
    // The continue flow waits for the interstitial to end; one that never showed has ended.
    OnFinishWatchInterstitial.Raise();
}

void adsManager::OnInterstitialDisplayed(const std::string& /*adUnitId*/) {
    ReportFinished("watched", kInterstitialType, kInterstitialPlacement);
}

void adsManager::OnInterstitialClicked(const std::string& /*adUnitId*/) {
    ReportFinished("clicked", kInterstitialType, kInterstitialPlacement);
}

void adsManager::OnInterstitialHidden(const std::string& /*adUnitId*/) {
    OnFinishWatchInterstitial.Raise();
    // The gap is measured from the ad's close, so the time it spent on screen does not count.
    alreadyPlayVideo = true;
    timerSinceVideoPlay = 0.f;
    LoadInterstitial();
}

void adsManager::OnRewardedLoaded(const std::string& /*adUnitId*/) {
    rewardedRetryAttempt = 0;
    // ShowRewarded does not read this flag; it asks the SDK whether an ad is ready.
    rewardedIsReady = true;
    ReportReady(kRewardedType, kRewardedPlacement);
}

void adsManager::OnRewardedLoadFailed(const std::string& /*adUnitId*/, int /*errorCode*/) {
    rewardedIsReady = false;
    ++rewardedRetryAttempt;
    Invoke([this] { LoadRewardedAd(); }, RewardedRetryDelay(rewardedRetryAttempt));
}

void adsManager::OnRewardedDisplayFailed(const std::string& /*adUnitId*/, int /*errorCode*/) {
    LoadRewardedAd();
    EndRewardedWithoutReward();
}

// Nothing is reported here, because a rewarded ad counts as watched only when its reward arrives.
void adsManager::OnRewardedDisplayed(const std::string& /*adUnitId*/) {}

void adsManager::OnRewardedClicked(const std::string& /*adUnitId*/) {
    ReportFinished("clicked", kRewardedType, kRewardedPlacement);
}

void adsManager::OnRewardedHidden(const std::string& /*adUnitId*/) {
    LoadRewardedAd();
    // The reward callback comes before the hide, so a flag still false here means the ad was
    // closed early.
    if (!rewardGranted_) EndRewardedWithoutReward();
}

void adsManager::OnRewardedReceivedReward(const std::string& /*adUnitId*/,
                                          const std::string& /*label*/, int /*amount*/) {
    rewardGranted_ = true;
    // The reward settles this show. Listeners for the no-reward ending are dropped, or they would
    // fire when a later ad is closed early.
    OnCloseRewardedWithoutReward.Clear();
    OnFinishWatchRewardes.Raise();
    timerSinceVideoPlay = 0.f;
    alreadyPlayVideo = true;
    ReportFinished("watched", kRewardedType, kRewardedPlacement);
}

// Drops the reward listeners first, so a later reward cannot run them for this show. The close
// listeners are cleared after the raise, which makes them one-shot: each show that needs them has
// to subscribe again.
void adsManager::EndRewardedWithoutReward() {
    OnFinishWatchRewardes.Clear();
    OnCloseRewardedWithoutReward.Raise();
    OnCloseRewardedWithoutReward.Clear();
}

}  // namespace kestrel
