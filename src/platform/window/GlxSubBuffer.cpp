#include "platform/window/GlxSubBuffer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <algorithm>
#include <cstring>
#include <string_view>

namespace quorvane::platform {

namespace {

bool Offers(const char* Extensions, std::string_view Name)
{
    std::string_view list = Extensions ? Extensions : "";
    while (!list.empty()) {
        const size_t end = std::min(list.find(' '), list.size());
        if (list.substr(0, end) == Name) {
            return true;
        }
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return false;
}

} // namespace

TGlxSubBuffer::TGlxSubBuffer(SDL_Window* Host, void* Context)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!Host || !Context || !driver || std::strcmp(driver, "x11") != 0 ||
        SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) {
        return;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(Host, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    using CurrentContext = void* (*)();
    using QueryExtensions = const char* (*)(void* Display, int Screen);
    const auto current = reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto query = reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // On GLX the window's SDL context is the GLX context itself: that it is the current one
    // tells that the context is GLX's and not EGL's.
    if (!current || !query || !copy || current() != Context) {
        return;
    }
    auto* display = static_cast<void*>(info.info.x11.display);
    if (!Offers(query(display, XDefaultScreen(info.info.x11.display)), "GLX_MESA_copy_sub_buffer")) {
        return;
    }
    FCopy = copy;
    FDisplay = display;
    FWindow = info.info.x11.window;
}

void TGlxSubBuffer::Copy(const std::vector<TRect>& Parts, int32_t Height) const
{
    // GLX counts the rows from the bottom; the copy flushes what was drawn first.
    for (const TRect& part : Parts) {
        FCopy(FDisplay, FWindow, part.Left, Height - part.Bottom, part.Width(), part.Height());
    }
}

} // namespace quorvane::platform
