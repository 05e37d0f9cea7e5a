#pragma once
// A sound's mono samples kept as 16-bit whole numbers of a unit of its own (its loudest sample
// over 32767): half the memory of float samples, and a quiet sound keeps as fine steps as a
// loud one. Made once, off the audio thread; read by the mixer.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class SoundSamples {
  public:
    SoundSamples() = default;
    explicit SoundSamples(const std::vector<float>& samples);

    const int16_t* data() const { return data_.data(); }
    size_t size() const { return data_.size(); }
    // What one step of data is worth as a float sample.
    float unit() const { return unit_; }

  private:
    std::vector<int16_t> data_;
    float unit_ = 0.f;
};

}  // namespace eng
