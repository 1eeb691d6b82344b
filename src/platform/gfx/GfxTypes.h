#pragma once

#include <array>
#include <cstdint>

namespace quorvane::platform {

struct TPoint2 {
    float x = 0.0f;
    float y = 0.0f;
};

struct TPoint2i {
    int32_t x = 0;
    int32_t y = 0;
};

// A quad's corners, and the four colours that go with them, always run top-left,
// top-right, bottom-right, bottom-left.
using TPoint4 = std::array<TPoint2, 4>;
using TColor4 = std::array<uint32_t, 4>;

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
};

TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height);

// How a drawn quad blends into its target (source factor, destination factor); the target's
// alpha always adds up (1, 1). The ordinals are stored in sprite records.
enum TBlendingEffect : uint8_t {
    beUnknown = 0,     // drawn as beNormal
    beNormal = 1,      // source alpha, 1 - source alpha
    beShadow = 2,      // 0, 1 - source alpha
    beAdd = 3,         // source alpha, 1
    beMultiply = 4,    // 0, source colour
    beInvMultiply = 5, // 0, 1 - source colour
    beSrcColor = 6,    // source colour, 1 - source colour
    beSrcColorAdd = 7, // source colour, 1
};

inline constexpr int BlendingEffectCount = 8;

TPoint4 QuadBounds(float X, float Y, float Width, float Height);
TPoint4 QuadRect(const TRect& Rect);
TColor4 Colors4(uint32_t Color);
TColor4 Colors4(uint32_t TopLeft, uint32_t TopRight, uint32_t BottomRight, uint32_t BottomLeft);

// Where texel coordinates T0..T1 of an upright quad run over positions P0..P1: the positions
// that may sample texels From..To (one texel more each side, for linear filtering), within
// the quad. False when the texture coordinates do not change along the side.
bool SpanOfTexels(float P0, float P1, float T0, float T1, int32_t From, int32_t To, float& Low, float& High);

// Colour channels of a 32-bit ARGB value (alpha in the top byte).
constexpr uint8_t AlphaOf(uint32_t Color)
{
    return static_cast<uint8_t>(Color >> 24);
}
constexpr uint8_t RedOf(uint32_t Color)
{
    return static_cast<uint8_t>(Color >> 16);
}
constexpr uint8_t GreenOf(uint32_t Color)
{
    return static_cast<uint8_t>(Color >> 8);
}
constexpr uint8_t BlueOf(uint32_t Color)
{
    return static_cast<uint8_t>(Color);
}
constexpr uint32_t MakeArgb(uint32_t A, uint32_t R, uint32_t G, uint32_t B)
{
    return (A << 24) | (R << 16) | (G << 8) | B;
}

} // namespace quorvane::platform
