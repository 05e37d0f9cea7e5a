#pragma once
// The two enumerations through which the whole game names a racer's mode and a kind of ground.
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/assets/EnumNames.h"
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

// Level files and mode assets may name a mode or a ground instead of giving its number.
template <>
struct eng::EnumNames<kestrel::gameplayManager::HeroLevelState> {
    using Mode = kestrel::gameplayManager::HeroLevelState;
    static constexpr std::pair<std::string_view, Mode> kNames[] = {{"bike", Mode::bike},
                                                                   {"surf", Mode::surf},
                                                                   {"plane", Mode::plane},
                                                                   {"run", Mode::run},
                                                                   {"swim", Mode::swim}};
};

template <>
struct eng::EnumNames<kestrel::gameplayManager::EnvLevelState> {
    using Env = kestrel::gameplayManager::EnvLevelState;
    static constexpr std::pair<std::string_view, Env> kNames[] = {
        {"road", Env::road}, {"water", Env::water}, {"lava", Env::lava}, {"hole", Env::hole}};
};
