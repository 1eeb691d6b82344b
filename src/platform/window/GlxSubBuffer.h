#pragma once

#include "platform/gfx/GfxTypes.h"

#include <vector>

struct SDL_Window;

namespace quorvane::platform {

// Copies parts of a window's back buffer to the screen (GLX_MESA_copy_sub_buffer), where SDL
// runs the window's context on GLX and the display offers it: the back buffer is not swapped and
// keeps its pixels.
class TGlxSubBuffer {
public:
    // Looks the copy up for the window, whose context is current; Available() tells whether it
    // was found.
    TGlxSubBuffer(SDL_Window* Host, void* Context);

    bool Available() const { return FCopy != nullptr; }
    // Copies the parts (pixels, rows from the top) of a back buffer of the given height.
    void Copy(const std::vector<TRect>& Parts, int32_t Height) const;

private:
    using CopySubBuffer = void (*)(void* Display, unsigned long Drawable, int X, int Y, int Width, int Height);
    CopySubBuffer FCopy = nullptr;
    void* FDisplay = nullptr;
    unsigned long FWindow = 0;
};

} // namespace quorvane::platform
