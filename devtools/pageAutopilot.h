#pragma once
// The autopilot played through the real pages, as a player's thumb would: it taps the start
// button, taps the mode buttons where they are on the screen when the route asks for another
// mode (the late style only once the route has wanted it for a while), taps through the
// gauge of the final run-up, then takes "no thanks" on the win page (and a character the
// character page unlocks) or restarts from the lose page. The route (which mode where) is the
// autopilot's.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/gameplayManager.h"

namespace eng {
class GameObject;
}

namespace kestrel {

class autopilot;

class pageAutopilot : public eng::Behaviour {
  public:
    // Real seconds a finger needs between two taps on the gauge.
    static constexpr float kGaugeTapInterval = 1.f / 12.f;

    // Decides the modes; it is kept disabled so that only the pages drive the racer.
    eng::Ref<autopilot> route;

    void Update() override;

  private:
    using Mode = gameplayManager::HeroLevelState;
    static void Tap(eng::GameObject& widget);
    // Taps the widget once it has been on screen this long; true when it was tapped.
    bool TapAfter(eng::GameObject& widget, float seconds);
    void Drive();
    void TakeCharacter(eng::GameObject& characterPage);

    float shownFor_ = 0.f;
    eng::GameObject* shown_ = nullptr;
    float gaugeClock_ = 0.f;
    // The mode asked for by the last tap, until the racer is in it.
    int asked_ = -1;
    // The mode the route wants, and for how many game seconds it has wanted it.
    Mode wantedBefore_ = Mode::run;
    float wantedFor_ = 0.f;
};

}  // namespace kestrel
