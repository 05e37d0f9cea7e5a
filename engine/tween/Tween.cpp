/*
 * Starts tweens: each call fills a state in the current world's tween runner and returns a handle,
 * through which the ease and the completion callback can still be set. Transform tweens store a
 * target and an end value, Float stores a function to call, and DelayedCall only a delay and a
 * callback.
 */
#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRunner.h"

namespace eng {

// Maps progress from 0..1 onto a curve that also starts at 0 and ends at 1. t is not clamped, and
// an unknown ease falls through to linear.
float ApplyEase(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::OutCubic:
            return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * 3.14159265f);
        case Ease::OutBack: {
            // Overshoots before settling: t = 0.5 already gives about 1.09, while t = 1 gives 1.
            const float c1 = 1.70158f, c3 = c1 + 1.f, u = t - 1.f;
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// Replaces the callback already set; on a DelayedCall handle that is the delayed function itself.
// Without a state it does nothing and still returns the handle for chaining.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (state_) state_->complete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

namespace {
TweenState& Make(Object* bound, float duration, Clock clock) {
    TweenState& s = World::Current().tweens().Add();
    s.bound = bound;
    // Kept apart from bound, so a tween that never had an object can be told from one whose object
    // reads as null later.
    s.hasBound = bound != nullptr;
    s.duration = duration;
    s.clock = clock;
    return s;
}

TweenHandle TransformTween(Transform& t, TweenState::Target target, glm::vec4 to, float duration,
                           Clock clock) {
    TweenState& s = Make(&t, duration, clock);
    s.target = target;
    s.to = to;
    return TweenHandle(&s);
}
}  // namespace

TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn, Clock clock,
                               Object* boundTo) {
    TweenState& s = Make(boundTo, 0.f, clock);
    s.delay = delay;
    s.complete = std::move(fn);
    return TweenHandle(&s);
}

TweenHandle Tween::MoveLocal(Transform& t, glm::vec3 to, float duration, Clock clock) {
    return TransformTween(t, TweenState::Target::LocalPosition, glm::vec4(to, 0.f), duration,
                          clock);
}

TweenHandle Tween::Move(Transform& t, glm::vec3 to, float duration, Clock clock) {
    return TransformTween(t, TweenState::Target::Position, glm::vec4(to, 0.f), duration, clock);
}

TweenHandle Tween::RotateLocal(Transform& t, glm::quat to, float duration, Clock clock) {
    return TransformTween(t, TweenState::Target::LocalRotation, TweenState::Values(to), duration,
                          clock);
}

TweenHandle Tween::Rotate(Transform& t, glm::quat to, float duration, Clock clock) {
    return TransformTween(t, TweenState::Target::Rotation, TweenState::Values(to), duration, clock);
}

TweenHandle Tween::ScaleLocal(Transform& t, glm::vec3 to, float duration, Clock clock) {
    return TransformTween(t, TweenState::Target::LocalScale, glm::vec4(to, 0.f), duration, clock);
}

TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> setter,
                         Clock clock, Object* boundTo) {
    TweenState& s = Make(boundTo, duration, clock);
    // A k above 1 goes past the end value: from 2 to 10, k = 1.25 gives 12.
    s.apply = [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); };
    return TweenHandle(&s);
}

}  // namespace eng
