#include "platform/gfx/GfxTypes.h"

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

} // namespace quorvane::platform
