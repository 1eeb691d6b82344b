#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>

namespace quorvane::platform {

// Where the OpenGL device draws: a window's GL context, or a context without any window.
// The device makes it current before each frame, draws the frame into DefaultFramebuffer()
// and presents it with SwapBuffers().
class GLSurface {
public:
    virtual ~GLSurface() = default;

    // Makes the surface's OpenGL 3.3 core context current on this thread; false when it cannot.
    virtual bool MakeCurrent() = 0;
    // Shows the frame just drawn (a window swaps its buffers; a surface without one flushes).
    virtual void SwapBuffers() = 0;
    // Size in pixels of the frame buffer the frame is drawn into.
    virtual TPoint2i DrawableSize() const = 0;
    // GL name of the framebuffer that is presented: 0 for a window's own buffer.
    virtual uint32_t DefaultFramebuffer() const { return 0; }
    // Whether the picture last presented may be gone from the screen (a window uncovered);
    // asking forgets it, and the next frame is drawn in full.
    virtual bool TakePictureLost() { return false; }
};

} // namespace quorvane::platform
