#include "platform/gfx/GfxDevice.h"

#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxFactory.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace quorvane::platform {

namespace {

// The pixels a quad may touch, within a picture of the size; all of it for a corner that is
// not a finite number.
TRect PixelBounds(const TPoint4& Points, int32_t Width, int32_t Height)
{
    float left = Points[0].x, right = left, top = Points[0].y, bottom = top;
    for (const TPoint2& p : Points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return {0, 0, Width, Height};
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    const auto clamp = [](float v, int32_t size) {
        return static_cast<int32_t>(std::clamp(v, 0.0f, static_cast<float>(size)));
    };
    return {clamp(std::floor(left), Width), clamp(std::floor(top), Height), clamp(std::ceil(right), Width),
            clamp(std::ceil(bottom), Height)};
}

} // namespace

TGfxDevice::TGfxDevice() = default;

TGfxDevice::~TGfxDevice()
{
    for (TGfxTexture* texture : std::vector<TGfxTexture*>(FTextures)) {
        texture->DetachDevice();
    }
    for (TGfxCanvas* canvas : FCanvases) {
        canvas->FDevice = nullptr;
    }
    Factory().DeviceGone(this);
}

void TGfxDevice::ShutDown()
{
    Disconnect();
    for (TGfxTexture* texture : std::vector<TGfxTexture*>(FTextures)) {
        texture->DetachDevice();
    }
}

bool TGfxDevice::Connect()
{
    if (FConnected) {
        return true;
    }
    GfxEvents().Notify(evDeviceInit, this);
    if (!DoConnect()) {
        return false;
    }
    FConnected = true;
    TGfxEventParam param;
    param.Device = this;
    if (!GfxEvents().Notify(evDeviceCreated, param)) {
        Disconnect();
        return false;
    }
    GfxEvents().Notify(evDeviceReset, this);
    GfxEvents().Notify(evTimerReset, this);
    return true;
}

void TGfxDevice::Disconnect()
{
    if (!FConnected) {
        return;
    }
    GfxEvents().Notify(evDeviceDestroyed, this);
    for (TGfxTexture* texture : std::vector<TGfxTexture*>(FTextures)) {
        texture->Finalize();
    }
    FTargets.clear();
    DoDisconnect();
    FConnected = false;
}

int32_t TGfxDevice::AddSwapChain(GLSurface* Surface, TPoint2i Size)
{
    FSwapChains.push_back({Surface, {std::max(Size.x, 1), std::max(Size.y, 1)}});
    return SwapChainCount() - 1;
}

void TGfxDevice::RemoveAllSwapChains()
{
    FSwapChains.clear();
}

TPoint2i TGfxDevice::SwapChainSize(int32_t Index) const
{
    if (Index < 0 || Index >= SwapChainCount()) {
        return {};
    }
    return FSwapChains[static_cast<size_t>(Index)].Size;
}

bool TGfxDevice::Resize(int32_t Index, TPoint2i Size)
{
    if (Index < 0 || Index >= SwapChainCount() || Size.x < 1 || Size.y < 1) {
        return false;
    }
    FSwapChains[static_cast<size_t>(Index)].Size = Size;
    return true;
}

const TGfxDevice::SwapChain* TGfxDevice::MainSwapChain() const
{
    return FSwapChains.empty() ? nullptr : &FSwapChains.front();
}

void TGfxDevice::WaitNotReady()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool TGfxDevice::Render(uint32_t Background, const TGfxRenderHandler& Handler)
{
    if (!FConnected || FSwapChains.empty()) {
        WaitNotReady();
        return false;
    }
    Flush();
    if (!BindTarget(nullptr)) {
        Rebind();
        return false;
    }
    FTargets.push_back({nullptr, false, true, Background});
    if (Handler) {
        Handler();
    }
    Flush();
    FTargets.pop_back();
    PresentFrame();
    Rebind();
    return true;
}

bool TGfxDevice::RenderTo(uint32_t Background, bool FillBk, TGfxRenderTargetTexture* Target,
                          const TGfxRenderHandler& Handler)
{
    if (!FConnected || !Target || !Target->Active() || Target->Device() != this) {
        return false;
    }
    Flush();
    if (!BindTarget(Target)) {
        Rebind();
        return false;
    }
    FTargets.push_back({Target, false, FillBk, Background});
    if (Handler) {
        Handler();
    }
    Flush();
    FTargets.pop_back();
    Rebind();
    return true;
}

void TGfxDevice::Rebind()
{
    if (!FTargets.empty() && !FTargets.back().Gone) {
        BindTarget(FTargets.back().Target);
    }
}

TGfxRenderTargetTexture* TGfxDevice::CurrentTarget() const
{
    return FTargets.empty() ? nullptr : FTargets.back().Target;
}

void TGfxDevice::ClearNow(Binding& Target, uint32_t Color)
{
    Target.ClearPending = false;
    ClearTarget(Color);
    if (Target.Target) {
        Target.Target->SetCleared(Color);
    }
}

bool TGfxDevice::ClearInsteadOf(Binding& Target, const TGfxQuad& Quad)
{
    const TPoint2i size =
        Target.Target ? TPoint2i{Target.Target->Width(), Target.Target->Height()} : MainSwapChain()->Size;
    const auto& p = Quad.Points;
    const bool upright = p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x;
    if (!upright || std::min(p[0].x, p[1].x) > 0.0f || std::max(p[0].x, p[1].x) < static_cast<float>(size.x) ||
        std::min(p[0].y, p[3].y) > 0.0f || std::max(p[0].y, p[3].y) < static_cast<float>(size.y)) {
        return false;
    }
    if (Quad.Effect != beNormal && Quad.Effect != beUnknown) {
        return false;
    }
    const uint32_t colour = Quad.Colors[0];
    const bool flat = !Quad.Texture &&
                      std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [colour](uint32_t c) { return c == colour; });
    const bool opaque =
        (!Quad.Texture || Quad.Texture->Format() == apf_X8R8G8B8) &&
        std::all_of(Quad.Colors.begin(), Quad.Colors.end(), [](uint32_t c) { return AlphaOf(c) == 255; });
    if (opaque && !flat) {
        // What lay under it never shows: the pending clear goes, and the quad is drawn.
        if (Target.ClearPending) {
            Target.ClearPending = false;
            if (Target.Target) {
                Target.Target->SetCleared(Target.ClearColor);
            }
        }
        return false;
    }
    if (!flat) {
        return false;
    }
    // The one colour the whole target holds, if it is known.
    uint32_t under = 0;
    if (Target.ClearPending) {
        under = Target.ClearColor;
    } else if (Target.Target && Target.Target->DrawnArea().Width() <= 0) {
        under = Target.Target->ClearedColor();
    } else {
        return false;
    }
    // Only the blends that no rounding touches: an opaque colour replaces the target, and black
    // over black leaves black while the alphas add up.
    uint32_t result = 0;
    if (AlphaOf(colour) == 255) {
        result = colour;
    } else if ((colour & 0xFFFFFF) == 0 && (under & 0xFFFFFF) == 0) {
        result = std::min<uint32_t>(255, uint32_t{AlphaOf(colour)} + AlphaOf(under)) << 24;
    } else {
        return false;
    }
    FlushQuads();
    ClearNow(Target, result);
    return true;
}

