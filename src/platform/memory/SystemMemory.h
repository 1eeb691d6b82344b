#pragma once

// What the allocator holds of the program's memory, and giving back what it keeps free.

#include <cstdint>

namespace quorvane::platform {

// The allocator's heap: its blocks in use, what it keeps free between them and the large blocks
// it maps from the system one by one, in kB.
struct tHeapUse {
    std::int64_t inUseKb = 0;
    std::int64_t freeKb = 0;
    std::int64_t mappedKb = 0;
};
tHeapUse HeapUse();

// Fixes where the allocator draws the line for large blocks and how much free room it keeps at
// the top of its heap. Left to itself it raises both after each large block freed, until a heap
// that once held a large transient buffer keeps tens of megabytes it never gives back. Called
// once, before the game's lists are made.
void KeepAllocatorThresholdsFixed();

// Gives the pages the allocator holds free back to the system; after a game is freed, the next
// one's memory then shows what it holds itself.
void ReturnFreeMemoryToSystem();

} // namespace quorvane::platform
