/*
 * Runs the host window from a script instead of a display. The Post methods fill one queue, which
 * ProcessMessages empties through Deliver into the handlers in Events before it dispatches the due
 * timers. The shared main timer queue reads this object's manual clock for as long as the object
 * lives, so timers depend on SleepMs and AdvanceTime and not on real time. Dialogs, splashes,
 * language windows and cursors end up in lists that can be read back.
 */
#include "platform/window/HeadlessHostWindow.h"

#include "platform/text/Utf16.h"
#include "platform/window/HighResClock.h"
#include "platform/window/PngImage.h"
#include "platform/window/WindowTimer.h"

#include <algorithm>

namespace quorvane::platform {

// Counts itself in the host's open splashes for as long as it lives. It keeps a reference to the
// host's counter, so it must be destroyed before the host.
class THeadlessHostWindow::THeadlessSplash : public TSplashWindow {
public:
    explicit THeadlessSplash(int32_t& open) : open_(open) { ++open_; }
    ~THeadlessSplash() override { --open_; }

private:
    int32_t& open_;
};

THeadlessHostWindow::THeadlessHostWindow()
{
    TTimerQueue::Main().SetClock([this] { return now_; });
}

THeadlessHostWindow::~THeadlessHostWindow()
{
    // The clock set by the constructor captures this object; the shared queue outlives it and must
    // go back to the real clock.
    TTimerQueue::Main().SetClock(HighResTimeMs);
}

void THeadlessHostWindow::SetClientSize(TClientSize size)
{
    // Clamping first means ReportResize finds nothing to enlarge and does not call back into this
    // method.
    size_ = ClampToMinimum(size, MinClientSize());
    ReportResize();
}

void THeadlessHostWindow::SetPosition(int32_t left, int32_t top)
{
    left_ = left;
    top_ = top;
}

void THeadlessHostWindow::Run()
{
    RunPasses(passLimit_);
}

int32_t THeadlessHostWindow::RunPasses(int32_t count)
{
    int32_t passes = 0;
    while (passes < count && !Terminated()) {
        ++passes;
        ProcessMessages();
        // A handler or timer may have ended the loop; the idle handler is then skipped, though the
        // pass still counts.
        if (Terminated())
            break;
        if (OnIdle)
            OnIdle();
    }
    return passes;
}

void THeadlessHostWindow::ProcessMessages()
{
    if (closeHeld_) {
        // Cleared before the handler runs, so a handler that pumps messages itself does not raise
        // the same close again.
        closeHeld_ = false;
        RaiseClose();
    }
    // Events posted by a handler wait for the next pass, as they would in a real queue.
    std::deque<TEvent> batch;
    batch.swap(pending_);
    for (const TEvent& event : batch)
        Deliver(event);
    TTimerQueue::Main().Dispatch();
}

void THeadlessHostWindow::ProcessPaintMessages()
{
    std::deque<TEvent> batch;
    batch.swap(pending_);
    for (const TEvent& event : batch) {
        // Events of other kinds are dropped with the batch. Several closes leave one flag and so
        // are raised once.
        if (std::holds_alternative<TResizeEvent>(event))
            Deliver(event);
        else if (std::holds_alternative<TCloseEvent>(event))
            closeHeld_ = true;
    }
    TTimerQueue::Main().Dispatch();
}

void THeadlessHostWindow::RaiseClose()
{
    if (Events.OnClose)
        Events.OnClose();
    else
        Terminate();
}

void THeadlessHostWindow::Deliver(const TEvent& event)
{
    if (const auto* key = std::get_if<TKeyEvent>(&event)) {
        auto& handler = key->Down ? Events.OnKeyDown : Events.OnKeyUp;
        if (handler)
            handler(key->Key, key->Shift);
        // A key down that has a control character gives a second call after OnKeyDown: return
        // arrives as the key and then as character 13. Key up gives none.
        const char16_t control = key->Down ? ControlCharacterOfKey(key->Key) : 0;
        if (control && Events.OnKeyPress)
            Events.OnKeyPress(control);
    } else if (const auto* character = std::get_if<TCharEvent>(&event)) {
        if (Events.OnKeyPress)
            Events.OnKeyPress(character->Character);
    } else if (const auto* mouse = std::get_if<TMouseEvent>(&event)) {
        if (mouse->Kind == TMouseEvent::Down && Events.OnMouseDown)
            Events.OnMouseDown(mouse->Button, mouse->Shift, mouse->X, mouse->Y);
        else if (mouse->Kind == TMouseEvent::Up && Events.OnMouseUp)
            Events.OnMouseUp(mouse->Button, mouse->Shift, mouse->X, mouse->Y);
        else if (mouse->Kind == TMouseEvent::Move && Events.OnMouseMove)
            Events.OnMouseMove(mouse->Shift, mouse->X, mouse->Y);
    } else if (const auto* wheel = std::get_if<TWheelEvent>(&event)) {
        if (Events.OnMouseWheel)
            Events.OnMouseWheel(wheel->Shift, wheel->Delta, wheel->X, wheel->Y);
    } else if (const auto* resize = std::get_if<TResizeEvent>(&event)) {
        // The size is stored unclamped, since ReportResize enlarges it. With a minimum of 800 x
        // 600, a drag to 640 x 480 makes it call SetClientSize, whose own report runs OnResize;
        // the outer report then finds 800 x 600 already reported and stays silent.
        size_ = resize->Size;
        ReportResize();
    } else if (std::holds_alternative<TCloseEvent>(event)) {
        RaiseClose();
    }
}

void THeadlessHostWindow::SleepMs(int32_t milliseconds)
{
    // Only the clock moves; timers that fall due meanwhile wait for the next dispatch.
    if (milliseconds > 0)
        now_ += milliseconds;
}

void THeadlessHostWindow::AdvanceTime(double milliseconds)
{
    const double target = now_ + std::max(milliseconds, 0.0);
    TTimerQueue& timers = TTimerQueue::Main();
    // The next due time is asked for again after each dispatch, because ticks and handlers can
    // change it. From 0, a 100 ms timer and an advance of 250 dispatch at 100 and 200, then the
    // clock ends at 250. A negative due time ends the loop.
    for (double next = timers.NextDue(); next >= 0.0 && next <= target; next = timers.NextDue()) {
        // A timer already overdue fires at the present time; the clock is not turned back to it.
        now_ = std::max(now_, next);
        timers.Dispatch();
    }
    now_ = target;
}

void THeadlessHostWindow::ShowMessage(const std::string& text, TDialogKind kind)
{
    dialogs_.push_back({kind, text});
}

std::unique_ptr<TSplashWindow> THeadlessHostWindow::ShowSplash(const std::filesystem::path& picture)
{
    splashes_.push_back(picture);
    return std::make_unique<THeadlessSplash>(openSplashes_);
}

int32_t THeadlessHostWindow::ShowLanguageWindow(const TLanguageWindowSetup& setup)
{
    languageWindows_.push_back(setup);
    const int32_t count = static_cast<int32_t>(setup.Names.size());
    int32_t choice = setup.Selected;
    // A scripted choice serves one window and is then used up; without one the preselected entry
    // is returned.
    if (!languageChoices_.empty()) {
        choice = languageChoices_.front();
        languageChoices_.pop_front();
    }
    // Out of range choices are held to the list: with three names 7 gives 2 and -5 gives -1, the
    // answer for no choice.
    return count == 0 ? -1 : std::clamp(choice, -1, count - 1);
}

bool THeadlessHostWindow::SetColorCursor(const std::filesystem::path& picture, int32_t hotX, int32_t hotY)
{
    // The picture is really decoded, so an unreadable file is refused here too; the attempt is
    // recorded either way.
    const bool accepted = LoadPngRgba(picture).has_value();
    cursors_.push_back({picture, hotX, hotY, accepted});
    return accepted;
}

void THeadlessHostWindow::PostKeyDown(TVirtualKey key, TShiftState shift)
{
    pending_.push_back(TKeyEvent{true, key, shift});
}

void THeadlessHostWindow::PostKeyUp(TVirtualKey key, TShiftState shift)
{
    pending_.push_back(TKeyEvent{false, key, shift});
}

void THeadlessHostWindow::PostText(std::string_view utf8)
{
    // A character beyond U+FFFF is queued as two events, one for each surrogate.
    for (const char16_t unit : Utf8ToUtf16(utf8))
        pending_.push_back(TCharEvent{unit});
}

void THeadlessHostWindow::PostMouseDown(TMouseButton button, int32_t x, int32_t y, TShiftState shift)
{
    pending_.push_back(TMouseEvent{TMouseEvent::Down, button, x, y, shift});
}

void THeadlessHostWindow::PostMouseUp(TMouseButton button, int32_t x, int32_t y, TShiftState shift)
{
    pending_.push_back(TMouseEvent{TMouseEvent::Up, button, x, y, shift});
}

void THeadlessHostWindow::PostMouseMove(int32_t x, int32_t y, TShiftState shift)
{
    // The button is only a filler: Deliver does not pass it on for moves.
    pending_.push_back(TMouseEvent{TMouseEvent::Move, mbLeft, x, y, shift});
}

void THeadlessHostWindow::PostMouseWheel(int32_t wheelDelta, int32_t x, int32_t y, TShiftState shift)
{
    pending_.push_back(TWheelEvent{wheelDelta, x, y, shift});
}

void THeadlessHostWindow::PostResize(TClientSize size)
{
    pending_.push_back(TResizeEvent{size});
}

void THeadlessHostWindow::PostClose()
{
    pending_.push_back(TCloseEvent{});
}

} // namespace quorvane::platform
