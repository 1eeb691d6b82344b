#pragma once

#include "platform/window/PngImage.h"

#include <cstdint>
#include <string_view>

namespace quorvane::platform {

struct TPixelRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    int32_t Right() const { return Left + Width; }
    int32_t Bottom() const { return Top + Height; }
    bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right() && y >= Top && y < Bottom(); }
};

// Software drawing into an RGBA picture for the small windows the platform draws itself.
// Colours are ARGB (alpha in the top byte) and blend over what is there; everything is
// clipped to the picture and to the clip rectangle.
class TPixelCanvas {
public:
    explicit TPixelCanvas(TRgbaImage& target);

    void SetClip(const TPixelRect& clip);
    void ResetClip();

    void Blend(int32_t x, int32_t y, uint32_t argb, float coverage = 1.0f);
    void FillRect(const TPixelRect& rect, uint32_t argb);
    void FrameRect(const TPixelRect& rect, uint32_t argb);
    void VerticalGradient(const TPixelRect& rect, uint32_t topArgb, uint32_t bottomArgb);
    // An antialiased circle line of the given thickness around (cx, cy).
    void Ring(float cx, float cy, float radius, float thickness, uint32_t argb);
    // An antialiased ellipse line, for meridians and the like.
    void EllipseRing(float cx, float cy, float rx, float ry, float thickness, uint32_t argb);
    // The picture stretched over the rectangle with bilinear filtering.
    void DrawImage(const TRgbaImage& image, const TPixelRect& dest);

    // Text in the built-in pixel font, each font pixel drawn as scale x scale pixels;
    // (x, y) is the top-left corner of the line box.
    void DrawText(int32_t x, int32_t y, std::string_view utf8, uint32_t argb, int32_t scale);
    static int32_t TextWidth(std::string_view utf8, int32_t scale);
    static int32_t TextHeight(int32_t scale);

private:
    TRgbaImage& target_;
    TPixelRect clip_;
};

} // namespace quorvane::platform
