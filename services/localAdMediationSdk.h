#pragma once
// The ad-mediation SDK of desktop and test builds, behaving like a real one: it starts after a
// short delay and reports the consent state of its settings; a load takes a random latency
// and gets an ad by the fill rate, else fails with "no fill"; a shown ad may still fail to
// display, and otherwise is a full-screen house ad page on its own canvas above the game
// (templates "Prefabs/Ads/HouseAd" and "Prefabs/Ads/Banner"); the banner loads, retries and
// sits at the bottom of the screen while shown. Every random choice draws from the game's
// seeded generator and every delay runs on real frame time, so a seeded headless run is
// repeatable. Lives on the ad manager's object; its pages live under it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/adMediationSdk.h"
#include "services/localServicesSO.h"

namespace kestrel {

class localAdPage;

class localAdMediationSdk : public eng::Behaviour, public adMediationSdk {
  public:
    static constexpr const char* kPageTemplate = "Prefabs/Ads/HouseAd";
    static constexpr const char* kBannerTemplate = "Prefabs/Ads/Banner";
    // The banner template's strip, whose colour is the banner's background.
    static constexpr const char* kBannerStrip = "Banner Strip";
    // Error codes of the callbacks.
    static constexpr int kNoFill = 204;
    static constexpr int kNotInitialized = -5601;
    static constexpr int kAdNotReady = -24;
    static constexpr int kDisplayFailed = -23;
    static constexpr const char* kRewardLabel = "coins";
    static constexpr int kRewardAmount = 1;

    // How the service behaves; the settings in force when not set.
    std::shared_ptr<const localServicesSO> settings;

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void SetIsAgeRestrictedUser(bool restricted) override;
    void SetHasUserConsent(bool consent) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void CreateBannerAtBottomCenter(const std::string& adUnitId) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, glm::vec4 color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    bool initialized() const { return initialized_; }
    bool hasUserConsent() const { return consent_; }
    // The full-screen ad on screen, or null.
    localAdPage* page() const;
    // The banner strip while it is on screen, or null.
    eng::GameObject* visibleBanner() const;

    void Awake() override;
    void Update() override;

  private:
    // Real seconds left of a wait; it starts counting on the frame after it was set.
    struct countdown {
        float left = 0.f;
        int64_t setOnFrame = 0;
        void Set(float seconds);
        // Counts this frame down; true once the wait is over.
        bool Run(float dt);
    };
    enum class unitState { empty, loading, ready, showing };
    struct adUnit {
        unitState state = unitState::empty;
        countdown load;
        adCallbacks* callbacks = nullptr;
        bool rewarded = false;
    };

    const localAdsSettings& ads() const;
    void Load(const std::string& adUnitId, adCallbacks& callbacks, bool rewarded);
    bool IsReady(const std::string& adUnitId) const;
    void Show(const std::string& adUnitId);
    // Runs fn at the start of the next frame.
    void Post(std::function<void()> fn);
    void AnswerLoad(const std::string& adUnitId, adUnit& unit);
    void UpdateBanner(float dt);

    void PageClicked();
    void PageWatchedToEnd();
    void PageCloseRequested();

    std::string sdkKey_;
    bool initStarted_ = false;
    bool initialized_ = false;
    countdown init_;
    bool ageRestricted_ = true;
    bool consent_ = false;
    std::map<std::string, adUnit> units_;
    std::vector<std::function<void()>> posted_;
    // The unit whose page is on screen.
    std::string showing_;
    eng::Ref<localAdPage> page_;

    struct bannerState {
        std::string adUnitId;
        bool created = false;
        bool loaded = false;
        bool wanted = false;  // shown by the game
        countdown load;
        glm::vec4 color{1.f};
        eng::Ref<eng::GameObject> object;
    } banner_;
};

}  // namespace kestrel
