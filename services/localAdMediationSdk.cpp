/*
 * Simulates an ad service with one small state machine per ad unit: empty, loading, ready, showing
 * and back to empty. Load and Show begin a step, and Update carries on from there: posted answers
 * first, then the start-up wait, the loads and the banner. Refusals and the displayed event go
 * through Post, so they do not reach the caller inside its own call, while page events are raised
 * directly. One page at most is open, and showing_ names its unit.
 */
#include "services/localAdMediationSdk.h"

#include <utility>

#include "engine/assets/Templates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/localAdPage.h"

namespace kestrel {

void localAdMediationSdk::countdown::Set(float seconds) {
    left = seconds;
    setOnFrame = eng::Time::frameCount;
}

bool localAdMediationSdk::countdown::Run(float dt) {
    // Frame times do not add up to round seconds exactly.
    constexpr float kSlack = 1e-4f;
    // The frame that set the wait is not counted, so a load begun by a handler during Update loses
    // nothing to the loop that follows it. A wait of 0 is still over on its first Run.
    if (eng::Time::frameCount > setOnFrame) left -= dt;
    return left <= kSlack;
}

void localAdMediationSdk::Awake() {
    // ads() reads through this pointer, so it has to be set before anything asks for a latency or
    // a rate.
    if (!settings) settings = localServicesSO::Current();
}

const localAdsSettings& localAdMediationSdk::ads() const { return settings->ads; }

void localAdMediationSdk::SetSdkKey(const std::string& key) { sdkKey_ = key; }

void localAdMediationSdk::InitializeSdk() {
    if (initStarted_) return;
    initStarted_ = true;
    init_.Set(ads().initLatency);
    // Only a warning: Load checks the key again on each call, so one set later still counts.
    if (sdkKey_.empty()) eng::LogWarning("ad SDK started without a key: no ad will load");
}

void localAdMediationSdk::SetIsAgeRestrictedUser(bool restricted) { ageRestricted_ = restricted; }

void localAdMediationSdk::SetHasUserConsent(bool consent) { consent_ = consent; }

void localAdMediationSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, Interstitial, false);
}

bool localAdMediationSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(adUnitId);
}

void localAdMediationSdk::ShowInterstitial(const std::string& adUnitId) { Show(adUnitId); }

void localAdMediationSdk::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, Rewarded, true);
}

bool localAdMediationSdk::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(adUnitId);
}

void localAdMediationSdk::ShowRewardedAd(const std::string& adUnitId) { Show(adUnitId); }

void localAdMediationSdk::Post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void localAdMediationSdk::Load(const std::string& adUnitId, adCallbacks& callbacks, bool rewarded) {
    adUnit& unit = units_[adUnitId];
    unit.callbacks = &callbacks;
    unit.rewarded = rewarded;
    // A unit holds one ad: asking again while it loads, waits or shows changes nothing.
    if (unit.state != unitState::empty) return;
    if (!initialized_ || sdkKey_.empty()) {
        // The unit stays empty, so the game may simply ask again. The id is captured by value
        // because the caller's string may be gone when the answer is raised.
        Post([&callbacks, adUnitId] {
            callbacks.OnAdLoadFailedEvent.Raise(adUnitId, kNotInitialized);
        });
        return;
    }
    unit.state = unitState::loading;
    unit.load.Set(eng::Random::Range(ads().loadLatencyMin, ads().loadLatencyMax));
}

void localAdMediationSdk::AnswerLoad(const std::string& adUnitId, adUnit& unit) {
    // At a fill rate of 0.9 a draw of 0.35 brings an ad and a draw of 0.95 does not. The state
    // changes before the event, so a handler that loads again after a failure is accepted.
    if (eng::Random::Value() < ads().fillRate) {
        unit.state = unitState::ready;
        unit.callbacks->OnAdLoadedEvent.Raise(adUnitId);
    } else {
        unit.state = unitState::empty;
        unit.callbacks->OnAdLoadFailedEvent.Raise(adUnitId, kNoFill);
    }
}

bool localAdMediationSdk::IsReady(const std::string& adUnitId) const {
    // Looks the id up without adding it, so asking about an unknown unit leaves units_ as it was.
    const auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.state == unitState::ready;
}

void localAdMediationSdk::Show(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    // A refused unit keeps its state, so an ad that is ready stays ready while another page is
    // open. An id that was never loaded has no callbacks and gets no answer.
    if (it == units_.end() || it->second.state != unitState::ready || page_) {
        if (it != units_.end() && it->second.callbacks) {
            adCallbacks* callbacks = it->second.callbacks;
            Post([callbacks, adUnitId] {
                callbacks->OnAdDisplayFailedEvent.Raise(adUnitId, kAdNotReady);
            });
        }
        return;
    }
    adUnit& unit = it->second;
    adCallbacks* callbacks = unit.callbacks;
    // Showing uses the ad up, whether or not it then reaches the screen.
    unit.state = unitState::empty;
    if (eng::Random::Value() < ads().displayFailRate) {
        Post([callbacks, adUnitId] {
            callbacks->OnAdDisplayFailedEvent.Raise(adUnitId, kDisplayFailed);
        });
        return;
    }
    localAdPage* page = eng::Templates::InstantiateWith<localAdPage>(kPageTemplate, &transform());
    if (!page) {
        Post([callbacks, adUnitId] {
            callbacks->OnAdDisplayFailedEvent.Raise(adUnitId, kDisplayFailed);
        });
        return;
    }
    // Only now is there a page, so the unit goes from empty to showing. The page handlers find
    // their unit through showing_.
    unit.state = unitState::showing;
    showing_ = adUnitId;
    page_ = page;
    page->OnClicked.Subscribe(this, &localAdMediationSdk::PageClicked);
    page->OnWatchedToEnd.Subscribe(this, &localAdMediationSdk::PageWatchedToEnd);
    page->OnCloseRequested.Subscribe(this, &localAdMediationSdk::PageCloseRequested);
    page->Open(unit.rewarded ? localAdPage::kind::rewarded : localAdPage::kind::interstitial,
               unit.rewarded ? ads().rewardedLength : ads().interstitialCloseWait);
    // Needs both consent and no age restriction; the starting values, restricted and without
    // consent, give a page that is not personalised.
    page->SetPersonalised(consent_ && !ageRestricted_);
    Post([callbacks, adUnitId] { callbacks->OnAdDisplayedEvent.Raise(adUnitId); });
}

