/*
 * Makes the device of the selected provider, then canvases and textures on the device made last.
 * The caller owns the device and the factory keeps a plain pointer to it, which DeviceGone must
 * clear when that device goes away.
 */
#include "platform/gfx/GfxFactory.h"

#include "platform/gfx/GLDevice.h"
#include "platform/gfx/NullDevice.h"

namespace quorvane::platform {

std::unique_ptr<TGfxDevice> TGfxFactory::CreateDevice()
{
    std::unique_ptr<TGfxDevice> device;
    switch (FKind) {
    case TGfxProviderKind::Null: device = std::make_unique<TNullDevice>(); break;
    case TGfxProviderKind::OpenGL: device = std::make_unique<TGLDevice>(); break;
    case TGfxProviderKind::None: break;
    }
    // With no provider selected, the earlier device stays current.
    if (device) {
        FDevice = device.get();
    }
    return device;
}

std::unique_ptr<TGfxCanvas> TGfxFactory::CreateCanvas()
{
    return FDevice ? std::make_unique<TGfxCanvas>(FDevice) : nullptr;
}

std::unique_ptr<TGfxLockableTexture> TGfxFactory::CreateLockableTexture()
{
    return FDevice ? FDevice->CreateLockableTexture() : nullptr;
}

std::unique_ptr<TGfxRenderTargetTexture> TGfxFactory::CreateRenderTargetTexture()
{
    return FDevice ? FDevice->CreateRenderTargetTexture() : nullptr;
}

void TGfxFactory::DeviceGone(TGfxDevice* Device)
{
    // An older device may go away after a newer one was made; the newer one stays current then.
    if (FDevice == Device) {
        FDevice = nullptr;
    }
}

TGfxFactory& Factory()
{
    static TGfxFactory factory;
    return factory;
}

} // namespace quorvane::platform
