#include "platform/memory/SystemMemory.h"

#include <malloc.h>

namespace quorvane::platform {

namespace {

// Blocks from this size up come straight from the system and go straight back.
constexpr int kMappedFromBytes = 4 * 1024 * 1024;
// Free room above this at the top of the heap goes back at once.
constexpr int kTrimAboveBytes = 8 * 1024 * 1024;

} // namespace

tHeapUse HeapUse()
{
    const struct mallinfo2 info = mallinfo2();
    return {.inUseKb = static_cast<std::int64_t>(info.uordblks / 1024),
            .freeKb = static_cast<std::int64_t>(info.fordblks / 1024),
            .mappedKb = static_cast<std::int64_t>(info.hblkhd / 1024)};
}

void KeepAllocatorThresholdsFixed()
{
    mallopt(M_MMAP_THRESHOLD, kMappedFromBytes);
    mallopt(M_TRIM_THRESHOLD, kTrimAboveBytes);
}

void ReturnFreeMemoryToSystem()
{
    malloc_trim(0);
}

} // namespace quorvane::platform
