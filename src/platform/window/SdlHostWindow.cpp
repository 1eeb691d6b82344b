/*
 * Runs the game's main window on SDL: it opens the window hidden, turns SDL events into the host's
 * handlers, and lends out an OpenGL surface that is made on first use. Run, ProcessMessages and
 * ProcessPaintMessages drain SDL's queue through HandleWaitingEvents, which then dispatches the
 * main timer queue. HandleEvent passes window events on to HandleWindowEvent, and close requests
 * from SDL or a lost display meet in RequestClose. Once the X11 connection is lost no more events
 * are polled, but timers still run.
 */
#include "platform/window/SdlHostWindow.h"

#include "platform/text/Utf16.h"
#include "platform/gfx/GLSurface.h"
#include "platform/window/GlxSubBuffer.h"
#include "platform/window/HighResClock.h"
#include "platform/window/PngImage.h"
#include "platform/window/SdlPopups.h"
#include "platform/window/WindowTimer.h"
#include "platform/window/X11Display.h"

#include <SDL.h>
#include <algorithm>
#include <utility>
#include <cmath>
#include <cstring>

namespace quorvane::platform {

// The OpenGL 3.3 core context of the main window, made on first use. Once the display's
// connection is lost the context is neither made current, swapped nor deleted: the GL
// driver's requests to a display that is gone are not safe, and the process is ending.
class TSdlHostWindow::TWindowSurface : public GLSurface {
public:
    explicit TWindowSurface(SDL_Window* window)
        : window_(window), context_(SDL_GL_CreateContext(window)), subBuffer_(window, context_)
    {
    }
    ~TWindowSurface() override
    {
        if (context_ && !X11ConnectionLost())
            SDL_GL_DeleteContext(context_);
    }
    // False when SDL could not create the context; Surface tests this once and then drops the
    // object.
    bool Valid() const { return context_ != nullptr; }

    bool MakeCurrent() override
    {
        return context_ && !X11ConnectionLost() && SDL_GL_MakeCurrent(window_, context_) == 0;
    }
    void SwapBuffers() override
    {
        if (!X11ConnectionLost())
            SDL_GL_SwapWindow(window_);
    }
    bool PresentsParts() const override { return subBuffer_.Available(); }
    void PresentParts(const std::vector<TRect>& parts) override
    {
        if (!X11ConnectionLost())
            subBuffer_.Copy(parts, DrawableSize().y);
    }
    TPoint2i DrawableSize() const override
    {
        TPoint2i size;
        SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
        return size;
    }
    // Reading clears the flag, so however many exposures came since the last call, they are
    // reported as one loss.
    bool TakePictureLost() override { return std::exchange(pictureLost_, false); }
    void LosePicture() { pictureLost_ = true; }

private:
    SDL_Window* window_;
    // Must stay declared after window_ and before subBuffer_: members are built in this order, and
    // subBuffer_ is given the finished context.
    SDL_GLContext context_;
    TGlxSubBuffer subBuffer_;
    bool pictureLost_ = false;
};

namespace {

std::string SdlError(const std::string& what)
{
    return what + ": " + SDL_GetError();
}

// SDL falls back to its offscreen driver when no display answers; a game nobody can see is
// no use, so only an explicit choice of that driver (as the tests make) runs on it.
bool InvisibleWithoutAsking()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL_GetHint also sees the environment variable of the same name, so a driver asked for there
    // counts as an explicit choice.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    return invisible && !(asked && *asked);
}

} // namespace

