/*
 * Turns pattern size, position, scale and angle into four-cornered shapes and draws them, and
 * tests shapes for overlap. A draw first selects the image part on the canvas, then maps it onto a
 * quad; that order matters because the canvas holds the selection between the two calls. The
 * overlap tests need no canvas: rectangles compare their sides, while polygons look for meeting
 * edges and then for containment.
 */
#include "core/GfxSpriteUtils.h"

#include "core/GfxImages.h"
#include "platform/gfx/GfxCanvas.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

using platform::TColor4;
using platform::TPoint2;
using platform::TPoint4;

TPoint4 MakeScaledQuad(float X, float Y, float Width, float Height, float ScaleX, float ScaleY)
{
    return platform::QuadBounds(X, Y, Width * ScaleX, Height * ScaleY);
}

TPoint4 MakeScaledQuadCentered(float X, float Y, float Width, float Height, float ScaleX, float ScaleY)
{
    const double w = static_cast<double>(Width) * ScaleX;
    const double h = static_cast<double>(Height) * ScaleY;
    // Size and half size are rounded separately, with halves going to the even number by default.
    // Width 5 at X 100 gives a half of 2, so the quad runs from 98 to 103.
    const float rw = static_cast<float>(std::nearbyint(w));
    const float rh = static_cast<float>(std::nearbyint(h));
    return platform::QuadBounds(X - static_cast<float>(std::nearbyint(w / 2.0)),
                                Y - static_cast<float>(std::nearbyint(h / 2.0)), rw, rh);
}

// Each corner is taken relative to Middle, scaled, turned by Angle in radians and moved by Pos, so
// Middle lands on Pos. Scaling comes before turning, or unequal scales would skew the rectangle.
// For a 10 by 4 size about its centre, unscaled and at a quarter turn, corner (0, 0) becomes (-5,
// -2) and lands at Pos + (2, -5).
TPoint4 MakeRotatedQuad(TPoint2 Pos, TPoint2 Size, TPoint2 Middle, float Angle, float ScaleX, float ScaleY)
{
    const double c = std::cos(static_cast<double>(Angle));
    const double s = std::sin(static_cast<double>(Angle));
    const TPoint2 corners[4] = {{0.0f, 0.0f}, {Size.x, 0.0f}, {Size.x, Size.y}, {0.0f, Size.y}};
    TPoint4 quad{};
    for (size_t i = 0; i < quad.size(); ++i) {
        const double x = (static_cast<double>(corners[i].x) - Middle.x) * ScaleX;
        const double y = (static_cast<double>(corners[i].y) - Middle.y) * ScaleY;
        quad[i] = {static_cast<float>(x * c - y * s + Pos.x), static_cast<float>(x * s + y * c + Pos.y)};
    }
    return quad;
}

TPoint4 MakeRotatedQuadCentered(TPoint2 Pos, TPoint2 Size, float Angle, float ScaleX, float ScaleY)
{
    return MakeRotatedQuad(Pos, Size, {Size.x / 2.0f, Size.y / 2.0f}, Angle, ScaleX, ScaleY);
}

namespace {

// Selects the pattern's whole visible part; false when there is nothing to draw with.
bool UseWholePattern(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, bool MirrorX, bool MirrorY)
{
    // The callers stop on false, which also guards their own later use of *Image.
    if (!Canvas || !Image) {
        return false;
    }
    const platform::TPoint2i visible = Image->VisibleSize();
    Canvas->UseImagePt(Image, Pattern, platform::Bounds(0, 0, visible.x, visible.y), MirrorX, MirrorY);
    return true;
}

TPoint2 VisibleSizeOf(const TGfxImage& Image)
{
    const platform::TPoint2i visible = Image.VisibleSize();
    return {static_cast<float>(visible.x), static_cast<float>(visible.y)};
}

uint8_t Channel(int32_t Value)
{
    // Clamped before the cast, which would otherwise wrap: 300 gives 255 rather than 44, and -5
    // gives 0 rather than 251.
    return static_cast<uint8_t>(std::clamp(Value, 0, 255));
}

} // namespace

