#pragma once
// A part of a GameObject. Owned by its object; destroyed with it.
#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;

class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // Shorthands for the same calls on gameObject() (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

  protected:
    // Called once the component is on its object, before its Awake (which waits for the
    // object's first activation): room that activation will need is made here, at creation.
    virtual void OnComponentAdded() {}
    // Called when the component is being destroyed, before it is removed from its object.
    virtual void OnComponentDestroy() {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject_ = nullptr;
};

}  // namespace eng
