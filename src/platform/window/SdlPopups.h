#pragma once

#include "platform/window/HostWindow.h"
#include "platform/window/PngImage.h"

#include <cstdint>

struct SDL_Window;

namespace quorvane::platform {

class TSdlHostWindow;

// Copies an RGBA picture of the window's size into its surface and shows it.
bool PresentRgba(SDL_Window* window, const TRgbaImage& image);

// The splash window of the SDL host.
class TSdlSplash : public TSplashWindow {
public:
    static constexpr int32_t Width = 450;
    static constexpr int32_t Height = 280;

    TSdlSplash(TSdlHostWindow& host, const std::filesystem::path& picture);
    ~TSdlSplash() override;

    uint32_t WindowId() const;
    void Paint();

private:
    TSdlHostWindow& host_;
    SDL_Window* window_ = nullptr;
    TRgbaImage image_;
};

// Shows the language window and runs its own modal loop until the button closes it; the
// window timers keep running and the splash keeps being repainted meanwhile. -1 when the
// window could not be opened or was closed without a choice.
int32_t RunSdlLanguageWindow(TSdlHostWindow& host, const TLanguageWindowSetup& setup);

} // namespace quorvane::platform