uint32_t MakeColor(int32_t Red, int32_t Green, int32_t Blue, int32_t Alpha)
{
    return platform::MakeArgb(Channel(Alpha), Channel(Red), Channel(Green), Channel(Blue));
}

void DrawPattern(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                 const TColor4& Colors, platform::TBlendingEffect Effect)
{
    if (!Canvas || !Image) {
        return;
    }
    Canvas->UseImagePt(Image, Pattern);
    const TPoint2 size = VisibleSizeOf(*Image);
    Canvas->TexMap(platform::QuadBounds(X, Y, size.x, size.y), Colors, Effect);
}

void DrawPatternScaled(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                       float ScaleX, float ScaleY, bool DoCenter, bool MirrorX, bool MirrorY, const TColor4& Colors,
                       platform::TBlendingEffect Effect)
{
    if (!UseWholePattern(Canvas, Image, Pattern, MirrorX, MirrorY)) {
        return;
    }
    const TPoint2 size = VisibleSizeOf(*Image);
    Canvas->TexMap(DoCenter ? MakeScaledQuadCentered(X, Y, size.x, size.y, ScaleX, ScaleY)
                            : MakeScaledQuad(X, Y, size.x, size.y, ScaleX, ScaleY),
                   Colors, Effect);
}

void DrawPatternScaledRGBA(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                           float ScaleX, float ScaleY, bool DoCenter, bool MirrorX, bool MirrorY, int32_t Red,
                           int32_t Green, int32_t Blue, int32_t Alpha, platform::TBlendingEffect Effect)
{
    DrawPatternScaled(Canvas, Image, Pattern, X, Y, ScaleX, ScaleY, DoCenter, MirrorX, MirrorY,
                      platform::Colors4(MakeColor(Red, Green, Blue, Alpha)), Effect);
}

void DrawPatternScaledColors(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                             float ScaleX, float ScaleY, bool DoCenter, bool MirrorX, bool MirrorY, uint32_t Color1,
                             uint32_t Color2, uint32_t Color3, uint32_t Color4, platform::TBlendingEffect Effect)
{
    DrawPatternScaled(Canvas, Image, Pattern, X, Y, ScaleX, ScaleY, DoCenter, MirrorX, MirrorY,
                      platform::Colors4(Color1, Color2, Color3, Color4), Effect);
}

void DrawPatternRotated(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                        float Angle, float ScaleX, float ScaleY, bool MirrorX, bool MirrorY, const TColor4& Colors,
                        platform::TBlendingEffect Effect)
{
    if (!UseWholePattern(Canvas, Image, Pattern, MirrorX, MirrorY)) {
        return;
    }
    Canvas->TexMap(MakeRotatedQuadCentered({X, Y}, VisibleSizeOf(*Image), Angle, ScaleX, ScaleY), Colors, Effect);
}

void DrawPatternQuad(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X1, float Y1,
                     float X2, float Y2, float X3, float Y3, float X4, float Y4, bool MirrorX, bool MirrorY,
                     const TColor4& Colors, platform::TBlendingEffect Effect)
{
    if (!UseWholePattern(Canvas, Image, Pattern, MirrorX, MirrorY)) {
        return;
    }
    // The visible size does not shape this quad: the whole pattern is stretched between the given
    // corners, which take the same places in the quad as the four that MakeRotatedQuad fills.
    Canvas->TexMap({TPoint2{X1, Y1}, TPoint2{X2, Y2}, TPoint2{X3, Y3}, TPoint2{X4, Y4}}, Colors, Effect);
}

bool OverlapRect(const platform::TRect& A, const platform::TRect& B)
{
    // Strict comparisons, so rectangles that only share an edge do not overlap: 0 to 10 and 10 to
    // 20 end in 10 < 10. An empty rectangle overlaps nothing. The polygon tests differ and count
    // touching.
    return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) &&
           std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

