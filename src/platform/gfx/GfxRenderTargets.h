#pragma once

#include "platform/gfx/GfxTextures.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane::platform {

class TGfxDevice;

// The list of render-target textures of a device. It empties itself when the device is
// destroyed (evDeviceDestroyed).
class TGfxRenderTargets {
public:
    explicit TGfxRenderTargets(TGfxDevice* Device);
    ~TGfxRenderTargets();
    TGfxRenderTargets(const TGfxRenderTargets&) = delete;
    TGfxRenderTargets& operator=(const TGfxRenderTargets&) = delete;

    // Appends Count targets of the size and format; the index of the first, or -1 when one
    // cannot be made (then none of them is added).
    int32_t Add(int32_t Count, int32_t Width, int32_t Height, TGfxPixelFormat Format = apf_A8R8G8B8,
                bool DepthStencil = false, bool MipMapping = false);
    // nil outside the list.
    TGfxRenderTargetTexture* GetTexture(int32_t Index) const;
    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void RemoveAll();

private:
    TGfxDevice* FDevice;
    int32_t FSubscription;
    std::vector<std::unique_ptr<TGfxRenderTargetTexture>> FItems;
};

} // namespace quorvane::platform
