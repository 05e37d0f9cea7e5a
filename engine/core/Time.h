#pragma once
// Frame clocks. The world writes them each frame; game code reads them and sets timeScale.
#include <cstdint>

namespace eng {

struct Time {
    // Scaled seconds of this frame (fixedDeltaTime inside FixedUpdate).
    static inline float deltaTime = 0.f;
    static inline float unscaledDeltaTime = 0.f;
    // Multiplies deltaTime and the fixed-step clock; 0 stops both.
    static inline float timeScale = 1.f;
    static inline float fixedDeltaTime = 0.02f;
    // Scaled and unscaled seconds since the world started.
    static inline double time = 0.0;
    static inline double unscaledTime = 0.0;
    static inline int64_t frameCount = 0;
    // True while FixedUpdate and the physics step run.
    static inline bool inFixedStep = false;

    static void Reset();
};

}  // namespace eng
