#pragma once

#include "platform/gfx/GfxDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane::platform {

// The device over OpenGL 3.3 core. Quads are gathered into one vertex buffer and drawn with one
// shader; a batch ends only when the texture, the blending effect or the target changes (or
// the buffer is full), so a frame of thousands of quads takes a handful of draw calls.
// Swap chain 0 must carry the GLSurface whose context the device uses.
class TGLDevice : public TGfxDevice {
public:
    TGLDevice();
    ~TGLDevice() override;

    // When set, every frame is read back before it is presented, for ReadPixels(nil, ...). A
    // frame kept from before it was set was never read back: the next one is drawn.
    void SetCaptureFrames(bool Value)
    {
        if (Value && !FCaptureFrames)
            ForgetPicture(nullptr);
        FCaptureFrames = Value;
    }
    // Draw calls (each scissored part one) and quads sent since the device connected.
    int64_t DrawCalls() const { return FDrawCalls; }
    int64_t QuadsDrawn() const { return FQuadsDrawn; }

    // Makes the device's context current; false without a connection.
    bool MakeCurrent();
    // Waits until everything sent to the GPU so far is drawn.
    void Finish();

    bool ReadPixels(const TGfxRenderTargetTexture* Target, std::vector<uint32_t>& Pixels, TPoint2i& Size) override;
    std::unique_ptr<TGfxLockableTexture> CreateLockableTexture() override;
    std::unique_ptr<TGfxRenderTargetTexture> CreateRenderTargetTexture() override;

protected:
    bool DoConnect() override;
    void DoDisconnect() override;
    bool BindTarget(TGfxRenderTargetTexture* Target) override;
    void ClearTarget(uint32_t Color) override;
    void SubmitQuad(const TGfxQuad& Quad) override;
    void FlushQuads() override;
    void PresentFrame() override;
    bool PresentsParts() const override;
    void PresentParts(const std::vector<TRect>& Parts) override;
    bool MergesClearsWithCovers() const override { return true; }
    bool RedrawsParts() const override { return true; }
    void ClipToPart(const TRect* Area) override;
    void MarkDrawn(TGfxRenderTargetTexture& Target, const TGfxQuad& Quad) override;
    TGfxRenderTargetTexture* FrameTarget() override;

private:
    struct Vertex {
        float X, Y, U, V;
        uint32_t Color; // ARGB; in memory B, G, R, A
    };
    static constexpr int32_t MaxBatchQuads = 4096;
    static constexpr int32_t TexturedVariant = 1;
    static constexpr int32_t DropVariant = 2;
    static constexpr int32_t ProgramVariants = 4;
    struct Program {
        uint32_t Handle = 0;
        int32_t ProjLocation = -1;
        uint64_t ProjSerial = 0; // the projection it holds
    };

    bool CreateObjects();
    void ReleaseObjects();
    void SetProjection(float Width, float Height, bool FlipY);
    // Reads the frame back for ReadPixels when frames are captured, before it is presented.
    void CaptureFrame();
    void UseProgram(int32_t Variant);
    // Adds the quad to the batch; with clips it is drawn only inside them.
    void Append(const TGfxQuad& Quad, uint32_t Texture, const std::vector<TRect>& Clips);
    // Draws a quad over a render target cleared to a visible colour in two parts, the colour
    // alone outside what was drawn into it; false when it does not.
    bool DrawOverClearedColor(const TGfxQuad& Quad, const TGfxRenderTargetTexture& Source);
    // Sets the scissor box to pixels of the bound target.
    void Scissor(const TRect& Rect);
    void ApplyEffect(TBlendingEffect Effect, bool OpaqueSource);

    GLSurface* FSurface = nullptr;
    std::array<Program, ProgramVariants> FPrograms{};
    int32_t FAppliedProgram = -1;
    std::array<float, 4> FProj{};
    uint64_t FProjSerial = 1;
    uint32_t FVao = 0;
    uint32_t FVbo = 0;
    uint32_t FIbo = 0;
    uint32_t FNearestSampler = 0;
    std::vector<Vertex> FBatch;
    uint32_t FBatchTexture = 0;
    TBlendingEffect FBatchEffect = beNormal;
    bool FBatchOpaque = false;      // every quad of the batch covers what lies under it
    bool FBatchOneToOne = false;    // every quad of the batch maps one texel to one pixel
    bool FBatchMayDrop = true;      // a pixel of the batch may end with alpha 0
    std::vector<TRect> FBatchClips; // when there are any, the batch is drawn only inside them
    std::vector<TRect> FQuadClips;
    std::vector<TRect> FCoveredParts;
    std::vector<TRect> FFlatClips;
    bool FInPart = false; // clears and batches are limited to FPart
    TRect FPart{};
    struct BoundTarget {
        bool RowsFromTop = true; // a render target; the frame's rows run from the bottom
        float ScaleX = 1.0f;     // GL pixels to a pixel of the picture
        float ScaleY = 1.0f;
        int32_t Height = 0; // in GL pixels
    };
    BoundTarget FBound;
    TBlendingEffect FAppliedEffect = beUnknown;
    bool FBlending = true;
    bool FAppliedNearest = false;
    bool FCaptureFrames = false;
    std::vector<uint32_t> FFrame;
    std::vector<uint32_t> FCaptureRows; // the frame as read, bottom row first
    TPoint2i FFrameSize;
    std::unique_ptr<TGfxRenderTargetTexture> FFrameTarget;
    int64_t FDrawCalls = 0;
    int64_t FQuadsDrawn = 0;
};

} // namespace quorvane::platform
