#pragma once

#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GfxTextures.h"

#include <cstdint>
#include <memory>

namespace quorvane::platform {

enum class TGfxProviderKind : uint8_t {
    None,
    OpenGL, // OpenGL 3.3 core on a GLSurface (a window, or EGL without a display)
    Null,   // textures in memory; records the quads drawn
};

// Program-wide factory of the graphics objects. A provider is selected first; canvases and
// textures are made on the device the factory made last (while it lives).
class TGfxFactory {
public:
    void UseProvider(TGfxProviderKind Kind) { FKind = Kind; }
    TGfxProviderKind Provider() const { return FKind; }

    // nil when no provider is selected.
    std::unique_ptr<TGfxDevice> CreateDevice();
    // nil without a current device.
    std::unique_ptr<TGfxCanvas> CreateCanvas();
    std::unique_ptr<TGfxLockableTexture> CreateLockableTexture();
    std::unique_ptr<TGfxRenderTargetTexture> CreateRenderTargetTexture();

    TGfxDevice* CurrentDevice() const { return FDevice; }

private:
    friend class TGfxDevice;
    void DeviceGone(TGfxDevice* Device);

    TGfxProviderKind FKind = TGfxProviderKind::None;
    TGfxDevice* FDevice = nullptr;
};

TGfxFactory& Factory();

} // namespace quorvane::platform
