#pragma once

#include "platform/window/HostWindow.h"

#include <deque>
#include <string_view>
#include <variant>
#include <vector>

namespace quorvane::platform {

// The host window without a display, for tests. Input is scripted: posted events wait in
// a queue and reach the same handlers on the next pass of the loop, in the order posted.
// Time is a manual clock that only moves when told to or when the loop sleeps, and the
// window timers run on it. Dialogs, the splash, the language window and the cursor are
// recorded instead of shown.
class THeadlessHostWindow : public THostWindow {
public:
    struct TDialogRecord {
        TDialogKind Kind;
        std::string Text;
    };
    struct TCursorRecord {
        std::filesystem::path Picture;
        int32_t HotX;
        int32_t HotY;
        bool Accepted;
    };

    THeadlessHostWindow();
    ~THeadlessHostWindow() override;

    void SetCaption(const std::string& caption) override { caption_ = caption; }
    void SetSizeable(bool sizeable) override { sizeable_ = sizeable; }
    void SetClientSize(TClientSize size) override;
    TClientSize ClientSize() const override { return size_; }
    void SetPosition(int32_t left, int32_t top) override;
    int32_t Left() const override { return left_; }
    int32_t Top() const override { return top_; }
    TClientSize ScreenSize() const override { return screen_; }
    void Show() override { visible_ = true; }
    bool Visible() const override { return visible_; }

    // Runs passes until Terminate, or until the pass limit is reached so that a test that
    // forgets to close the window still ends.
    void Run() override;
    void ProcessMessages() override;
    void ProcessPaintMessages() override;
    double NowMs() const override { return now_; }
    void SleepMs(int32_t milliseconds) override;

    void ShowMessage(const std::string& text, TDialogKind kind = TDialogKind::Information) override;
    std::unique_ptr<TSplashWindow> ShowSplash(const std::filesystem::path& picture) override;
    int32_t ShowLanguageWindow(const TLanguageWindowSetup& setup) override;
    bool SetColorCursor(const std::filesystem::path& picture, int32_t hotX, int32_t hotY) override;
    GLSurface* Surface() override { return nullptr; }

    // The script.
    void PostKeyDown(TVirtualKey key, TShiftState shift = 0);
    void PostKeyUp(TVirtualKey key, TShiftState shift = 0);
    // Typed text: every UTF-16 unit becomes one key press.
    void PostText(std::string_view utf8);
    void PostMouseDown(TMouseButton button, int32_t x, int32_t y, TShiftState shift = 0);
    void PostMouseUp(TMouseButton button, int32_t x, int32_t y, TShiftState shift = 0);
    void PostMouseMove(int32_t x, int32_t y, TShiftState shift = 0);
    void PostMouseWheel(int32_t wheelDelta, int32_t x, int32_t y, TShiftState shift = 0);
    // The user drags the border to this size.
    void PostResize(TClientSize size);
    void PostClose();
    bool HasPendingEvents() const { return !pending_.empty(); }

    // Moves the clock on by the given time, firing every window timer at each moment it
    // falls due on the way, so a 100 ms timer fires ten times in a second.
    void AdvanceTime(double milliseconds);
    // Runs up to `count` passes of the loop (events, timer ticks, idle handler); stops early
    // on Terminate. Gives the number of passes run.
    int32_t RunPasses(int32_t count);
    void SetPassLimit(int32_t passes) { passLimit_ = passes; }
    void SetScreenSize(TClientSize size) { screen_ = size; }

    // The next language window returns this index instead of the entry it opened with.
    void ScriptLanguageChoice(int32_t index) { languageChoices_.push_back(index); }

    const std::vector<TDialogRecord>& Dialogs() const { return dialogs_; }
    const std::vector<TLanguageWindowSetup>& LanguageWindows() const { return languageWindows_; }
    const std::vector<std::filesystem::path>& Splashes() const { return splashes_; }
    bool SplashOpen() const { return openSplashes_ > 0; }
    const std::vector<TCursorRecord>& Cursors() const { return cursors_; }
    const std::string& Caption() const { return caption_; }
    bool Sizeable() const { return sizeable_; }

private:
    class THeadlessSplash;

    struct TKeyEvent {
        bool Down;
        TVirtualKey Key;
        TShiftState Shift;
    };
    struct TCharEvent {
        char16_t Character;
    };
    struct TMouseEvent {
        enum { Down, Up, Move } Kind;
        TMouseButton Button;
        int32_t X;
        int32_t Y;
        TShiftState Shift;
    };
    struct TWheelEvent {
        int32_t Delta;
        int32_t X;
        int32_t Y;
        TShiftState Shift;
    };
    struct TResizeEvent {
        TClientSize Size;
    };
    struct TCloseEvent {};
    using TEvent = std::variant<TKeyEvent, TCharEvent, TMouseEvent, TWheelEvent, TResizeEvent, TCloseEvent>;

    void Deliver(const TEvent& event);
    void RaiseClose();

    std::deque<TEvent> pending_;
    double now_ = 0.0;
    TClientSize size_ = DefaultClientSize;
    TClientSize screen_{1920, 1080};
    int32_t left_ = 0;
    int32_t top_ = 0;
    bool visible_ = false;
    bool sizeable_ = false;
    std::string caption_;
    int32_t passLimit_ = 100000;
    std::deque<int32_t> languageChoices_;
    std::vector<TDialogRecord> dialogs_;
    std::vector<TLanguageWindowSetup> languageWindows_;
    std::vector<std::filesystem::path> splashes_;
    int32_t openSplashes_ = 0;
    std::vector<TCursorRecord> cursors_;
};

} // namespace quorvane::platform
