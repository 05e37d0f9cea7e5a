#include "engine/tween/TweenRunner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng {

namespace {
constexpr float kSlack = 1e-6f;

const Scene* SceneOf(const Object* o) {
    if (auto* go = dynamic_cast<const GameObject*>(o)) return &go->scene();
    if (auto* c = dynamic_cast<const Component*>(o)) return &c->gameObject().scene();
    return nullptr;
}
}  // namespace

std::shared_ptr<TweenState> TweenRunner::Add(std::shared_ptr<TweenState> state) {
    state->createdFrame = Time::frameCount;
    tweens_.push_back(state);
    return state;
}

void TweenRunner::Tick() {
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenState> s = tweens_[i];
        if (s->killed || s->createdFrame == Time::frameCount) continue;
        if (s->hasBound && !s->bound) {
            s->killed = true;
            continue;
        }
        s->elapsed += s->clock == Clock::Scaled ? Time::deltaTime : Time::unscaledDeltaTime;
        if (s->elapsed + kSlack < s->delay) continue;
        if (!s->started) {
            s->started = true;
            if (s->begin) s->begin();
        }
        const float t = s->duration <= 0.f
                            ? 1.f
                            : std::clamp((s->elapsed - s->delay) / s->duration + kSlack, 0.f, 1.f);
        if (s->apply) s->apply(ApplyEase(s->ease, t));
        if (t >= 1.f) {
            s->killed = true;
            if (s->complete) s->complete();
        }
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->killed; });
}

void TweenRunner::DropSceneTweens(const Scene& surviving) {
    for (auto& s : tweens_) {
        const Object* b = s->bound.get();
        if (!b || SceneOf(b) != &surviving) s->killed = true;
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->killed; });
}

}  // namespace eng
