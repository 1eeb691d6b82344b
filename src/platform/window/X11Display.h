#pragma once

struct SDL_Window;
union SDL_Event;

namespace quorvane::platform {

// Xlib's own handlers end the process with exit() when the display reports an error (a
// request on a window destroyed from outside) or the connection is lost (the client killed,
// the server gone), which runs the static destructors under the audio thread and the open
// window. With these handlers an error reported by the display only marks it as lost, and the
// host closes the game as if the player had closed its window. A connection lost on the
// window's thread ends the program at once with status 0, through exit() and so through the
// shut-down registered with atexit, as the call that met the loss cannot be returned into.

// Installs the handlers when SDL runs the window on X11; nothing otherwise. They stay for the
// rest of the process, as the display does.
void GuardX11Display(SDL_Window* window);
// True once since the display reported an error or its connection was lost.
bool TakeX11DisplayLost();
// True for good once the connection was lost: nothing may read events from it any more, as
// SDL does not expect a display that is gone.
bool X11ConnectionLost();
// Destroys the window and, on X11, takes the display's answers to everything sent so far
// while the handlers are still in place: SDL puts Xlib's exiting handler back when it closes
// the display, which would otherwise meet the errors of requests on a window already gone.
// After the connection was lost the window is left alone, as destroying it would wait for
// the server for ever.
void DestroyGuardedWindow(SDL_Window* window);
// True when the event is the X server's report that the window was destroyed. Such reports
// come once GuardX11Display has run.
bool IsX11WindowDestroyed(const SDL_Event& event, SDL_Window* window);

} // namespace quorvane::platform
