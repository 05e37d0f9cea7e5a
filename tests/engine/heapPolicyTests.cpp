// The allocator's handling of large blocks once the heap policy applies (glibc's only).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/HeapPolicy.h"

#ifdef __GLIBC__
#include <malloc.h>

namespace {

void* volatile kept = nullptr;  // volatile: the compiler may not drop a malloc and its free

size_t MappedBytes() { return mallinfo2().hblkhd; }

// glibc alone would take the freed 28 MB block as its new threshold and cut the later large
// block from its heap, where its pages stay once it is freed. The later block is larger than
// any hole the tests run before in this process can have left in the heap (High's frame is
// 16 MB), which would serve it whatever the threshold.
TEST(HeapPolicy, LargeBlocksKeepTheirOwnMappingAfterALargerOneIsFreed) {
    if (!eng::HeapPolicy::Apply()) GTEST_SKIP() << "the sanitizer's allocator";
    constexpr size_t kLarge = size_t{20} << 20;
    kept = std::malloc(size_t{28} << 20);
    std::free(kept);
    const size_t mapped = MappedBytes();
    kept = std::malloc(kLarge);
    EXPECT_GE(MappedBytes(), mapped + kLarge);
    std::free(kept);
    EXPECT_EQ(MappedBytes(), mapped);
    kept = std::malloc(eng::HeapPolicy::kMappedFrom / 2);  // small ones stay on the heap
    EXPECT_EQ(MappedBytes(), mapped);
    std::free(kept);
}

}  // namespace
#endif
