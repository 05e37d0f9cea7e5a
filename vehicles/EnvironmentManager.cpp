/*
 * Copies the wind and grass fields into shader globals on each drawn frame without caching them,
 * so a changed field takes effect at the next drawn Update.
 */
#include "vehicles/EnvironmentManager.h"

#include "engine/render/Graphics.h"
#include "engine/render/ShaderGlobals.h"

namespace kestrel {

void EnvironmentManager::Update() {
    using eng::ShaderGlobals;
    if (!eng::Graphics::drawing()) return;  // only shaders read them
    ShaderGlobals::SetFloat("WindPower", baseWindPower);
    ShaderGlobals::SetFloat("WindSpeed", baseWindSpeed);
    ShaderGlobals::SetFloat("WindBurstsPower", burstsPower);
    ShaderGlobals::SetFloat("WindBurstsSpeed", burstsSpeed);
    ShaderGlobals::SetFloat("WindBurstsScale", burstsScale);
    ShaderGlobals::SetFloat("MicroPower", microPower);
    ShaderGlobals::SetFloat("MicroSpeed", microSpeed);
    ShaderGlobals::SetFloat("MicroFrequency", microFrequency);
    ShaderGlobals::SetFloat("GrassRenderDist", renderDistance);
    // Sent in both states, so clearing showWind also switches the keyword off again.
    ShaderGlobals::SetKeyword(kWindDebugKeyword, showWind);
}

}  // namespace kestrel
