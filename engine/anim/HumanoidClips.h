#pragma once
// The procedural clips of the humanoid rig, keyed by the "animInt" values a racer uses:
// 0 idle, 1 ride bike, 2 surf, 3 flip back, 4 flip forward, 5 bounce, 7 glide hanging,
// 8 run, 9 final run, 10 jump, 11 win, 12 swim, 13 lose, 20 boss glide.
// Switch and jump clips play once and hold their last pose; the rest loop. The jump raises
// "MakeJump" at take-off.
#include <memory>

#include "engine/anim/AnimatorController.h"

namespace eng {

class HumanoidClips {
  public:
    // Built on first use and shared by every humanoid.
    static std::shared_ptr<const AnimatorController> Controller();
};

}  // namespace eng
