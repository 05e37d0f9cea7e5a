/*
 * Builds sounds as float vectors, one sample at a time. Tone and Noise share the same shape: a
 * source value times the volume times the envelope's gain at that moment. Overlay then sums
 * finished vectors into longer sounds. Nothing is kept between calls, so the same arguments give
 * the same samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Mixer.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Oscillator(Synth::Wave wave, float phase) {  // phase in [0, 1)
    switch (wave) {
        case Synth::Wave::sine:
            return std::sin(kTwoPi * phase);
        case Synth::Wave::square:
            return phase < 0.5f ? 1.f : -1.f;
        case Synth::Wave::triangle:
            // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
            return 4.f * std::abs(phase - 0.5f) - 1.f;
        case Synth::Wave::saw:
            return 2.f * phase - 1.f;
    }
    return 0.f;
}

// The two ramps are multiplied, so a sound too short for both never reaches full volume: with
// attack, release and t at 0.04 s, 0.04 s and 0.02 s in a 0.04 s sound, the gain is 0.25. A ramp
// of zero length counts as 1, which also avoids dividing by zero.
float Gain(const Synth::Envelope& e, float t, float length) {
    const float in = e.attack > 0.f ? std::min(t / e.attack, 1.f) : 1.f;
    const float out = e.release > 0.f ? std::clamp((length - t) / e.release, 0.f, 1.f) : 1.f;
    return in * out;
}

// Negative times count as 0, and a part of a sample is cut off: 0.005 s is 220 samples.
size_t Samples(float seconds) {
    return static_cast<size_t>(std::max(seconds, 0.f) * static_cast<float>(Mixer::kSampleRate));
}

}  // namespace

std::vector<float> Synth::Tone(Wave wave, float startHz, float endHz, float seconds, float volume,
                               Envelope envelope) {
    std::vector<float> out(Samples(seconds));
    const float rate = static_cast<float>(Mixer::kSampleRate);
    float phase = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / rate;
        // A length of 0 never divides here, because the loop then has no samples to run over.
        const float hz = startHz + (endHz - startHz) * (t / seconds);
        out[i] = volume * Gain(envelope, t, seconds) * Oscillator(wave, phase);
        // The phase is summed step by step, so the wave stays continuous while the pitch glides.
        // At 441 Hz each step is 0.01, a cycle of 100 samples; taking off the floor keeps the
        // phase in the range Oscillator expects.
        phase += hz / rate;
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> Synth::Noise(float seconds, float cutoffHz, float volume, Envelope envelope,
                                uint32_t seed) {
    std::vector<float> out(Samples(seconds));
    const float rate = static_cast<float>(Mixer::kSampleRate);
    // One-pole low-pass: each sample moves this share of the way toward the new noise.
    const float share = 1.f - std::exp(-kTwoPi * cutoffHz / rate);
    // Xorshift never leaves 0, so seed 0 is replaced by 1 and sounds the same as seed 1.
    uint32_t state = seed ? seed : 1;
    float filtered = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        state ^= state << 13;  // xorshift: cheap and repeatable
        state ^= state >> 17;
        state ^= state << 5;
        const float white = static_cast<float>(state) / 2147483648.f - 1.f;
        filtered += share * (white - filtered);
        out[i] = volume * Gain(envelope, static_cast<float>(i) / rate, seconds) * filtered;
    }
    return out;
}

void Synth::Overlay(std::vector<float>& base, const std::vector<float>& layer, float atSeconds) {
    const size_t start = Samples(atSeconds);
    // Grow before adding: a layer of 50 samples starting at 80 on a base of 100 makes it 130, the
    // new ones silent until summed.
    if (base.size() < start + layer.size()) base.resize(start + layer.size(), 0.f);
    for (size_t i = 0; i < layer.size(); ++i) base[start + i] += layer[i];
}

}  // namespace eng
