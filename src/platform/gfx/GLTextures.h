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

    // Whether the square of CoverBlockSize texels at column BlockX, row BlockY of such squares
    // holds a texel that is not fully transparent, as the last upload left it. Known only for
    // A8R8G8B8 textures that were uploaded; true where not known.
    static constexpr int32_t CoverBlockSize = 16;
    bool KnowsCover() const { return !FCover.empty(); }
    bool BlockCovered(int32_t BlockX, int32_t BlockY) const;

protected:
    bool DoInitialize() override;
    void DoFinalize() override;

private:
    void FindCover();

    uint32_t FHandle = 0;
    std::vector<uint32_t> FPixels; // what Lock hands out; Unlock uploads it
    std::vector<uint8_t> FCover;   // one byte a square, rows of FCoverColumns
    int32_t FCoverColumns = 0;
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
