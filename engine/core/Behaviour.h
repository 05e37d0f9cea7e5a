#pragma once
// A component with frame callbacks. Inactive objects and disabled behaviours get none.
#include <cstdint>
#include <functional>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

namespace eng {

class Collider;
class Collision;

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Inline: the frame loop asks it of every listed behaviour, several times a frame.
    bool isActiveAndEnabled() const {
        return enabled_ && awoken_ && gameObject().activeInHierarchy();
    }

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
    // The defaults tell the world this behaviour has no such callback, so it stops being
    // walked for it.
    virtual void Update() { unused_ |= 1u << kUpdate; }
    virtual void LateUpdate() { unused_ |= 1u << kLateUpdate; }
    virtual void FixedUpdate() { unused_ |= 1u << kFixedUpdate; }
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}
    virtual void OnDestroy() {}

  protected:
    // For Awake: the T on this object that this behaviour cannot work without. When there is
    // none, one warning names the object, this behaviour and T, this behaviour is disabled (no
    // more callbacks) and null comes back; the rest of the scene runs on.
    template <class T>
    T* Require() {
        if (T* found = GetComponent<T>()) return found;
        Missing(typeid(T));
        return nullptr;
    }

  private:
    void Missing(const std::type_info& wanted);
    friend class World;
    friend class GameObject;
    // The world's lists of behaviours, one per callback it walks.
    enum Callback { kStart, kFixedUpdate, kUpdate, kLateUpdate, kCallbackCount };

    bool enabled_ = true;
    bool awoken_ = false;
    bool awakePending_ = false;
    bool started_ = false;
    uint8_t unused_ = 0;  // bits of the callbacks it turned out not to have
    size_t listIndex_[kCallbackCount] = {};
};

}  // namespace eng
