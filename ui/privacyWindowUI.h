#pragma once
// The privacy window of the first start, on the loading screen: a link to the privacy policy
// and an accept button. Accepting gives consent to the ad SDK, saves it in the profile and,
// 0.2 s later, hands back to the loader, which hides the window and loads the level.
#include "engine/core/Behaviour.h"

namespace kestrel {

class privacyWindowUI : public eng::Behaviour {
  public:
    static constexpr float kCloseDelay = 0.2f;

    // Opens the privacy policy in the browser; changes nothing in the game.
    void PressURLPrivacyButton();
    void PressAcceptPrivacyButton();
    void DisactivatePrivacy();

  private:
    // A second press while the window closes must not load the level twice.
    bool accepted_ = false;
};

}  // namespace kestrel
