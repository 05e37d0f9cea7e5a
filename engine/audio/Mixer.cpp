#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool Mixer::Post(const Request& request) {
    std::lock_guard lock(queueMutex_);
    if (queued_ == kQueue) return false;
    queue_[queued_++] = request;
    return true;
}

void Mixer::Render(float* out, size_t frames) {
    std::array<Request, kQueue> drained;
    size_t count = 0;
    {
        std::lock_guard lock(queueMutex_);
        std::copy_n(queue_.begin(), queued_, drained.begin());
        count = queued_;
        queued_ = 0;
    }
    for (size_t i = 0; i < count; ++i) Apply(drained[i]);

    std::fill_n(out, frames, 0.f);
    const bool musicMuted = musicMuted_;
    const bool soundMuted = soundMuted_;
    for (Voice& v : voices_) {
        if (!v.samples) continue;
        const bool muted = v.channel == kMusicChannel ? musicMuted : soundMuted;
        const float volume = muted ? 0.f : v.volume;
        for (size_t f = 0; f < frames; ++f) {
            const size_t i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float next = i + 1 < v.length ? v.samples[i + 1] : (v.loop ? v.samples[0] : 0.f);
            out[f] += volume * (v.samples[i] + frac * (next - v.samples[i]));
            v.position += v.pitch;
            if (v.position < static_cast<double>(v.length)) continue;
            if (!v.loop) {
                v.samples = nullptr;
                break;
            }
            v.position = std::fmod(v.position, static_cast<double>(v.length));
        }
    }
    // A soft limit: many voices at once bend instead of wrapping or clipping hard.
    for (size_t f = 0; f < frames; ++f) out[f] = std::tanh(out[f]);
}

size_t Mixer::activeVoices() const {
    return static_cast<size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.samples; }));
}

void Mixer::Apply(const Request& r) {
    if (r.kind == Request::Kind::adjust || r.kind == Request::Kind::stop) {
        for (Voice& v : voices_) {
            if (!v.samples || v.channel != r.channel) continue;
            if (r.kind == Request::Kind::stop) v.samples = nullptr;
            v.volume = r.volume;
            v.pitch = r.pitch;
        }
        return;
    }
    if (!r.samples || r.length == 0) return;
    Voice* v = VoiceFor(r.channel);
    if (!v) return;  // every voice busy: a one-shot is dropped rather than cutting another
    *v = Voice{
        r.samples, r.length, 0.0, r.volume, r.pitch, r.channel, r.kind == Request::Kind::loop};
}

Mixer::Voice* Mixer::VoiceFor(int channel) {
    if (channel != kNoChannel) {
        for (Voice& v : voices_)
            if (v.samples && v.channel == channel) return &v;
    }
    for (Voice& v : voices_)
        if (!v.samples) return &v;
    return nullptr;
}

}  // namespace eng
