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

    // Routes Bullet's allocations here from now on (the physics world does it; once is enough).
    static void Install();
    // Where blocks come from and go back to (malloc and free unless set): for a bench that counts
    // them. Installs too; call it before the first physics object is made.
    static void UseHeap(Take take, Give give);
    // Blocks handed to Bullet so far, from the lists or the heap, and those taken from the heap.
    static long blocksHandedOut();
    static long heapBlocks();
};

}  // namespace eng
