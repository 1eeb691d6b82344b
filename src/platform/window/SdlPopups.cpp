/*
 * Shows two small windows whose pictures are drawn in memory, without OpenGL: the splash and the
 * modal language window. Both paint into a TRgbaImage, which PresentRgba converts into the
 * window's surface. The splash keeps its picture and attaches itself to the host, whose event
 * handling repaints it when exposed. The language window runs its own event loop, so that loop has
 * to dispatch the timers and pass exposures of other windows on to the host.
 */
#include "platform/window/SdlPopups.h"

#include "platform/window/LanguageChooser.h"
#include "platform/window/PixelCanvas.h"
#include "platform/window/SdlHostWindow.h"
#include "platform/window/WindowTimer.h"
#include "platform/window/X11Display.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace quorvane::platform {

bool PresentRgba(SDL_Window* window, const TRgbaImage& image)
{
    // Asked for on each call, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    // A picture larger than the surface is refused, since the conversion would write past its end;
    // a smaller one covers only the top left part.
    if (!surface || surface->w < image.Width || surface->h < image.Height)
        return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)
        return false;
    // Converts from RGBA bytes to whatever format the window has; the source rows are packed,
    // while the surface has its own pitch.
    const int converted = SDL_ConvertPixels(image.Width, image.Height, SDL_PIXELFORMAT_RGBA32, image.Pixels.data(),
                                            image.Width * 4, surface->format->format, surface->pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface))
        SDL_UnlockSurface(surface);
    return converted == 0 && SDL_UpdateWindowSurface(window) == 0;
}

TSdlSplash::TSdlSplash(TSdlHostWindow& host, const std::filesystem::path& picture) : host_(host), image_(Width, Height)
{
    TPixelCanvas canvas(image_);
    // Filled before the picture is drawn, so a missing or unreadable file still leaves a defined
    // background.
    canvas.FillRect({0, 0, Width, Height}, 0xFF000000);
    if (const auto loaded = LoadPngRgba(picture))
        canvas.DrawImage(*loaded, {0, 0, Width, Height});
    window_ = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                               SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR);
    // Failing to open is not an error: without a window, Paint does nothing and WindowId gives 0,
    // an id SDL assigns to no window.
    if (window_)
        Paint();
    host_.AttachSplash(this);
}

TSdlSplash::~TSdlSplash()
{
    // Detached first, so the host no longer points at the splash while its window is going away,
    // and the application's cursor returns.
    host_.DetachSplash(this);
    if (window_)
        DestroyGuardedWindow(window_);
}

uint32_t TSdlSplash::WindowId() const
{
    return window_ ? SDL_GetWindowID(window_) : 0;
}

void TSdlSplash::Paint()
{
    if (window_)
        PresentRgba(window_, image_);
}

namespace {

// Every button other than right and middle counts as the left one.
TMouseButton ButtonOf(uint8_t sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_RIGHT: return mbRight;
    case SDL_BUTTON_MIDDLE: return mbMiddle;
    default: return mbLeft;
    }
}

} // namespace

// Ends when the chooser is done, its window is closed or the application is asked to quit. Each
// round waits for an event, drains the queue, dispatches the timers and repaints at most once.
int32_t RunSdlLanguageWindow(TSdlHostWindow& host, const TLanguageWindowSetup& setup)
{
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, TLanguageChooser::Width,
                                          TLanguageChooser::Height,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR);
    if (!window)
        return -1;
    SDL_RaiseWindow(window);
    const uint32_t id = SDL_GetWindowID(window);
    TLanguageChooser chooser(setup);
    TRgbaImage frame;
    chooser.Paint(frame);
    PresentRgba(window, frame);

    bool closed = false;
    while (!chooser.Done() && !closed) {
        const double next = TTimerQueue::Main().NextDue();
        // Waits until the next timer tick, within 0 to 100 ms: a tick 250 ms away gives 100, an
        // overdue one 0, and no timer at all 100.
        const double wait = next < 0.0 ? 100.0 : std::clamp(next - TTimerQueue::Main().Now(), 0.0, 100.0);
        SDL_Event event;
        bool changed = false;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(wait)))) {
            do {
                switch (event.type) {
                case SDL_QUIT:
                    // The application is asked to end: give up the choice and leave the
                    // request for the main loop.
                    closed = true;
                    // Put back for the host's own loop. The closed flag set above ends the
                    // draining, which would otherwise fetch this same event again and again.
                    SDL_PushEvent(&event);
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.windowID == id && event.window.event == SDL_WINDOWEVENT_CLOSE)
                        closed = true;
                    else if (event.window.windowID != id && event.window.event == SDL_WINDOWEVENT_EXPOSED)
                        host.PaintSplash();
                    changed = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.windowID == id)
                        chooser.MouseDown(ButtonOf(event.button.button), event.button.x, event.button.y);
                    changed = true;
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.windowID == id)
                        chooser.MouseUp(ButtonOf(event.button.button), event.button.x, event.button.y);
                    changed = true;
                    break;
                case SDL_MOUSEMOTION:
                    if (event.motion.windowID == id)
                        chooser.MouseMove(event.motion.x, event.motion.y);
                    changed = true;
                    break;
                case SDL_MOUSEWHEEL:
                    if (event.wheel.windowID == id)
                        chooser.Wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y);
                    changed = true;
                    break;
                case SDL_KEYDOWN:
                    // Keys are taken whichever window they came from; mouse events are filtered by
                    // window, since their coordinates are relative to it.
                    chooser.KeyDown(VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode));
                    changed = true;
                    break;
                default: break;
                }
            } while (!closed && SDL_PollEvent(&event));
        }
        TTimerQueue::Main().Dispatch();
        if (changed && !closed) {
            chooser.Paint(frame);
            PresentRgba(window, frame);
        }
    }
    SDL_DestroyWindow(window);
    // A finished choice counts even if a close arrived in the same round.
    return chooser.Done() ? chooser.Result() : -1;
}

} // namespace quorvane::platform
