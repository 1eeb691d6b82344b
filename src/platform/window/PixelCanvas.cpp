/*
 * Draws shapes, pictures and text into an RGBA image in software. The drawing calls all end in
 * Blend, which tests the clip rectangle and mixes one pixel, so clipping and transparency are
 * handled in one place. SetClip and ResetClip keep that rectangle inside the image, and Blend
 * depends on this, having no other bounds check. Colours come in as ARGB words, while the image
 * stores its bytes in the order R, G, B, A.
 */
#include "platform/window/PixelCanvas.h"

#include "platform/text/Utf16.h"
#include "platform/window/BitmapFont.h"

#include <algorithm>
#include <cmath>

namespace quorvane::platform {

namespace {

uint8_t Channel(uint32_t argb, int shift)
{
    return static_cast<uint8_t>((argb >> shift) & 0xFF);
}

// The code points of UTF-8 text as the font sees them: a surrogate pair is one character.
std::u32string CodePoints(std::string_view utf8)
{
    const std::u16string units = Utf8ToUtf16(utf8);
    std::u32string result;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool pair =
            unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (pair) {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A half without its
            // partner takes the other branch and stays a character of its own.
            result.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            result.push_back(unit);
        }
    }
    return result;
}

// t must lie in 0 to 1, or a channel could spill into the next byte. The bytes are promoted to int
// before subtracting, so a falling channel works: 58 to 38 at 0.5 gives 58 - 20 * 0.5 = 48.
uint32_t Lerp(uint32_t a, uint32_t b, float t)
{
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float value = Channel(a, shift) + (Channel(b, shift) - Channel(a, shift)) * t;
        result |= static_cast<uint32_t>(std::lround(value)) << shift;
    }
    return result;
}

} // namespace

TPixelCanvas::TPixelCanvas(TRgbaImage& target) : target_(target)
{
    ResetClip();
}

// Replaces the former clip rather than narrowing it. A rectangle wholly outside the image gets a
// width or height of 0, so no pixel passes Contains.
void TPixelCanvas::SetClip(const TPixelRect& clip)
{
    const int32_t left = std::max(clip.Left, 0);
    const int32_t top = std::max(clip.Top, 0);
    const int32_t right = std::min(clip.Right(), target_.Width);
    const int32_t bottom = std::min(clip.Bottom(), target_.Height);
    clip_ = {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void TPixelCanvas::ResetClip()
{
    clip_ = {0, 0, target_.Width, target_.Height};
}

void TPixelCanvas::Blend(int32_t x, int32_t y, uint32_t argb, float coverage)
{
    if (!clip_.Contains(x, y))
        return;
    const float alpha = Channel(argb, 24) / 255.0f * std::clamp(coverage, 0.0f, 1.0f);
    if (alpha <= 0.0f)
        return;
    uint8_t* pixel = target_.Pixel(x, y);
    const uint8_t source[3] = {Channel(argb, 16), Channel(argb, 8), Channel(argb, 0)};
    // A channel of 250 at alpha 64 over 58 gives 250 * 0.251 + 58 * 0.749, rounded to 106.
    for (int i = 0; i < 3; ++i)
        pixel[i] = static_cast<uint8_t>(std::lround(source[i] * alpha + pixel[i] * (1.0f - alpha)));
    pixel[3] = static_cast<uint8_t>(std::lround(255.0f * alpha + pixel[3] * (1.0f - alpha)));
}

void TPixelCanvas::FillRect(const TPixelRect& rect, uint32_t argb)
{
    for (int32_t y = rect.Top; y < rect.Bottom(); ++y)
        for (int32_t x = rect.Left; x < rect.Right(); ++x)
            Blend(x, y, argb);
}

// Fills each border pixel once, so a translucent colour is not doubled at the corners: the sides
// leave out the top and bottom rows, and the checks for a height or width of 1 skip an edge that
// is already drawn.
void TPixelCanvas::FrameRect(const TPixelRect& rect, uint32_t argb)
{
    if (rect.Width <= 0 || rect.Height <= 0)
        return;
    FillRect({rect.Left, rect.Top, rect.Width, 1}, argb);
    if (rect.Height > 1)
        FillRect({rect.Left, rect.Bottom() - 1, rect.Width, 1}, argb);
    FillRect({rect.Left, rect.Top + 1, 1, rect.Height - 2}, argb);
    if (rect.Width > 1)
        FillRect({rect.Right() - 1, rect.Top + 1, 1, rect.Height - 2}, argb);
}

void TPixelCanvas::VerticalGradient(const TPixelRect& rect, uint32_t topArgb, uint32_t bottomArgb)
{
    for (int32_t row = 0; row < rect.Height; ++row) {
        // Dividing by Height - 1 makes the last row exactly bottomArgb; a single row would divide
        // by zero and takes topArgb instead.
        const float t = rect.Height > 1 ? static_cast<float>(row) / (rect.Height - 1) : 0.0f;
        FillRect({rect.Left, rect.Top + row, rect.Width, 1}, Lerp(topArgb, bottomArgb, t));
    }
}

void TPixelCanvas::Ring(float cx, float cy, float radius, float thickness, uint32_t argb)
{
    EllipseRing(cx, cy, radius, radius, thickness, argb);
}

void TPixelCanvas::EllipseRing(float cx, float cy, float rx, float ry, float thickness, uint32_t argb)
{
    const float reachX = rx + thickness;
    const float reachY = ry + thickness;
    const int32_t x0 = static_cast<int32_t>(std::floor(cx - reachX));
    const int32_t x1 = static_cast<int32_t>(std::ceil(cx + reachX));
    const int32_t y0 = static_cast<int32_t>(std::floor(cy - reachY));
    const int32_t y1 = static_cast<int32_t>(std::ceil(cy + reachY));
    // Four by four samples per pixel give the coverage of the line.
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy) {
                for (int sx = 0; sx < 4; ++sx) {
                    const float px = x + (sx + 0.5f) / 4.0f - cx;
                    const float py = y + (sy + 0.5f) / 4.0f - cy;
                    // Scaling by the opposite radius puts the ellipse point in the same direction
                    // from the centre as the sample, so distance is measured along that ray: exact
                    // for a circle, an approximation for other ellipses. The minimum of 0.01 keeps
                    // a zero radius from wiping out an argument.
                    const float angle = std::atan2(py * std::max(rx, 0.01f), px * std::max(ry, 0.01f));
                    const float ex = rx * std::cos(angle);
                    const float ey = ry * std::sin(angle);
                    const float distance = std::hypot(px - ex, py - ey);
                    inside += distance <= thickness / 2.0f ? 1 : 0;
                }
            }
            if (inside > 0)
                Blend(x, y, argb, inside / 16.0f);
        }
    }
}

