#pragma once
// The level names of the shipped progression, for tests run once per level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/levelProgressionSO.h"

struct progressionLevels {
    static std::vector<std::string> Names() {
        eng::Assets::SetRoot(KESTREL_SOURCE_DIR "/assets");
        std::vector<std::string> names;
        if (auto progression = eng::Assets::Load<kestrel::levelProgressionSO>("LevelProgression"))
            for (const auto& entry : progression->sceneLevelsNames)
                names.push_back(entry.levelSceneName);
        return names;
    }
    // "Level 12" as a test name: "Level_12".
    static std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
        std::string name = info.param;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    }
};
