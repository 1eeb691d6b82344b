#pragma once

#include "platform/gfx/GfxTextures.h"

#include <cstdint>
#include <vector>

namespace quorvane::platform {

// Textures of the OpenGL device. Both keep their pixels as A8R8G8B8 on the GPU (or
// X8R8G8B8, whose alpha then reads as opaque), whatever format was asked for.
class TGLLockableTexture : public TGfxLockableTexture {
public:
    using TGfxLockableTexture::TGfxLockableTexture;
    ~TGLLockableTexture() override;

    bool Lock(void*& Bits, int32_t& Pitch) override;
    void Unlock() override;
    void UpdateMipmaps() override;

    uint32_t Handle() const { return FHandle; }

protected:
    bool DoInitialize() override;
    void DoFinalize() override;

private:
    uint32_t FHandle = 0;
    std::vector<uint32_t> FPixels; // what Lock hands out; Unlock uploads it
    bool FLocked = false;
    bool FBlank = true; // never uploaded: a lock starts from zeros instead of reading back
};

class TGLRenderTargetTexture : public TGfxRenderTargetTexture {
public:
    using TGfxRenderTargetTexture::TGfxRenderTargetTexture;
    ~TGLRenderTargetTexture() override;

    uint32_t Handle() const { return FHandle; }
    uint32_t Framebuffer() const { return FFramebuffer; }

protected:
    bool DoInitialize() override;
    void DoFinalize() override;

private:
    uint32_t FHandle = 0;
    uint32_t FFramebuffer = 0;
    uint32_t FDepth = 0;
};

// The GL texture name a quad samples, 0 for none or a texture of another kind.
uint32_t GLTextureHandle(const TGfxTexture* Texture);

} // namespace quorvane::platform
