#pragma once
// The vibration feedback of a level scene through the haptic plug-in: one-shot patterns for
// taps and for the end of a race, and a repeating pulse (light or heavy) every frequensy
// seconds of scaled game time, so a paused game pulses nothing. One per level scene.
#include "engine/core/Behaviour.h"

namespace kestrel {

class hapticManager : public eng::Behaviour {
  public:
    // What frequensy goes back to when the pulse is switched off: practically never.
    static constexpr float kResetPeriod = 1000.f;

    static inline hapticManager* Instance = nullptr;
    bool longHaptic = false;         // the light pulse is running
    bool hardLongHaptic = false;     // the heavy pulse is running
    float frequensy = kResetPeriod;  // seconds between two pulses (a period)
    float hapTimer = 0.f;            // seconds since the last pulse; the two pulses share it

    void LightHaptic();
    // The failure pattern; the race holder plays it at a win as well as at a loss.
    void FailHaptic();
    // The success pattern.
    void MediumHaptic();
    // Switch one pulse on and the other off. The timer keeps running, so the first pulse may
    // come early.
    void ActivateLongHaptic(float freq);
    void ActivateHardLongHaptic(float freq);
    void DisactivateLongHaptic();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Adds the frame's time; true when it has passed the period (reaching it is not enough),
    // and then the count starts again from 0.
    bool PulseDue(float dt);
};

}  // namespace kestrel
