/*
 * Holds the pixels of lockable textures and render targets in GL objects and carries pixels
 * between the GPU and the CPU. A lockable texture is written through Lock, then Unlock: the first
 * fills a CPU buffer, the second uploads it and notes which blocks of texels are not fully
 * transparent. That buffer passes from texture to texture through a spare kept per thread. A
 * render target is a texture attached to a framebuffer of its own, cleared once when made. GL work
 * here needs the device's context current, so entry points try that first and give up or skip the
 * GL calls when it fails.
 */
#include "platform/gfx/GLTextures.h"

#include "platform/gfx/GLDevice.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <utility>

namespace quorvane::platform {

namespace {

// The cast gives null for a null device as well as for one of another kind, so callers need no
// check of their own.
bool MakeCurrent(TGfxDevice* Device)
{
    auto* gl = dynamic_cast<TGLDevice*>(Device);
    return gl && gl->Connected() && gl->MakeCurrent();
}

// A texture of RGBA8 texels (contents undefined until written), linear filtering,
// clamped edges; an X8 format reads its alpha as opaque.
GLuint MakeTexture(int32_t Width, int32_t Height, bool OpaqueAlpha)
{
    GLuint handle = 0;
    glGenTextures(1, &handle);
    glBindTexture(GL_TEXTURE_2D, handle);
    // GL's default minifying filter expects mipmaps; a texture with level 0 alone would be
    // incomplete under it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (OpaqueAlpha) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
    // A texel 0xAARRGGBB lies in little-endian memory as B, G, R, A, the order that GL_BGRA with
    // unsigned bytes names, so the CPU side can use plain ARGB words. The null pointer reserves
    // storage without filling it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    return handle;
}

// The pixels of a lock live on the GPU between locks; the CPU side is one buffer handed from
// lock to lock, so that loading hundreds of images does not touch fresh memory for each.
constexpr size_t kMaxSparePixels = size_t(4096) * 4096;
thread_local std::vector<uint32_t> SpareBuffer;

std::vector<uint32_t> TakeSpareBuffer()
{
    // Leaves the spare empty, so two textures locked at once on a thread get separate buffers; the
    // second simply starts from a new one.
    return std::exchange(SpareBuffer, {});
}

void KeepSpareBuffer(std::vector<uint32_t> Buffer)
{
    // The larger buffer wins, because it serves later locks without growing. Above 4096 * 4096 =
    // 16777216 pixels, which is 64 MiB, a buffer is freed rather than held.
    if (Buffer.capacity() <= kMaxSparePixels && Buffer.capacity() > SpareBuffer.capacity()) {
        SpareBuffer = std::move(Buffer);
    }
}

} // namespace

// Finalizing must happen here: once this destructor has ended, a virtual call from the base would
// no longer reach this class's DoFinalize.
TGLLockableTexture::~TGLLockableTexture()
{
    Finalize();
}

bool TGLLockableTexture::DoInitialize()
{
    if (!MakeCurrent(Device())) {
        return false;
    }
    const bool opaque = Format() == apf_X8R8G8B8;
    SetActualFormat(opaque ? apf_X8R8G8B8 : apf_A8R8G8B8);
    // Takes out an error left by earlier GL calls, which the check below would otherwise blame on
    // this texture.
    glGetError();
    FHandle = MakeTexture(Width(), Height(), opaque);
    FBlank = true;
    if (glGetError() != GL_NO_ERROR) {
        DoFinalize();
        return false;
    }
    return true;
}

void TGLLockableTexture::DoFinalize()
{
    if (FHandle && MakeCurrent(Device())) {
        glDeleteTextures(1, &FHandle);
    }
    FHandle = 0;
    FPixels.clear();
    FCover.clear();
    FLocked = false;
    FBlank = true;
}

bool TGLLockableTexture::Lock(void*& Bits, int32_t& Pitch)
{
    if (!Active() || FLocked) {
        return false;
    }
    if (!MakeCurrent(Device())) {
        return false;
    }
    FPixels = TakeSpareBuffer();
    // The spare still holds another texture's pixels, and resize sets only added elements to zero.
    // Hence the explicit fill for a blank texture.
    FPixels.resize(static_cast<size_t>(Width()) * static_cast<size_t>(Height()));
    if (FBlank) {
        std::fill(FPixels.begin(), FPixels.end(), 0u);
    } else {
        // Quads already gathered may still change what the texture holds.
        Device()->Flush();
        glBindTexture(GL_TEXTURE_2D, FHandle);
        // Rows are Width * 4 bytes, already a multiple of 4, so this alignment adds no padding and
        // matches Pitch: 5 texels take 20 bytes.
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, FPixels.data());
    }
    FLocked = true;
    Bits = FPixels.data();
    Pitch = Width() * 4;
    return true;
}

