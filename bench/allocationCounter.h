#pragma once
// Counts the operator new calls of a benchmark executable in `allocations`. Include it in the
// executable's one source file only: it replaces the global operator new and delete. Bullet
// allocates through its own hooks, from free lists that take blocks from the heap when empty;
// CountBulletAllocations() counts those blocks in `bulletAllocations`.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/BulletHeap.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<long> bulletAllocations{0};

void* CountedBulletAlloc(size_t size) {
    bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void BulletFree(void* p) { std::free(p); }

[[maybe_unused]] void CountBulletAllocations() {
    eng::BulletHeap::UseHeap(CountedBulletAlloc, BulletFree);
}
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
