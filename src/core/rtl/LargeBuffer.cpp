/*
 * Reserves room in a byte vector and hints Linux to back it with large pages.
 */
#include "core/rtl/LargeBuffer.h"

#include <sys/mman.h>

namespace quorvane {

void ReserveLargeBuffer(std::vector<std::uint8_t>& bytes, std::size_t size)
{
    if (bytes.capacity() >= size)
        return;
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    bytes.reserve(size);
    const auto start = reinterpret_cast<std::uintptr_t>(bytes.data());
    // Only whole 2 MiB pages count: room from 1 to 5 MiB gives 2 to 4.
    const std::uintptr_t first = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (start + bytes.capacity()) & ~(kLargePage - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

} // namespace quorvane
