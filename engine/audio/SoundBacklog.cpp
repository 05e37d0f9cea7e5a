/*
 * Holds sound requests as plain data until someone can play them, reducing a stream of requests to
 * at most one loop per channel. Keep folds each request into loops_, and Take hands the whole list
 * over.
 */
#include "engine/audio/SoundBacklog.h"

#include <algorithm>
#include <utility>

namespace eng {

void SoundBacklog::Keep(const Mixer::Request& request, std::string line) {
    using Kind = Mixer::Request::Kind;
    if (request.kind == Kind::play || request.channel == Mixer::kNoChannel) return;
    const auto onChannel = [&](const Loop& l) { return l.request.channel == request.channel; };
    const auto kept = std::find_if(loops_.begin(), loops_.end(), onChannel);
    switch (request.kind) {
        case Kind::loop:
            // A loop replaced while the device opened never started: the new one starts fresh.
            if (kept != loops_.end()) loops_.erase(kept);
            // Appending puts a restarted channel last: loops on channels 0, 1, then 0 again leave
            // the order 1, 0.
            loops_.push_back({request, std::move(line)});
            return;
        case Kind::adjust:
            if (kept == loops_.end()) return;
            // Only volume and pitch change; the sound, the line and the place in the order stay
            // those of the loop.
            kept->request.volume = request.volume;
            kept->request.pitch = request.pitch;
            return;
        case Kind::stop:
            if (kept != loops_.end()) loops_.erase(kept);
            return;
        case Kind::play:
            return;
    }
}

std::vector<SoundBacklog::Loop> SoundBacklog::Take() { return std::exchange(loops_, {}); }

}  // namespace eng
