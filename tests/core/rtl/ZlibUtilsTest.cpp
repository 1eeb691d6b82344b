#include <gtest/gtest.h>

#include <numeric>

#include "core/rtl/ZlibUtils.h"

namespace quorvane {
namespace {

std::vector<std::uint8_t> Sample(std::size_t n)
{
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 5));
    }
    return v;
}

TEST(ZlibUtils, RoundTrip)
{
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{100000}, std::size_t{3'000'000}}) {
        const auto data = Sample(n);
        const auto packed = ZCompress(data);
        EXPECT_EQ(packed[0], 0x78) << "a zlib header";
        EXPECT_EQ(ZDecompress(packed), data) << n;
        EXPECT_EQ(ZDecompress(packed, n), data) << "a cap equal to the size is enough";
    }
}

// Blocks compressed side by side make one stream any inflater reads, its header zlib's own.
TEST(ZlibUtils, BlocksMakeOneStream)
{
    constexpr std::size_t kBlock = 1 << 16;
    const std::pair<int, std::uint8_t> levels[] = {{-1, 0x9C}, {1, 0x01}, {4, 0x5E}, {9, 0xDA}};
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 5}) {
        const auto data = Sample(n);
        for (const auto& [level, flags] : levels) {
            const auto packed = ZCompressBlocks(data, level, kBlock);
            ASSERT_GE(packed.size(), 2u);
            EXPECT_EQ(packed[0], 0x78);
            EXPECT_EQ(packed[1], flags) << level;
            EXPECT_EQ(ZDecompress(packed), data) << n << " at level " << level;
            EXPECT_EQ(packed, ZCompressBlocks(data, level, kBlock)) << "the same bytes every time";
        }
    }
    auto damaged = ZCompressBlocks(Sample(3 * kBlock), -1, kBlock);
    damaged[damaged.size() - 1] ^= 1;
    EXPECT_THROW(ZDecompress(damaged), EZlibError) << "the combined checksum is checked";
}

TEST(ZlibUtils, CorruptDataThrows)
{
    auto packed = ZCompress(Sample(5000));
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {0x12, 0x34, 0x56},
        std::vector<std::uint8_t>(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2)),
        std::vector<std::uint8_t>(packed.begin(), packed.end() - 1), // checksum cut
    };
    for (const auto& b : bad) {
        EXPECT_THROW(ZDecompress(b), EZlibError) << b.size();
    }
    packed[packed.size() / 2] ^= 0xFF;
    EXPECT_THROW(ZDecompress(packed), EZlibError);
}

TEST(ZlibUtils, OutputCapIsEnforcedWithoutAllocatingTheBomb)
{
    const std::vector<std::uint8_t> zeros(20'000'000, 0);
    const auto bomb = ZCompress(zeros);
    ASSERT_LT(bomb.size(), 100'000u);
    EXPECT_THROW(ZDecompress(bomb, 1'000'000), EZlibError);
    EXPECT_THROW(ZDecompress(ZCompress(Sample(10)), 9), EZlibError);
    const auto ten = Sample(10);
    EXPECT_EQ(ZDecompressPrefix(ZCompress(ten), 4), std::vector<std::uint8_t>(ten.begin(), ten.begin() + 4));
}

TEST(ZlibUtils, Crc32)
{
    const std::string text = "123456789";
    EXPECT_EQ(ZCrc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
    EXPECT_EQ(ZCrc32({}), 0u);
}

} // namespace
} // namespace quorvane
