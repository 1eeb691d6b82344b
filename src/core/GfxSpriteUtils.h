#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace quorvane {

namespace platform {
class TGfxCanvas;
}

class TGfxImage;

// Quads are four points: top-left, top-right, bottom-right, bottom-left.

// The rectangle with top-left (X, Y) and size (Width x ScaleX, Height x ScaleY).
platform::TPoint4 MakeScaledQuad(float X, float Y, float Width, float Height, float ScaleX, float ScaleY);
// The rectangle of the scaled size rounded to whole pixels (halves to even), centred on (X, Y).
platform::TPoint4 MakeScaledQuadCentered(float X, float Y, float Width, float Height, float ScaleX, float ScaleY);
// The corners of Size less Middle, scaled, turned by Angle (radians; clockwise on screen, where
// y grows downwards) and moved by Pos.
platform::TPoint4 MakeRotatedQuad(platform::TPoint2 Pos, platform::TPoint2 Size, platform::TPoint2 Middle, float Angle,
                                  float ScaleX, float ScaleY);
// MakeRotatedQuad about the middle of Size, so that the quad's middle lies on Pos.
platform::TPoint4 MakeRotatedQuadCentered(platform::TPoint2 Pos, platform::TPoint2 Size, float Angle, float ScaleX,
                                          float ScaleY);

// The drawing helpers draw the pattern's visible part and draw nothing without a canvas or image.
void DrawPattern(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                 const platform::TColor4& Colors, platform::TBlendingEffect Effect);
// Mirror exchanges the pattern's left and right, flip its top and bottom; centred on (X, Y)
// with DoCenter, else with the top-left corner there.
void DrawPatternScaled(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                       float ScaleX, float ScaleY, bool DoCenter, bool MirrorX, bool MirrorY,
                       const platform::TColor4& Colors, platform::TBlendingEffect Effect);
// The four corners in one colour of red, green, blue and alpha, each held to 0..255.
void DrawPatternScaledRGBA(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                           float ScaleX, float ScaleY, bool DoCenter, bool MirrorX, bool MirrorY, int32_t Red,
                           int32_t Green, int32_t Blue, int32_t Alpha, platform::TBlendingEffect Effect);
void DrawPatternScaledColors(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                             float ScaleX, float ScaleY, bool DoCenter, bool MirrorX, bool MirrorY, uint32_t Color1,
                             uint32_t Color2, uint32_t Color3, uint32_t Color4, platform::TBlendingEffect Effect);
// Centred on (X, Y) and turned by Angle.
void DrawPatternRotated(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X, float Y,
                        float Angle, float ScaleX, float ScaleY, bool MirrorX, bool MirrorY,
                        const platform::TColor4& Colors, platform::TBlendingEffect Effect);
// The pattern mapped onto the four corners.
void DrawPatternQuad(platform::TGfxCanvas* Canvas, const TGfxImage* Image, int32_t Pattern, float X1, float Y1,
                     float X2, float Y2, float X3, float Y3, float X4, float Y4, bool MirrorX, bool MirrorY,
                     const platform::TColor4& Colors, platform::TBlendingEffect Effect);

// One ARGB colour of four channels, each held to 0..255.
uint32_t MakeColor(int32_t Red, int32_t Green, int32_t Blue, int32_t Alpha);

// Overlap tests behind the collision modes: rectangles overlap when their intersection has an
// area; polygons (quads included) when an edge of one crosses an edge of the other or one holds
// a corner of the other.
bool OverlapRect(const platform::TRect& A, const platform::TRect& B);
bool OverlapQuadrangle(const platform::TPoint4& A, const platform::TPoint4& B);
bool OverlapPolygon(const std::vector<platform::TPoint2>& A, const std::vector<platform::TPoint2>& B);

} // namespace quorvane
