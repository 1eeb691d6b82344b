#pragma once

#include "platform/gfx/GfxPixelFormats.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

namespace quorvane::platform {

class TGfxDevice;
class TGfxRenderTargetTexture;

// A texture on a device. The size, format and flags are set before Initialize; changing the
// size of an initialized texture makes it anew (empty). The device may choose another pixel
// format than the one asked for: Format() tells the one in use after Initialize.
// A texture outlives nothing: when its device goes away first, it is finalized and stays inert.
class TGfxTexture {
public:
    explicit TGfxTexture(TGfxDevice* Device);
    virtual ~TGfxTexture();
    TGfxTexture(const TGfxTexture&) = delete;
    TGfxTexture& operator=(const TGfxTexture&) = delete;

    TGfxDevice* Device() const { return FDevice; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    TGfxPixelFormat Format() const { return FFormat; }
    bool MipMapping() const { return FMipMapping; }
    bool Active() const { return FActive; }

    void SetSize(int32_t Width, int32_t Height);
    void SetFormat(TGfxPixelFormat Format);
    void SetMipMapping(bool Value);

    // Makes the texture on its device; false when the device refuses (no device, size not
    // in 1..8192, or a backend failure).
    bool Initialize();
    void Finalize();

    virtual void HandleDeviceReset() {}
    virtual void HandleDeviceLost() {}

    // nil unless the texture is a render target.
    virtual const TGfxRenderTargetTexture* AsRenderTarget() const { return nullptr; }

    // Stands for the pixels the texture holds: a new value, never given to another texture,
    // whenever they may have changed. Two draws of the same serials sample the same pixels.
    uint64_t ContentSerial() const { return FContentSerial; }

protected:
    virtual bool DoInitialize() = 0;
    virtual void DoFinalize() = 0;
    // Used by DoInitialize to report the format the device chose.
    void SetActualFormat(TGfxPixelFormat Format) { FFormat = Format; }
    // The pixels are about to change: what was drawn with the old ones is drawn first.
    void ContentChanging();

private:
    friend class TGfxDevice;
    void DetachDevice();

    TGfxDevice* FDevice;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    TGfxPixelFormat FFormat = apf_A8R8G8B8;
    bool FMipMapping = false;
    bool FActive = false;
    uint64_t FContentSerial = 0;
};

inline constexpr int32_t MaxTextureSize = 8192;

// A texture whose pixels the program writes: Lock gives the top row and the distance in bytes
// from one row to the next; Unlock sends the pixels to the device.
class TGfxLockableTexture : public TGfxTexture {
public:
    using TGfxTexture::TGfxTexture;

    bool DynamicTexture() const { return FDynamicTexture; }
    void SetDynamicTexture(bool Value) { FDynamicTexture = Value; }

    // False when the texture is not active or is locked already.
    virtual bool Lock(void*& Bits, int32_t& Pitch) = 0;
    virtual void Unlock() = 0;
    // Rebuilds the mipmaps from the top level (only when MipMapping is set).
    virtual void UpdateMipmaps() = 0;

private:
    bool FDynamicTexture = false;
};

// A texture the device draws into with RenderTo; row 0 is the top of the picture.
class TGfxRenderTargetTexture : public TGfxTexture {
public:
    using TGfxTexture::TGfxTexture;

    const TGfxRenderTargetTexture* AsRenderTarget() const override { return this; }

    bool DepthStencil() const { return FDepthStencil; }
    void SetDepthStencil(bool Value) { FDepthStencil = Value; }

    // What the device knows of the picture: outside DrawnArea (pixels from the top-left, which
    // may reach beyond the picture) every pixel holds ClearedColor. Until a backend says how
    // it made the texture, all of it counts as drawn.
    const TRect& DrawnArea() const { return FDrawnArea; }
    uint32_t ClearedColor() const { return FClearedColor; }
    // Finer: whether anything was drawn into the square of DrawnTileSize pixels at column TileX,
    // row TileY of such squares, within DrawnArea. True where the device does not know.
    static constexpr int32_t DrawnTileSize = 32;
    bool DrawnTile(int32_t TileX, int32_t TileY) const;

protected:
    // The whole picture now holds the colour.
    void SetCleared(uint32_t Color);

private:
    friend class TGfxDevice;
    void AddDrawn(const TRect& Rect);
    // The squares wholly inside the rectangle are cleared again (DrawnArea stays as it is).
    void ForgetDrawnWithin(const TRect& Rect);

    bool FDepthStencil = false;
    TRect FDrawnArea{0, 0, MaxTextureSize, MaxTextureSize};
    uint32_t FClearedColor = 0;
    int32_t FTileColumns = 0;
    std::vector<bool> FDrawnTiles; // empty: not known
};

} // namespace quorvane::platform
