#pragma once

#include "platform/gfx/GLSurface.h"
#include "platform/gfx/GfxTextures.h"
#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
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

    // Draw on change. While it is set, a pass into a render target, and a frame, whose clear and
    // quads would make the same picture over the same pixels as those that made the one it
    // holds draws nothing: the target keeps its picture, and Render presents no new frame.
    // What can be read back is always what drawing would give. Switching it forgets every
    // picture; it is switched outside drawing.
    void SetKeepUnchangedPictures(bool Value);
    bool KeepsUnchangedPictures() const { return FKeepPictures; }
    // Whether the last Render kept the frame before it instead of drawing and presenting one.
    bool LastFrameKept() const { return FLastFrameKept; }
    // Whether the last Render drew the frame again in parts of it alone.
    bool LastFrameInParts() const { return FLastFrameInParts; }
    // The next pass into the target draws, as if its picture had changed.
    void ForgetPicture(const TGfxRenderTargetTexture* Target);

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
    // Whether the backend can present parts of the frame alone, the rest of the last frame
    // presented staying on the screen.
    virtual bool PresentsParts() const { return false; }
    // Presents only the parts of the frame (pixels, rows from the top); the frame's buffer keeps
    // its pixels for the next.
    virtual void PresentParts(const std::vector<TRect>& /*Parts*/) {}
    virtual void WaitNotReady();
    // Whether a clear may stand for a plain quad over all of the target, or be left out under an
    // opaque one: for a backend whose pixels come out the same either way.
    virtual bool MergesClearsWithCovers() const { return false; }
    // Notes on the render target the pixels the quad may change: all of its bounds here, less
    // for a backend that knows where the quad's texture is fully transparent.
    virtual void MarkDrawn(TGfxRenderTargetTexture& Target, const TGfxQuad& Quad);
    static void AddDrawn(TGfxRenderTargetTexture& Target, const TRect& Pixels);
    // Draws what the target's picture still lacks, before its pixels are read.
    void SettlePicture(const TGfxRenderTargetTexture* Target);
    // Whether the backend can limit a render target's clear and quads to a part of it, so that
    // a picture that changed in a part is drawn again only there.
    virtual bool RedrawsParts() const { return false; }
    // Limits the clears and quads that follow to the pixels of the bound target (nil: no limit).
    virtual void ClipToPart(const TRect* /*Area*/) {}
    // While pictures are kept: an opaque render target of the main swap chain's size that the
    // frame is drawn into and kept in, so that a frame changed in a part is drawn again only
    // there, then copied whole to the screen; nil to draw the frame straight onto the screen.
    virtual TGfxRenderTargetTexture* FrameTarget() { return nullptr; }

    // Derived destructors call this while their backend still exists.
    void ShutDown();