void TGLLockableTexture::Unlock()
{
    if (!FLocked) {
        return;
    }
    FLocked = false;
    if (MakeCurrent(Device())) {
        // Quads already gathered with this texture must be drawn with its old pixels.
        Device()->Flush();
        ContentChanging();
        glBindTexture(GL_TEXTURE_2D, FHandle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Width(), Height(), GL_BGRA, GL_UNSIGNED_BYTE, FPixels.data());
        FBlank = false;
        FindCover();
    }
    // The pointer handed out by Lock must not be used from here on, since the next Lock of another
    // texture may receive the same memory.
    KeepSpareBuffer(std::move(FPixels));
}

// Runs while FPixels still holds the uploaded texels. For an opaque format the table stays empty,
// which BlockCovered answers with true.
void TGLLockableTexture::FindCover()
{
    FCover.clear();
    if (Format() != apf_A8R8G8B8) {
        return;
    }
    const int32_t width = Width();
    // Rounds up so that a partial block at the edge counts: a width of 40 gives (40 + 15) / 16 = 3
    // columns, the last one 8 texels wide.
    FCoverColumns = (width + CoverBlockSize - 1) / CoverBlockSize;
    const int32_t rows = (Height() + CoverBlockSize - 1) / CoverBlockSize;
    FCover.assign(static_cast<size_t>(FCoverColumns) * static_cast<size_t>(rows), 0);
    for (int32_t y = 0; y < Height(); ++y) {
        const uint32_t* line = FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        uint8_t* cover = FCover.data() + static_cast<size_t>(y / CoverBlockSize) * static_cast<size_t>(FCoverColumns);
        for (int32_t column = 0; column < FCoverColumns; ++column) {
            // One visible texel settles a block, so its remaining rows need no scan.
            if (cover[column]) {
                continue;
            }
            const int32_t end = std::min(width, (column + 1) * CoverBlockSize);
            uint32_t alpha = 0;
            for (int32_t x = column * CoverBlockSize; x < end; ++x) {
                // ORing whole texels keeps the top byte zero only while every alpha is zero:
                // 0x00FFFFFF with 0x01000000 gives 0x01FFFFFF, and the shift leaves 1.
                alpha |= line[x];
            }
            cover[column] = (alpha >> 24) != 0;
        }
    }
}

bool TGLLockableTexture::BlockCovered(int32_t BlockX, int32_t BlockY) const
{
    // A column past the end has to be caught before the index is formed: with 3 columns, block (3,
    // 0) would read index 3, the first block of the next row.
    if (FCover.empty() || BlockX < 0 || BlockY < 0 || BlockX >= FCoverColumns) {
        return true;
    }
    const size_t index = static_cast<size_t>(BlockY) * static_cast<size_t>(FCoverColumns) + static_cast<size_t>(BlockX);
    return index >= FCover.size() || FCover[index] != 0;
}

void TGLLockableTexture::UpdateMipmaps()
{
    if (Active() && MipMapping() && MakeCurrent(Device())) {
        // Unlock writes level 0 alone, so the smaller levels follow new pixels only after this
        // call.
        glBindTexture(GL_TEXTURE_2D, FHandle);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

TGLRenderTargetTexture::~TGLRenderTargetTexture()
{
    Finalize();
}

bool TGLRenderTargetTexture::DoInitialize()
{
    if (!MakeCurrent(Device())) {
        return false;
    }
    const bool opaque = Format() == apf_X8R8G8B8;
    SetActualFormat(opaque ? apf_X8R8G8B8 : apf_A8R8G8B8);
    glGetError();
    GLint bound = 0;
    // Remembers the caller's framebuffer, because building this one changes the binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    FHandle = MakeTexture(Width(), Height(), opaque);
    glGenFramebuffers(1, &FFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, FFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, FHandle, 0);
    if (DepthStencil()) {
        glGenRenderbuffers(1, &FDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, FDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Width(), Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, FDepth);
    }
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // The storage starts with undefined contents, so a complete target is made transparent
        // black before use.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        SetCleared(0);
    }
    // A target may be made while another one is being drawn into.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    // The old binding is back before a failed target is deleted, so the deletion does not touch
    // what the caller draws into.
    if (!complete || glGetError() != GL_NO_ERROR) {
        DoFinalize();
        return false;
    }
    return true;
}

void TGLRenderTargetTexture::DoFinalize()
{
    // Also cleans up after a failed DoInitialize, when some names may still be 0.
    if (MakeCurrent(Device())) {
        if (FFramebuffer) {
            glDeleteFramebuffers(1, &FFramebuffer);
        }
        if (FDepth) {
            glDeleteRenderbuffers(1, &FDepth);
        }
        if (FHandle) {
            glDeleteTextures(1, &FHandle);
        }
    }
    FFramebuffer = 0;
    FDepth = 0;
    FHandle = 0;
}

uint32_t GLTextureHandle(const TGfxTexture* Texture)
{
    if (const auto* lockable = dynamic_cast<const TGLLockableTexture*>(Texture)) {
        return lockable->Handle();
    }
    if (const auto* target = dynamic_cast<const TGLRenderTargetTexture*>(Texture)) {
        return target->Handle();
    }
    return 0;
}

} // namespace quorvane::platform
