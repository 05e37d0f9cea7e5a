#pragma once
// Smooth value noise baked into a texture that tiles seamlessly: a shader pays one texture
// fetch for it instead of hashing every pixel (dear on a software rasteriser).
#include <cstdint>
#include <memory>

#include "engine/render/Texture.h"

namespace eng {

class NoiseTexture {
  public:
    // size x size texels, grey (the same value in r, g, b; alpha 255), repeating, bilinear.
    // cells: lattice cells across the texture for the first octave; each next octave has twice
    // as many at half the weight. Values spread over about 0 to 1.
    static std::shared_ptr<Texture> Make(int size, int cells, int octaves, uint32_t seed);
    // The clouds' field: 128 texels, 8 cells, 3 octaves.
    static const std::shared_ptr<Texture>& Clouds();
    // Starts making the clouds' field on another thread (a start does it while the window
    // opens); Clouds() then takes it from there.
    static void PrepareCloudsInBackground();
};

}  // namespace eng
