#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/window/HostWindow.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quorvane {

// The host window the game runs in; nil outside RunApplication (or a test's own host).
extern platform::THostWindow* MainForm;
// Client size given to the device's swap chain.
extern platform::TPoint2i SwapChainSize;

inline constexpr platform::TClientSize MinimumClientSize{1100, 768};

// The start-up up to the first frame, run with the host window in MainForm: the splash, the user
// folder, settings, translation, title, graphics and timer set-up, audio, the window's size, and
// the one-second wait before the main loop starts. False when start-up had to stop (the audio
// library could not be initialized); the program then ends with a failure status. Random is
// seeded with the seed, or from the clock without one.
bool MainFormCreate(const std::string& programFolder, std::optional<std::uint64_t> seed = std::nullopt);
// The wait timer's end: the main-loop timer starts.
void StartMainTimer();
// A long operation is over: in a second the wait timer starts the main loop again.
void EnableWaitTimer();
bool WaitTimerEnabled();
void MainFormResize();
void MainFormClose();
// Stops the main loop and frees the graphics objects.
void MainFormDestroy();
void CloseSplashScreen();

// The whole program: host window, start-up, message loop, shut-down. Gives the exit status.
int RunApplication(std::optional<std::uint64_t> seed = std::nullopt);

} // namespace quorvane
