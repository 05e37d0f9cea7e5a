#pragma once
// The tap gauge of the finish run: for a short window every tap adds to a progress value that
// slowly drains; the value at the last tap sets the strength of the final jump. A dial shows
// the value. Runs on unscaled time, whatever the slow motion of the finish.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {
class RectTransform;
}

namespace kestrel {

class finalProgressUI : public eng::Behaviour {
  public:
    // Dial angle (degrees about z) of a full gauge; an empty one stands at 0.
    static constexpr float kFullAngle = -45.f;
    // Progress lost per second of real time.
    static constexpr float kDrainPerSecond = 0.1f;
    // How fast the dial follows the draining value (fraction of the way per second).
    static constexpr float kDialFollow = 6.f;

    eng::Ref<eng::RectTransform> circleT;
    // The hint, shown until the first tap.
    eng::Ref<eng::GameObject> tutorTextObj;
    // Seconds of the tapping window.
    float timeToTap = 3.f;
    // Progress added by one tap.
    float tapProgPart = 0.1f;
    float finalTimer = 0.f;
    bool initialized = false;
    bool startTappedB = false;
    float prog = 0.f;
    int32_t tapCount = 0;

    void Init();
    void StartTapped();
    // Ends the gauge: normal time again and the gauge hidden.
    void FinishTime();

    void Update() override;

  private:
    // A tap this frame: a press of the pointer, or the space key on a desktop.
    static bool TappedThisFrame();
    void TurnDial(float dt, bool snap = false);
};

}  // namespace kestrel
