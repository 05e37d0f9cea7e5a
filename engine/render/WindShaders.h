#pragma once
// The surface shaders of things that sway in the wind, read by Material::Wind and
// Material::Grass. Both bend their vertices by the global wind values ("WindPower",
// "WindSpeed", "WindBurstsPower", "WindBurstsSpeed", "WindBurstsScale", "MicroPower",
// "MicroSpeed", "MicroFrequency"), lit like Lit otherwise. The bend is a function of the world
// position alone, so the parts of one plant (a trunk and its crown) move as one: nothing bends
// at or below the material's "_WindGround" height, the lean grows with the height above it,
// fully from "_WindHeight" up, scaled by "_WindBend", along "_WindDirection" (xz).
// Grass also shrinks into its own origin between 70 % and 100 % of the global
// "GrassRenderDist" from the camera, so faded tufts cost no pixels. With the global keyword
// "_WINDDEBUGVIEW_ON" on, both paint the wind's strength instead of their colour: calm blue,
// green, yellow, red at the strongest gust.
#include <memory>

#include "engine/render/SurfaceShader.h"

namespace eng {

class WindShaders {
  public:
    static constexpr const char* kDebugKeyword = "_WINDDEBUGVIEW_ON";

    static const std::shared_ptr<SurfaceShader>& Plants();
    static const std::shared_ptr<SurfaceShader>& Grass();
};

}  // namespace eng
