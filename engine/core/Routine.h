#pragma once
// Timed routines as C++20 coroutines. A routine is started on a Behaviour and waits with
//   co_await eng::NextFrame{};             // until the next frame
//   co_await eng::WaitSeconds{s};          // s seconds of scaled time
//   co_await eng::WaitSecondsRealtime{s};  // s seconds of unscaled time
//   co_await OtherRoutine();               // until the nested routine has finished
#include <cstddef>
#include <cstdint>
#include <utility>
#if __has_include(<coroutine>)
#include <coroutine>
#else
// libc++ 13 (the browser build's) has coroutines only under std::experimental.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace std
#endif

namespace eng {

class Routine {
  public:
    struct promise_type {
        enum class Wait { None, Frame, Scaled, Unscaled };
        Wait wait = Wait::None;
        int64_t frame = 0;
        double until = 0.0;
        std::coroutine_handle<promise_type> child;

        // Frames come from per-size free lists, so a routine started every few seconds in a
        // race reuses an earlier one's memory instead of allocating.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type() {
            if (child) child.destroy();
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it at once, and the caller resumes when it has finished.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

    // Advances a suspended routine if its wait is over; true once it has finished.
    static bool Tick(Handle h);

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace eng