TSdlHostWindow::TSdlHostWindow(const std::function<void()>& whileOpening, const std::function<void()>& ifFailing)
{
    // The first click on a window that is not yet focused still counts as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The splash and the language window are plain pictures: SDL would otherwise give each of
    // them a GL renderer of its own, which costs a context and its shaders before they show.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw EHostError(SdlError("cannot start the video subsystem"));
    if (InvisibleWithoutAsking()) {
        // The destructor does not run when a constructor throws, so each failure after the
        // subsystem has started must close it here.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw EHostError("no display found");
    }
    // Called with video running but before the main window exists, so the callback can already put
    // a window of its own on the screen.
    if (whileOpening)
        whileOpening();
    // The attributes must be set before the window is created, because SDL picks the window's
    // pixel format from them at that moment.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    const uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
    const TClientSize size = DefaultClientSize;
    window_ = SDL_CreateWindow("", 0, 0, size.Width, size.Height, flags | SDL_WINDOW_OPENGL);
    hasGl_ = window_ != nullptr;
    // Without OpenGL a plain window is tried. The host then works as usual, but hasGl_ stays false
    // and Surface returns null.
    if (!window_)
        window_ = SDL_CreateWindow("", 0, 0, size.Width, size.Height, flags);
    if (!window_) {
        // The message is taken first, since SDL calls made by ifFailing or by the shutdown could
        // replace SDL's error text.
        const std::string message = SdlError("cannot open the game window");
        // ifFailing is the counterpart of whileOpening, so it runs only when whileOpening was
        // given and has therefore run.
        if (whileOpening && ifFailing)
            ifFailing();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw EHostError(message);
    }
    // Mesa's driver loses a few bytes each time it is unloaded, which happens when the last GL
    // window goes; one load held until the process ends keeps the leak checker's report ours.
    if (hasGl_) {
        // Being a static, this runs once per process however many hosts are made. SDL counts its
        // subsystem starts, so this extra one also keeps video running after the destructor's
        // SDL_QuitSubSystem.
        [[maybe_unused]] static const bool driverHeld =
            SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }
    GuardX11Display(window_);
    // Turns on the SDL_TEXTINPUT events from which OnKeyPress gets its typed characters.
    SDL_StartTextInput();
}

TSdlHostWindow::~TSdlHostWindow()
{
    // The context and the sub-buffer refer to window_, so the surface must go before the window
    // does.
    surface_.reset();
    // Puts SDL's own cursor in use before the two made here are freed.
    SDL_SetCursor(SDL_GetDefaultCursor());
    if (colorCursor_)
        SDL_FreeCursor(colorCursor_);
    if (waitCursor_)
        SDL_FreeCursor(waitCursor_);
    SDL_StopTextInput();
    DestroyGuardedWindow(window_);
    // Closing the video subsystem would destroy the window left alone on a lost display.
    if (!X11ConnectionLost())
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t TSdlHostWindow::WindowId() const
{
    return SDL_GetWindowID(window_);
}

void TSdlHostWindow::SetCaption(const std::string& caption)
{
    caption_ = caption;
    SDL_SetWindowTitle(window_, caption.c_str());
}

void TSdlHostWindow::SetSizeable(bool sizeable)
{
    SDL_SetWindowBordered(window_, sizeable ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(window_, sizeable ? SDL_TRUE : SDL_FALSE);
}

void TSdlHostWindow::SetClientSize(TClientSize size)
{
    const TClientSize clamped = ClampToMinimum(size, MinClientSize());
    SDL_SetWindowSize(window_, clamped.Width, clamped.Height);
    // Reports the change at once, so the caller need not wait for the message loop; SDL's own size
    // event is reported again when it is polled.
    ReportResize();
}

TClientSize TSdlHostWindow::ClientSize() const
{
    TClientSize size;
    SDL_GetWindowSize(window_, &size.Width, &size.Height);
    return size;
}

void TSdlHostWindow::SetPosition(int32_t left, int32_t top)
{
    SDL_SetWindowPosition(window_, left, top);
}

int32_t TSdlHostWindow::Left() const
{
    int32_t left = 0;
    SDL_GetWindowPosition(window_, &left, nullptr);
    return left;
}

int32_t TSdlHostWindow::Top() const
{
    int32_t top = 0;
    SDL_GetWindowPosition(window_, nullptr, &top);
    return top;
}

TClientSize TSdlHostWindow::ScreenSize() const
{
    // The index is negative when SDL cannot tell the window's display; the first display is used
    // then, and DefaultClientSize if even its bounds are unknown.
    const int display = std::max(SDL_GetWindowDisplayIndex(window_), 0);
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0)
        return DefaultClientSize;
    return {bounds.w, bounds.h};
}

void TSdlHostWindow::Show()
{
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
}

bool TSdlHostWindow::Visible() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void TSdlHostWindow::SetMinClientSize(TClientSize minimum)
{
    // SDL refuses a minimum below 1, so 0 is raised to 1 for SDL, while the base class keeps the
    // value as given.
    SDL_SetWindowMinimumSize(window_, std::max(minimum.Width, 1), std::max(minimum.Height, 1));
    THostWindow::SetMinClientSize(minimum);
}

// With OnIdle set the loop never waits: it alternates between messages and OnIdle. Without it, the
// loop sleeps until an event arrives or a timer is due, but no longer than 100 ms.
void TSdlHostWindow::Run()
{
    while (!Terminated()) {
        ProcessMessages();
        // A handler may have ended the program during ProcessMessages; this check spares a last
        // idle call or wait.
        if (Terminated())
            break;
        if (OnIdle) {
            OnIdle();
            continue;
        }
        const double next = TTimerQueue::Main().NextDue();
        // A negative NextDue means no timer is running. A tick 16.4 ms away gives a wait of 17 ms
        // after rounding up, so the loop does not wake just short of it; an overdue tick gives 0
        // and one 250 ms away gives 100.
        const double wait = next < 0.0 ? 100.0 : std::clamp(next - TTimerQueue::Main().Now(), 0.0, 100.0);
        if (X11ConnectionLost())
            platform::SleepMs(static_cast<int32_t>(std::ceil(wait)));
        else
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait)));
    }
}

