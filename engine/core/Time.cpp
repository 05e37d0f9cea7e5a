/*
 * Puts every clock and setting back to its declared starting value, including timeScale and the
 * fixed step.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::Reset() {
    deltaTime = 0.f;
    unscaledDeltaTime = 0.f;
    timeScale = 1.f;
    fixedDeltaTime = 0.02f;
    time = 0.0;
    unscaledTime = 0.0;
    frameCount = 0;
    inFixedStep = false;
}

}  // namespace eng
