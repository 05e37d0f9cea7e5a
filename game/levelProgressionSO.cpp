#include "game/levelProgressionSO.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "engine/assets/JsonReader.h"

namespace kestrel {

namespace {
// The first entry of the repeat cycle.
constexpr int kRepeatFrom = 2;
// Scenes of the game that a level must not take the name of.
constexpr const char* kReservedNames[] = {"Loading", "Map Lobby"};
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
    // Each entry keeps its place even when broken: a new player must start on the first level,
    // not on whatever follows a broken one.
    r.RequireEach("sceneLevelsNames", sceneLevelsNames);
    for (size_t i = 0; i < sceneLevelsNames.size(); ++i) {
        std::string& name = sceneLevelsNames[i].levelSceneName;
        const std::string field = "sceneLevelsNames[" + std::to_string(i) + "].levelSceneName";
        std::string problem;
        if (name.empty())
            problem = "is empty";
        else if (std::find(std::begin(kReservedNames), std::end(kReservedNames), name) !=
                 std::end(kReservedNames))
            problem = "is '" + name + "', a scene of the game itself";
        else
            for (size_t j = 0; j < i; ++j)
                if (sceneLevelsNames[j].levelSceneName == name)
                    problem = "repeats entry " + std::to_string(j) + "'s '" + name + "'";
        if (problem.empty()) continue;
        // No scene: the loader stays in the start-up scene with a message at this level.
        r.Warn(field, problem + "; that level cannot be played");
        name.clear();
    }
    if (r.Has("sceneLevelsNames") && sceneLevelsNames.size() < 3)
        r.Warn("sceneLevelsNames", "needs at least three levels to repeat from the third");
}

}  // namespace kestrel
