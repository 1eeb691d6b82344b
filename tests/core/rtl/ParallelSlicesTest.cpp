#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/rtl/ParallelSlices.h"
#include "core/rtl/UsableCpus.h"

namespace quorvane {
namespace {

// Each item in exactly one slice, the slices no smaller than asked unless there is only one,
// and no more of them than the process has CPUs.
TEST(ParallelSlices, CoverEveryItemOnceInSlicesOfTheLeastSize)
{
    struct Case {
        std::size_t count, minSlice;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{5, 10}, Case{10, 10}, Case{20, 10}, Case{1001, 7},
                         Case{100000, 4096}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.count << " items, " << c.minSlice << " a slice");
        std::vector<std::atomic<int>> seen(c.count);
        std::mutex lock;
        std::vector<std::pair<std::size_t, std::size_t>> slices;
        ParallelSlices(c.count, c.minSlice, [&](std::size_t first, std::size_t last) {
            {
                const std::lock_guard<std::mutex> held(lock);
                slices.emplace_back(first, last);
            }
            for (std::size_t i = first; i < last; ++i)
                ++seen[i];
        });
        for (std::size_t i = 0; i < c.count; ++i)
            ASSERT_EQ(seen[i].load(), 1) << "item " << i;
        ASSERT_FALSE(slices.empty());
        EXPECT_LE(slices.size(), UsableCpuCount());
        if (slices.size() > 1) {
            for (const auto& [first, last] : slices) {
                EXPECT_GE(last - first, c.minSlice);
            }
        }
    }
}

TEST(ParallelSlices, AFailingSliceIsThrownAfterTheOthersEnd)
{
    constexpr std::size_t kCount = 64;
    std::vector<std::atomic<int>> seen(kCount);
    const auto work = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            ++seen[i];
        if (first == 0)
            throw std::runtime_error("the first slice failed");
    };
    EXPECT_THROW(ParallelSlices(kCount, 1, work), std::runtime_error);
    for (std::size_t i = 0; i < kCount; ++i)
        EXPECT_EQ(seen[i].load(), 1) << "item " << i;
}

} // namespace
} // namespace quorvane
