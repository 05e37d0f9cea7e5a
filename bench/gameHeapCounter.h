#pragma once
// Counts the bytes the game itself holds on the heap, apart from what the GL driver, LLVM and
// the system libraries allocate in the same process. Include it in the executable's one source
// file only: it replaces the global operator new and delete.
//
// An operator new called from the executable's own code (the game, the engine, the bench) gets
// a small header with its size and a tag, and is counted; a call from a shared library (LLVM,
// the C++ library's out-of-line string code) passes straight to malloc. A delete tells the two
// apart by the tag, which sits where malloc keeps its chunk size for an untagged block, so it
// never matches one. Bullet allocates through its own hooks: CountBulletHeap() counts those.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/physics/BulletHeap.h"

extern "C" const char __executable_start;
extern "C" const char etext;

namespace gameHeap {

inline std::atomic<long long> live{0};
inline std::atomic<long long> peak{0};

// The largest `live` since the last call; the next peak starts from what is live now.
inline long long TakePeak() { return peak.exchange(live.load()); }

namespace detail {
constexpr std::uint64_t kTag = 0x6b657374726d656dull;
struct alignas(16) Header {
    std::uint64_t size;
    std::uint64_t tag;
};
static_assert(sizeof(Header) == 16, "keeps malloc's 16-byte alignment");

inline bool FromExecutable(const void* caller) {
    const char* at = static_cast<const char*>(caller);
    return at >= &__executable_start && at < &etext;
}

inline void Add(long long bytes) {
    const long long now = live.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    long long seen = peak.load(std::memory_order_relaxed);
    while (now > seen && !peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

inline void* Counted(std::size_t size) {
    auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!header) return nullptr;
    *header = {size, kTag};
    Add(static_cast<long long>(size));
    return header + 1;
}

inline void Release(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    if (header->tag != kTag) return std::free(p);
    header->tag = 0;
    live.fetch_sub(static_cast<long long>(header->size), std::memory_order_relaxed);
    std::free(header);
}

inline void* New(std::size_t size, const void* caller) {
    if (void* p = FromExecutable(caller) ? Counted(size) : std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* BulletAlloc(size_t size) { return Counted(size); }
}  // namespace detail

inline void CountBulletHeap() { eng::BulletHeap::UseHeap(detail::BulletAlloc, detail::Release); }

}  // namespace gameHeap

// Not inlined: the return address must be the caller's.
[[gnu::noinline]] void* operator new(std::size_t size) {
    return gameHeap::detail::New(size, __builtin_return_address(0));
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return gameHeap::detail::New(size, __builtin_return_address(0));
}
void operator delete(void* p) noexcept { gameHeap::detail::Release(p); }
void operator delete(void* p, std::size_t) noexcept { gameHeap::detail::Release(p); }
void operator delete[](void* p) noexcept { gameHeap::detail::Release(p); }
void operator delete[](void* p, std::size_t) noexcept { gameHeap::detail::Release(p); }