void TSdlHostWindow::ProcessMessages()
{
    if (closeHeld_) {
        // Cleared before the call, so that a request held back again inside RequestClose is not
        // wiped out, and a close handler that pumps messages does not meet the same request twice.
        closeHeld_ = false;
        RequestClose();
    }
    HandleWaitingEvents();
}

void TSdlHostWindow::ProcessPaintMessages()
{
    // Only input and closing are affected: window events are handled and due timers still fire
    // while this is set.
    paintOnly_ = true;
    HandleWaitingEvents();
    paintOnly_ = false;
}

void TSdlHostWindow::HandleWaitingEvents()
{
    SDL_Event event;
    // The connection is tested before each poll, because it may be lost while an earlier event is
    // being handled.
    while (!X11ConnectionLost() && SDL_PollEvent(&event))
        HandleEvent(event);
    // A lost display is treated like a user closing the window, so OnClose still gets its turn.
    if (TakeX11DisplayLost())
        RequestClose();
    TTimerQueue::Main().Dispatch();
}

double TSdlHostWindow::NowMs() const
{
    return HighResTimeMs();
}

void TSdlHostWindow::SleepMs(int32_t milliseconds)
{
    platform::SleepMs(milliseconds);
}

TShiftState TSdlHostWindow::CurrentShift() const
{
    return ShiftStateFromSdl(SDL_GetModState(), mouseButtons_);
}

