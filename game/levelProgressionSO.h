#pragma once
// The level progression asset ("LevelProgression"): the level scenes in play order, and the
// rule that picks the entry for a count of passed levels.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class JsonReader;
}

namespace kestrel {

struct levelProgression {
    std::string levelSceneName;
    bool isBossLevel = false;
    bool chestReward = false;  // a win here leads to the chest page

    void Read(eng::JsonReader& r);
};

struct levelProgressionSO {
    std::vector<levelProgression> sceneLevelsNames;

    // The entry played by a player who has passed mainLevel levels.
    struct Selection {
        int index = 0;
        bool inRandom = false;  // past the end of the list: chosen by the repeat rule
    };
    // Entry mainLevel while there is one; past the end the list repeats from its third entry,
    // so the first two levels are played only once. A list too short for that repeats its
    // last entry. Nothing for an empty list.
    std::optional<Selection> SelectEntry(int mainLevel) const;

    void Read(eng::JsonReader& r);
};

}  // namespace kestrel
