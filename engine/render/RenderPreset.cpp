#include "engine/render/RenderPreset.h"

#include <algorithm>

namespace eng {

void RenderPreset::Read(JsonReader& r) {
    r.Get("name", name);
    r.Get("resolutionScale", resolutionScale);
    r.Get("shadows", shadows);
    r.Get("softShadows", softShadows);
    r.Get("shadowMapSize", shadowMapSize);
    r.Get("fog", fog);
    r.Get("postProcessing", postProcessing);
    r.Get("msaaSamples", msaaSamples);
    r.Get("staticShadowTexel", staticShadowTexel);
    resolutionScale = std::clamp(resolutionScale, 0.25f, 1.f);
    shadowMapSize = std::clamp(shadowMapSize, 256, 4096);
    msaaSamples = std::clamp(msaaSamples, 1, 8);
    staticShadowTexel = std::clamp(staticShadowTexel, 0.02f, 1.f);
}

const std::shared_ptr<const RenderPreset>& RenderPreset::Low() {
    static const auto preset = std::make_shared<const RenderPreset>(
        RenderPreset{"Low", 0.7f, false, false, 512, true, false, 1, 0.2f});
    return preset;
}

const std::shared_ptr<const RenderPreset>& RenderPreset::Medium() {
    // 0.14 m static texels: the cached map takes half the memory of 0.1 m's (3.7 MB instead of
    // 7.3 on the first level); the trees' and kerbs' shadow edges soften by a few centimetres.
    static const auto preset = std::make_shared<const RenderPreset>(
        RenderPreset{"Medium", 1.f, true, false, 1024, true, false, 1, 0.14f});
    return preset;
}

const std::shared_ptr<const RenderPreset>& RenderPreset::High() {
    static const auto preset = std::make_shared<const RenderPreset>(
        RenderPreset{"High", 1.f, true, true, 2048, true, true, 4, 0.06f});
    return preset;
}

}  // namespace eng
