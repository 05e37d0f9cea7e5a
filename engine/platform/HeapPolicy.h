#pragma once
// How the C library's allocator hands out large blocks. glibc starts by giving each block of
// kMappedFrom bytes or more its own mapping, returned to the system when freed, but raises
// that threshold to the size of the first such block freed: after the driver's first large
// short-lived buffers (shader compiles, texture uploads, files read whole) go, later ones are
// cut from the main heap, and the holes they leave stay resident for the life of the process.
// Apply keeps the threshold where it starts. Call it first thing in a process, before the
// window opens; the browser and the sanitizer builds have another allocator and keep theirs.
#include <cstddef>

namespace eng {

class HeapPolicy {
  public:
    static constexpr size_t kMappedFrom = size_t{128} << 10;

    // False where the allocator is not glibc's, and nothing changes.
    static bool Apply();
};

}  // namespace eng