namespace {

double Cross(TPoint2 O, TPoint2 A, TPoint2 B)
{
    // The sign tells on which side of the line from O through A the point B lies; zero means on
    // that line.
    return (static_cast<double>(A.x) - O.x) * (static_cast<double>(B.y) - O.y) -
           (static_cast<double>(A.y) - O.y) * (static_cast<double>(B.x) - O.x);
}

bool OnSegment(TPoint2 P, TPoint2 A, TPoint2 B)
{
    // Only a box check, so the answer holds just for a P already known to lie on the line through
    // A and B.
    return std::min(A.x, B.x) <= P.x && P.x <= std::max(A.x, B.x) && std::min(A.y, B.y) <= P.y &&
           P.y <= std::max(A.y, B.y);
}

int Sign(double Value)
{
    return (Value > 0.0) - (Value < 0.0);
}

bool SegmentsMeet(TPoint2 A, TPoint2 B, TPoint2 C, TPoint2 D)
{
    const int d1 = Sign(Cross(C, D, A));
    const int d2 = Sign(Cross(C, D, B));
    const int d3 = Sign(Cross(A, B, C));
    const int d4 = Sign(Cross(A, B, D));
    // The ends of each segment lie strictly on opposite sides of the other, a true crossing. Signs
    // are multiplied because products of tiny cross values could underflow to zero.
    if (d1 * d2 < 0 && d3 * d4 < 0) {
        return true;
    }
    // Covers touching ends and collinear segments: a zero sign puts an end on the other segment's
    // line, and the box check tells whether it lies within that segment.
    return (d1 == 0 && OnSegment(A, C, D)) || (d2 == 0 && OnSegment(B, C, D)) || (d3 == 0 && OnSegment(C, A, B)) ||
           (d4 == 0 && OnSegment(D, A, B));
}

// Even-odd rule with a ray towards +x.
bool Inside(TPoint2 P, const TPoint2* Polygon, size_t Count)
{
    bool inside = false;
    // Starting j at the last point includes the closing edge. Count must not be 0, which Overlap
    // ensures before calling.
    for (size_t i = 0, j = Count - 1; i < Count; j = i++) {
        const TPoint2 a = Polygon[i];
        const TPoint2 b = Polygon[j];
        // With the strict comparison on both ends, a vertex level with P is not counted twice
        // where an edge passes through to the other side. Level edges are skipped, so the division
        // below never has a zero divisor.
        if ((a.y > P.y) != (b.y > P.y)) {
            const double x = a.x + (static_cast<double>(P.y) - a.y) * (static_cast<double>(b.x) - a.x) /
                                       (static_cast<double>(b.y) - a.y);
            if (P.x < x) {
                inside = !inside;
            }
        }
    }
    return inside;
}

bool Overlap(const TPoint2* A, size_t CountA, const TPoint2* B, size_t CountB)
{
    if (CountA == 0 || CountB == 0) {
        return false;
    }
    for (size_t i = 0; i < CountA; ++i) {
        for (size_t j = 0; j < CountB; ++j) {
            if (SegmentsMeet(A[i], A[(i + 1) % CountA], B[j], B[(j + 1) % CountB])) {
                return true;
            }
        }
    }
    // With no edges meeting, the shapes are apart or one holds the other entirely, so testing one
    // point of each is enough.
    return Inside(A[0], B, CountB) || Inside(B[0], A, CountA);
}

} // namespace

bool OverlapQuadrangle(const TPoint4& A, const TPoint4& B)
{
    return Overlap(A.data(), A.size(), B.data(), B.size());
}

bool OverlapPolygon(const std::vector<TPoint2>& A, const std::vector<TPoint2>& B)
{
    // The last point is joined to the first by the test itself, so the first need not be repeated;
    // an empty polygon overlaps nothing.
    return Overlap(A.data(), A.size(), B.data(), B.size());
}

} // namespace quorvane
