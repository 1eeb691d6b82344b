/*
 * Converts rows of pixels between packed formats and 32-bit ARGB, one pixel at a time. A table row
 * gives the place and width of a format's channels, and PixelToArgb and ArgbToPixel work from that
 * row alone. Integer and luminance pixels pass through one 64-bit value, while half and float
 * channels are read and written in place. ARGB holds 8 bits a channel, so wider channels lose
 * precision when read.
 */
#include "platform/gfx/GfxPixelFormats.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace quorvane::platform {

namespace {

enum class Kind : uint8_t { None, Int, Lum, Half, Float };

struct Chan {
    int8_t Shift = 0;
    int8_t Bits = 0; // 0: the format has no such channel
};

// Channel positions in the little-endian pixel value. For Lum formats R holds the luminance;
// for Half and Float formats Shift is the bit offset of the channel's value.
struct Desc {
    int32_t Bits = 0;
    Kind K = Kind::None;
    Chan A, R, G, B, X;
};

// Rows are looked up by the format's value, so their order must match the enum's. After the
// pixel's bits and kind come {Shift, Bits} for A, R, G, B and X: in apf_R5G6B5 red is 5 bits from
// bit 11, so 0xF800 is pure red.
constexpr Desc Table[PixelFormatCount] = {
    {0, Kind::None, {}, {}, {}, {}, {}},                           // apf_Unknown
    {24, Kind::Int, {}, {16, 8}, {8, 8}, {0, 8}, {}},              // apf_R8G8B8
    {32, Kind::Int, {24, 8}, {16, 8}, {8, 8}, {0, 8}, {}},         // apf_A8R8G8B8
    {32, Kind::Int, {}, {16, 8}, {8, 8}, {0, 8}, {24, 8}},         // apf_X8R8G8B8
    {16, Kind::Int, {}, {11, 5}, {5, 6}, {0, 5}, {}},              // apf_R5G6B5
    {16, Kind::Int, {}, {10, 5}, {5, 5}, {0, 5}, {15, 1}},         // apf_X1R5G5B5
    {16, Kind::Int, {15, 1}, {10, 5}, {5, 5}, {0, 5}, {}},         // apf_A1R5G5B5
    {16, Kind::Int, {12, 4}, {8, 4}, {4, 4}, {0, 4}, {}},          // apf_A4R4G4B4
    {8, Kind::Int, {}, {5, 3}, {2, 3}, {0, 2}, {}},                // apf_R3G3B2
    {8, Kind::Int, {0, 8}, {}, {}, {}, {}},                        // apf_A8
    {16, Kind::Int, {8, 8}, {5, 3}, {2, 3}, {0, 2}, {}},           // apf_A8R3G3B2
    {16, Kind::Int, {}, {8, 4}, {4, 4}, {0, 4}, {12, 4}},          // apf_X4R4G4B4
    {32, Kind::Int, {30, 2}, {0, 10}, {10, 10}, {20, 10}, {}},     // apf_A2B10G10R10
    {32, Kind::Int, {}, {0, 16}, {16, 16}, {}, {}},                // apf_G16R16
    {32, Kind::Int, {30, 2}, {20, 10}, {10, 10}, {0, 10}, {}},     // apf_A2R10G10B10
    {64, Kind::Int, {48, 16}, {0, 16}, {16, 16}, {32, 16}, {}},    // apf_A16B16G16R16
    {8, Kind::Lum, {}, {0, 8}, {}, {}, {}},                        // apf_L8
    {16, Kind::Lum, {8, 8}, {0, 8}, {}, {}, {}},                   // apf_A8L8
    {8, Kind::Lum, {4, 4}, {0, 4}, {}, {}, {}},                    // apf_A4L4
    {16, Kind::Lum, {}, {0, 16}, {}, {}, {}},                      // apf_L16
    {16, Kind::Half, {}, {0, 16}, {}, {}, {}},                     // apf_R16F
    {32, Kind::Half, {}, {0, 16}, {16, 16}, {}, {}},               // apf_G16R16F
    {64, Kind::Half, {48, 16}, {0, 16}, {16, 16}, {32, 16}, {}},   // apf_A16B16G16R16F
    {32, Kind::Float, {}, {0, 32}, {}, {}, {}},                    // apf_R32F
    {64, Kind::Float, {}, {0, 32}, {32, 32}, {}, {}},              // apf_G32R32F
    {128, Kind::Float, {96, 32}, {0, 32}, {32, 32}, {64, 32}, {}}, // apf_A32B32G32R32F
    {32, Kind::Int, {24, 8}, {0, 8}, {8, 8}, {16, 8}, {}},         // apf_A8B8G8R8
    {32, Kind::Int, {}, {0, 8}, {8, 8}, {16, 8}, {24, 8}},         // apf_X8B8G8R8
    {8, Kind::Lum, {3, 5}, {0, 3}, {}, {}, {}},                    // apf_A5L3
    {8, Kind::Int, {6, 2}, {4, 2}, {2, 2}, {0, 2}, {}},            // apf_A2R2G2B2
    {32, Kind::Int, {27, 5}, {18, 9}, {9, 9}, {0, 9}, {}},         // apf_A5R9G9B9
};

const Desc& DescOf(TGfxPixelFormat Format)
{
    return Table[IsPixelFormat(Format) ? Format : apf_Unknown];
}

uint64_t MaxOf(int Bits)
{
    // A width of 0 gives 0, and a width of 64 would be an undefined shift; integer channels here
    // have at most 16 bits.
    return (uint64_t{1} << Bits) - 1;
}

// n-bit channel value to 8 bits and back, each rounded to the nearest: a channel of fewer
// than 8 bits survives the trip to 8 bits and back, an 8-bit value the trip to more bits.
uint32_t To8(uint64_t Value, int Bits)
{
    // Half the divisor is added because integer division truncates. With 5 bits, 16 becomes (4080
    // + 15) / 31 = 132, and From8 brings 132 back as (4092 + 127) / 255 = 16.
    const uint64_t max = MaxOf(Bits);
    return static_cast<uint32_t>((Value * 255 + max / 2) / max);
}

uint64_t From8(uint32_t Value, int Bits)
{
    const uint64_t max = MaxOf(Bits);
    return (Value * max + 127) / 255;
}

uint64_t LoadBits(const uint8_t* P, int Bytes)
{
    uint64_t v = 0;
    // Goes from the last byte down so that byte 0 ends up lowest, whatever the machine's byte
    // order: bytes 34 12 (hex) give 0x1234.
    for (int i = Bytes - 1; i >= 0; --i) {
        v = (v << 8) | P[i];
    }
    return v;
}

void StoreBits(uint8_t* P, int Bytes, uint64_t V)
{
    for (int i = 0; i < Bytes; ++i) {
        P[i] = static_cast<uint8_t>(V >> (8 * i));
    }
}

float HalfToFloat(uint16_t H)
{
    const uint32_t sign = static_cast<uint32_t>(H & 0x8000) << 16;
    const int exp = (H >> 10) & 0x1F;
    const uint32_t mant = H & 0x3FF;
    // Exponent 0 holds zero and the subnormals, which have no implied leading 1 and count in steps
    // of 2^-24.
    if (exp == 0) {
        const float v = std::ldexp(static_cast<float>(mant), -24);
        return sign ? -v : v;
    }
    if (exp == 31) {
        return std::bit_cast<float>(sign | 0x7F800000u | (mant << 13));
    }
    // Moves the exponent from bias 15 to bias 127, hence 112, and widens the mantissa from 10 to
    // 23 bits. 0x3C00 has exponent 15, which becomes 127, so it reads as 1.0.
    return std::bit_cast<float>(sign | (static_cast<uint32_t>(exp + 112) << 23) | (mant << 13));
}

// Only values 0..1 are ever written, so no overflow or rounding into infinity is needed.
uint16_t FloatToHalf(float F)
{
    if (!(F > 0.0f)) {
        return 0;
    }
    // Below 2^-14 a half is subnormal, so it is stored as a count of 2^-24 steps. Rounding up to
    // 1024 gives 0x400, which is exactly the smallest normal half.
    if (F < 6.103515625e-05f) {
        return static_cast<uint16_t>(std::lround(F * 16777216.0f));
    }
    const uint32_t bits = std::bit_cast<uint32_t>(F);
    const uint32_t exp = ((bits >> 23) & 0xFF) - 112;
    uint32_t half = (exp << 10) | ((bits >> 13) & 0x3FF);
    const uint32_t rest = bits & 0x1FFF;
    // Rounds the 13 dropped bits to nearest, ties to even. A carry out of a full mantissa runs
    // into the exponent and still gives the next value: 0x3BFF becomes 0x3C00, or 1.0.
    if (rest > 0x1000 || (rest == 0x1000 && (half & 1))) {
        ++half;
    }
    return static_cast<uint16_t>(half);
}

float LoadFloatChannel(const uint8_t* P, Chan C)
{
    if (C.Bits == 16) {
        uint16_t h;
        std::memcpy(&h, P + C.Shift / 8, 2);
        return HalfToFloat(h);
    }
    float f;
    std::memcpy(&f, P + C.Shift / 8, 4);
    return f;
}

void StoreFloatChannel(uint8_t* P, Chan C, float F)
{
    if (C.Bits == 16) {
        const uint16_t h = FloatToHalf(F);
        std::memcpy(P + C.Shift / 8, &h, 2);
    } else {
        std::memcpy(P + C.Shift / 8, &F, 4);
    }
}

uint32_t FloatTo8(float F)
{
    if (!(F > 0.0f)) {
        return 0; // negative and NaN
    }
    if (F >= 1.0f) {
        return 255;
    }
    return static_cast<uint32_t>(std::lround(F * 255.0f));
}

uint32_t PixelToArgb(const Desc& D, const uint8_t* P)
{
    if (D.K == Kind::Half || D.K == Kind::Float) {
        // A missing alpha reads as opaque and a missing colour as 0, so apf_R32F holding 1.0 gives
        // 0xFFFF0000.
        const uint32_t a = D.A.Bits ? FloatTo8(LoadFloatChannel(P, D.A)) : 255;
        const uint32_t r = D.R.Bits ? FloatTo8(LoadFloatChannel(P, D.R)) : 0;
        const uint32_t g = D.G.Bits ? FloatTo8(LoadFloatChannel(P, D.G)) : 0;
        const uint32_t b = D.B.Bits ? FloatTo8(LoadFloatChannel(P, D.B)) : 0;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }
    const uint64_t v = LoadBits(P, D.Bits / 8);
    // Call it only for a channel that has bits: a width of 0 would make To8 divide by zero.
    const auto field = [v](Chan C) { return To8((v >> C.Shift) & MaxOf(C.Bits), C.Bits); };
    const uint32_t a = D.A.Bits ? field(D.A) : 255;
    if (D.K == Kind::Lum) {
        const uint32_t l = field(D.R);
        return (a << 24) | (l << 16) | (l << 8) | l;
    }
    // A format with alpha alone reads as white, not black: an apf_A8 byte of 0x80 gives
    // 0x80FFFFFF.
    if (!D.R.Bits && !D.G.Bits && !D.B.Bits) {
        return (a << 24) | 0xFFFFFF;
    }
    const uint32_t r = D.R.Bits ? field(D.R) : 0;
    const uint32_t g = D.G.Bits ? field(D.G) : 0;
    const uint32_t b = D.B.Bits ? field(D.B) : 0;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

void ArgbToPixel(const Desc& D, uint32_t C, uint8_t* P)
{
    const uint32_t a = C >> 24;
    const uint32_t r = (C >> 16) & 0xFF;
    const uint32_t g = (C >> 8) & 0xFF;
    const uint32_t b = C & 0xFF;
    if (D.K == Kind::Half || D.K == Kind::Float) {
        std::memset(P, 0, static_cast<size_t>(D.Bits / 8));
        const auto put = [P](Chan Ch, uint32_t V) {
            if (Ch.Bits) {
                StoreFloatChannel(P, Ch, static_cast<float>(V) / 255.0f);
            }
        };
        put(D.A, a);
        put(D.R, r);
        put(D.G, g);
        put(D.B, b);
        return;
    }
    uint64_t v = 0;
    const auto put = [&v](Chan Ch, uint64_t Field) {
        if (Ch.Bits) {
            v |= Field << Ch.Shift;
        }
    };
    put(D.A, D.A.Bits ? From8(a, D.A.Bits) : 0);
    // Unused bits are filled with ones, so 0x00123456 is stored in apf_X8R8G8B8 as 0xFF123456.
    // PixelToArgb does not read them back.
    put(D.X, MaxOf(D.X.Bits));
    if (D.K == Kind::Lum) {
        // Luminance straight into the channel's bits, so a 16-bit channel keeps the fraction.
        const uint64_t max = MaxOf(D.R.Bits);
        // The weights add up to 1000, so white weighs 255000, the divisor below, and 127500 is
        // half of it for rounding. Pure red weighs 76245, which gives 76 in 8 bits and 19595 in
        // 16.
        const uint64_t weighted = 299 * r + 587 * g + 114 * b;
        put(D.R, (weighted * max + 127500) / 255000);
    } else {
        put(D.R, D.R.Bits ? From8(r, D.R.Bits) : 0);
        put(D.G, D.G.Bits ? From8(g, D.G.Bits) : 0);
        put(D.B, D.B.Bits ? From8(b, D.B.Bits) : 0);
    }
    StoreBits(P, D.Bits / 8, v);
}

} // namespace

bool IsPixelFormat(int32_t Value)
{
    return Value >= 0 && Value < PixelFormatCount;
}

int32_t PixelFormatBits(TGfxPixelFormat Format)
{
    return DescOf(Format).Bits;
}

int64_t PixelRowBytes(TGfxPixelFormat Format, int32_t Width)
{
    if (Width <= 0) {
        return 0;
    }
    // Widened to 64 bits before multiplying, so a large width cannot overflow. Rows are packed
    // without padding, and an unknown format takes 0 bytes.
    return static_cast<int64_t>(PixelFormatBits(Format)) * Width / 8;
}

void ConvertRowToArgb(const void* Source, uint32_t* Dest, TGfxPixelFormat Format, int32_t Count)
{
    const Desc& d = DescOf(Format);
    const auto* p = static_cast<const uint8_t*>(Source);
    const int32_t step = d.Bits / 8;
    for (int32_t i = 0; i < Count; ++i) {
        // An unknown format still fills Dest, with transparent black, and leaves Source unread.
        Dest[i] = d.K == Kind::None ? 0 : PixelToArgb(d, p + static_cast<std::ptrdiff_t>(i) * step);
    }
}

void ConvertRowFromArgb(const uint32_t* Source, void* Dest, TGfxPixelFormat Format, int32_t Count)
{
    const Desc& d = DescOf(Format);
    // An unknown format has no pixel size to write, so Dest is left as it was.
    if (d.K == Kind::None) {
        return;
    }
    auto* p = static_cast<uint8_t*>(Dest);
    const int32_t step = d.Bits / 8;
    for (int32_t i = 0; i < Count; ++i) {
        ArgbToPixel(d, Source[i], p + static_cast<std::ptrdiff_t>(i) * step);
    }
}

} // namespace quorvane::platform
