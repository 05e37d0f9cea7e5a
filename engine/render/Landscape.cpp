/*
 * Turns a grid of heights, given by the caller or made from seeded noise, into a coloured mesh
 * split into square sections. GenerateHills() ends in SetHeights(), which fixes up the grid and
 * calls Rebuild() to make a new mesh. The heights are kept, so HeightAt() answers from them and
 * never needs the mesh, whose triangles are freed once uploaded.
 */
#include "engine/render/Landscape.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

namespace eng {

namespace {

// Quads along each side of a section: a few dozen draws of a course's hills at most.
constexpr int kSectionQuads = 8;

// Mixes a lattice point and the seed into a repeatable value from 0 to 1, both included. The sums
// are unsigned so that overflow wraps and negative coordinates work; the low 16 bits are kept and
// divided by their largest value, 65535.
float Hash(int x, int z, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.f;
}

float ValueNoise(float x, float z, uint32_t seed) {
    // floor, not a plain cast, so that cells stay one unit wide below zero: -0.5 belongs to cell
    // -1 with a fraction of 0.5.
    const int ix = static_cast<int>(std::floor(x)), iz = static_cast<int>(std::floor(z));
    float fx = x - ix, fz = z - iz;
    // Smooths the blend so its slope is zero at the cell edges and neighbouring cells join without
    // a crease: 0.25 becomes 0.15625, while 0.5 stays 0.5.
    fx = fx * fx * (3.f - 2.f * fx);
    fz = fz * fz * (3.f - 2.f * fz);
    const float a = glm::mix(Hash(ix, iz, seed), Hash(ix + 1, iz, seed), fx);
    const float b = glm::mix(Hash(ix, iz + 1, seed), Hash(ix + 1, iz + 1, seed), fx);
    return glm::mix(a, b, fz);
}
}  // namespace

Landscape::Landscape() { material = Material::Lit(glm::vec4(1.f)); }

void Landscape::SetHeights(int samplesX, int samplesZ, std::vector<float> heights, glm::vec2 size) {
    samplesX_ = std::max(samplesX, 2);
    samplesZ_ = std::max(samplesZ, 2);
    size_ = glm::max(size, glm::vec2(0.01f));
    heights_ = std::move(heights);
    // The other methods index samplesX_ * samplesZ_ heights unchecked, so the array is cut or
    // padded to exactly that many.
    heights_.resize(static_cast<size_t>(samplesX_) * samplesZ_, 0.f);
    Rebuild();
}

void Landscape::GenerateHills(int samples, glm::vec2 size, float maxHeight, uint32_t seed) {
    samples = std::max(samples, 2);
    std::vector<float> heights(static_cast<size_t>(samples) * samples);
    for (int z = 0; z < samples; ++z)
        for (int x = 0; x < samples; ++x) {
            // The grid spans four noise cells whatever its sample count, so more samples refine
            // the same hills: with 65 samples, x = 16 gives u = 1.
            const float u = static_cast<float>(x) / (samples - 1) * 4.f;
            const float v = static_cast<float>(z) / (samples - 1) * 4.f;
            // The weights add up to 1, so n stays within 0 to 1; each finer layer has its own seed
            // so that the layers differ.
            const float n = ValueNoise(u, v, seed) * 0.65f +
                            ValueNoise(u * 2.3f, v * 2.3f, seed + 1) * 0.25f +
                            ValueNoise(u * 5.1f, v * 5.1f, seed + 2) * 0.1f;
            heights[static_cast<size_t>(z) * samples + x] = n * n * maxHeight * 1.6f;
        }
    SetHeights(samples, samples, std::move(heights), size);
}

float Landscape::HeightAt(float x, float z) const {
    if (heights_.empty() || x < 0.f || z < 0.f || x > size_.x || z > size_.y) return 0.f;
    const float gx = x / size_.x * (samplesX_ - 1), gz = z / size_.y * (samplesZ_ - 1);
    // The far edge belongs to the last square: with 5 samples, x = size_.x gives gx = 4, ix = 3
    // and fx = 1, which reads the last sample and not one past it.
    const int ix = std::min(static_cast<int>(gx), samplesX_ - 2);
    const int iz = std::min(static_cast<int>(gz), samplesZ_ - 2);
    const float fx = gx - ix, fz = gz - iz;
    auto h = [&](int sx, int sz) { return heights_[static_cast<size_t>(sz) * samplesX_ + sx]; };
    return glm::mix(glm::mix(h(ix, iz), h(ix + 1, iz), fx),
                    glm::mix(h(ix, iz + 1), h(ix + 1, iz + 1), fx), fz);
}

void Landscape::Rebuild() {
    // The small floor keeps the division by top valid when the ground is flat at 0.
    const float top = std::max(*std::max_element(heights_.begin(), heights_.end()), 1e-3f);
    std::vector<glm::vec3> positions;
    std::vector<glm::vec4> colors;
    positions.reserve(heights_.size());
    colors.reserve(heights_.size());
    for (int z = 0; z < samplesZ_; ++z)
        for (int x = 0; x < samplesX_; ++x) {
            const float y = heights_[static_cast<size_t>(z) * samplesX_ + x];
            positions.push_back({size_.x * x / (samplesX_ - 1), y, size_.y * z / (samplesZ_ - 1)});
            const float t = y / top;
            colors.push_back(t < 0.2f ? glm::mix(lowColor, midColor, glm::smoothstep(0.1f, 0.2f, t))
                             : t < 0.8f
                                 ? glm::mix(midColor, highColor, glm::smoothstep(0.6f, 0.8f, t))
                                 : highColor);
        }
    // Square by square, so the camera draws only the squares it sees.
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(samplesX_ - 1) * (samplesZ_ - 1) * 6);
    std::vector<Mesh::Section> sections;
    for (int z0 = 0; z0 + 1 < samplesZ_; z0 += kSectionQuads)
        for (int x0 = 0; x0 + 1 < samplesX_; x0 += kSectionQuads) {
            // The bounds start inside out, so the first corner sets both ends.
            Mesh::Section section{
                static_cast<int>(indices.size()), 0, {glm::vec3(1e30f), glm::vec3(-1e30f)}};
            // The last section in a row or column may be smaller: 20 samples make 19 quads, in
            // sections of 8, 8 and 3.
            for (int z = z0; z < std::min(z0 + kSectionQuads, samplesZ_ - 1); ++z)
                for (int x = x0; x < std::min(x0 + kSectionQuads, samplesX_ - 1); ++x) {
                    const uint32_t a = z * samplesX_ + x, b = a + samplesX_, c = b + 1, d = a + 1;
                    // Clockwise seen from above: faces point up.
                    indices.insert(indices.end(), {a, b, c, a, c, d});
                    for (uint32_t corner : {a, b, c, d}) {
                        section.bounds.min = glm::min(section.bounds.min, positions[corner]);
                        section.bounds.max = glm::max(section.bounds.max, positions[corner]);
                    }
                }
            // Sections count in this index order. It survives into the GL buffer because the
            // indices are all in range, so FromArrays() drops no triangle, and Upload() writes one
            // index per corner in turn.
            section.indexCount = static_cast<int>(indices.size()) - section.firstIndex;
            sections.push_back(section);
        }
    mesh = Mesh::FromArrays(positions, indices, {}, {}, colors);
    mesh->SetSections(std::move(sections));
    mesh->FreeTrianglesOnUpload();  // the landscape keeps its heights
}

}  // namespace eng
