/*
 * Stands in for a GPU by keeping all state in memory. BindTarget picks where clears and quads go,
 * ClearTarget fills that target's pixels or the frame's, and SubmitQuad only logs the quad with
 * the bound target. ReadPixels copies the pixels out again, and the textures made here hold theirs
 * in plain vectors.
 */
#include "platform/gfx/NullDevice.h"

#include <algorithm>

namespace quorvane::platform {

TNullDevice::TNullDevice() = default;

TNullDevice::~TNullDevice()
{
    // Here virtual calls still reach this class's overrides, which they would not from the base
    // destructor.
    ShutDown();
}

bool TNullDevice::DoConnect()
{
    return !FConnectFails;
}

bool TNullDevice::BindTarget(TGfxRenderTargetTexture* Target)
{
    FBound = Target;
    if (!Target) {
        const TPoint2i size = MainSwapChain()->Size;
        // The frame keeps its pixels from one binding to the next and starts from zeros only when
        // the swap chain's size changes.
        if (size.x != FFrameSize.x || size.y != FFrameSize.y) {
            FFrameSize = size;
            FFrame.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
        }
    }
    return true;
}

void TNullDevice::ClearTarget(uint32_t Color)
{
    // The cast relies on bound targets being the kind CreateRenderTargetTexture makes.
    auto& pixels = FBound ? static_cast<TNullRenderTargetTexture*>(FBound)->Pixels() : FFrame;
    std::fill(pixels.begin(), pixels.end(), Color);
}

void TNullDevice::SubmitQuad(const TGfxQuad& Quad)
{
    TGfxQuadRecord record;
    static_cast<TGfxQuad&>(record) = Quad;
    record.Target = FBound;
    FQuads.push_back(record);
}

void TNullDevice::PresentFrame()
{
    ++FFrames;
}

bool TNullDevice::ReadPixels(const TGfxRenderTargetTexture* Target, std::vector<uint32_t>& Pixels, TPoint2i& Size)
{
    if (!Target) {
        // The main frame cannot be read until one has been presented.
        if (FFrames == 0) {
            return false;
        }
        Pixels = FFrame;
        Size = FFrameSize;
        return true;
    }
    if (Target->Device() != this || !Target->Active()) {
        return false;
    }
    SettlePicture(Target);
    Pixels = static_cast<const TNullRenderTargetTexture*>(Target)->PixelsView();
    Size = {Target->Width(), Target->Height()};
    return true;
}

std::unique_ptr<TGfxLockableTexture> TNullDevice::CreateLockableTexture()
{
    return std::make_unique<TNullLockableTexture>(this);
}

std::unique_ptr<TGfxRenderTargetTexture> TNullDevice::CreateRenderTargetTexture()
{
    return std::make_unique<TNullRenderTargetTexture>(this);
}

TNullLockableTexture::~TNullLockableTexture()
{
    Finalize();
}

bool TNullLockableTexture::DoInitialize()
{
    TGfxPixelFormat format = Format();
    // A format without a bit size would give a pitch of 0, so it falls back to 32 bits. A row of
    // 10 pixels in apf_R5G6B5 takes 20 bytes.
    if (PixelFormatBits(format) == 0) {
        format = apf_A8R8G8B8;
    }
    SetActualFormat(format);
    FPitch = static_cast<int32_t>(PixelRowBytes(format, Width()));
    FPixels.assign(static_cast<size_t>(FPitch) * static_cast<size_t>(Height()), 0);
    return true;
}

void TNullLockableTexture::DoFinalize()
{
    FPixels.clear();
    FPitch = 0;
    FLocked = false;
}

bool TNullLockableTexture::Lock(void*& Bits, int32_t& Pitch)
{
    if (!Active() || FLocked) {
        return false;
    }
    FLocked = true;
    Bits = FPixels.data();
    Pitch = FPitch;
    return true;
}

TNullRenderTargetTexture::~TNullRenderTargetTexture()
{
    // Must happen here, as DoFinalize no longer reaches this class once the base destructor runs.
    Finalize();
}

bool TNullRenderTargetTexture::DoInitialize()
{
    // Both possible formats take 32 bits, matching the one uint32_t kept per pixel.
    SetActualFormat(Format() == apf_X8R8G8B8 ? apf_X8R8G8B8 : apf_A8R8G8B8);
    FPixels.assign(static_cast<size_t>(Width()) * static_cast<size_t>(Height()), 0);
    return true;
}

} // namespace quorvane::platform
