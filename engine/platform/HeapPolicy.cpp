#include "engine/platform/HeapPolicy.h"

#include <cstdlib>  // the C library's own macros

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTREL_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KESTREL_SANITIZER_ALLOCATOR 1
#endif

#if defined(__GLIBC__) && !defined(KESTREL_SANITIZER_ALLOCATOR)
#include <malloc.h>
#endif

namespace eng {

bool HeapPolicy::Apply() {
#if defined(__GLIBC__) && !defined(KESTREL_SANITIZER_ALLOCATOR)
    // Setting the threshold at all also stops glibc from moving it (and the trim threshold).
    return mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMappedFrom)) == 1;
#else
    return false;
#endif
}

}  // namespace eng
