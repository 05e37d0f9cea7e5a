#pragma once
// A component with frame callbacks. Inactive objects and disabled behaviours get none.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class Collision;

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first wait now, then once a frame after Update. It ends
    // when this object is deactivated or destroyed.
    void StartCoroutine(Routine routine);
    // Calls fn after delay seconds of scaled time, unless this behaviour is destroyed first.
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnDestroy() {}

  private:
    friend class World;
    friend class GameObject;
    bool enabled_ = true;
    bool awoken_ = false;
    bool awakePending_ = false;
    bool started_ = false;
    size_t registryIndex_ = 0;
};

}  // namespace eng
