#pragma once
// Base of everything a Ref can point at: game objects and their components.
#include <memory>

namespace eng {

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The shared cell that weak references read; it holds null once this object is gone.
    const std::shared_ptr<Object*>& Handle() const { return handle_; }
    // True once Destroy was asked for; the object still exists until the end of the frame.
    bool destroyRequested() const { return destroyRequested_; }

  protected:
    friend class World;
    friend class GameObject;
    bool destroyRequested_ = false;

  private:
    std::shared_ptr<Object*> handle_;
};

// Asks for the object (a GameObject or a Component) to be destroyed at the end of the frame.
void Destroy(Object* object);

}  // namespace eng
