#pragma once

#include "platform/window/HostWindow.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace quorvane::platform {

class TSdlSplash;

// The host window over SDL's video subsystem. It also works with SDL's offscreen driver,
// which needs no display server.
class TSdlHostWindow : public THostWindow {
public:
    // `whileOpening` and `ifFailing` as for CreateHostWindow.
    explicit TSdlHostWindow(const std::function<void()>& whileOpening = {},
                            const std::function<void()>& ifFailing = {});
    ~TSdlHostWindow() override;

    void SetCaption(const std::string& caption) override;
    void SetSizeable(bool sizeable) override;
    void SetClientSize(TClientSize size) override;
    TClientSize ClientSize() const override;
    void SetPosition(int32_t left, int32_t top) override;
    int32_t Left() const override;
    int32_t Top() const override;
    TClientSize ScreenSize() const override;
    void Show() override;
    bool Visible() const override;
    void SetMinClientSize(TClientSize minimum) override;

    void Run() override;
    void ProcessMessages() override;
    void ProcessPaintMessages() override;
    double NowMs() const override;
    void SleepMs(int32_t milliseconds) override;

    void ShowMessage(const std::string& text, TDialogKind kind = TDialogKind::Information) override;
    std::unique_ptr<TSplashWindow> ShowSplash(const std::filesystem::path& picture) override;
    int32_t ShowLanguageWindow(const TLanguageWindowSetup& setup) override;
    bool SetColorCursor(const std::filesystem::path& picture, int32_t hotX, int32_t hotY) override;
    GLSurface* Surface() override;

    // SDL's id of the main window, which its events carry.
    uint32_t WindowId() const;

    // The splash window tells the host when it opens and closes, so that the host can
    // repaint it and show the wait cursor over it.
    void AttachSplash(TSdlSplash* splash);
    void DetachSplash(TSdlSplash* splash);
    void PaintSplash();

private:
    class TWindowSurface;

    // The waiting events, then the due timer ticks.
    void HandleWaitingEvents();
    void HandleEvent(const SDL_Event& event);
    void HandleWindowEvent(const SDL_Event& event);
    void RequestClose();
    void UseAppCursor();
    void UseWaitCursor();
    TShiftState CurrentShift() const;

    SDL_Window* window_ = nullptr;
    bool hasGl_ = false;
    std::unique_ptr<TWindowSurface> surface_;
    SDL_Cursor* colorCursor_ = nullptr;
    SDL_Cursor* waitCursor_ = nullptr;
    TSdlSplash* splash_ = nullptr;
    uint32_t mouseButtons_ = 0;
    // Set while ProcessPaintMessages runs: input is dropped and a close held back.
    bool paintOnly_ = false;
    std::string caption_;
};

} // namespace quorvane::platform