// Works in two passes: the first handles closing and window events in every mode, the second
// handles input and is skipped while paintOnly_ is set. The event has already left SDL's queue by
// then, so skipped input is gone, not postponed.
void TSdlHostWindow::HandleEvent(const SDL_Event& event)
{
    const uint32_t mainId = WindowId();
    switch (event.type) {
    case SDL_QUIT: RequestClose(); break;
    case SDL_SYSWMEVENT:
        if (IsX11WindowDestroyed(event, window_))
            RequestClose();
        break;
    case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
    default: break;
    }
    if (paintOnly_)
        return;
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (event.key.windowID != mainId)
            break;
        const TVirtualKey key = VirtualKeyFromSdl(event.key.keysym.sym, event.key.keysym.scancode);
        if (key == 0)
            break;
        const TShiftState shift = ShiftStateFromSdl(event.key.keysym.mod, mouseButtons_);
        if (event.type == SDL_KEYUP) {
            if (Events.OnKeyUp)
                Events.OnKeyUp(key, shift);
            break;
        }
        if (Events.OnKeyDown)
            Events.OnKeyDown(key, shift);
        // Control characters do not come through SDL_TEXTINPUT, so they are derived from the key,
        // after OnKeyDown. Printable characters are left to SDL_TEXTINPUT.
        const char16_t control = ControlCharacterOfKey(key);
        if (control && Events.OnKeyPress)
            Events.OnKeyPress(control);
        break;
    }
    case SDL_TEXTINPUT:
        if (event.text.windowID == mainId && Events.OnKeyPress) {
            // Sends one call per UTF-16 unit, so a character beyond the 16-bit range arrives as
            // two OnKeyPress calls.
            for (const char16_t unit : Utf8ToUtf16(event.text.text))
                Events.OnKeyPress(unit);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (event.button.windowID != mainId)
            break;
        TMouseButton button;
        switch (event.button.button) {
        case SDL_BUTTON_LEFT: button = mbLeft; break;
        case SDL_BUTTON_RIGHT: button = mbRight; break;
        case SDL_BUTTON_MIDDLE: button = mbMiddle; break;
        default: return;
        }
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // SDL_BUTTON gives one bit per button: left is 1, middle 2, right 4, so left and right
        // held together make 5. The mask is updated before CurrentShift reads it, so a press
        // includes its own button and a release no longer does.
        if (down)
            mouseButtons_ |= SDL_BUTTON(event.button.button);
        else
            mouseButtons_ &= ~SDL_BUTTON(event.button.button);
        TShiftState shift = CurrentShift();
        // SDL counts quick clicks in a row, so the third and later ones are marked as double too;
        // releases never are.
        if (down && event.button.clicks >= 2)
            shift |= ssDouble;
        auto& handler = down ? Events.OnMouseDown : Events.OnMouseUp;
        if (handler)
            handler(button, shift, event.button.x, event.button.y);
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == mainId && Events.OnMouseMove)
            Events.OnMouseMove(CurrentShift(), event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEWHEEL: {
        if (event.wheel.windowID != mainId || event.wheel.y == 0)
            break;
        // A flipped wheel reports the opposite sign, so it is turned back first: y = -2 when
        // flipped gives 2 notches and a value of 240.
        const int32_t notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        int x = 0;
        int y = 0;
        // The wheel event's x and y are scroll amounts, so the pointer position has to be asked
        // for separately.
        SDL_GetMouseState(&x, &y);
        if (Events.OnMouseWheel)
            Events.OnMouseWheel(CurrentShift(), notches * 120, x, y);
        break;
    }
    default: break;
    }
}

void TSdlHostWindow::HandleWindowEvent(const SDL_Event& event)
{
    const uint32_t id = event.window.windowID;
    // The splash is handled first and returns for every event of its own, so closing it never asks
    // the game to close.
    if (splash_ && id == splash_->WindowId()) {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            splash_->Paint();
        else if (event.window.event == SDL_WINDOWEVENT_ENTER)
            UseWaitCursor();
        return;
    }
    if (id != WindowId())
        return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED: ReportResize(); break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Only marks the picture as lost; whoever draws on the surface learns of it through
        // TakePictureLost. Before the surface exists there is nothing to mark.
        if (surface_)
            surface_->LosePicture();
        break;
    case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
    case SDL_WINDOWEVENT_ENTER: UseAppCursor(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Buttons released outside the window are never reported.
        mouseButtons_ = 0;
        break;
    default: break;
    }
}

