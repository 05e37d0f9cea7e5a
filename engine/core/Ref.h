/*
 * A Ref shares ownership of the target's cell, not of the target, so it never keeps an object
 * alive. Each access goes through get(), which reads the cell anew.
 */
#pragma once
// Weak reference to an engine object: reads as null once its target is destroyed.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace eng {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) cell_ = static_cast<const Object*>(target)->Handle();
    }
    // Converts only from a derived type to its base. Going through get() means a dead source gives
    // an empty Ref.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (!cell_ || !*cell_) return nullptr;
        return static_cast<T*>(*cell_);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { cell_.reset(); }

    // Compares live targets, so two Refs whose different targets were both destroyed are equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

  private:
    std::shared_ptr<Object*> cell_;
};

}  // namespace eng
