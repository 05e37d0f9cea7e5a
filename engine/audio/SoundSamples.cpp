/*
 * Converts float samples to 16-bit steps scaled by the sound's own peak, in two passes: one finds
 * the peak, the next divides by the unit.
 */
#include "engine/audio/SoundSamples.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {

SoundSamples::SoundSamples(const std::vector<float>& samples) : data_(samples.size()) {
    float loudest = 0.f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    constexpr float kSteps = std::numeric_limits<int16_t>::max();
    // Silence keeps a unit that turns every step into 0.
    unit_ = loudest > 0.f ? loudest / kSteps : 1.f / kSteps;
    // The unit must be set first, since the lambda reads it. With a peak of 0.5, samples 0.5 and
    // -0.5 become 32767 and -32767, so nothing overflows int16_t.
    std::transform(samples.begin(), samples.end(), data_.begin(),
                   [this](float s) { return static_cast<int16_t>(std::lround(s / unit_)); });
}

}  // namespace eng
