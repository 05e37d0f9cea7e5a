// The settings and progression readers on any text: every value read stays in its range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"
#include "game/gameplaySettingsSO.h"
#include "game/levelProgressionSO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    eng::LogCapture quiet;
    // With exceptions off, malformed text comes back as a discarded value, which the next line
    // drops.
    const auto json = nlohmann::json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded()) return 0;
    // The same document feeds both readers, so one input exercises both.
    eng::JsonReader settingsReader(json, "GameplaySettings.json");
    kestrel::gameplaySettingsSO settings;
    settings.Read(settingsReader);
    // Written as a negated comparison so that NaN aborts too, which a plain "<= 0" test would let
    // through.
    auto forward = [](const auto& rows) {
        for (const auto& row : rows)
            if (!(row.speedMultiplier > 0.f)) std::abort();
    };
    forward(settings.bikeUpgrades);
    forward(settings.surfUpgrades);
    forward(settings.gliderUpgrades);
    eng::JsonReader progressionReader(json, "LevelProgression.json");
    kestrel::levelProgressionSO progression;
    progression.Read(progressionReader);
    // Covers the start, ordinary levels and the largest int32_t, where adding one would overflow.
    // The cast below turns a negative index into a huge one, so it is caught as well.
    for (int mainLevel : {0, 1, 7, 1000, 2147483647})
        if (auto entry = progression.SelectEntry(mainLevel);
            entry && static_cast<size_t>(entry->index) >= progression.sceneLevelsNames.size())
            std::abort();
    return 0;
}
