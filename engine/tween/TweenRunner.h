#pragma once
// The world's list of running tweens and delayed calls. States are kept when their tween ends
// and handed to later tweens, so a race's steady stream of tweens allocates nothing.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {

class Scene;

struct TweenState {
    // What a transform tween drives; None for delayed calls and Float.
    enum class Target { None, LocalPosition, Position, LocalRotation, Rotation, LocalScale };

    Ref<Object> bound;  // the transform itself for a transform tween
    bool hasBound = false;
    Clock clock = Clock::Scaled;
    Ease ease = Ease::OutQuad;
    float delay = 0.f;
    float duration = 0.f;
    float elapsed = 0.f;
    int64_t createdFrame = 0;
    bool started = false;
    bool killed = false;
    Target target = Target::None;
    // A position or scale in xyz, or a rotation's x, y, z, w. from is read on the first tick,
    // so a tween queued behind another starts from wherever the first one left the target.
    glm::vec4 from{0.f}, to{0.f};
    std::function<void(float eased)> apply;  // Float's setter
    std::function<void()> complete;

    static glm::vec4 Values(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
    static glm::quat Rotation(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

class TweenRunner {
  public:
    TweenRunner();
    ~TweenRunner();
    // A cleared state, already listed; it starts counting on the next frame.
    TweenState& Add();
    void Tick();
    // Ends every tween not bound to an object of the surviving scene.
    void DropSceneTweens(const Scene& surviving);
    size_t count() const { return tweens_.size(); }

  private:
    void RemoveKilled();

    std::vector<TweenState*> tweens_;
    std::vector<std::unique_ptr<TweenState>> states_;  // every state made, running or free
    std::vector<TweenState*> free_;
};

}  // namespace eng