// While paintOnly_ is set the request is kept for the next ProcessMessages. Otherwise OnClose
// decides, and the loop is ended here only when there is no such handler. SDL can send both a
// close event and SDL_QUIT when its only window is closed, so OnClose may run twice for one close.
void TSdlHostWindow::RequestClose()
{
    if (paintOnly_) {
        closeHeld_ = true;
        return;
    }
    if (Events.OnClose)
        Events.OnClose();
    else
        Terminate();
}

void TSdlHostWindow::UseAppCursor()
{
    SDL_SetCursor(colorCursor_ ? colorCursor_ : SDL_GetDefaultCursor());
}

void TSdlHostWindow::UseWaitCursor()
{
    // Made on first use and kept until the destructor; if SDL cannot make it, the current cursor
    // stays.
    if (!waitCursor_)
        waitCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAIT);
    if (waitCursor_)
        SDL_SetCursor(waitCursor_);
}

void TSdlHostWindow::ShowMessage(const std::string& text, TDialogKind kind)
{
    const uint32_t flags = kind == TDialogKind::Error ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    const std::string title = caption_.empty() ? std::string("Quorvane") : caption_;
    // Without a display this fails at once; there is nobody to tell, so it returns quietly.
    SDL_ShowSimpleMessageBox(flags, title.c_str(), text.c_str(), Visible() ? window_ : nullptr);
}

std::unique_ptr<TSplashWindow> TSdlHostWindow::ShowSplash(const std::filesystem::path& picture)
{
    // The splash attaches itself to this host while being built. The caller owns it and must
    // destroy it before the host, because its destructor calls DetachSplash.
    auto splash = std::make_unique<TSdlSplash>(*this, picture);
    UseWaitCursor();
    return splash;
}

void TSdlHostWindow::AttachSplash(TSdlSplash* splash)
{
    splash_ = splash;
}

void TSdlHostWindow::DetachSplash(TSdlSplash* splash)
{
    // Only the splash now attached may clear the pointer, so an older one closing late does not
    // detach its successor.
    if (splash_ != splash)
        return;
    splash_ = nullptr;
    UseAppCursor();
}

void TSdlHostWindow::PaintSplash()
{
    if (splash_)
        splash_->Paint();
}

int32_t TSdlHostWindow::ShowLanguageWindow(const TLanguageWindowSetup& setup)
{
    return RunSdlLanguageWindow(*this, setup);
}

// On any failure the cursor in use stays as it was.
bool TSdlHostWindow::SetColorCursor(const std::filesystem::path& picture, int32_t hotX, int32_t hotY)
{
    auto image = LoadPngRgba(picture);
    if (!image)
        return false;
    // The surface borrows the image's pixels instead of copying them, so image must live until
    // SDL_FreeSurface.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image->Pixels.data(), image->Width, image->Height, 32,
                                                              image->Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    // The hot spot must lie on the picture.
    SDL_Cursor* cursor =
        SDL_CreateColorCursor(surface, std::clamp(hotX, 0, image->Width - 1), std::clamp(hotY, 0, image->Height - 1));
    SDL_FreeSurface(surface);
    if (!cursor)
        return false;
    SDL_Cursor* previous = colorCursor_;
    colorCursor_ = cursor;
    // While a splash is open the wait cursor stays, and DetachSplash brings in the new one.
    if (splash_)
        UseWaitCursor();
    else
        UseAppCursor();
    // Freed only after its replacement is stored and a cursor has been chosen again, so SDL is not
    // left using a freed one.
    if (previous)
        SDL_FreeCursor(previous);
    return true;
}

// The host owns the returned surface. A failed context clears hasGl_, so later calls return null
// at once instead of trying again.
GLSurface* TSdlHostWindow::Surface()
{
    if (!hasGl_)
        return nullptr;
    if (!surface_) {
        surface_ = std::make_unique<TWindowSurface>(window_);
        if (!surface_->Valid()) {
            surface_.reset();
            hasGl_ = false;
            return nullptr;
        }
    }
    return surface_.get();
}

} // namespace quorvane::platform
