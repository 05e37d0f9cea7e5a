#include "engine/tween/Tween.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRunner.h"

namespace eng {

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
            const float c1 = 1.70158f, c3 = c1 + 1.f, u = t - 1.f;
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (state_) state_->complete = std::move(fn);
    return *this;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

namespace {
std::shared_ptr<TweenState> Make(Object* bound, float duration, Clock clock) {
    auto s = std::make_shared<TweenState>();
    s->bound = bound;
    s->hasBound = bound != nullptr;
    s->duration = duration;
    s->clock = clock;
    return s;
}

TweenHandle Start(std::shared_ptr<TweenState> s) {
    return TweenHandle(World::Current().tweens().Add(std::move(s)));
}

// A tween between two values of a transform, read by get when it starts and written by set.
template <class V, class Get, class Set, class Mix>
TweenHandle TransformTween(Transform& t, V to, float duration, Clock clock, Get get, Set set,
                           Mix mix) {
    auto s = Make(&t, duration, clock);
    auto from = std::make_shared<V>();
    Ref<Transform> target(&t);
    s->begin = [target, from, get] {
        if (target) *from = get(*target);
    };
    s->apply = [target, from, to, set, mix](float k) {
        if (target) set(*target, mix(*from, to, k));
    };
    return Start(std::move(s));
}

glm::vec3 MixVec(const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; }

glm::quat MixRot(const glm::quat& a, const glm::quat& b, float k) {
    // Shortest way: flip the target onto a's hemisphere first.
    const glm::quat target = glm::dot(a, b) < 0.f ? -b : b;
    return glm::normalize(glm::slerp(a, target, k));
}
}  // namespace

TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn, Clock clock,
                               Object* boundTo) {
    auto s = Make(boundTo, 0.f, clock);
    s->delay = delay;
    s->complete = std::move(fn);
    return Start(std::move(s));
}

TweenHandle Tween::MoveLocal(Transform& t, glm::vec3 to, float duration, Clock clock) {
    return TransformTween(
        t, to, duration, clock, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalPosition(v); }, MixVec);
}

TweenHandle Tween::Move(Transform& t, glm::vec3 to, float duration, Clock clock) {
    return TransformTween(
        t, to, duration, clock, [](Transform& x) { return x.position(); },
        [](Transform& x, const glm::vec3& v) { x.SetPosition(v); }, MixVec);
}

TweenHandle Tween::RotateLocal(Transform& t, glm::quat to, float duration, Clock clock) {
    return TransformTween(
        t, to, duration, clock, [](Transform& x) { return x.localRotation(); },
        [](Transform& x, const glm::quat& q) { x.SetLocalRotation(q); }, MixRot);
}

TweenHandle Tween::Rotate(Transform& t, glm::quat to, float duration, Clock clock) {
    return TransformTween(
        t, to, duration, clock, [](Transform& x) { return x.rotation(); },
        [](Transform& x, const glm::quat& q) { x.SetRotation(q); }, MixRot);
}

TweenHandle Tween::ScaleLocal(Transform& t, glm::vec3 to, float duration, Clock clock) {
    return TransformTween(
        t, to, duration, clock, [](Transform& x) { return x.localScale(); },
        [](Transform& x, const glm::vec3& v) { x.SetLocalScale(v); }, MixVec);
}

TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> setter,
                         Clock clock, Object* boundTo) {
    auto s = Make(boundTo, duration, clock);
    s->apply = [from, to, setter = std::move(setter)](float k) { setter(from + (to - from) * k); };
    return Start(std::move(s));
}

}  // namespace eng
