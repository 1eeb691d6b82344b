#pragma once

#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxDevice.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxRenderTargets.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvane {

class TGfxFonts;
class TGUIObject;
class TGUIeWindow;

// The handlers that the graphics services and the main-loop timer call.
class TMain {
public:
    void OnGfxCreate(platform::TGfxEventParam& param);
    void OnGfxDestroy(platform::TGfxEventParam& param);
    void OnDeviceInit(platform::TGfxEventParam& param);
    void OnTimerReset(platform::TGfxEventParam& param);
    void OnDeviceCreate(platform::TGfxEventParam& param);
    void TimerEvent();
    void ProcessEvent();
    void RenderEvent();
    void RenderLayerHud();
    void RenderLayerMedalGot();
    void Sound_ButtonClick(TGUIObject* sender);
    void Sound_WindowAppear(TGUIObject* sender);
};

extern TMain MainEvents;

// The graphics objects, created on the first frame and freed when the host window goes
// (ReleaseGraphics), the device last.
extern std::unique_ptr<platform::TGfxDevice> GameDevice;
extern std::unique_ptr<platform::TGfxCanvas> GameCanvas;
extern std::unique_ptr<platform::TGfxRenderTargets> GameRenderTargets;
extern std::unique_ptr<TGfxFonts> GameFonts;

// Ends the program at once after its error message: thrown past every frame and handler up to
// the message loop's owner, which shuts down and exits with a failure status.
class EProgramHalt : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Shows the error through the host window's dialog and throws EProgramHalt.
[[noreturn]] void HaltWithError(const std::string& message);

// Creates the device, canvas, image, render-target and font lists and opens every archive of
// the content folders; a folder without archives halts the program with its message.
void CreateGraphicsAndOpenArchives();
// The host window's swap chain on the device.
void AddMainSwapChain();
// Reads the font and every image of the opened archives and sizes the screen targets. Runs
// once: a later device creation keeps what was loaded. Halts without "Fonts.asvf", on a content
// file of the pack's list missing or damaged (shell/ContentFiles.h) and on a record that does
// not read.
bool LoadContentAndCreateWorld();
// Closes the splash and shows the host window, unless it shows already. The frame calls it
// once the device's connect has done the whole start-up (the content, the first game, the
// images of its sprites): a window shown before would sit unanswered for seconds, its close
// or the loss of its display seen only once that work ends.
void ShowMainWindowOnce();
// Set by the program itself (not by tests or tools): once the world is made, the main menu opens.
extern bool OpenMainMenuAtStart;
// Begins reading the content archives' image records on worker threads while start-up waits
// for its first frame; LoadContentAndCreateWorld takes what is done and ends it.
void StartContentReadAhead();
// Closes the archives and forgets that content was loaded, so that a later start-up in the
// same process reads everything again.
void ReleaseContent();
// The screen render targets ApplyScreenSize makes, by their index.
inline constexpr int32_t kGUIRenderTarget = 0;
inline constexpr int32_t kHUDRenderTarget = 1;
inline constexpr int32_t kScreenRenderTargets = 2;

// Screen render targets of the display size, for the GUI and the HUD; the level
// targets and the map engines' views of the display size at the zoom.
void ApplyScreenSize();
// The GUI root on the game font, its sound hooks, the hint timer and the screen window.
void CreateGameGUI();
// Frees the GUI root with every element and the hint timer; runs before the graphics go.
void ReleaseGameGUI();
// Frees the fonts, images, canvas, render targets and device, in that order; nothing that
// one of them raises while being freed stops the rest.
void ReleaseGraphics();
// A button's click sound by its ClickSound (1..3); other elements and values play nothing.
void PlayButtonClickSound(TGUIObject* sender);
// A window's appear sound when its AppearSound is 1.
void PlayWindowAppearSound(TGUIObject* sender);

} // namespace quorvane
