#pragma once
// Work for another thread, so the main thread goes on (a start makes its sounds while the
// window opens). The browser build has no threads: there the work runs when its result is
// first asked for, on the asking thread, so callers need no second path.
#include <future>
#include <type_traits>
#include <utility>

namespace eng {

class Background {
  public:
    template <class Work>
    [[nodiscard]] static std::future<std::invoke_result_t<std::decay_t<Work>>> Start(Work&& work) {
#ifdef __EMSCRIPTEN__
        return std::async(std::launch::deferred, std::forward<Work>(work));
#else
        return std::async(std::launch::async, std::forward<Work>(work));
#endif
    }
};

}  // namespace eng
