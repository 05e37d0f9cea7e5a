#pragma once
// The autopilot's shopping on the start page, through the real buttons as a player's thumb
// would: an upgrade of an ad-only level through its ad (once per button and page; the page
// autopilot watches the ad), the cheapest upgrade the coins pay for, as long as they do (unless
// it is saving for a skin: it aims at one random skin every kLevelsPerSkin levels); then, in the
// skins panel, a random skin when the coins pay for one, or else another owned skin equipped; then
// the panel slides out again. One tap at a time with a finger's pause between taps. The coins-short
// ad offers are left alone.
namespace eng {
class GameObject;
}

namespace kestrel {

class skinCellUI;
class uiManager;

class shopAutopilot {
  public:
    // Real seconds between two taps, and after a tap that slides the panel.
    static constexpr float kTapInterval = 0.25f;
    static constexpr float kSlideWait = 0.6f;

    // One step on the start page; false once this page's shopping is done.
    bool Step(uiManager& ui);

  private:
    enum class Phase { upgrades, skins, close, done };
    eng::GameObject* NextUpgrade(uiManager& ui);
    // Fewer skins won than levels passed / kLevelsPerSkin, and one left to win.
    static bool SavingForSkin(uiManager& ui);
    // An owned skin other than the equipped one, in the first vehicle that has one.
    static skinCellUI* OtherOwnedSkin(uiManager& ui);
    bool ShopSkins(uiManager& ui);
    void TapThenWait(eng::GameObject& widget, float seconds);

    static constexpr int kLevelsPerSkin = 8;

    Phase phase_ = Phase::upgrades;
    float wait_ = 0.f;
    // The buttons whose ad-only offer has been tapped on this page, by vehicle bit.
    unsigned adTapped_ = 0;
};

}  // namespace kestrel