void TPixelCanvas::DrawImage(const TRgbaImage& image, const TPixelRect& dest)
{
    if (image.Width <= 0 || image.Height <= 0 || dest.Width <= 0 || dest.Height <= 0)
        return;
    for (int32_t y = 0; y < dest.Height; ++y) {
        // The two halves match pixel centres. Stretching 2 rows to 4, y 1 gives 1.5 * 2 / 4 - 0.5
        // = 0.25, a quarter of the way from row 0 to row 1; y 0 gives -0.25 and is clamped to the
        // edge.
        const float sy = std::clamp((y + 0.5f) * image.Height / dest.Height - 0.5f, 0.0f, image.Height - 1.0f);
        const int32_t y0 = static_cast<int32_t>(sy);
        const int32_t y1 = std::min(y0 + 1, image.Height - 1);
        const float fy = sy - y0;
        for (int32_t x = 0; x < dest.Width; ++x) {
            const float sx = std::clamp((x + 0.5f) * image.Width / dest.Width - 0.5f, 0.0f, image.Width - 1.0f);
            const int32_t x0 = static_cast<int32_t>(sx);
            const int32_t x1 = std::min(x0 + 1, image.Width - 1);
            const float fx = sx - x0;
            float rgba[4];
            for (int c = 0; c < 4; ++c) {
                const float top = image.Pixel(x0, y0)[c] * (1 - fx) + image.Pixel(x1, y0)[c] * fx;
                const float bottom = image.Pixel(x0, y1)[c] * (1 - fx) + image.Pixel(x1, y1)[c] * fx;
                rgba[c] = top * (1 - fy) + bottom * fy;
            }
            const uint32_t argb =
                static_cast<uint32_t>(std::lround(rgba[3])) << 24 | static_cast<uint32_t>(std::lround(rgba[0])) << 16 |
                static_cast<uint32_t>(std::lround(rgba[1])) << 8 | static_cast<uint32_t>(std::lround(rgba[2]));
            Blend(dest.Left + x, dest.Top + y, argb);
        }
    }
}

void TPixelCanvas::DrawText(int32_t x, int32_t y, std::string_view utf8, uint32_t argb, int32_t scale)
{
    int32_t penX = x;
    for (const char32_t code : CodePoints(utf8)) {
        const TGlyph glyph = GlyphOf(code);
        for (int row = 0; row < TGlyph::GlyphRows; ++row) {
            for (int column = 0; column < glyph.Width; ++column) {
                // Bit 0x10 is the leftmost of five columns, and Left shifts the glyph within them:
                // with Left 1, column 0 tests 0x08.
                if (glyph.Rows[row] & (0x10 >> (glyph.Left + column)))
                    FillRect({penX + column * scale, y + row * scale, scale, scale}, argb);
            }
        }
        penX += (glyph.Width + 1) * scale;
    }
}

// Must use the same advance as DrawText. The gap after the last glyph is not counted: widths 5 and
// 3 give 6 + 4 - 1 = 9 at scale 1, and empty text gives 0.
int32_t TPixelCanvas::TextWidth(std::string_view utf8, int32_t scale)
{
    int32_t columns = 0;
    for (const char32_t code : CodePoints(utf8))
        columns += GlyphOf(code).Width + 1;
    return columns > 0 ? (columns - 1) * scale : 0;
}

int32_t TPixelCanvas::TextHeight(int32_t scale)
{
    return TGlyph::GlyphRows * scale;
}

} // namespace quorvane::platform
