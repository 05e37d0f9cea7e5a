/*
 * Sums octaves of hashed lattice noise into grey texels on the CPU and makes a repeating texture
 * of them. The texel work is kept apart from creating the texture, so that it alone can run on
 * another thread; the texture itself is made in the caller of Make or Clouds. The clouds' texels
 * cross over through one static future, which PrepareCloudsInBackground fills and the first Clouds
 * call empties. Without a prepared future, Clouds computes the same texels itself.
 */
#include "engine/render/NoiseTexture.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "engine/platform/Background.h"

namespace eng {

namespace {

// The lattice value at (x, y) of a lattice `period` cells wide, wrapped so the noise tiles.
float Lattice(int x, int y, int period, uint32_t seed) {
    // The second modulo handles negatives: with period 8, -1 gives -1, then 7, while 8 gives 0.
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^
                 (static_cast<uint32_t>(y) * 0xd8163841u) ^ (static_cast<uint32_t>(period) << 20);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    // Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
    // ends possible.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

// The slope is zero at 0 and at 1, so neighbouring cells meet without a crease.
float Smooth(float t) { return t * t * (3.f - 2.f * t); }

float ValueNoise(float x, float y, int period, uint32_t seed) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = Smooth(x - static_cast<float>(ix)), fy = Smooth(y - static_cast<float>(iy));
    const float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    const float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    const float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

}  // namespace

namespace {

// The texels of Make, before they become a texture: pure work, safe on any thread.
std::vector<uint8_t> Texels(int size, int cells, int octaves, uint32_t seed) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    float totalWeight = 0.f;
    // Three octaves weigh 1 + 0.5 + 0.25 = 1.75; dividing by this total keeps the sum within 0 to
    // 1.
    for (int o = 0; o < octaves; ++o) totalWeight += std::ldexp(1.f, -o);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float value = 0.f;
            for (int o = 0; o < octaves; ++o) {
                // The period doubles with the frequency, so each octave tiles by itself: 8 cells
                // over 128 texels make k 0.0625, and x = 128 would land on lattice column 8, which
                // wraps to 0.
                const int period = cells << o;
                const float k = static_cast<float>(period) / static_cast<float>(size);
                value += ValueNoise(static_cast<float>(x) * k, static_cast<float>(y) * k, period,
                                    seed + static_cast<uint32_t>(o)) *
                         std::ldexp(1.f, -o);
            }
            const auto grey =
                static_cast<uint8_t>(std::clamp(value / totalWeight * 255.f + 0.5f, 0.f, 255.f));
            uint8_t* texel = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            texel[0] = texel[1] = texel[2] = grey;
            texel[3] = 255;
        }
    return rgba;
}

std::shared_ptr<Texture> FromTexels(int size, const std::vector<uint8_t>& rgba) {
    return std::make_shared<Texture>(size, size, rgba.data(),
                                     TextureOptions{.linear = true, .repeat = true});
}

constexpr int kCloudsSize = 128;
constexpr int kCloudsCells = 8;
constexpr int kCloudsOctaves = 3;
constexpr uint32_t kCloudsSeed = 0x5eed;

std::future<std::vector<uint8_t>>& CloudsTexels() {
    static std::future<std::vector<uint8_t>> texels;
    return texels;
}

}  // namespace

std::shared_ptr<Texture> NoiseTexture::Make(int size, int cells, int octaves, uint32_t seed) {
    size = std::max(size, 1);
    return FromTexels(size, Texels(size, std::max(cells, 1), std::max(octaves, 1), seed));
}

void NoiseTexture::PrepareCloudsInBackground() {
    // A future not yet collected is still valid, so a repeated call before Clouds starts no second
    // job.
    if (!CloudsTexels().valid())
        CloudsTexels() = Background::Start(
            [] { return Texels(kCloudsSize, kCloudsCells, kCloudsOctaves, kCloudsSeed); });
}

const std::shared_ptr<Texture>& NoiseTexture::Clouds() {
    // Runs once, on the first call. get() waits if the job is still running, and it may be called
    // only once per future, which the static initialiser ensures here.
    static const std::shared_ptr<Texture> texture =
        CloudsTexels().valid() ? FromTexels(kCloudsSize, CloudsTexels().get())
                               : Make(kCloudsSize, kCloudsCells, kCloudsOctaves, kCloudsSeed);
    return texture;
}

}  // namespace eng
