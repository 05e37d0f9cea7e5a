#pragma once
// Keyframed motion of named bones. Rotation keys turn a bone from its bind rotation; position
// keys offset it from its bind position, so one clip fits rigs of any proportions. Keys of a
// track are kept sorted by time; between keys the pose eases in and out. Built once, shared.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AnimationClip {
  public:
    struct RotationKey {
        float time;
        glm::quat rotation;
    };
    struct PositionKey {
        float time;
        glm::vec3 offset;
    };
    struct Track {
        std::string bone;
        std::vector<RotationKey> rotations;
        std::vector<PositionKey> positions;
    };
    // Calls the receiver's function of that name when the playhead passes the time.
    struct Event {
        float time;
        std::string function;
    };

    AnimationClip(std::string name, float length, bool loop);

    // Euler degrees (Z, X, Y order), relative to the bind rotation.
    AnimationClip& Rotate(std::string_view bone, float time, const glm::vec3& eulerDegrees);
    // Metres from the bind position, in the parent bone's space.
    AnimationClip& Move(std::string_view bone, float time, const glm::vec3& offset);
    AnimationClip& AddEvent(float time, std::string function);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Track>& tracks() const { return tracks_; }
    const std::vector<Event>& events() const { return events_; }

    // Pose of one track at a time in [0, length]; a track without keys of a kind gives the
    // identity rotation or a zero offset.
    static glm::quat SampleRotation(const Track& track, float time);
    static glm::vec3 SampleOffset(const Track& track, float time);

  private:
    Track& TrackOf(std::string_view bone);

    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
    std::vector<Event> events_;
};

}  // namespace eng
