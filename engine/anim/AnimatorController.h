#pragma once
// Which clip an animator plays for each value of its integer parameter. Built once and shared
// by every animator that plays the same character.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

class AnimatorController {
  public:
    struct State {
        int value;
        std::shared_ptr<const AnimationClip> clip;
    };

    explicit AnimatorController(std::string parameter = "animInt");

    // A later clip for the same value replaces the earlier one.
    void SetClip(int value, std::shared_ptr<const AnimationClip> clip);
    // Null when the value has no clip.
    const AnimationClip* ClipFor(int value) const;

    const std::string& parameter() const { return parameter_; }
    const std::vector<State>& states() const { return states_; }
    // Value the animator starts in.
    int defaultValue = 0;
    // Seconds a change of clip blends over.
    float crossFade = 0.15f;

  private:
    std::string parameter_;
    std::vector<State> states_;
};

}  // namespace eng