void TGfxDevice::DrawQuad(const TGfxQuad& Quad)
{
    if (!Drawing() || FTargets.back().Gone) {
        return;
    }
    Binding& binding = FTargets.back();
    if (ClearInsteadOf(binding, Quad)) {
        return;
    }
    if (binding.ClearPending) {
        ClearNow(binding, binding.ClearColor);
    }
    if (TGfxRenderTargetTexture* target = binding.Target) {
        target->AddDrawn(PixelBounds(Quad.Points, target->Width(), target->Height()));
    }
    SubmitQuad(Quad);
}

void TGfxDevice::Flush()
{
    if (Drawing() && !FTargets.back().Gone) {
        if (FTargets.back().ClearPending) {
            ClearNow(FTargets.back(), FTargets.back().ClearColor);
        }
        FlushQuads();
    }
}

void TGfxDevice::RegisterTexture(TGfxTexture* Texture)
{
    FTextures.push_back(Texture);
}

void TGfxDevice::UnregisterTexture(TGfxTexture* Texture)
{
    std::erase(FTextures, Texture);
    // A render target freed while it is being drawn must not stay bound.
    for (auto& binding : FTargets) {
        if (binding.Target == Texture) {
            binding.Target = nullptr;
            binding.Gone = true;
        }
    }
}

void TGfxDevice::RegisterCanvas(TGfxCanvas* Canvas)
{
    FCanvases.push_back(Canvas);
}

void TGfxDevice::UnregisterCanvas(TGfxCanvas* Canvas)
{
    std::erase(FCanvases, Canvas);
}

} // namespace quorvane::platform
