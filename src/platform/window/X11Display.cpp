#include "platform/window/X11Display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace quorvane::platform {

namespace {

std::atomic<bool> displayLost{false};
std::atomic<bool> connectionLost{false};
// The first error is written out; those that follow it (every later request) are not.
std::atomic<bool> lossWritten{false};
// The thread that runs the window and reads its events.
std::atomic<std::thread::id> windowThread{};

// Xlib forbids requests to the display inside its handlers, so they only write the message and
// leave the close to the host's next pass.
int OnDisplayError(Display*, XErrorEvent* error)
{
    displayLost = true;
    if (!lossWritten.exchange(true))
        std::fprintf(stderr, "Quorvane: the display reported error %d on request %d; closing\n", int(error->error_code),
                     int(error->request_code));
    return 0;
}

// Xlib reports the loss from inside the call that met it, and that call then returns whatever
// the failed request left behind: SDL's event handling, meeting the loss in the middle of its
// pumping, reads the name of an atom it never got through a null pointer. So on the window's
// thread nothing returns into the caller: the program ends here, and the shut-down registered
// with atexit (the GUI, the graphics, the sound output) runs first, as for any exit(). Another
// thread only marks the loss, and the host closes on its next pass.
int OnDisplayLost(Display*)
{
    displayLost = true;
    const bool first = !connectionLost.exchange(true);
    if (!lossWritten.exchange(true))
        std::fputs("Quorvane: the connection to the display was lost; closing\n", stderr);
    if (first && std::this_thread::get_id() == windowThread.load())
        std::exit(0);
    return 0;
}

// Called by Xlib after OnDisplayLost; returning, instead of exiting, leaves the connection
// closed so that every later request on it does nothing.
void KeepRunningAfterLoss(Display*, void*) {}

bool X11Info(SDL_Window* window, SDL_SysWMinfo& info)
{
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

void GuardX11Display(SDL_Window* window)
{
    SDL_SysWMinfo info;
    if (!X11Info(window, info))
        return;
    displayLost = false;
    connectionLost = false;
    lossWritten = false;
    windowThread = std::this_thread::get_id();
    XSetErrorHandler(OnDisplayError);
    XSetIOErrorHandler(OnDisplayLost);
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunningAfterLoss, nullptr);
    // A request written after the server closed the connection raises SIGPIPE, which would end
    // the process before Xlib reports the loss; the failed write is reported as the loss instead.
    std::signal(SIGPIPE, SIG_IGN);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool TakeX11DisplayLost()
{
    return displayLost.exchange(false);
}

bool X11ConnectionLost()
{
    return connectionLost;
}

void DestroyGuardedWindow(SDL_Window* window)
{
    // SDL hides a shown window before destroying it and waits, without a time limit, for the
    // server's word that it is unmapped: on a lost connection that word never comes and the
    // wait spins for good. The window goes with the process instead.
    if (connectionLost)
        return;
    SDL_SysWMinfo info;
    Display* display = X11Info(window, info) ? info.info.x11.display : nullptr;
    SDL_DestroyWindow(window);
    if (display && !connectionLost)
        XSync(display, False);
}

bool IsX11WindowDestroyed(const SDL_Event& event, SDL_Window* window)
{
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& xevent = event.syswm.msg->msg.x11.event;
    SDL_SysWMinfo info;
    return xevent.type == DestroyNotify && X11Info(window, info) &&
           xevent.xdestroywindow.window == info.info.x11.window;
}

} // namespace quorvane::platform
