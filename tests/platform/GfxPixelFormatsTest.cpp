/*
 * Checks the conversion of pixel rows between 32-bit ARGB words and packed formats, mostly one
 * pixel at a time through Encode and Decode. A table of exact bytes pins the memory layout,
 * because round trips alone would pass if both directions swapped the same two channels. Narrow
 * formats then go from raw value to ARGB and back, and wide ones from ARGB to raw and back, so
 * each trip starts on the side with less precision. The last test feeds in values and formats
 * outside the normal range.
 */
#include "platform/gfx/GfxPixelFormats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace quorvane::platform;

namespace {

std::vector<uint8_t> Encode(TGfxPixelFormat Format, uint32_t Argb)
{
    // The 0xCD fill makes a byte that the conversion fails to write stand out, where a zero could
    // pass for a correct result. The size relies on formats that take whole bytes per pixel.
    std::vector<uint8_t> out(static_cast<size_t>(PixelFormatBits(Format) / 8), 0xCD);
    ConvertRowFromArgb(&Argb, out.data(), Format, 1);
    return out;
}

uint32_t Decode(TGfxPixelFormat Format, const std::vector<uint8_t>& Raw)
{
    uint32_t argb = 0;
    ConvertRowToArgb(Raw.data(), &argb, Format, 1);
    return argb;
}

} // namespace

TEST(GfxPixelFormats, BitsAndRowBytes)
{
    EXPECT_EQ(PixelFormatBits(apf_Unknown), 0);
    EXPECT_EQ(PixelFormatBits(apf_R8G8B8), 24);
    EXPECT_EQ(PixelFormatBits(apf_A4L4), 8);
    EXPECT_EQ(PixelFormatBits(apf_A16B16G16R16F), 64);
    EXPECT_EQ(PixelFormatBits(apf_A32B32G32R32F), 128);
    EXPECT_EQ(PixelFormatBits(apf_A5R9G9B9), 32);
    // 30 is the highest number accepted as a format, so 31 is the first one past the end and has
    // no bits, like apf_Unknown.
    EXPECT_EQ(PixelFormatBits(static_cast<TGfxPixelFormat>(31)), 0);
    EXPECT_TRUE(IsPixelFormat(30));
    EXPECT_FALSE(IsPixelFormat(31));
    EXPECT_FALSE(IsPixelFormat(-1));
    // Rows are packed without padding: 5 pixels of 3 bytes take 15 bytes, not 16. Zero and
    // negative widths both give 0, so a caller never gets a negative size.
    EXPECT_EQ(PixelRowBytes(apf_R8G8B8, 5), 15);
    EXPECT_EQ(PixelRowBytes(apf_R5G6B5, 3), 6);
    EXPECT_EQ(PixelRowBytes(apf_A8R8G8B8, 0), 0);
    EXPECT_EQ(PixelRowBytes(apf_A8R8G8B8, -4), 0);
}

