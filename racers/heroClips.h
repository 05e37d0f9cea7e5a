#pragma once
// The procedural clips of a racer's character, keyed by the "animInt" values the racer sets.
// Switch and jump clips play once and hold their last pose; the rest loop. The jump raises
// "MakeJump" at take-off.
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace kestrel {

class heroClips {
  public:
    // The animator parameter the racer sets.
    static constexpr const char* kParameter = "animInt";
    // Its values, one per clip.
    enum class Anim : int {
        idle = 0,
        rideBike = 1,
        surf = 2,
        flipBack = 3,
        flipForward = 4,
        bounce = 5,
        glideHanging = 7,
        run = 8,
        finalRun = 9,
        jump = 10,
        win = 11,
        swim = 12,
        lose = 13,
        bossGlide = 20,
    };

    // Built on first use and shared by every character.
    static std::shared_ptr<const eng::AnimatorController> Controller();
};

}  // namespace kestrel
