#pragma once

#include "platform/gfx/GfxTypes.h"

#include <cstdint>
#include <vector>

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
    // Whether PresentParts can show parts of the frame alone: the buffer drawn into is then not
    // swapped and keeps its pixels.
    virtual bool PresentsParts() const { return false; }
    // Shows only the parts (pixels, rows from the top) of the buffer drawn into, which keeps its
    // pixels; the rest of the picture presented stays as it was.
    virtual void PresentParts(const std::vector<TRect>& /*Parts*/) {}
    // Size in pixels of the frame buffer the frame is drawn into.
    virtual TPoint2i DrawableSize() const = 0;
    // GL name of the framebuffer that is presented: 0 for a window's own buffer.
    virtual uint32_t DefaultFramebuffer() const { return 0; }
    // Whether the picture last presented may be gone from the screen (a window uncovered);
    // asking forgets it, and the next frame is drawn in full.
    virtual bool TakePictureLost() { return false; }
};

} // namespace quorvane::platform
