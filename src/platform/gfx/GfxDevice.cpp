#include "platform/gfx/GfxDevice.h"

#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxFactory.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace quorvane::platform {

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
    FTargets.push_back({nullptr, false});
    ClearTarget(Background);
    if (Handler) {
        Handler();
    }
    FlushQuads();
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
    FTargets.push_back({Target, false});
    if (FillBk) {
        ClearTarget(Background);
    }
    if (Handler) {
        Handler();
    }
    if (!FTargets.back().Gone) {
        FlushQuads();
    }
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

void TGfxDevice::DrawQuad(const TGfxQuad& Quad)
{
    if (Drawing() && !FTargets.back().Gone) {
        SubmitQuad(Quad);
    }
}

void TGfxDevice::Flush()
{
    if (Drawing() && !FTargets.back().Gone) {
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
