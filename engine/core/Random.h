#pragma once
// The one random source of the game. Same seed, same sequence on every platform.
#include <cstdint>
#include <glm/vec3.hpp>

namespace eng {

class Random {
  public:
    // The seed the generator starts from.
    static constexpr uint64_t kStartSeed = 0x4b65737472656cull;
    static void Seed(uint64_t seed);
    // Uniform in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Uniform in [0, 1].
    static float Value();
    static glm::vec3 InsideUnitSphere();
    static uint64_t NextBits();
};

}  // namespace eng
