#pragma once

#include "platform/gfx/GfxDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane::platform {

// A quad the null device was asked to draw, with the render target it went to (nil: the frame).
struct TGfxQuadRecord : TGfxQuad {
    const TGfxRenderTargetTexture* Target = nullptr;
};

// A device without any GPU: textures keep their pixels in memory in the format asked for,
// render targets in A8R8G8B8 (clears fill them, quads are not rasterized), and every quad drawn
// is recorded in draw order, so tests can assert what a frame draws.
class TNullDevice : public TGfxDevice {
public:
    TNullDevice();
    ~TNullDevice() override;

    const std::vector<TGfxQuadRecord>& Quads() const { return FQuads; }
    void ClearQuads() { FQuads.clear(); }
    int32_t FramesPresented() const { return FFrames; }
    // Makes the next connections fail, as a device that cannot be created.
    void SetConnectFails(bool Value) { FConnectFails = Value; }

    bool ReadPixels(const TGfxRenderTargetTexture* Target, std::vector<uint32_t>& Pixels, TPoint2i& Size) override;
    std::unique_ptr<TGfxLockableTexture> CreateLockableTexture() override;
    std::unique_ptr<TGfxRenderTargetTexture> CreateRenderTargetTexture() override;

protected:
    bool DoConnect() override;
    void DoDisconnect() override {}
    bool BindTarget(TGfxRenderTargetTexture* Target) override;
    void ClearTarget(uint32_t Color) override;
    void SubmitQuad(const TGfxQuad& Quad) override;
    void FlushQuads() override {}
    void PresentFrame() override;
    void WaitNotReady() override {}

private:
    std::vector<TGfxQuadRecord> FQuads;
    TGfxRenderTargetTexture* FBound = nullptr;
    std::vector<uint32_t> FFrame;
    TPoint2i FFrameSize;
    int32_t FFrames = 0;
    bool FConnectFails = false;
};

// The null device's textures, for tests that look at their pixels.
class TNullLockableTexture : public TGfxLockableTexture {
public:
    using TGfxLockableTexture::TGfxLockableTexture;
    ~TNullLockableTexture() override;

    bool Lock(void*& Bits, int32_t& Pitch) override;
    void Unlock() override
    {
        FLocked = false;
        ContentChanging();
    }
    void UpdateMipmaps() override { ++FMipmapUpdates; }

    const std::vector<uint8_t>& Pixels() const { return FPixels; }
    int32_t Pitch() const { return FPitch; }
    int32_t MipmapUpdates() const { return FMipmapUpdates; }

protected:
    bool DoInitialize() override;
    void DoFinalize() override;

private:
    std::vector<uint8_t> FPixels;
    int32_t FPitch = 0;
    int32_t FMipmapUpdates = 0;
    bool FLocked = false;
};

class TNullRenderTargetTexture : public TGfxRenderTargetTexture {
public:
    using TGfxRenderTargetTexture::TGfxRenderTargetTexture;
    ~TNullRenderTargetTexture() override;

    std::vector<uint32_t>& Pixels() { return FPixels; }
    const std::vector<uint32_t>& PixelsView() const { return FPixels; }

protected:
    bool DoInitialize() override;
    void DoFinalize() override { FPixels.clear(); }

private:
    std::vector<uint32_t> FPixels;
};

} // namespace quorvane::platform
