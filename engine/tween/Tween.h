#pragma once
// Tweening layer: delayed calls and timed moves, rotations and scales of transforms.
// Every call names its clock. A tween starts counting on the frame after it was made, runs
// in the tween phase of the frame, and is dropped silently when its target is destroyed.
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace eng {

class Object;
class Transform;
struct TweenState;

enum class Clock { Scaled, Unscaled };

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, InOutSine, OutBack };

float ApplyEase(Ease ease, float t);

// Sets up the tween just made; keep it no longer, since an ended tween's state is reused.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(TweenState* s) : state_(s) {}
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetEase(Ease ease);

  private:
    TweenState* state_ = nullptr;
};

class Tween {
  public:
    // Calls fn after delay seconds. A call bound to an object ends with it; unbound calls end
    // with the active scene.
    static TweenHandle DelayedCall(float delay, std::function<void()> fn, Clock clock,
                                   Object* boundTo = nullptr);
    static TweenHandle MoveLocal(Transform& t, glm::vec3 to, float duration, Clock clock);
    static TweenHandle Move(Transform& t, glm::vec3 to, float duration, Clock clock);
    // Rotations take the shortest way.
    static TweenHandle RotateLocal(Transform& t, glm::quat to, float duration, Clock clock);
    static TweenHandle Rotate(Transform& t, glm::quat to, float duration, Clock clock);
    static TweenHandle ScaleLocal(Transform& t, glm::vec3 to, float duration, Clock clock);
    // Drives any value: setter receives from..to along the ease.
    static TweenHandle Float(float from, float to, float duration,
                             std::function<void(float)> setter, Clock clock, Object* boundTo);
};

}  // namespace eng
