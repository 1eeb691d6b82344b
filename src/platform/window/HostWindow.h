#pragma once

#include "platform/window/InputCodes.h"
#include "platform/window/LanguageChooser.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace quorvane::platform {

class GLSurface;

// What the host window reports. Mouse positions are in client pixels; the wheel delta is
// 120 per notch, positive when the wheel turns away from the user.
struct THostEvents {
    std::function<void(TVirtualKey key, TShiftState shift)> OnKeyDown;
    std::function<void(TVirtualKey key, TShiftState shift)> OnKeyUp;
    // One UTF-16 code unit of typed text; backspace, tab, return and escape also arrive here
    // as the control characters 8, 9, 13 and 27.
    std::function<void(char16_t character)> OnKeyPress;
    std::function<void(TMouseButton button, TShiftState shift, int32_t x, int32_t y)> OnMouseDown;
    std::function<void(TMouseButton button, TShiftState shift, int32_t x, int32_t y)> OnMouseUp;
    std::function<void(TShiftState shift, int32_t x, int32_t y)> OnMouseMove;
    std::function<void(TShiftState shift, int32_t wheelDelta, int32_t x, int32_t y)> OnMouseWheel;
    // After the client size changed (and was enlarged to the minimum size).
    std::function<void()> OnResize;
    // The user asked to close the window. Without a handler the message loop ends.
    std::function<void()> OnClose;
};

enum class TDialogKind { Information, Error };

struct TClientSize {
    int32_t Width = 0;
    int32_t Height = 0;
    bool operator==(const TClientSize&) const = default;
};

// A size enlarged in each direction to at least the minimum.
TClientSize ClampToMinimum(TClientSize size, TClientSize minimum);

class EHostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The splash window; it closes when this object is destroyed.
class TSplashWindow {
public:
    virtual ~TSplashWindow() = default;
};

// The game's host window with its application: the main window and its events, the
// message loop with its idle handler, the window timers' dispatch, and the dialogs and small
// windows around it. One exists at a time. The window starts hidden, borderless, 1100 x 768
// at 0, 0.
class THostWindow {
public:
    static constexpr TClientSize DefaultClientSize{1100, 768};

    THostWindow();
    virtual ~THostWindow();
    THostWindow(const THostWindow&) = delete;
    THostWindow& operator=(const THostWindow&) = delete;

    THostEvents Events;
    // Runs on every pass of the message loop while the window is open; it sleeps by itself
    // when it wants to wait. Without one the loop waits for the next event or timer tick.
    std::function<void()> OnIdle;

    virtual void SetCaption(const std::string& caption) = 0;
    // Sizeable windows have a border the user can drag; the others have no border.
    virtual void SetSizeable(bool sizeable) = 0;
    // The client size, never below the minimum size.
    virtual void SetClientSize(TClientSize size) = 0;
    virtual TClientSize ClientSize() const = 0;
    virtual void SetPosition(int32_t left, int32_t top) = 0;
    virtual int32_t Left() const = 0;
    virtual int32_t Top() const = 0;
    virtual TClientSize ScreenSize() const = 0;
    virtual void Show() = 0;
    virtual bool Visible() const = 0;

    // Every resize keeps the client area at least this large.
    virtual void SetMinClientSize(TClientSize minimum);
    TClientSize MinClientSize() const { return minimum_; }

    // Runs the message loop until Terminate: events, then due timer ticks, then the idle
    // handler, on every pass.
    virtual void Run() = 0;
    // Handles the events and timer ticks that are waiting, then returns. A close held back by
    // ProcessPaintMessages is raised first.
    virtual void ProcessMessages() = 0;
    // The pump of a long operation: handles the waiting timer ticks, paint and resize only.
    // Keys, mouse buttons, moves and the wheel that arrive meanwhile are dropped; a close is
    // held back and raised by the next ProcessMessages, once the operation is over.
    virtual void ProcessPaintMessages() = 0;
    bool CloseHeld() const { return closeHeld_; }
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }

    // The loop's clock in milliseconds and its sleep.
    virtual double NowMs() const = 0;
    virtual void SleepMs(int32_t milliseconds) = 0;

    // A modal message with one button; returns once it is closed, or at once when no dialog
    // can be shown (no display).
    virtual void ShowMessage(const std::string& text, TDialogKind kind = TDialogKind::Information) = 0;
    // Opens the splash window: 450 x 280, borderless, black, centred on the screen, the
    // picture stretched over it (black alone when it cannot be read), the wait cursor over it.
    virtual std::unique_ptr<TSplashWindow> ShowSplash(const std::filesystem::path& picture) = 0;
    // Shows the language window modally and gives the index chosen, or -1 when the window
    // was closed without a choice.
    virtual int32_t ShowLanguageWindow(const TLanguageWindowSetup& setup) = 0;
    // Makes the RGBA picture the mouse cursor with its hot spot; false (the cursor stays as
    // it was) when the picture cannot be read or the cursor cannot be made.
    virtual bool SetColorCursor(const std::filesystem::path& picture, int32_t hotX, int32_t hotY) = 0;

    // The OpenGL surface of the main window, or nullptr when there is none (no GL, or the
    // headless host).
    virtual GLSurface* Surface() = 0;

    // The host that exists now, or nullptr.
    static THostWindow* Current();

protected:
    // Enlarges a too small client area, then calls the resize handler when the size differs
    // from the one reported last. The hosts report every size change through it, including
    // the ones SetClientSize makes.
    void ReportResize();
    // A close that arrived during ProcessPaintMessages, for the next ProcessMessages.
    bool closeHeld_ = false;

private:
    TClientSize minimum_{0, 0};
    TClientSize reported_{0, 0};
    bool terminated_ = false;
};

enum class THostKind {
    Automatic, // the headless host when QUORVANE_HEADLESS is set to a value other than "0"
    Sdl,
    Headless,
};

// Creates the host; throws EHostError when the real window cannot be opened. The real host
// calls `whileOpening`, when given, on the main thread once SDL's video subsystem is up and
// before the window and its GL driver load, which takes most of the time: work it hands to a
// worker thread overlaps with that. When the window then fails to open, `ifFailing` is called
// before the video subsystem goes down, to collect that work. The headless host calls neither.
std::unique_ptr<THostWindow> CreateHostWindow(THostKind kind = THostKind::Automatic,
                                              const std::function<void()>& whileOpening = {},
                                              const std::function<void()>& ifFailing = {});

} // namespace quorvane::platform
