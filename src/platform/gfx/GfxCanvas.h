#pragma once

#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace quorvane::platform {

// What the canvas needs of an image (the game's images implement it): the texture of a pattern
// and the texture coordinates of its corners, top-left, top-right, bottom-right, bottom-left.
class TGfxImageSource {
public:
    virtual ~TGfxImageSource() = default;
    // The texture index of the pattern, or -1; fills Mapping.
    virtual int32_t RetrieveTex(int32_t Pattern, TPoint4& Mapping) const = 0;
    // The same for a sub-rectangle of the pattern (pixels from its top-left), mirrored (left and
    // right exchanged) and flipped (top and bottom exchanged) as asked.
    virtual int32_t RetrieveTex(int32_t Pattern, const TRect& SrcRect, bool Mirror, bool Flip,
                                TPoint4& Mapping) const = 0;
    // nil outside 0..TextureCount-1.
    virtual TGfxTexture* Texture(int32_t Index) const = 0;
};

// Draws quads on a device. A Use* call selects the texture and its corner coordinates that the
// following TexMap calls draw; a nil image, a pattern without texture or a nil texture selects
// no texture, and TexMap then draws the colours alone. Colours multiply the texture's colour and
// alpha; pixels that end with alpha 0 are dropped. Filtering is linear, mipmaps are never used.
class TGfxCanvas {
public:
    explicit TGfxCanvas(TGfxDevice* Device);
    ~TGfxCanvas();
    TGfxCanvas(const TGfxCanvas&) = delete;
    TGfxCanvas& operator=(const TGfxCanvas&) = delete;

    // nil once the device has gone away; the canvas then draws nothing.
    TGfxDevice* Device() const { return FDevice; }

    // Kept for callers that switch them off; drawing never antialiases nor samples mipmaps.
    bool Antialias() const { return FAntialias; }
    void SetAntialias(bool Value) { FAntialias = Value; }
    bool MipMapping() const { return FMipMapping; }
    void SetMipMapping(bool Value) { FMipMapping = Value; }

    void UseTexture(const TGfxTexture* Texture, const TPoint4& Mapping);
    void UseImagePt(const TGfxImageSource* Image, int32_t Pattern);
    void UseImagePt(const TGfxImageSource* Image, int32_t Pattern, const TRect& SrcRect, bool Mirror, bool Flip);
    // A quad of texture 0 given in texel coordinates.
    void UseImagePx(const TGfxImageSource* Image, const TPoint4& Mapping);

    const TGfxTexture* SelectedTexture() const { return FTexture; }
    const TPoint4& SelectedMapping() const { return FMapping; }

    void TexMap(const TPoint4& Points, const TColor4& Colors, TBlendingEffect Effect = beNormal);

    void FillQuad(const TPoint4& Points, const TColor4& Colors, TBlendingEffect Effect = beNormal);
    void FillRect(const TRect& Rect, const TColor4& Colors, TBlendingEffect Effect = beNormal);
    void FillRect(const TRect& Rect, uint32_t Color, TBlendingEffect Effect = beNormal);
    void FillRect(float X, float Y, float Width, float Height, uint32_t Color, TBlendingEffect Effect = beNormal);
    // A one-pixel frame just inside the rectangle, corner colours as for a quad.
    void FrameRect(const TRect& Rect, const TColor4& Colors, TBlendingEffect Effect = beNormal);
    // A one-pixel line from the pixel at Src up to (not including) the pixel at Dest,
    // its colour going from Color0 to Color1.
    void Line(const TPoint2& Src, const TPoint2& Dest, uint32_t Color0, uint32_t Color1,
              TBlendingEffect Effect = beNormal);
    void Line(const TPoint2& Src, const TPoint2& Dest, uint32_t Color, TBlendingEffect Effect = beNormal)
    {
        Line(Src, Dest, Color, Color, Effect);
    }

    void Flush();

private:
    friend class TGfxDevice;
    void Draw(const TGfxTexture* Texture, const TPoint4& Points, const TPoint4& Mapping, const TColor4& Colors,
              TBlendingEffect Effect);

    TGfxDevice* FDevice;
    const TGfxTexture* FTexture = nullptr;
    TPoint4 FMapping{};
    bool FAntialias = false;
    bool FMipMapping = false;
};

} // namespace quorvane::platform