// Bytes in memory as the formats' names lay them out (channels from the most significant bit).
TEST(GfxPixelFormats, ChannelLayout)
{
    struct Case {
        TGfxPixelFormat Format;
        uint32_t Argb;
        std::vector<uint8_t> Bytes;
    };
    // Words are stored low byte first. Full red in R5G6B5 is 31 << 11 = 0xF800, hence 00 F8;
    // opaque red in A2B10G10R10 is 3 << 30 | 1023 = 0xC00003FF, hence FF 03 00 C0. The two
    // A1R5G5B5 rows sit on either side of the alpha threshold: 0x80 sets the bit and 0x7F clears
    // it. X8R8G8B8 writes its spare byte as FF, whatever the alpha was.
    const Case cases[] = {
        {apf_A8R8G8B8, 0x11223344, {0x44, 0x33, 0x22, 0x11}},
        {apf_X8R8G8B8, 0x11223344, {0x44, 0x33, 0x22, 0xFF}},
        {apf_R8G8B8, 0x11223344, {0x44, 0x33, 0x22}},
        {apf_A8B8G8R8, 0x11223344, {0x22, 0x33, 0x44, 0x11}},
        {apf_R5G6B5, 0xFFFF0000, {0x00, 0xF8}},
        {apf_R5G6B5, 0xFF00FF00, {0xE0, 0x07}},
        {apf_A1R5G5B5, 0x800000FF, {0x1F, 0x80}},
        {apf_A1R5G5B5, 0x7F0000FF, {0x1F, 0x00}},
        {apf_A4R4G4B4, 0xFF00FF00, {0xF0, 0xF0}},
        {apf_R3G3B2, 0xFFFF00FF, {0xE3}},
        {apf_A8, 0x80123456, {0x80}},
        {apf_L8, 0xFFFFFFFF, {0xFF}},
        {apf_L8, 0xFF808080, {0x80}},
        {apf_A8L8, 0x40FFFFFF, {0xFF, 0x40}},
        {apf_A2B10G10R10, 0xFFFF0000, {0xFF, 0x03, 0x00, 0xC0}},
        {apf_A2R10G10B10, 0xFFFF0000, {0x00, 0x00, 0xF0, 0xFF}},
        {apf_G16R16, 0x00FF00FF, {0xFF, 0xFF, 0x00, 0x00}},
        {apf_R16F, 0xFFFF0000, {0x00, 0x3C}},
        {apf_R32F, 0xFFFF0000, {0x00, 0x00, 0x80, 0x3F}},
    };
    for (const Case& c : cases) {
        // Comparing whole vectors checks the pixel's size as well as its bytes.
        EXPECT_EQ(Encode(c.Format, c.Argb), c.Bytes) << "format " << int(c.Format);
    }
}

// Formats of at most 8 bits per channel: every stored value survives the trip through A8R8G8B8
// (unused X bits aside).
TEST(GfxPixelFormats, NarrowFormatsRoundTripEveryValue)
{
    struct Case {
        TGfxPixelFormat Format;
        // Mask of the bits that carry a channel, and also the largest raw value tried.
        uint32_t UsedBits;
    };
    const Case cases[] = {
        {apf_R5G6B5, 0xFFFF}, {apf_X1R5G5B5, 0x7FFF}, {apf_A1R5G5B5, 0xFFFF}, {apf_A4R4G4B4, 0xFFFF},
        {apf_R3G3B2, 0xFF},   {apf_A8, 0xFF},         {apf_A8R3G3B2, 0xFFFF}, {apf_X4R4G4B4, 0x0FFF},
        {apf_L8, 0xFF},       {apf_A8L8, 0xFFFF},     {apf_A4L4, 0xFF},       {apf_A5L3, 0xFF},
        {apf_A2R2G2B2, 0xFF},
    };
    for (const Case& c : cases) {
        const int bytes = PixelFormatBits(c.Format) / 8;
        int failures = 0;
        // Stopping after three failures keeps one broken format from printing up to 65536
        // messages.
        for (uint32_t raw = 0; raw <= c.UsedBits && failures < 3; ++raw) {
            if ((raw & ~c.UsedBits) != 0) {
                continue;
            }
            std::vector<uint8_t> in(static_cast<size_t>(bytes));
            std::memcpy(in.data(), &raw, static_cast<size_t>(bytes));
            const std::vector<uint8_t> out = Encode(c.Format, Decode(c.Format, in));
            // Only one or two bytes are copied in, so the rest of the word has to start at zero
            // for the comparison.
            uint32_t back = 0;
            std::memcpy(&back, out.data(), static_cast<size_t>(bytes));
            if ((back & c.UsedBits) != raw) {
                ADD_FAILURE() << "format " << int(c.Format) << " raw " << raw << " came back " << (back & c.UsedBits);
                ++failures;
            }
        }
    }
}

