#pragma once

#include "platform/gfx/GLSurface.h"

#include <memory>
#include <string>

namespace quorvane::platform {

// An OpenGL 3.3 core context without any display or window (Mesa's surfaceless platform):
// frames go into a framebuffer object of the given size, which stands for the screen.
class TEglSurface : public GLSurface {
public:
    // nil when EGL, the surfaceless platform or a 3.3 core context is not available; Error
    // then tells why.
    static std::unique_ptr<TEglSurface> Create(TPoint2i Size, std::string* Error = nullptr);
    ~TEglSurface() override;

    bool MakeCurrent() override;
    void SwapBuffers() override;
    TPoint2i DrawableSize() const override { return FSize; }
    uint32_t DefaultFramebuffer() const override { return FFramebuffer; }

private:
    TEglSurface() = default;

    void* FDisplay = nullptr;
    void* FContext = nullptr;
    TPoint2i FSize;
    uint32_t FFramebuffer = 0;
    uint32_t FColor = 0;
};

} // namespace quorvane::platform
