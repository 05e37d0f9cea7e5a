#pragma once
// What an engine call that can fail gives back: its value, or why there is none. The type is
// [[nodiscard]], so a caller cannot drop a failure without saying so; the call logs nothing
// itself, the caller decides what the player or the developer sees.
#include <optional>
#include <string>
#include <utility>

namespace eng {

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    // problem is a whole message that names what failed: "asset 'Foo' not found at ...".
    static Result Failure(std::string problem) {
        Result failed;
        failed.problem_ = std::move(problem);
        return failed;
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when ok.
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Why it failed; empty when ok.
    const std::string& problem() const { return problem_; }

  private:
    Result() = default;
    std::optional<T> value_;
    std::string problem_;
};

}  // namespace eng