// Formats of 8 bits or more per channel: an A8R8G8B8 colour survives the trip through them in
// the channels they store. Where the alpha has fewer bits, only alpha 0 and 255 are tried.
TEST(GfxPixelFormats, WideFormatsRoundTripStoredChannels)
{
    constexpr uint32_t A = 0xFF000000, R = 0x00FF0000, G = 0x0000FF00, B = 0x000000FF;
    struct Case {
        TGfxPixelFormat Format;
        // The channels the format can hold, as a mask over the ARGB word.
        uint32_t Stored;
        bool Grey;
        bool AlphaExtremes;
    };
    const Case cases[] = {
        {apf_R8G8B8, R | G | B, false, false},
        {apf_A8R8G8B8, A | R | G | B, false, false},
        {apf_X8R8G8B8, R | G | B, false, false},
        {apf_A8B8G8R8, A | R | G | B, false, false},
        {apf_X8B8G8R8, R | G | B, false, false},
        {apf_G16R16, R | G, false, false},
        {apf_A16B16G16R16, A | R | G | B, false, false},
        {apf_R16F, R, false, false},
        {apf_G16R16F, R | G, false, false},
        {apf_A16B16G16R16F, A | R | G | B, false, false},
        {apf_R32F, R, false, false},
        {apf_G32R32F, R | G, false, false},
        {apf_A32B32G32R32F, A | R | G | B, false, false},
        {apf_A2B10G10R10, A | R | G | B, false, true},
        {apf_A2R10G10B10, A | R | G | B, false, true},
        {apf_A5R9G9B9, A | R | G | B, false, true},
        {apf_L16, R | G | B, true, false},
    };
    // The fixed seed gives the same colours on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        for (int i = 0; i < 2000; ++i) {
            uint32_t argb = rng();
            if (c.Grey) {
                // A format with a single brightness value cannot hold three different channels, so
                // the blue byte is copied to red and green first.
                const uint32_t v = argb & 0xFF;
                argb = (argb & A) | (v << 16) | (v << 8) | v;
            }
            if (c.AlphaExtremes) {
                // Two bits of alpha have only four levels, so most 8-bit alphas could not come
                // back unchanged. Odd passes use 255 and even ones 0.
                argb = (argb & 0xFFFFFF) | ((i & 1) ? A : 0u);
            }
            // Colour channels that are not stored come back as 0, a missing alpha as 255. For
            // apf_G16R16, 0x12345678 is expected back as 0xFF345600.
            const uint32_t expected = (argb & c.Stored) | ((c.Stored & A) ? 0u : A);
            const uint32_t back = Decode(c.Format, Encode(c.Format, argb));
            if (back != expected) {
                ADD_FAILURE() << "format " << int(c.Format) << std::hex << " colour " << argb << " came back " << back;
                break;
            }
        }
    }
}

TEST(GfxPixelFormats, OutOfRangeAndUnknownInput)
{
    // Negative values and NaN become 0 and values above 1 become 255. 0.5 scales to 127.5 and is
    // expected as 0x80, so the conversion has to round up here rather than truncate.
    const float values[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f, 0.5f};
    uint32_t argb[4];
    ConvertRowToArgb(values, argb, apf_R32F, 4);
    EXPECT_EQ(argb[0], 0xFF000000u);
    EXPECT_EQ(argb[1], 0xFF000000u);
    EXPECT_EQ(argb[2], 0xFFFF0000u);
    EXPECT_EQ(argb[3], 0xFF800000u);

    // An unknown format (or a byte outside the list) reads as transparent black, writes nothing.
    uint8_t raw[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Starting from 7 shows that the zero is really written and not just left over.
    uint32_t out[2] = {7, 7};
    ConvertRowToArgb(raw, out, apf_Unknown, 2);
    EXPECT_EQ(out[0], 0u);
    ConvertRowToArgb(raw, out, static_cast<TGfxPixelFormat>(200), 2);
    EXPECT_EQ(out[1], 0u);
    ConvertRowFromArgb(out, raw, apf_Unknown, 2);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[7], 8);

    // Alpha alone reads as white, so it tints with the vertex colours.
    const uint8_t alpha = 0x40;
    ConvertRowToArgb(&alpha, out, apf_A8, 1);
    EXPECT_EQ(out[0], 0x40FFFFFFu);
}
