/*
 * Stateless helpers that build rectangles, quad corners and colour sets in one shared corner
 * order, and map a range of texels back to positions along a quad's side.
 */
#include "platform/gfx/GfxTypes.h"

#include <algorithm>
#include <cmath>

namespace quorvane::platform {

TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    return {Left, Top, Left + Width, Top + Height};
}

TPoint4 QuadBounds(float X, float Y, float Width, float Height)
{
    return {TPoint2{X, Y}, TPoint2{X + Width, Y}, TPoint2{X + Width, Y + Height}, TPoint2{X, Y + Height}};
}

TPoint4 QuadRect(const TRect& Rect)
{
    return QuadBounds(static_cast<float>(Rect.Left), static_cast<float>(Rect.Top), static_cast<float>(Rect.Width()),
                      static_cast<float>(Rect.Height()));
}

TColor4 Colors4(uint32_t Color)
{
    return {Color, Color, Color, Color};
}

TColor4 Colors4(uint32_t TopLeft, uint32_t TopRight, uint32_t BottomRight, uint32_t BottomLeft)
{
    return {TopLeft, TopRight, BottomRight, BottomLeft};
}

// With positions 0..100 over texels 0..10, texels 2..4 widen to 1..5 and give 10..50. The min and
// max also serve mirrored sides. A range outside the quad still returns true but leaves Low above
// High, so callers must compare them.
bool SpanOfTexels(float P0, float P1, float T0, float T1, int32_t From, int32_t To, float& Low, float& High)
{
    if (T1 == T0) {
        return false;
    }
    const float scale = (P1 - P0) / (T1 - T0);
    const float a = P0 + (static_cast<float>(From - 1) - T0) * scale;
    const float b = P0 + (static_cast<float>(To + 1) - T0) * scale;
    Low = std::max(std::min(a, b), std::min(P0, P1));
    High = std::min(std::max(a, b), std::max(P0, P1));
    return std::isfinite(Low) && std::isfinite(High);
}

} // namespace quorvane::platform
