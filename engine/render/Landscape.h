#pragma once
// A height-field ground: a grid of heights drawn as a flat-shaded mesh coloured by height
// (shore, grass, rock). It spans from its object's position along +X and +Z. Switch it on and
// off with its object (or SetEnabled) like any renderer.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/MeshRenderer.h"

namespace eng {

class Landscape : public MeshRenderer {
  public:
    Landscape();

    glm::vec4 lowColor{0.93f, 0.84f, 0.6f, 1.f};  // below a fifth of the top height
    glm::vec4 midColor{0.45f, 0.78f, 0.32f, 1.f};
    glm::vec4 highColor{0.55f, 0.5f, 0.46f, 1.f};  // above four fifths

    // Heights in metres, samplesX * samplesZ of them, row by row along +Z; size in metres.
    // Missing heights count as 0. Rebuilds the mesh.
    void SetHeights(int samplesX, int samplesZ, std::vector<float> heights, glm::vec2 size);
    // Rolling hills up to maxHeight, the same for the same seed.
    void GenerateHills(int samples, glm::vec2 size, float maxHeight, uint32_t seed);
    // The ground height at a local (x, z), blended between samples; 0 outside.
    float HeightAt(float x, float z) const;

    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    glm::vec2 size() const { return size_; }

  private:
    void Rebuild();

    int samplesX_ = 0;
    int samplesZ_ = 0;
    glm::vec2 size_{0.f};
    std::vector<float> heights_;
};

}  // namespace eng
