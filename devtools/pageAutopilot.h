#pragma once
// The autopilot played through the real pages, as a player's thumb would: it accepts the
// privacy window of the first start, shops on the start page (upgrades, a random skin, another
// skin equipped), taps the start button, taps the mode buttons where they
// are on the screen when the route asks for another mode (the late style only once the route
// has wanted it for a while), taps through the gauge of the final run-up, then on the win page
// either takes "no thanks" or multiplies through a rewarded ad (on a chest level with the
// needle in the chest zone, then opens a chest) and takes a character the character page
// unlocks, or restarts from the lose page, and resumes a paused race. Ads on screen are
// watched and closed like a player would: interstitials closed once they can be (now and then
// tapped first), rewarded ads watched to the end or now and then closed early. Every choice draws
// from the seeded generator. The route (which mode where) is the autopilot's.
#include "devtools/shopAutopilot.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"

namespace eng {
class GameObject;
}

namespace kestrel {

class autopilot;
class localAdPage;
class winPageUI;

class pageAutopilot : public eng::Behaviour {
  public:
    // Real seconds a finger needs between two taps on the gauge.
    static constexpr float kGaugeTapInterval = 1.f / 12.f;
    // Real seconds a full-screen ad is looked at before a tap on it or on its close button.
    static constexpr float kAdLookTime = 0.5f;
    // Shares of ads tapped or closed early.
    static constexpr float kCloseRewardedEarlyShare = 0.2f;
    static inline float closeRewardedEarlyShare = kCloseRewardedEarlyShare;
    static constexpr float kClickInterstitialShare = 0.2f;

    // Decides the modes; it is kept disabled so that only the pages drive the racer. None in
    // the start-up scene.
    eng::Ref<autopilot> route;
    // Share of win pages left through MULTIPLY and its rewarded ad rather than "no thanks".
    static constexpr float kMultiplyShare = 0.5f;
    static inline float multiplyShare = kMultiplyShare;

    // Puts a page autopilot into the start-up scene being built.
    static void JoinStartUp();

    void Update() override;

  private:
    using Mode = gameplayManager::HeroLevelState;
    static void Tap(eng::GameObject& widget);
    // Taps the widget once it has been on screen this long; true when it was tapped.
    bool TapAfter(eng::GameObject& widget, float seconds);
    // Plays the full-screen ad on screen, if there is one; true while one is.
    bool WatchAd();
    // Accepts the privacy window if it is up; true while it is.
    bool AcceptPrivacy();
    void LeaveWinPage(winPageUI& page);
    // How far past the chest zone's edge (in the needle's quaternion z) a tap aims.
    static constexpr float kChestZoneMargin = 0.06f;
    static bool DeepInChestZone(const winPageUI& page);
    void Drive();
    void TakeCharacter(eng::GameObject& characterPage);
    // Taps one chest, drawn when the page first shows, then the next button under the prize.
    void OpenChest(eng::GameObject& chestPage);

    float shownFor_ = 0.f;
    eng::GameObject* shown_ = nullptr;
    float gaugeClock_ = 0.f;
    // The mode asked for by the last tap, until the racer is in it.
    int asked_ = -1;
    shopAutopilot shop_;
    // The mode the route wants, and for how many game seconds it has wanted it.
    Mode wantedBefore_ = Mode::run;
    float wantedFor_ = 0.f;
    // The win page's plan, drawn when it first shows.
    enum class winPlan { undecided, decline, multiply };
    winPlan winPlan_ = winPlan::undecided;
    bool multiplyTapped_ = false;
    // The chest to open; -1 until the chest page shows.
    int chestPick_ = -1;
    // The ad on screen and what is done with it.
    eng::Ref<localAdPage> ad_;
    bool adClicks_ = false;
    bool adClosesEarly_ = false;
};

}  // namespace kestrel
