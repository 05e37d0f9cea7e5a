#pragma once
// Multicast event. Handlers are identified by object and member function, called in the order
// they subscribed over a snapshot taken when the raise begins: a handler may unsubscribe
// itself or others while it runs, and the rest of that raise still calls the snapshot.
// A handler whose engine object has been destroyed is skipped and dropped. Raising allocates
// nothing once the event has been raised with as many subscribers before; a raise from inside
// a handler takes a snapshot of its own.
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

template <class... Args>
class Event {
  public:
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        Handler h{object, Key(method), {}, &Call<T, void (T::*)(Args...)>};
        if constexpr (std::is_base_of_v<Object, T>)
            h.life = static_cast<const Object*>(object)->Handle();
        handlers_.push_back(std::move(h));
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        const auto key = Key(method);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
            if (it->object == object && it->key == key) {
                handlers_.erase(it);
                return;
            }
        }
    }

    void Raise(Args... args) {
        if (handlers_.empty()) return;
        const bool outermost = !raising_;
        std::vector<Handler> nested;
        std::vector<Handler>& snapshot = outermost ? snapshot_ : nested;
        snapshot = handlers_;
        raising_ = true;
        for (const Handler& h : snapshot) {
            if (h.life && !*h.life) continue;
            h.call(h, args...);
        }
        if (outermost) {
            raising_ = false;
            snapshot_.clear();  // lets go of the handlers' lives, keeps the room
        }
        std::erase_if(handlers_, [](const Handler& h) { return h.life && !*h.life; });
    }

    size_t subscriberCount() const { return handlers_.size(); }
    void Clear() { handlers_.clear(); }

  private:
    using KeyBytes = std::array<unsigned char, 2 * sizeof(void*)>;
    // The member function is kept in key's bytes and called through `call`, so copying a
    // handler never allocates.
    struct Handler {
        const void* object;
        KeyBytes key;
        std::shared_ptr<Object*> life;
        void (*call)(const Handler&, Args...);
    };

    template <class T, class M>
    static void Call(const Handler& h, Args... args) {
        M method;
        std::memcpy(&method, h.key.data(), sizeof(M));
        (static_cast<T*>(const_cast<void*>(h.object))->*method)(args...);
    }

    template <class M>
    static KeyBytes Key(M method) {
        static_assert(sizeof(M) <= sizeof(KeyBytes), "member pointer too large");
        KeyBytes k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }

    std::vector<Handler> handlers_;
    std::vector<Handler> snapshot_;  // the outermost raise's, kept for its room
    bool raising_ = false;
};

}  // namespace eng
