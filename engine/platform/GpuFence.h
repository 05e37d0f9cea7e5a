#pragma once
// A mark in the GL command stream: Set puts it after every command queued so far (and sends
// them on), Wait blocks until the GPU has passed it. Made and dropped on the context current
// when it was set; one made under a context since gone is simply forgotten.
#include <cstdint>

namespace eng {

class GpuFence {
  public:
    GpuFence() = default;
    ~GpuFence();
    GpuFence(GpuFence&& other) noexcept;
    GpuFence& operator=(GpuFence&& other) noexcept;
    GpuFence(const GpuFence&) = delete;
    GpuFence& operator=(const GpuFence&) = delete;

    // Marks the commands queued so far, in place of any earlier mark.
    void Set();
    // Blocks until the GPU has passed the mark, then drops it; at once when none is set.
    void Wait();
    // Whether the GPU has passed the mark, without waiting (true when none is set).
    bool Passed() const;
    bool isSet() const { return sync_ != nullptr; }

  private:
    void Drop();

    void* sync_ = nullptr;  // the GLsync
    uint32_t generation_ = 0;
};

}  // namespace eng
