#pragma once
// The social-network SDK of this build. Initialisation completes at once; from then on the
// hide callback hears every change of the game window being shown (minimised, hidden or sent
// to the background, and back). Activations are counted, not sent anywhere.
#include "services/socialSdk.h"

namespace kestrel {

class localSocialSdk : public socialSdk {
  public:
    localSocialSdk() = default;
    ~localSocialSdk() override;
    localSocialSdk(const localSocialSdk&) = delete;
    localSocialSdk& operator=(const localSocialSdk&) = delete;

    bool IsInitialized() const override { return initialized_; }
    // A second call changes nothing.
    void Init(initCallback onInitComplete, hideCallback onHide) override;
    void ActivateApp() override { ++activations_; }
    void InitializeAdNetwork() override { adNetworkStarted_ = true; }

    int activations() const { return activations_; }
    bool adNetworkStarted() const { return adNetworkStarted_; }

  private:
    void WindowShownChanged(bool shown);

    bool initialized_ = false;
    bool adNetworkStarted_ = false;
    int activations_ = 0;
    hideCallback onHide_;
};

}  // namespace kestrel