void localAdMediationSdk::PageClicked() {
    const adUnit& unit = units_[showing_];
    unit.callbacks->OnAdClickedEvent.Raise(showing_);
}

void localAdMediationSdk::PageWatchedToEnd() {
    // The reward does not end the ad: the unit stays in showing until the page asks to close.
    Rewarded.OnAdReceivedRewardEvent.Raise(showing_, kRewardLabel, kRewardAmount);
}

void localAdMediationSdk::PageCloseRequested() {
    adUnit& unit = units_[showing_];
    // The unit is looked up before showing_ is emptied, and the id is kept in a local for the
    // event. Everything is cleared before that event, so its handler can load this unit again or
    // show another at once.
    const std::string adUnitId = std::exchange(showing_, {});
    unit.state = unitState::empty;
    if (page_) eng::Destroy(&page_->gameObject());
    page_.reset();
    unit.callbacks->OnAdHiddenEvent.Raise(adUnitId);
}

void localAdMediationSdk::CreateBannerAtBottomCenter(const std::string& adUnitId) {
    // There is one banner per SDK object; a second call is ignored, even with another id.
    if (banner_.created) return;
    banner_.adUnitId = adUnitId;
    banner_.created = true;
    // The wait is drawn here but runs only after the SDK has started, because UpdateBanner does
    // not count it earlier.
    banner_.load.Set(eng::Random::Range(ads().loadLatencyMin, ads().loadLatencyMax));
}

void localAdMediationSdk::SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    if (adUnitId != banner_.adUnitId) return;
    // Kept even when there is no strip yet; UpdateBanner applies it once the banner object is
    // made.
    banner_.color = color;
    if (!banner_.object) return;
    if (eng::Transform* strip = banner_.object->transform().Find(kBannerStrip))
        if (auto* background = strip->gameObject().GetComponent<eng::Image>())
            background->SetColor(color);
}

void localAdMediationSdk::ShowBanner(const std::string& adUnitId) {
    // Records the wish only. UpdateBanner acts on it, so a banner asked for while still loading
    // appears when its load succeeds.
    if (adUnitId == banner_.adUnitId) banner_.wanted = true;
}

void localAdMediationSdk::HideBanner(const std::string& adUnitId) {
    if (adUnitId == banner_.adUnitId) banner_.wanted = false;
}

localAdPage* localAdMediationSdk::page() const { return page_.get(); }

eng::GameObject* localAdMediationSdk::visibleBanner() const {
    return banner_.object && banner_.object->activeSelf() ? banner_.object.get() : nullptr;
}

void localAdMediationSdk::UpdateBanner(float dt) {
    if (!banner_.created) return;
    if (!banner_.loaded && initialized_) {
        if (banner_.load.Run(dt)) {
            // Without a key no random number is drawn; the try counts as failed and is repeated
            // after bannerRetryDelay.
            if (!sdkKey_.empty() && eng::Random::Value() < ads().fillRate) {
                banner_.loaded = true;
                banner_.object = eng::Templates::Instantiate(kBannerTemplate, &transform());
                SetBannerBackgroundColor(banner_.adUnitId, banner_.color);
            } else {
                banner_.load.Set(ads().bannerRetryDelay);
            }
        }
    }
    if (banner_.object) banner_.object->SetActive(banner_.wanted);
}

void localAdMediationSdk::Update() {
    // Unscaled time keeps ads loading while the game is paused.
    const float dt = eng::Time::unscaledDeltaTime;
    // Answers given in an earlier frame come first, in the order they were given.
    std::vector<std::function<void()>> due;
    // Swapped out first because a handler may Post again; that answer waits for the next Update
    // instead of growing the list being walked.
    due.swap(posted_);
    for (auto& fn : due) fn();

    if (initStarted_ && !initialized_) {
        if (init_.Run(dt)) {
            // Set before the event, so loads requested by its handler are accepted.
            initialized_ = true;
            OnSdkInitializedEvent.Raise(sdkConfiguration{settings->consentDialogState});
        }
    }
    // A handler raised in here may load a new unit; inserting into a std::map leaves the iteration
    // and the references valid.
    for (auto& [adUnitId, unit] : units_) {
        if (unit.state != unitState::loading) continue;
        if (unit.load.Run(dt)) AnswerLoad(adUnitId, unit);
    }
    UpdateBanner(dt);
}

}  // namespace kestrel
