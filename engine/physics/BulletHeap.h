#pragma once
// Bullet's memory. Bullet makes and frees broadphase proxies, tree nodes and shapes whenever an
// object joins or leaves the physics world (a vehicle switched on again, a body turned from
// kinematic to dynamic). The small blocks it frees are kept by size for the life of the process
// and handed out again, so once a race has warmed up they take nothing new from the heap.
// Blocks larger than that (arrays) go back to the heap at once.
#include <cstddef>

namespace eng {

class BulletHeap {
  public:
    using Take = void* (*)(std::size_t);
    using Give = void (*)(void*);

    // Routes Bullet's allocations here. Done while the program starts, before any Bullet object
    // exists; later calls change nothing.
    static void Install();
    // Where blocks come from and go back to (malloc and free unless set): for a bench that counts
    // them. Blocks taken before the call go back through the new `give` too.
    static void UseHeap(Take take, Give give);
    // Blocks handed to Bullet so far, from the lists or the heap, and those taken from the heap.
    static long blocksHandedOut();
    static long heapBlocks();
};

}  // namespace eng
