/*
 * Turns textured quads, filled rectangles, frames and lines into quads for the device. The Use
 * calls store a texture and its corner coordinates, which stay selected until the next Use call;
 * TexMap draws with them, while the fill calls ignore them. Both ways end in Draw, which builds
 * the quad and hands it to the device, or does nothing without one.
 */
#include "platform/gfx/GfxCanvas.h"

#include <cmath>

namespace quorvane::platform {

TGfxCanvas::TGfxCanvas(TGfxDevice* Device) : FDevice(Device)
{
    if (FDevice) {
        FDevice->RegisterCanvas(this);
    }
}

TGfxCanvas::~TGfxCanvas()
{
    if (FDevice) {
        FDevice->UnregisterCanvas(this);
    }
}

void TGfxCanvas::UseTexture(const TGfxTexture* Texture, const TPoint4& Mapping)
{
    // The pointer alone is kept, so the texture must still exist when TexMap reads it.
    FTexture = Texture;
    FMapping = Mapping;
}

void TGfxCanvas::UseImagePt(const TGfxImageSource* Image, int32_t Pattern)
{
    TPoint4 mapping{};
    // A null image goes the same way as a pattern that is not found: -1 selects no texture.
    const int32_t index = Image ? Image->RetrieveTex(Pattern, mapping) : -1;
    UseTexture(index >= 0 ? Image->Texture(index) : nullptr, mapping);
}

void TGfxCanvas::UseImagePt(const TGfxImageSource* Image, int32_t Pattern, const TRect& SrcRect, bool Mirror, bool Flip)
{
    TPoint4 mapping{};
    const int32_t index = Image ? Image->RetrieveTex(Pattern, SrcRect, Mirror, Flip, mapping) : -1;
    UseTexture(index >= 0 ? Image->Texture(index) : nullptr, mapping);
}

void TGfxCanvas::UseImagePx(const TGfxImageSource* Image, const TPoint4& Mapping)
{
    const TGfxTexture* texture = Image ? Image->Texture(0) : nullptr;
    TPoint4 mapping{};
    if (texture && texture->Width() > 0 && texture->Height() > 0) {
        const float w = static_cast<float>(texture->Width());
        const float h = static_cast<float>(texture->Height());
        for (size_t i = 0; i < mapping.size(); ++i) {
            // Texel positions become fractions of the texture's size: x = 32 in a texture 128 wide
            // gives 0.25. The size check above keeps the division from meeting zero.
            mapping[i] = {Mapping[i].x / w, Mapping[i].y / h};
        }
    }
    UseTexture(texture, mapping);
}

void TGfxCanvas::Draw(const TGfxTexture* Texture, const TPoint4& Points, const TPoint4& Mapping, const TColor4& Colors,
                      TBlendingEffect Effect)
{
    if (!FDevice) {
        return;
    }
    TGfxQuad quad;
    // An inactive texture counts as none, and the quad is drawn in its colours.
    quad.Texture = Texture && Texture->Active() ? Texture : nullptr;
    quad.Points = Points;
    quad.Mapping = Mapping;
    quad.Colors = Colors;
    quad.Effect = Effect;
    FDevice->DrawQuad(quad);
}

void TGfxCanvas::TexMap(const TPoint4& Points, const TColor4& Colors, TBlendingEffect Effect)
{
    Draw(FTexture, Points, FMapping, Colors, Effect);
}

void TGfxCanvas::FillQuad(const TPoint4& Points, const TColor4& Colors, TBlendingEffect Effect)
{
    Draw(nullptr, Points, {}, Colors, Effect);
}

void TGfxCanvas::FillRect(const TRect& Rect, const TColor4& Colors, TBlendingEffect Effect)
{
    FillQuad(QuadRect(Rect), Colors, Effect);
}

void TGfxCanvas::FillRect(const TRect& Rect, uint32_t Color, TBlendingEffect Effect)
{
    FillQuad(QuadRect(Rect), Colors4(Color), Effect);
}

void TGfxCanvas::FillRect(float X, float Y, float Width, float Height, uint32_t Color, TBlendingEffect Effect)
{
    FillQuad(QuadBounds(X, Y, Width, Height), Colors4(Color), Effect);
}

// The four strips share no pixel, so a translucent frame blends once at its corners too. For a 10
// by 6 rectangle at 0, 0 the top takes row 0, the bottom row 5, and the sides rows 1 to 4 in
// columns 0 and 9.
void TGfxCanvas::FrameRect(const TRect& Rect, const TColor4& Colors, TBlendingEffect Effect)
{
    const float l = static_cast<float>(Rect.Left);
    const float t = static_cast<float>(Rect.Top);
    const float w = static_cast<float>(Rect.Width());
    const float h = static_cast<float>(Rect.Height());
    if (w <= 0.0f || h <= 0.0f) {
        return;
    }
    const auto [c0, c1, c2, c3] = Colors;
    FillQuad(QuadBounds(l, t, w, 1.0f), {c0, c1, c1, c0}, Effect);
    // At height 1 the top strip is already the whole frame; a bottom strip would blend over it
    // again.
    if (h > 1.0f) {
        FillQuad(QuadBounds(l, t + h - 1.0f, w, 1.0f), {c3, c2, c2, c3}, Effect);
    }
    if (h > 2.0f) {
        FillQuad(QuadBounds(l, t + 1.0f, 1.0f, h - 2.0f), {c0, c0, c3, c3}, Effect);
        // At width 1 both sides would fall on the same column.
        if (w > 1.0f) {
            FillQuad(QuadBounds(l + w - 1.0f, t + 1.0f, 1.0f, h - 2.0f), {c1, c1, c2, c2}, Effect);
        }
    }
}

void TGfxCanvas::Line(const TPoint2& Src, const TPoint2& Dest, uint32_t Color0, uint32_t Color1, TBlendingEffect Effect)
{
    const float dx = Dest.x - Src.x;
    const float dy = Dest.y - Src.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Without a length there is no direction, and the division below would be by zero.
    if (length <= 0.0f) {
        return;
    }
    // A quad one pixel wide through the pixel centres: it covers the pixel at Src and every
    // pixel up to the one before Dest.
    const float ux = dx / length * 0.5f;
    const float uy = dy / length * 0.5f;
    // Moving both ends back half a pixel includes Src and leaves out Dest. From (2, 3) to (5, 3),
    // ux is 0.5 and uy is 0, so a is (2, 3.5) and b is (5, 3.5); the quad spans x 2 to 5 and y 3
    // to 4, which is pixels 2, 3 and 4.
    const TPoint2 a{Src.x + 0.5f - ux, Src.y + 0.5f - uy};
    const TPoint2 b{Dest.x + 0.5f - ux, Dest.y + 0.5f - uy};
    FillQuad({TPoint2{a.x + uy, a.y - ux}, TPoint2{b.x + uy, b.y - ux}, TPoint2{b.x - uy, b.y + ux},
              TPoint2{a.x - uy, a.y + ux}},
             {Color0, Color1, Color1, Color0}, Effect);
}

void TGfxCanvas::Flush()
{
    if (FDevice) {
        FDevice->Flush();
    }
}

} // namespace quorvane::platform