private:
    friend class TGfxTexture;
    friend class TGfxCanvas;
    void RegisterTexture(TGfxTexture* Texture);
    void UnregisterTexture(TGfxTexture* Texture);
    void RegisterCanvas(TGfxCanvas* Canvas);
    void UnregisterCanvas(TGfxCanvas* Canvas);
    // Before the texture's pixels change: every picture still being matched that drew with it
    // is drawn now, with the pixels it had.
    void SettleUsersOf(const TGfxTexture* Texture);

    // One thing done to a target: a clear, a quad (with the serial of its texture's pixels), or
    // the flush that ends a pass.
    struct Step {
        enum TKind : uint8_t { kClear, kQuad, kFlush };
        TKind Kind = kClear;
        uint32_t Color = 0;
        uint64_t TextureSerial = 0;
        TGfxQuad Drawn{};
    };
    // What made the pixels of a render target or of the frame, from its clear on. While a new
    // clear's steps match the old ones, nothing is drawn. For the frame, the first that differs
    // draws the matched ones again and all that follow. For a render target of a backend that
    // redraws parts, the steps from there on are gathered (Fresh) until the picture is needed;
    // then only the part where the old and new steps differ is cleared and drawn again.
    struct Picture {
        TGfxRenderTargetTexture* Target = nullptr; // nil: the frame
        std::vector<Step> Steps;
        bool Known = false;     // the pixels are those of Steps
        bool Frame = false;     // the frame's, drawn into FrameTarget
        bool OnScreen = false;  // the frame's, drawn straight onto the screen: its target lacks it
        bool Comparing = false; // the steps since the last clear match Steps up to Matched
        bool Gathering = false; // the steps after Matched go to Fresh, not drawn yet
        std::vector<Step> Fresh;
        size_t Matched = 0;
        uint64_t Serial = 0; // the target's serial when Steps were drawn
        TPoint2i Size{};     // the frame's size when Steps were drawn
        // The last repairs of the target, one after the other: each drew Parts again, taking
        // its serial From to To. A picture that sampled it at one serial and samples it at a
        // later one changes only where it samples the parts of the repairs between.
        struct Change {
            uint64_t From = 0;
            uint64_t To = 0;
            std::vector<TRect> Parts;
        };
        std::vector<Change> Changes;
        // Of a pass being matched: the parts where a quad samples a render target that changed
        // only there, and the serials its matched steps take when it is drawn (step, serial).
        std::vector<TRect> Damage;
        std::vector<std::pair<size_t, uint64_t>> Resampled;
    };

    bool FConnected = false;
    std::vector<SwapChain> FSwapChains;
    struct Binding {
        TGfxRenderTargetTexture* Target; // nil: the frame
        bool Gone;                       // the target was freed while drawn into: quads are dropped
        // The clear waits for the first quad, which may cover it or stand for it.
        bool ClearPending = false;
        uint32_t ClearColor = 0;
        Picture* Kept = nullptr; // the target's picture, when it is followed
        bool InPart = false;     // drawing again inside a part: no clear stands for a quad
        bool Frame = false;      // the frame, drawn into FrameTarget
    };
    void Rebind();
    void ClearNow(Binding& Target, uint32_t Color);
    // Clears the target (pending or not) to what the quad would make of it, when the quad covers
    // all of it over one known colour; false when it does not.
    bool ClearInsteadOf(Binding& Target, const TGfxQuad& Quad);
    void DrawNow(Binding& Target, const TGfxQuad& Quad);
    void FlushNow(Binding& Target);
    // The target's pixels changed: pictures that drew with them are drawn first.
    void Changing(Binding& Target);

    Picture* PictureOf(const TGfxRenderTargetTexture* Target);
    bool Holds(const Picture& Kept) const;
    static bool SameStep(const Step& A, const Step& B);
    // Starts following the binding's target for a pass.
    void Follow(Binding& Target, bool FillBk, uint32_t Background);
    // Takes the step into the binding's picture; true when it matched and nothing is to be drawn.
    bool Matches(Binding& Target, const Step& Next);
    // Whether the next step is the old one but for the serial of a render target it samples,
    // which changed in parts since: then the pixels where it samples them are noted as damage.
    bool ResampledInParts(Binding& Target, const Step& Old, const Step& Next);
    // The matched steps take the serials they sample now.
    static void TakeResampled(Picture& Kept);
    // Notes the parts the target's repair drew again, from its serial Before on.
    static void NoteChangedParts(Picture& Kept, uint64_t Before, const std::vector<TRect>& Parts);
    // Draws the matched steps of the binding's picture and stops matching.
    void Diverge(Binding& Target);
    // A frame drawn whole at its end goes straight to the screen; its target lacks it after.
    void DivergeOnScreen(Binding& Target);
    // Ends a frame drawn into FrameTarget: copies it to the screen unless nothing changed, only
    // its changed parts where the backend presents parts alone.
    void PresentFrameTarget(TGfxRenderTargetTexture& Target, uint64_t SerialBefore);
    // Draws the frame's target, or the parts of it, onto the screen, unblended.
    void CopyFrameTarget(TGfxRenderTargetTexture& Target, const std::vector<TRect>* Parts);
    // The picture, matched so far, is drawn now where it lacks steps.
    void Settle(Picture& Kept);
    // Draws a gathered picture: where its steps differ from the old ones, or all of it.
    void Repair(Binding& Target);
    // Pairs steps OldFrom..OldTo of Old with steps 0..NewTo of New, in order and each with the
    // same step, and adds the steps of either left unpaired to Unpaired.
    static void PairSteps(const std::vector<Step>& Old, size_t OldFrom, size_t OldTo, const std::vector<Step>& New,
                          size_t NewTo, std::vector<const Step*>& Unpaired);

    bool FKeepPictures = false;
    bool FLastFrameKept = false;
    bool FLastFrameInParts = false;
    bool FEndingFrame = false;   // the frame's pass is over and its picture being drawn
    bool FFrameOnScreen = false; // the frame being ended was drawn straight onto the screen
    // Of the frame being drawn: the parts drawn again in its target, or that it was drawn whole.
    std::vector<TRect> FFrameParts;
    bool FFrameDrawnWhole = false;
    // The screen's buffer holds the last frame presented: it was presented in parts, not swapped.
    bool FScreenKeepsFrame = false;
    TPoint2i FScreenKeptSize{};
    std::vector<std::unique_ptr<Picture>> FPictures;
    std::vector<Binding> FTargets;
    std::vector<TGfxTexture*> FTextures;
    std::vector<TGfxCanvas*> FCanvases;
};

} // namespace quorvane::platform
