#include "platform/gfx/GfxTextures.h"

#include "platform/gfx/GfxDevice.h"

#include <algorithm>

namespace quorvane::platform {

TGfxTexture::TGfxTexture(TGfxDevice* Device) : FDevice(Device)
{
    if (FDevice) {
        FDevice->RegisterTexture(this);
    }
}

TGfxTexture::~TGfxTexture()
{
    // Derived textures finalize in their own destructors; here only the device link goes.
    if (FDevice) {
        FDevice->UnregisterTexture(this);
    }
}

void TGfxTexture::SetSize(int32_t Width, int32_t Height)
{
    if (Width == FWidth && Height == FHeight) {
        return;
    }
    const bool wasActive = FActive;
    Finalize();
    FWidth = Width;
    FHeight = Height;
    if (wasActive) {
        Initialize();
    }
}

void TGfxTexture::SetFormat(TGfxPixelFormat Format)
{
    if (!FActive) {
        FFormat = Format;
    }
}

void TGfxTexture::SetMipMapping(bool Value)
{
    if (!FActive) {
        FMipMapping = Value;
    }
}

bool TGfxTexture::Initialize()
{
    Finalize();
    if (!FDevice || FWidth < 1 || FHeight < 1 || FWidth > MaxTextureSize || FHeight > MaxTextureSize) {
        return false;
    }
    FActive = DoInitialize();
    return FActive;
}

void TGfxTexture::Finalize()
{
    if (FActive) {
        DoFinalize();
        FActive = false;
    }
}

void TGfxRenderTargetTexture::AddDrawn(const TRect& Rect)
{
    if (Rect.Width() <= 0 || Rect.Height() <= 0) {
        return;
    }
    if (FDrawnArea.Width() <= 0 || FDrawnArea.Height() <= 0) {
        FDrawnArea = Rect;
        return;
    }
    FDrawnArea = {std::min(FDrawnArea.Left, Rect.Left), std::min(FDrawnArea.Top, Rect.Top),
                  std::max(FDrawnArea.Right, Rect.Right), std::max(FDrawnArea.Bottom, Rect.Bottom)};
}

void TGfxTexture::DetachDevice()
{
    Finalize();
    FDevice = nullptr;
}

} // namespace quorvane::platform
