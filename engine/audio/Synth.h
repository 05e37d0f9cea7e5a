#pragma once
// Sounds made in code: oscillators sweeping from one pitch to another, filtered noise, a
// linear attack and release, and overlaying one sound onto another. Mono samples at the
// mixer's rate.
#include <cstdint>
#include <vector>

namespace eng {

class Synth {
  public:
    enum class Wave { sine, square, triangle, saw };
    struct Envelope {
        float attack;   // seconds to full volume
        float release;  // seconds fading out at the end
    };

    // A tone gliding from startHz to endHz over its length.
    static std::vector<float> Tone(Wave wave, float startHz, float endHz, float seconds,
                                   float volume, Envelope envelope = {0.005f, 0.05f});
    // White noise through a one-pole low-pass at cutoffHz.
    static std::vector<float> Noise(float seconds, float cutoffHz, float volume,
                                    Envelope envelope = {0.005f, 0.05f}, uint32_t seed = 1);
    // Adds `layer` onto `base` from `atSeconds`, growing `base` when the layer runs longer.
    static void Overlay(std::vector<float>& base, const std::vector<float>& layer, float atSeconds);
};

}  // namespace eng
