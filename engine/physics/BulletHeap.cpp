#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace eng {

namespace {

// Sizes are kept in steps of kGrain up to kLargestKept bytes.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargestKept = 1024;
constexpr std::size_t kSizes = kLargestKept / kGrain;
struct alignas(16) Header {
    std::uint64_t size;  // in grains; 0 for a block not kept
};
static_assert(sizeof(Header) == 16, "keeps Bullet's 16-byte alignment");

struct FreeBlock {
    FreeBlock* next;
};

struct Lists {
    std::mutex mutex;
    FreeBlock* free[kSizes + 1] = {};
    BulletHeap::Take take = std::malloc;
    BulletHeap::Give give = std::free;
    std::atomic<long> handedOut{0};
    std::atomic<long> heapBlocks{0};
};

// Never destroyed: Bullet may free blocks while other statics are torn down.
Lists& lists() {
    static Lists& l = *new Lists;
    return l;
}

void* Allocate(std::size_t size) {
    Lists& l = lists();
    l.handedOut.fetch_add(1, std::memory_order_relaxed);
    const std::size_t grains = size <= kLargestKept ? (size + kGrain - 1) / kGrain : 0;
    if (grains) {
        std::lock_guard lock(l.mutex);
        if (FreeBlock* block = l.free[grains]) {
            l.free[grains] = block->next;
            return block;
        }
    }
    auto* header = static_cast<Header*>(l.take(sizeof(Header) + (grains ? grains * kGrain : size)));
    if (!header) return nullptr;
    l.heapBlocks.fetch_add(1, std::memory_order_relaxed);
    *header = {grains};
    return header + 1;
}

void Release(void* p) {
    if (!p) return;
    Header* header = static_cast<Header*>(p) - 1;
    Lists& l = lists();
    if (!header->size) return l.give(header);
    std::lock_guard lock(l.mutex);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = l.free[header->size];
    l.free[header->size] = block;
}

}  // namespace

// Installed while the program starts, before anything can make a Bullet object: a block made by
// Bullet's own allocator has no header and must never come back through Release. The physics
// world's call to Install keeps this file linked.
[[maybe_unused]] const bool installedAtStart = (BulletHeap::Install(), true);

void BulletHeap::Install() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(Allocate, Release);
        return true;
    }();
    (void)installed;
}

void BulletHeap::UseHeap(Take take, Give give) {
    Lists& l = lists();
    l.take = take;
    l.give = give;
    Install();
}

long BulletHeap::blocksHandedOut() { return lists().handedOut.load(std::memory_order_relaxed); }

long BulletHeap::heapBlocks() { return lists().heapBlocks.load(std::memory_order_relaxed); }

}  // namespace eng
