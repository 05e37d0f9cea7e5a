#pragma once
// A render-pipeline preset: how much the renderer does per frame. Three built-in ones: Low (70 %
// resolution, no shadows), Medium (full resolution, shadows of one filtered tap) and High
// (soft, sharper shadows, post effects, 4x multisampling). More can be read from assets
// ("assets/NAME.json" with these field names). The renderer holds its current preset by pointer, so
// callers compare presets by identity.
#include <memory>
#include <string>

#include "engine/assets/JsonReader.h"

namespace eng {

struct RenderPreset {
    std::string name = "Custom";
    float resolutionScale = 1.f;  // of the drawable size, 0.25 to 1
    bool shadows = true;
    bool softShadows = true;   // four filtered taps per map instead of one
    int shadowMapSize = 1024;  // of the map drawn each frame around the moving renderers
    bool fog = true;
    bool postProcessing = true;  // lets an active PostProcessVolume grade the frame
    int msaaSamples = 1;         // 1: no multisampling
    // Metres per texel of the cached map of the static renderers' shadows (sides up to 4096).
    float staticShadowTexel = 0.1f;

    void Read(JsonReader& r);

    static const std::shared_ptr<const RenderPreset>& Low();
    static const std::shared_ptr<const RenderPreset>& Medium();
    static const std::shared_ptr<const RenderPreset>& High();
};

}  // namespace eng
