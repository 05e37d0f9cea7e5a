#pragma once
// The two enumerations through which the whole game names a racer's mode and a kind of ground.
#include <cstdint>

#include "engine/core/Component.h"

namespace kestrel {

// A scene component with no state of its own; it only carries the enumerations.
class gameplayManager : public eng::Component {
  public:
    // A racer's mode. Per-mode tables (a racer's allStates, the mode buttons) are indexed by
    // this value, so the order is fixed.
    enum class HeroLevelState : int32_t { bike = 0, surf = 1, plane = 2, run = 3, swim = 4 };
    // The kind of ground on a stretch of the course.
    enum class EnvLevelState : int32_t { road = 0, water = 1, lava = 2, hole = 3 };
};

}  // namespace kestrel
