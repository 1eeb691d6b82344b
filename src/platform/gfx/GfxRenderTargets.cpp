/*
 * Keeps an owning list of render-target textures made by one device. Add builds a batch aside and
 * joins it to the list once every target is initialized, GetTexture lends pointers by index, and a
 * subscription to the device's destruction empties the list.
 */
#include "platform/gfx/GfxRenderTargets.h"

#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GfxEvents.h"

namespace quorvane::platform {

TGfxRenderTargets::TGfxRenderTargets(TGfxDevice* Device) : FDevice(Device)
{
    FSubscription = GfxEvents().Subscribe(evDeviceDestroyed, [this](TGfxEventParam& Param) {
        if (Param.Device == FDevice) {
            RemoveAll();
        }
    });
}

TGfxRenderTargets::~TGfxRenderTargets()
{
    // The handler captures this, so it must be gone before the object is.
    GfxEvents().Unsubscribe(FSubscription);
}

int32_t TGfxRenderTargets::Add(int32_t Count, int32_t Width, int32_t Height, TGfxPixelFormat Format, bool DepthStencil,
                               bool MipMapping)
{
    if (!FDevice || Count < 1) {
        return -1;
    }
    std::vector<std::unique_ptr<TGfxRenderTargetTexture>> added;
    for (int32_t i = 0; i < Count; ++i) {
        auto target = FDevice->CreateRenderTargetTexture();
        if (!target) {
            return -1;
        }
        // Size, format and mipmapping come before Initialize, since an active texture ignores a
        // new format or mipmap flag.
        target->SetSize(Width, Height);
        target->SetFormat(Format);
        target->SetDepthStencil(DepthStencil);
        target->SetMipMapping(MipMapping);
        if (!target->Initialize()) {
            return -1;
        }
        added.push_back(std::move(target));
    }
    // With 3 targets already held, a batch of 2 returns 3 and takes indices 3 and 4.
    const int32_t first = this->Count();
    for (auto& target : added) {
        FItems.push_back(std::move(target));
    }
    return first;
}

TGfxRenderTargetTexture* TGfxRenderTargets::GetTexture(int32_t Index) const
{
    if (Index < 0 || Index >= Count()) {
        return nullptr;
    }
    return FItems[static_cast<size_t>(Index)].get();
}

void TGfxRenderTargets::RemoveAll()
{
    FItems.clear();
}

} // namespace quorvane::platform
