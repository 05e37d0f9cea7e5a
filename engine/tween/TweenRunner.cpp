/*
 * Advances the running tweens once per Tick. Add hands out a cleared state for the caller to fill
 * in; Tick adds up its time, reads the start value once the delay has passed, writes the eased
 * value and runs the completion. RemoveKilled then clears ended states and puts them in free_,
 * where Add finds them. states_ owns every state, while tweens_ and free_ hold plain pointers to
 * them.
 */
#include "engine/tween/TweenRunner.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace eng {

namespace {
// Absorbs rounding in the summed frame times: a tween at 0.9999999 of its way counts as finished
// instead of running a frame more.
constexpr float kSlack = 1e-6f;
using Target = TweenState::Target;

const Scene* SceneOf(const Object* o) {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return &go->scene();
    if (auto* c = dynamic_cast<const Component*>(o)) return &c->gameObject().scene();
    return nullptr;
}

glm::vec4 Read(const Transform& t, Target target) {
    switch (target) {
        case Target::LocalPosition:
            return glm::vec4(t.localPosition(), 0.f);
        case Target::Position:
            return glm::vec4(t.position(), 0.f);
        case Target::LocalRotation:
            return TweenState::Values(t.localRotation());
        case Target::Rotation:
            return TweenState::Values(t.rotation());
        case Target::LocalScale:
            return glm::vec4(t.localScale(), 0.f);
        case Target::None:
            break;
    }
    return glm::vec4(0.f);
}

// Shortest way: flip the target onto a's hemisphere first.
glm::quat MixRotation(const glm::quat& a, const glm::quat& b, float k) {
    const glm::quat target = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(glm::slerp(a, target, k));
}

void Write(Transform& t, const TweenState& s, float k) {
    const glm::vec3 moved = glm::vec3(s.from) + (glm::vec3(s.to) - glm::vec3(s.from)) * k;
    switch (s.target) {
        case Target::LocalPosition:
            t.SetLocalPosition(moved);
            break;
        case Target::Position:
            t.SetPosition(moved);
            break;
        case Target::LocalRotation:
            t.SetLocalRotation(
                MixRotation(TweenState::Rotation(s.from), TweenState::Rotation(s.to), k));
            break;
        case Target::Rotation:
            t.SetRotation(MixRotation(TweenState::Rotation(s.from), TweenState::Rotation(s.to), k));
            break;
        case Target::LocalScale:
            t.SetLocalScale(moved);
            break;
        case Target::None:
            break;
    }
}

Transform* TargetOf(const TweenState& s) {
    // The cast relies on every state with a target other than None being bound to a Transform.
    return s.target == Target::None ? nullptr : static_cast<Transform*>(s.bound.get());
}
}  // namespace

TweenRunner::TweenRunner() = default;
TweenRunner::~TweenRunner() = default;

TweenState& TweenRunner::Add() {
    if (free_.empty()) {
        // Each state has its own allocation, so the pointers in tweens_ stay valid when states_
        // grows.
        states_.push_back(std::make_unique<TweenState>());
        free_.push_back(states_.back().get());
    }
    TweenState* s = free_.back();
    free_.pop_back();
    s->createdFrame = Time::frameCount;
    tweens_.push_back(s);
    return *s;
}

void TweenRunner::Tick() {
    // The count is taken first: tweens added by a callback land behind it and wait for a later
    // tick. Indexing survives the vector growing meanwhile.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenState* s = tweens_[i];
        if (s->killed || s->createdFrame == Time::frameCount) continue;
        if (s->hasBound && !s->bound) {
            s->killed = true;
            continue;
        }
        s->elapsed += s->clock == Clock::Scaled ? Time::deltaTime : Time::unscaledDeltaTime;
        if (s->elapsed + kSlack < s->delay) continue;
        if (!s->started) {
            s->started = true;
            if (Transform* t = TargetOf(*s)) s->from = Read(*t, s->target);
        }
        // With a delay of 0.5 and a duration of 2, an elapsed 1.5 gives about 0.5. A duration of
        // zero jumps straight to the end.
        const float t = s->duration <= 0.f
                            ? 1.f
                            : std::clamp((s->elapsed - s->delay) / s->duration + kSlack, 0.f, 1.f);
        const float eased = ApplyEase(s->ease, t);
        if (Transform* target = TargetOf(*s)) Write(*target, *s, eased);
        if (s->apply) s->apply(eased);
        if (t >= 1.f) {
            // The state stays out of free_ until RemoveKilled, so a tween added by complete cannot
            // overwrite the function that is running.
            s->killed = true;
            if (s->complete) s->complete();
        }
    }
    RemoveKilled();
}

void TweenRunner::DropSceneTweens(const Scene& surviving) {
    for (TweenState* s : tweens_) {
        const Object* b = s->bound.get();
        if (!b || SceneOf(b) != &surviving) s->killed = true;
    }
    RemoveKilled();
}

// Resetting a state also lets go of whatever its callbacks captured, before Add can hand it out
// again.
void TweenRunner::RemoveKilled() {
    std::erase_if(tweens_, [this](TweenState* s) {
        if (!s->killed) return false;
        *s = TweenState{};
        free_.push_back(s);
        return true;
    });
}

}  // namespace eng
