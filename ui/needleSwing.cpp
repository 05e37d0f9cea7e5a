/*
 * Turns accumulated time into a sine-shaped swing of the needle.
 */
#include "ui/needleSwing.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"

namespace kestrel {

void needleSwing::Update() {
    if (!needle || period <= 0.f) return;
    // Wrapped to one turn; 0.4 s of a 1.6 s period is phase 0.25, the +amplitude end.
    phase_ = std::fmod(phase_ + eng::Time::deltaTime / period, 1.f);
    const float angle = amplitude * std::sin(2.f * std::numbers::pi_v<float> * phase_);
    needle->SetLocalEulerAngles({0.f, 0.f, angle});
}

}  // namespace kestrel
