#pragma once

#include "platform/gfx/GLSurface.h"
#include "platform/gfx/GfxTextures.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quorvane::platform {

class TGfxCanvas;

// One textured (or, with a nil texture, plain) quad as the canvas hands it to the device.
struct TGfxQuad {
    const TGfxTexture* Texture = nullptr;
    TPoint4 Points{};
    TPoint4 Mapping{}; // texture coordinates 0..1, top-left of the texture at (0, 0)
    TColor4 Colors{};
    TBlendingEffect Effect = beNormal;
};

using TGfxRenderHandler = std::function<void()>;

// The drawing device. The OpenGL device and the null device share this front: the connection
// and its events, the swap chains, and frames into the screen or into render targets.
// A device that goes away finalizes every texture still made on it and detaches its canvases.
class TGfxDevice {
public:
    TGfxDevice();
    virtual ~TGfxDevice();
    TGfxDevice(const TGfxDevice&) = delete;
    TGfxDevice& operator=(const TGfxDevice&) = delete;

    // Creates the device. The first connection raises evDeviceInit (whose handler adds the swap
    // chain), makes the device and raises evDeviceCreated (a handler may fail it), evDeviceReset
    // and evTimerReset. True when connected, at once when connected already.
    bool Connect();
    // Raises evDeviceDestroyed, finalizes every texture of the device and frees the device.
    void Disconnect();
    bool Connected() const { return FConnected; }

    // A swap chain is where a frame of Render goes; swap chain 0 is the main one. The OpenGL
    // device needs a surface; the null device takes nil. Returns the index.
    int32_t AddSwapChain(GLSurface* Surface, TPoint2i Size);
    void RemoveAllSwapChains();
    int32_t SwapChainCount() const { return static_cast<int32_t>(FSwapChains.size()); }
    TPoint2i SwapChainSize(int32_t Index) const;
    // New size of a swap chain; false for an index outside the list or a size below 1 x 1.
    bool Resize(int32_t Index, TPoint2i Size);

    // One frame: clears swap chain 0 to the ARGB colour, runs the handler, presents the frame.
    // Not connected (or no swap chain): waits 5 ms instead and returns false.
    bool Render(uint32_t Background, const TGfxRenderHandler& Handler);
    // Draws the handler into the render target, cleared to the colour first when FillBk. False
    // (nothing runs) without a connection or with a nil, inactive or foreign target. May be
    // called inside Render or another RenderTo: the outer target continues afterwards.
    bool RenderTo(uint32_t Background, bool FillBk, TGfxRenderTargetTexture* Target, const TGfxRenderHandler& Handler);
    // The target being drawn: a render target, or nil for the frame (and outside any drawing).
    TGfxRenderTargetTexture* CurrentTarget() const;
    bool Drawing() const { return !FTargets.empty(); }

    // Draws one quad into the current target; ignored outside Render and RenderTo.
    void DrawQuad(const TGfxQuad& Quad);
    // Sends the quads gathered so far to the target.
    void Flush();

    // Reads back A8R8G8B8 pixels, rows from the top: a render target of this device, or with
    // a nil target the last frame presented. False when there is nothing to read.
    virtual bool ReadPixels(const TGfxRenderTargetTexture* Target, std::vector<uint32_t>& Pixels, TPoint2i& Size) = 0;

    virtual std::unique_ptr<TGfxLockableTexture> CreateLockableTexture() = 0;
    virtual std::unique_ptr<TGfxRenderTargetTexture> CreateRenderTargetTexture() = 0;

protected:
    struct SwapChain {
        GLSurface* Surface;
        TPoint2i Size;
    };
    const SwapChain* MainSwapChain() const;

    virtual bool DoConnect() = 0;
    virtual void DoDisconnect() = 0;
    // Binds the target (nil: the frame of swap chain 0) for the quads that follow.
    virtual bool BindTarget(TGfxRenderTargetTexture* Target) = 0;
    virtual void ClearTarget(uint32_t Color) = 0;
    virtual void SubmitQuad(const TGfxQuad& Quad) = 0;
    virtual void FlushQuads() = 0;
    virtual void PresentFrame() = 0;
    virtual void WaitNotReady();

    // Derived destructors call this while their backend still exists.
    void ShutDown();

private:
    friend class TGfxTexture;
    friend class TGfxCanvas;
    void RegisterTexture(TGfxTexture* Texture);
    void UnregisterTexture(TGfxTexture* Texture);
    void RegisterCanvas(TGfxCanvas* Canvas);
    void UnregisterCanvas(TGfxCanvas* Canvas);

    bool FConnected = false;
    std::vector<SwapChain> FSwapChains;
    struct Binding {
        TGfxRenderTargetTexture* Target; // nil: the frame
        bool Gone;                       // the target was freed while drawn into: quads are dropped
        // The clear waits for the first quad, which may cover it or stand for it.
        bool ClearPending = false;
        uint32_t ClearColor = 0;
    };
    void Rebind();
    void ClearNow(Binding& Target, uint32_t Color);
    // Clears the target (pending or not) to what the quad would make of it, when the quad covers
    // all of it over one known colour; false when it does not.
    bool ClearInsteadOf(Binding& Target, const TGfxQuad& Quad);

    std::vector<Binding> FTargets;
    std::vector<TGfxTexture*> FTextures;
    std::vector<TGfxCanvas*> FCanvases;
};

} // namespace quorvane::platform
