#include "game/levelProgressionSO.h"

#include <algorithm>

namespace kestrel {

namespace {
// The first entry of the repeat cycle.
constexpr int kRepeatFrom = 2;
}  // namespace

void levelProgression::Read(eng::JsonReader& r) {
    r.Require("levelSceneName", levelSceneName);
    r.Get("isBossLevel", isBossLevel);
    r.Get("chestReward", chestReward);
}

std::optional<levelProgressionSO::Selection> levelProgressionSO::SelectEntry(int mainLevel) const {
    const int n = static_cast<int>(sceneLevelsNames.size());
    if (n == 0) return std::nullopt;
    const int ml = std::max(mainLevel, 0);
    if (ml < n) return Selection{ml, false};
    // With fewer than three entries there is no third one to repeat from; the cycle then
    // shrinks to the last entry rather than dividing by zero or reaching past the list.
    const int from = std::min(kRepeatFrom, n - 1);
    return Selection{from + (ml - from) % (n - from), true};
}

void levelProgressionSO::Read(eng::JsonReader& r) {
    if (r.Require("sceneLevelsNames", sceneLevelsNames) && sceneLevelsNames.size() < 3)
        r.Warn("sceneLevelsNames", "needs at least three levels to repeat from the third");
}

}  // namespace kestrel
