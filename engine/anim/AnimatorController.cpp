/*
 * Holds a list of values with their clips; SetClip keeps each value once and replaces a clip in
 * place, so state indices stay the same, and ClipFor searches the list in order.
 */
#include "engine/anim/AnimatorController.h"

namespace eng {

AnimatorController::AnimatorController(std::string parameter) : parameter_(std::move(parameter)) {}

void AnimatorController::SetClip(int value, std::shared_ptr<const AnimationClip> clip) {
    for (State& s : states_)
        if (s.value == value) {
            s.clip = std::move(clip);
            return;
        }
    states_.push_back({value, std::move(clip)});
}

const AnimationClip* AnimatorController::ClipFor(int value) const {
    for (const State& s : states_)
        if (s.value == value) return s.clip.get();
    return nullptr;
}

}  // namespace eng
