/*
 * Builds a clip by inserting keys and events in time order, and samples one track at a time by
 * blending the two keys around the asked time. The builder calls return the clip itself so they
 * chain, and a bone's track comes into being with its first key. Both samplers rest on the sorted
 * order that InsertSorted keeps and Bracket searches.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/MathUtil.h"

namespace eng {

namespace {
template <class Key>
void InsertSorted(std::vector<Key>& keys, Key key) {
    // upper_bound puts a key after those of equal time, so keys given for one moment stay in call
    // order.
    auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys.insert(at, std::move(key));
}

// Index of the key at or before time and the eased blend toward the next one.
template <class Key>
size_t Bracket(const std::vector<Key>& keys, float time, float& blend) {
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Key& k) { return t < k.time; });
    // Before the first key and from the last one on, blend is 0, and the samplers then never read
    // key i + 1.
    if (next == keys.begin()) {
        blend = 0.f;
        return 0;
    }
    const size_t i = static_cast<size_t>(next - keys.begin()) - 1;
    if (next == keys.end()) {
        blend = 0.f;
        return i;
    }
    const float span = next->time - keys[i].time;
    const float f = span > 0.f ? (time - keys[i].time) / span : 0.f;
    // Smoothstep: with keys at 1 and 3, time 1.5 gives f = 0.25 and blend = 0.0625 * 2.5, about
    // 0.156.
    blend = f * f * (3.f - 2.f * f);
    return i;
}
}  // namespace

// The minimum length keeps the animator's fmod over a looping clip from dividing by zero.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(std::max(length, 1e-3f)), loop_(loop) {}

AnimationClip::Track& AnimationClip::TrackOf(std::string_view bone) {
    for (Track& t : tracks_)
        if (t.bone == bone) return t;
    tracks_.push_back({std::string(bone), {}, {}});
    return tracks_.back();
}

AnimationClip& AnimationClip::Rotate(std::string_view bone, float time,
                                     const glm::vec3& eulerDegrees) {
    InsertSorted(TrackOf(bone).rotations, RotationKey{time, math::FromEuler(eulerDegrees)});
    return *this;
}

AnimationClip& AnimationClip::Move(std::string_view bone, float time, const glm::vec3& offset) {
    InsertSorted(TrackOf(bone).positions, PositionKey{time, offset});
    return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string function) {
    InsertSorted(events_, Event{time, std::move(function)});
    return *this;
}

glm::quat AnimationClip::SampleRotation(const Track& track, float time) {
    if (track.rotations.empty()) return {1.f, 0.f, 0.f, 0.f};
    float blend;
    const size_t i = Bracket(track.rotations, time, blend);
    if (blend <= 0.f) return track.rotations[i].rotation;
    return glm::slerp(track.rotations[i].rotation, track.rotations[i + 1].rotation, blend);
}

glm::vec3 AnimationClip::SampleOffset(const Track& track, float time) {
    if (track.positions.empty()) return glm::vec3(0.f);
    float blend;
    const size_t i = Bracket(track.positions, time, blend);
    if (blend <= 0.f) return track.positions[i].offset;
    return glm::mix(track.positions[i].offset, track.positions[i + 1].offset, blend);
}

}  // namespace eng
