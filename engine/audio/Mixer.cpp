/*
 * Mixes playing voices into one block of mono float samples. Post puts requests in a fixed-size
 * queue under a mutex; Render empties it, applies the requests in order, then sums the voices.
 * Starting, adjusting and releasing voices thus happens inside Render, between blocks. A voice
 * with null samples is a free slot.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
constexpr float kFadeStep = 1.f / static_cast<float>(Mixer::kFadeFrames);
}

bool Mixer::Post(const Request& request) {
    std::lock_guard lock(queueMutex_);
    // A full queue refuses the new request and keeps the older ones.
    if (queued_ == kQueue) return false;
    queue_[queued_++] = request;
    return true;
}

void Mixer::Render(float* out, size_t frames) {
    std::array<Request, kQueue> drained;
    size_t count = 0;
    {
        // The lock covers just the copy, so a thread in Post doesn't wait for the mixing.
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
        const bool muted = v.music ? musicMuted : soundMuted;
        // A muted voice is mixed at zero volume but still advances, so unmuting picks it up
        // further along.
        const float volume = muted ? 0.f : v.volume;
        for (size_t f = 0; f < frames; ++f) {
            // The position is fractional so that pitch can be: at 10.25 the output is 75% of
            // sample 10 and 25% of sample 11. After the last sample, a loop blends into its first
            // and a one-shot into silence.
            const size_t i = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(i));
            const float now = v.samples[i];
            const float next = i + 1 < v.length ? v.samples[i + 1] : (v.loop ? v.samples[0] : 0);
            if (v.fadeStep != 0.f) {
                v.fade = std::min(v.fade + v.fadeStep, 1.f);
                if (v.fade >= 1.f) v.fadeStep = 0.f;
                // Reached by released voices, whose step is negative; the slot becomes free here.
                if (v.fade <= 0.f) {
                    v.samples = nullptr;
                    break;
                }
            }
            out[f] += volume * v.fade * v.unit * (now + frac * (next - now));
            v.position += v.pitch;
            if (v.position < static_cast<double>(v.length)) continue;
            if (!v.loop) {
                v.samples = nullptr;
                break;
            }
            // Keeps the overshoot so the loop stays in time: with length 100, position 100.5
            // becomes 0.5.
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
    switch (r.kind) {
        case Request::Kind::adjust:
            for (Voice& v : voices_) {
                if (!v.samples || v.channel != r.channel) continue;
                v.volume = r.volume;
                v.pitch = r.pitch;
            }
            return;
        case Request::Kind::stop:
            Release(r.channel);
            return;
        case Request::Kind::loop:
            if (r.channel != kNoChannel) Release(r.channel);
            break;
        case Request::Kind::play:
            break;
    }
    // Comes after Release, so a loop request with an empty sound still ends what the channel
    // played. An empty sound must not get a voice, since Render reads a sample before checking the
    // length.
    if (!r.sound || r.sound->size() == 0) return;
    Voice* v = FreeVoice();
    if (!v) return;  // every voice busy: a one-shot is dropped rather than cutting another
    const bool loop = r.kind == Request::Kind::loop;
    *v = Voice{r.sound->data(),
               r.sound->size(),
               r.sound->unit(),
               0.0,
               r.volume,
               r.pitch,
               loop ? 0.f : 1.f,
               loop ? kFadeStep : 0.f,
               r.channel,
               loop,
               r.channel == kMusicChannel};
}

void Mixer::Release(int channel) {
    for (Voice& v : voices_) {
        if (!v.samples || v.channel != channel) continue;
        // Detaching the voice lets a new loop take the channel while this one fades out, and later
        // adjust or stop requests no longer reach it.
        v.channel = kNoChannel;
        v.fadeStep = -kFadeStep;
    }
}

Mixer::Voice* Mixer::FreeVoice() {
    for (Voice& v : voices_)
        if (!v.samples) return &v;
    return nullptr;
}

}  // namespace eng
