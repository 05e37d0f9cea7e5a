#pragma once
// The world's list of running tweens and delayed calls.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {

class Scene;

struct TweenState {
    Ref<Object> bound;
    bool hasBound = false;
    Clock clock = Clock::Scaled;
    Ease ease = Ease::OutQuad;
    float delay = 0.f;
    float duration = 0.f;
    float elapsed = 0.f;
    int64_t createdFrame = 0;
    bool started = false;
    bool killed = false;
    // Captures start values on the first tick, so a tween queued behind another starts from
    // wherever the first one left the target.
    std::function<void()> begin;
    std::function<void(float eased)> apply;
    std::function<void()> complete;
};

class TweenRunner {
  public:
    std::shared_ptr<TweenState> Add(std::shared_ptr<TweenState> state);
    void Tick();
    // Ends every tween not bound to an object of the surviving scene.
    void DropSceneTweens(const Scene& surviving);
    size_t count() const { return tweens_.size(); }

  private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace eng
