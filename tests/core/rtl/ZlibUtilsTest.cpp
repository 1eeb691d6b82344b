#include <gtest/gtest.h>

#include <numeric>

#include <zlib.h>

#include "core/rtl/DeflateWalk.h"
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

// Bytes no compressor can shrink, so the blocks come out stored, ending on a byte.
std::vector<std::uint8_t> Noise(std::size_t n, std::uint32_t seed)
{
    std::vector<std::uint8_t> v(n);
    for (std::uint8_t& byte : v) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(seed >> 24);
    }
    return v;
}

// Blocks compressed side by side make one stream any inflater reads, its header zlib's own.
// Each block but the last has its final flag taken off and a full flush put after it, wherever
// in a byte its last code ends: the cases give patterned, stored and mixed blocks of many sizes,
// and blocks long enough to be split into several by the compressor.
TEST(ZlibUtils, BlocksMakeOneStream)
{
    constexpr std::size_t kBlock = 1 << 16;
    const std::pair<int, std::uint8_t> levels[] = {{-1, 0x9C}, {1, 0x01}, {4, 0x5E}, {9, 0xDA}};
    std::vector<std::pair<std::vector<std::uint8_t>, std::size_t>> cases;
    for (std::size_t n : {std::size_t{0}, std::size_t{1}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 5})
        cases.emplace_back(Sample(n), kBlock);
    for (std::size_t n = 1; n < 9; ++n) {
        std::vector<std::uint8_t> mixed = Noise(kBlock * n / 3 + n, static_cast<std::uint32_t>(n));
        const std::vector<std::uint8_t> pattern = Sample(kBlock * 2 + 97 * n);
        mixed.insert(mixed.end(), pattern.begin(), pattern.end());
        cases.emplace_back(std::move(mixed), kBlock);
    }
    std::vector<std::uint8_t> long_ = Sample(1 << 21);
    const std::vector<std::uint8_t> noise = Noise(1 << 19, 7);
    long_.insert(long_.begin() + (1 << 20), noise.begin(), noise.end());
    cases.emplace_back(std::move(long_), std::size_t{1} << 20);
    for (const auto& [data, block] : cases) {
        const std::size_t n = data.size();
        for (const auto& [level, flags] : levels) {
            const auto packed = ZCompressBlocks(data, level, block);
            ASSERT_GE(packed.size(), 2u);
            EXPECT_EQ(packed[0], 0x78);
            EXPECT_EQ(packed[1], flags) << level;
            EXPECT_EQ(ZDecompress(packed), data) << n << " at level " << level;
            std::vector<std::uint8_t> read(n + 1);
            uLongf size = static_cast<uLongf>(read.size());
            ASSERT_EQ(uncompress(read.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK)
                << "zlib reads the stream too: " << n << " at level " << level;
            read.resize(size);
            EXPECT_EQ(read, data);
            EXPECT_EQ(packed, ZCompressBlocks(data, level, block)) << "the same bytes every time";
            EXPECT_EQ(packed, ZCompressBlocks(data, level, block, 2)) << "a pool of 2 threads";
            EXPECT_EQ(packed, ZCompressBlocks(data, level, block, 8)) << "a pool of 8 threads";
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

// A whole stream with anything after it (one zero, a second stream) inflates to the first
// stream's bytes, and the reader is told where the stream ended.
TEST(ZlibUtils, BytesAfterTheStreamAreNotReadAndAreTold)
{
    const auto data = Sample(5000);
    const auto packed = ZCompress(data);
    std::vector<std::uint8_t> out;
    EXPECT_EQ(ZDecompressInto(packed, out), packed.size());
    for (const std::vector<std::uint8_t>& tail : {std::vector<std::uint8_t>{0}, ZCompress(Sample(10))}) {
        std::vector<std::uint8_t> padded = packed;
        padded.insert(padded.end(), tail.begin(), tail.end());
        EXPECT_EQ(ZDecompress(padded), data) << tail.size();
        EXPECT_EQ(ZDecompressInto(padded, out), packed.size()) << tail.size();
        EXPECT_EQ(out, data);
    }
}

// A stream of whole blocks inflates block by block on several threads, and any stream where that
// does not hold inflates whole: the same bytes, the same end, the same failures either way. The
// stored blocks of level 0 carry data that looks like a block's end, 00 00 FF FF, where none is.
TEST(ZlibUtils, AStreamOfBlocksInflatesToTheSameBytesAndFailsTheSame)
{
    constexpr std::size_t kBlock = std::size_t{1} << 21;
    std::vector<std::uint8_t> lookalikes = Sample(3 * kBlock + 5);
    for (std::size_t at = 1000; at + 4 < lookalikes.size(); at += 70001)
        std::copy_n(std::begin({0x00, 0x00, 0xFF, 0xFF}), 4, lookalikes.begin() + static_cast<std::ptrdiff_t>(at));
    const std::pair<const char*, std::vector<std::uint8_t>> streams[] = {
        {"blocks", ZCompressBlocks(Sample(5 * kBlock + 123))},
        {"blocks and noise", ZCompressBlocks(Noise(2 * kBlock + 7, 3))},
        {"stored blocks", ZCompressBlocks(lookalikes, 0)},
        {"one stream", ZCompress(lookalikes, 0)},
    };
    for (const auto& [name, packed] : streams) {
        SCOPED_TRACE(name);
        const std::vector<std::uint8_t> data = ZDecompress(packed);
        std::vector<std::uint8_t> out(17, 1);
        EXPECT_EQ(ZDecompressInto(packed, out), packed.size());
        EXPECT_EQ(out, data);
        std::vector<std::uint8_t> padded = packed;
        padded.insert(padded.end(), {0x00, 0x00, 0xFF, 0xFF, 0x01});
        EXPECT_EQ(ZDecompressInto(padded, out), packed.size());
        EXPECT_EQ(out, data);
        const std::size_t places[] = {packed.size() / 3, packed.size() - 1, packed.size() - 5};
        for (const std::size_t at : places) {
            std::vector<std::uint8_t> damaged = packed;
            damaged[at] ^= 0x10;
            EXPECT_THROW(ZDecompressInto(damaged, out), EZlibError) << at;
        }
        EXPECT_THROW(ZDecompressInto(std::span(packed).first(packed.size() - 3), out), EZlibError);
        EXPECT_THROW(ZDecompressInto(packed, out, data.size() - 1), EZlibError) << "the cap holds";
    }
}

// The walk over a raw stream's blocks stops at its end and reads nothing past its data.
TEST(ZlibUtils, FinalBlockOfDamagedStreamThrows)
{
    const std::vector<std::uint8_t> packed = ZCompress(Sample(100000), 6);
    const std::span<const std::uint8_t> raw = std::span(packed).subspan(2, packed.size() - 6);
    const tDeflateFinalBlock found = FindDeflateFinalBlock(raw);
    EXPECT_LE(found.headerBit, found.endBit);
    EXPECT_EQ((found.endBit + 7) / 8, raw.size()) << "the final block ends in the last byte";
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {0x07},                               // a block of type 3
        {0x01, 0x05, 0x00, 0x00},             // a stored block whose length check is wrong
        {0x01, 0x05, 0x00, 0xFA, 0xFF, 0x61}, // a stored block longer than the data
        std::vector<std::uint8_t>(raw.begin(), raw.begin() + static_cast<long>(raw.size() / 2)),
    };
    for (const auto& b : bad)
        EXPECT_THROW(FindDeflateFinalBlock(b), EZlibError) << b.size();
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

// The output's room is guessed and grows until the stream fits: far more output than the guess,
// exactly the cap, and room held over from an earlier output all give the exact bytes; a failure
// gives the room back.
TEST(ZlibUtils, DecompressIntoRoomOfAnySize)
{
    const std::vector<std::uint8_t> zeros(20'000'000, 0);
    const auto packed = ZCompress(zeros);
    EXPECT_EQ(ZDecompress(packed), zeros) << "a thousand times the input";
    EXPECT_EQ(ZDecompress(packed, zeros.size()), zeros) << "the cap exactly";
    std::vector<std::uint8_t> out(30'000'000, 7);
    const auto data = Sample(100000);
    ZDecompressInto(ZCompress(data), out);
    EXPECT_EQ(out, data) << "into a larger earlier output";
    std::vector<std::uint8_t> damaged = ZCompress(data);
    damaged[damaged.size() / 2] ^= 0xFF;
    EXPECT_THROW(ZDecompressInto(damaged, out), EZlibError);
    EXPECT_EQ(out.capacity(), 0u);
    out.assign(30'000'000, 7);
    EXPECT_THROW(ZDecompressInto(packed, out, 1'000'000), EZlibError);
    EXPECT_EQ(out.capacity(), 0u);
}

TEST(ZlibUtils, Crc32)
{
    const std::string text = "123456789";
    EXPECT_EQ(ZCrc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
    EXPECT_EQ(ZCrc32({}), 0u);
}

} // namespace
} // namespace quorvane
