/*
 * Plays one controller state at a time, with a second one fading out beside it. Rebind turns bone
 * names into indices; after that each Update advances the playbacks, moves the object by root
 * motion if asked, writes the blended pose to the bones and last fires the events passed.
 * SetInteger leads to Play, which only switches playbacks, so the new clip shows from the next
 * pose written. A state of -1 stands for no clip, and nothing is sampled then.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
// Depth first: a child is tested before its own subtree, and the first match wins when names
// repeat. The root itself is not tested.
Transform* FindDescendant(Transform& root, std::string_view name) {
    for (Transform* child : root.children()) {
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
// More passes than this in one frame means a huge frame time: skip the rest of them.
constexpr int kMaxPassesPerFrame = 8;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    bound_ = false;
    current_ = {};
    previous_ = {};
    if (controller_ && gameObject().activeInHierarchy()) Rebind();
}

void Animator::SetInteger(std::string_view name, int value) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [name](const auto& p) { return p.first == name; });
    if (it == parameters_.end()) {
        // A new entry starts at the controller's default value, so setting that same value returns
        // below without restarting the clip.
        parameters_.emplace_back(std::string(name), controller_ ? controller_->defaultValue : 0);
        it = parameters_.end() - 1;
    }
    if (it->second == value) return;
    it->second = value;
    // Until the bones are bound the value is only stored; Rebind reads it and starts in that state
    // without a fade.
    if (!controller_ || name != controller_->parameter() || !bound_) return;
    const int state = StateOf(value);
    if (state < 0) {
        LogWarning(gameObject().name() + ": no clip for " + controller_->parameter() + " = " +
                   std::to_string(value));
        return;
    }
    Play(state);
}

int Animator::GetInteger(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.first == name) return p.second;
    return 0;
}

const AnimationClip* Animator::currentClip() const {
    if (!controller_ || current_.state < 0) return nullptr;
    return controller_->states()[current_.state].clip.get();
}

// States with a null clip are passed over, so an index returned here has a clip the playback code
// can dereference.
int Animator::StateOf(int value) const {
    const auto& states = controller_->states();
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].value == value && states[i].clip) return static_cast<int>(i);
    return -1;
}

void Animator::Rebind() {
    bones_.clear();
    trackBones_.clear();
    rootIndex_ = -1;
    bound_ = controller_ != nullptr;
    if (!controller_) return;
    // Clips that move the same bone share one entry, and a missing bone gives -1, which Sample
    // skips.
    auto boneIndex = [this](std::string_view name) -> int {
        for (size_t i = 0; i < bones_.size(); ++i)
            if (bones_[i].transform->gameObject().name() == name) return static_cast<int>(i);
        Transform* t = FindDescendant(transform(), name);
        if (!t) return -1;
        bones_.push_back({t, t->localPosition(), t->localRotation()});
        return static_cast<int>(bones_.size()) - 1;
    };
    for (const auto& state : controller_->states()) {
        // Added even for a state without a clip, so that trackBones_ and states() keep the same
        // indices.
        std::vector<int>& map = trackBones_.emplace_back();
        if (!state.clip) continue;
        for (const auto& track : state.clip->tracks()) map.push_back(boneIndex(track.bone));
    }
    // Must come before the buffers are sized, since looking up the root may add a bone that no
    // track uses.
    rootIndex_ = boneIndex(rootBone);
    rotations_.resize(bones_.size());
    fadeRotations_.resize(bones_.size());
    positions_.resize(bones_.size());
    fadePositions_.resize(bones_.size());

    const std::string& parameter = controller_->parameter();
    const bool set = std::any_of(parameters_.begin(), parameters_.end(),
                                 [&](const auto& p) { return p.first == parameter; });
    const int state = StateOf(set ? GetInteger(parameter) : controller_->defaultValue);
    current_ = {state, 0.f};
    previous_ = {};
    ApplyPose();
}

void Animator::Play(int state) {
    // FireEvents compares this count to notice that a receiver changed the clip.
    ++transitions_;
    if (current_.state >= 0 && controller_->crossFade > 0.f) {
        // Only two clips blend at once, so a change in mid-fade drops the one that was still
        // fading out.
        previous_ = current_;
        fadeElapsed_ = 0.f;
        fadeLength_ = controller_->crossFade;
    } else {
        previous_ = {};
    }
    current_ = {state, 0.f};
}

void Animator::Start() {
    if (controller_ && !bound_) Rebind();
}

void Animator::Advance(Playback& playback, float dt) const {
    const AnimationClip& clip = *controller_->states()[playback.state].clip;
    const float t = playback.time + dt;
    // With length 2, time 1.9 and dt 0.3 a looping clip goes on at 0.2, while a one-shot clip
    // holds at 2.
    playback.time = clip.loop() ? std::fmod(t, clip.length()) : std::min(t, clip.length());
}

void Animator::Update() {
    if (!controller_) return;
    if (!bound_) Rebind();
    if (current_.state < 0) return;
    const float dt = Time::deltaTime * std::max(speed, 0.f);
    if (previous_.state >= 0) {
        Advance(previous_, dt);
        fadeElapsed_ += dt;
        if (fadeElapsed_ >= fadeLength_) previous_ = {};
    }
    const Playback before = current_;
    Advance(current_, dt);
    if (applyRootMotion && rootIndex_ >= 0) MoveByRootMotion(before);
    ApplyPose();
    // Runs last, because a receiver may change the clip or controller. The end time is passed
    // unwrapped, so FireEvents can tell that a loop boundary was crossed.
    if (dt > 0.f) FireEvents(before.time, before.time + dt);
}

void Animator::Sample(const Playback& playback, std::vector<glm::quat>& rotations,
                      std::vector<glm::vec3>& positions) const {
    // Every bone starts from its bind pose, so one that this clip has no track for does not keep
    // the pose of an earlier clip.
    for (size_t i = 0; i < bones_.size(); ++i) {
        rotations[i] = bones_[i].bindRotation;
        positions[i] = bones_[i].bindPosition;
    }
    const auto& tracks = controller_->states()[playback.state].clip->tracks();
    const auto& map = trackBones_[playback.state];
    for (size_t k = 0; k < tracks.size(); ++k) {
        const int b = map[k];
        if (b < 0) continue;
        rotations[b] =
            bones_[b].bindRotation * AnimationClip::SampleRotation(tracks[k], playback.time);
        positions[b] =
            bones_[b].bindPosition + AnimationClip::SampleOffset(tracks[k], playback.time);
    }
}

void Animator::ApplyPose() {
    if (!controller_ || current_.state < 0) return;
    Sample(current_, rotations_, positions_);
    if (previous_.state >= 0) {
        Sample(previous_, fadeRotations_, fadePositions_);
        // 0.05 s into a 0.15 s fade, w is a third: the new clip has a third of the weight.
        const float w = fadeLength_ > 0.f ? std::clamp(fadeElapsed_ / fadeLength_, 0.f, 1.f) : 1.f;
        for (size_t i = 0; i < bones_.size(); ++i) {
            rotations_[i] = glm::slerp(fadeRotations_[i], rotations_[i], w);
            positions_[i] = glm::mix(fadePositions_[i], positions_[i], w);
        }
    }
    if (applyRootMotion && rootIndex_ >= 0) {
        // The object carries the horizontal motion; the bone keeps only its height.
        positions_[rootIndex_].x = bones_[rootIndex_].bindPosition.x;
        positions_[rootIndex_].z = bones_[rootIndex_].bindPosition.z;
    }
    for (size_t i = 0; i < bones_.size(); ++i) {
        Transform* t = bones_[i].transform.get();
        if (!t) continue;
        t->SetLocalRotation(rotations_[i]);
        t->SetLocalPosition(positions_[i]);
    }
}

glm::vec3 Animator::RootOffset(const Playback& playback) const {
    const auto& tracks = controller_->states()[playback.state].clip->tracks();
    const auto& map = trackBones_[playback.state];
    for (size_t k = 0; k < tracks.size(); ++k)
        if (map[k] == rootIndex_) return AnimationClip::SampleOffset(tracks[k], playback.time);
    return glm::vec3(0.f);
}

void Animator::MoveByRootMotion(const Playback& before) {
    const AnimationClip& clip = *controller_->states()[current_.state].clip;
    glm::vec3 delta = RootOffset(current_) - RootOffset(before);
    if (clip.loop() && current_.time < before.time) {
        // Wrapped: add the motion of the end of one pass to the start of the next.
        const glm::vec3 start = RootOffset({current_.state, 0.f});
        const glm::vec3 end = RootOffset({current_.state, clip.length()});
        // Say the clip's root runs from 0 to 2 and this frame goes from 1.9 to 0.1: the plain
        // difference is -1.8, and adding 2 gives the true step of 0.2.
        delta += end - start;
    }
    delta.y = 0.f;
    const Transform* root = bones_[rootIndex_].transform.get();
    const Transform* space = root ? root->parent() : nullptr;
    if (!space) return;
    const glm::vec3 worldDelta =
        space->TransformPoint(delta) - space->TransformPoint(glm::vec3(0.f));
    transform().SetPosition(transform().position() + worldDelta);
}

void Animator::FireEvents(float from, float to) {
    const auto& state = controller_->states()[current_.state];
    if (state.clip->events().empty()) return;
    // Keep the clip alive even if a receiver swaps the controller.
    const std::shared_ptr<const AnimationClip> clip = state.clip;
    const unsigned transitions = transitions_;
    const float length = clip->length();
    if (!clip->loop() && from >= length) return;  // ended earlier: its events have fired
    // A pass takes in its start time but not its end, so an event on a frame boundary fires once.
    // In a loop of length 1, going from 0.9 to 1.2 handles 0.9 to 1, then 0 to 0.2.
    for (int pass = 0; pass < kMaxPassesPerFrame && to > from; ++pass) {
        const float end = std::min(to, length);
        for (const auto& e : clip->events()) {
            // An event at the very end of a one-shot clip would miss the open end of the range, so
            // it fires on the frame that reaches the end.
            const bool reached =
                e.time < end || (!clip->loop() && to >= length && e.time <= length);
            if (e.time < from || !reached) continue;
            receivers_.clear();
            gameObject().GetComponents(receivers_);
            bool handled = false;
            // The |= does not short-circuit, so every receiver is called even after one has
            // handled the event.
            for (AnimationEventReceiver* r : receivers_) handled |= r->OnAnimationEvent(e.function);
            if (!handled)
                LogWarning(gameObject().name() + ": animation event " + e.function + " of " +
                           clip->name() + " has no receiver");
            // A receiver that changed the clip ends this clip's events.
            if (transitions_ != transitions || !controller_) return;
        }
        if (!clip->loop() || to < length) break;
        from = 0.f;
        to -= length;
    }
}

}  // namespace eng
