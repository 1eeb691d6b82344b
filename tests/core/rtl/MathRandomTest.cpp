#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"

namespace quorvane {
namespace {

TEST(MathUtils, RoundHalvesToEvenAndTruncTowardZero)
{
    struct Case {
        double x;
        std::int64_t round, trunc, ceil, floor;
    };
    const Case cases[] = {
        {0.5, 0, 0, 1, 0},      {1.5, 2, 1, 2, 1},      {2.5, 2, 2, 3, 2},   {-0.5, 0, 0, 0, -1},
        {-1.5, -2, -1, -1, -2}, {-2.5, -2, -2, -2, -3}, {2.236, 2, 2, 3, 2}, {-2.7, -3, -2, -2, -3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Round(c.x), c.round) << c.x;
        EXPECT_EQ(Trunc(c.x), c.trunc) << c.x;
        EXPECT_EQ(Ceil(c.x), c.ceil) << c.x;
        EXPECT_EQ(Floor(c.x), c.floor) << c.x;
    }
    EXPECT_DOUBLE_EQ(Frac(-2.25), -0.25);
}

TEST(MathUtils, OutOfRangeValuesAreGuarded)
{
    EXPECT_EQ(Round(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(Trunc(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Round(-std::numeric_limits<double>::infinity()), std::numeric_limits<std::int64_t>::min());
}

TEST(Random, SeededSequencesRepeatAndStayInRange)
{
    RandSeed(1234);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(Random(1000));
    }
    RandSeed(1234);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Random(1000), first[static_cast<std::size_t>(i)]);
    }

    std::set<std::int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const std::int32_t r = Random(3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        seen.insert(r);
        const double f = RandomFloat();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-5), 0);
    EXPECT_EQ(Random(1), 0);
    const std::int32_t big = Random(std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(big, 0);
}

} // namespace
} // namespace quorvane
