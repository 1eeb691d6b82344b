#include "shell/MainForm.h"

#include "core/GfxArchives.h"
#include "core/GfxFonts.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/ULog.h"
#include "core/UTranslate.h"
#include "core/rtl/FileLock.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/Random.h"
#include "core/rtl/UserFolders.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/gfx/SoftwareRasterizer.h"
#include "platform/window/WindowTimer.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMainMenu.h"
#include "shell/CloseSignal.h"
#include "shell/GfxTimer.h"
#include "shell/MainFormInput.h"
#include "shell/MapMouseTools.h"
#include "shell/UMain.h"
#include "simulation/ULoadSave.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <vector>

namespace quorvane {

platform::THostWindow* MainForm = nullptr;
platform::TPoint2i SwapChainSize;

namespace {

// The build the log names at start-up.
constexpr const char* kBuildName = "build 398";
// The colour cursor's hot spot, in its image.
constexpr int32_t kCursorHotSpotX = 16;
constexpr int32_t kCursorHotSpotY = 16;
// The main loop's game speed and its frame limit until a game speed sets one.
constexpr float kMainTimerSpeed = 31.0f;
constexpr int32_t kStartMaxFPS = 35;
// The audio library's default device and mixing rate.
constexpr int32_t kDefaultAudioDevice = -1;
constexpr uint32_t kAudioRate = 44100;
// The splash stays this long before the main loop starts.
constexpr int32_t kSplashWaitMs = 1000;
// The version new saves are written with, and the difficulty a new game starts on.
constexpr int32_t kSaveFileVersion = 3;
constexpr uint8_t kStartDifficulty = 1;

// Held from start-up to shut-down in the user data folder: a second game on the same folder
// would write over this one's saves and settings unseen, so it stops at once.
constexpr const char* kUserDataLockName = "game.lock";
TFileLock UserDataFolderLock;

std::unique_ptr<platform::TSplashWindow> SplashScreen;
std::unique_ptr<platform::TWindowTimer> WaitTimer;
std::vector<int32_t> GfxSubscriptions;

void ShowError(const std::string& text)
{
    MainForm->ShowMessage(text, platform::TDialogKind::Error);
}

std::string SettingsPath()
{
    return UserDataFolder + "settings.dat";
}

// The settings file must never stop the game from starting: a folder that cannot be written
// leaves the settings in memory only.
void SaveSettingsQuietly()
{
    try {
        SaveSettingsFile(SettingsPath());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvane: the settings cannot be saved: %s\n", e.what());
    }
}

void LoadTranslation()
{
    Translate = std::make_unique<TTranslate>();
    Translate->Init();
    Translate->LoadDictionary(Translate->GetLangID(GameSettings.languageID.Str()));
    if (!LanguageWindowNeeded(*Translate, GameSettings.languageID.Str()))
        return;
    platform::TLanguageWindowSetup setup;
    setup.Names = Translate->LanguageList;
    setup.Selected = LanguageWindowDefault(*Translate);
    const int32_t chosen = MainForm->ShowLanguageWindow(setup);
    GameSettings.languageID = LanguageWindowChoice(*Translate, chosen);
    Translate->Init();
    Translate->LoadDictionary(Translate->GetLangID(GameSettings.languageID.Str()));
    SaveSettingsQuietly();
}

void SetupGraphicsAndTimer()
{
    platform::Factory().UseProvider(MainForm->Surface() ? platform::TGfxProviderKind::OpenGL
                                                        : platform::TGfxProviderKind::Null);
    platform::TGfxEvents& events = platform::GfxEvents();
    GfxSubscriptions = {
        events.Subscribe(platform::evGfxCreate, [](platform::TGfxEventParam& p) { MainEvents.OnGfxCreate(p); }),
        events.Subscribe(platform::evGfxDestroy, [](platform::TGfxEventParam& p) { MainEvents.OnGfxDestroy(p); }),
        events.Subscribe(platform::evDeviceInit, [](platform::TGfxEventParam& p) { MainEvents.OnDeviceInit(p); }),
        events.Subscribe(platform::evDeviceCreated, [](platform::TGfxEventParam& p) { MainEvents.OnDeviceCreate(p); }),
        events.Subscribe(platform::evTimerReset, [](platform::TGfxEventParam& p) { MainEvents.OnTimerReset(p); }),
    };
    MainTimer.SetClock({[] { return MainForm->NowMs(); }, [](int32_t ms) { MainForm->SleepMs(ms); }});
    MainTimer.OnTimer = [](TGfxTimer&) { MainEvents.TimerEvent(); };
    MainTimer.OnProcess = [](TGfxTimer&) { MainEvents.ProcessEvent(); };
    MainTimer.SetSpeed(kMainTimerSpeed);
    MainTimer.SetMaxFPS(kStartMaxFPS);
    ArchiveSource = kArchiveFromProgramFolder;
}

// The audio library on the default device; false when it cannot be initialized at all.
bool StartAudio()
{
    if (!platform::BASS_Init(kDefaultAudioDevice, kAudioRate, 0, nullptr, nullptr)) {
        ShowError(fmt::format("{} fails, error code: {}", "BASS_Init", platform::BASS_ErrorGetCode()));
        return false;
    }
    if (!platform::BASS_Start())
        ShowError(fmt::format("{} fails, error code: {}", "BASS_Start", platform::BASS_ErrorGetCode()));
    if (platform::AudioDriverName() == "dummy")
        std::fprintf(stderr, "Quorvane: no sound device found, the game runs without sound\n");
    return true;
}

// The window's own handlers; whoever owns the host (the program or a test) gets the same game.
void ConnectHostEvents()
{
    platform::THostEvents& events = MainForm->Events;
    events.OnKeyDown = [](platform::TVirtualKey key, platform::TShiftState shift) { MainFormKeyDown(key, shift); };
    events.OnKeyUp = MainFormKeyUp;
    events.OnKeyPress = [](char16_t character) { MainFormKeyDown(0, 0, character); };
    events.OnMouseDown = [](platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) {
        MainFormMouseDown(button, shift, static_cast<float>(x), static_cast<float>(y));
    };
    events.OnMouseUp = [](platform::TMouseButton button, platform::TShiftState shift, int32_t x, int32_t y) {
        MainFormMouseUp(button, shift, static_cast<float>(x), static_cast<float>(y));
    };
    events.OnMouseMove = [](platform::TShiftState, int32_t x, int32_t y) {
        MainFormMouseMove(static_cast<float>(x), static_cast<float>(y));
    };
    events.OnMouseWheel = [](platform::TShiftState shift, int32_t wheelDelta, int32_t x, int32_t y) {
        bool handled = false;
        MainFormMouseWheel(shift, wheelDelta, x, y, handled);
    };
    MainForm->Events.OnResize = MainFormResize;
    MainForm->Events.OnClose = MainFormClose;
    MainForm->OnIdle = [] {
        if (CloseRequested())
            MainFormClose();
        else
            MainTimer.Idle();
    };
}

// An exit() from inside the loop (a library giving up on the process) still frees the GUI and
// the graphics in their order, before the static destructors free them in theirs. Registered
// once start-up has made the program-wide objects the shut-down touches, so it runs before
// their destructors.
void RegisterShutDownAtExit()
{
    static const bool registered = std::atexit(MainFormDestroy) == 0;
    (void)registered;
}

} // namespace

bool MainFormCreate(const std::string& programFolder, std::optional<std::uint64_t> seed)
{
    ConnectHostEvents();
    if (seed)
        RandSeed(*seed);
    else
        Randomize();
    std::filesystem::current_path(programFolder);
    SplashScreen = MainForm->ShowSplash("DATA/graphics/splash_screen.png");

    UserDataFolder = GetUserDataFolder();
    FormatSettings = ProgramFormatSettings();
    LogStart(kBuildName);
    MainForm->SetColorCursor("DATA/graphics/cursor.png", kCursorHotSpotX, kCursorHotSpotY);
    GameState.clockRunning = false;
    ForceDirectories(UserDataFolder);
    if (UserDataFolderLock.TryLock(UserDataFolder + kUserDataLockName) == TFileLock::tResult::HeldElsewhere)
        HaltWithError("The game is running already: its data folder " + UserDataFolder + " is in use.");

    try {
        if (const std::string notice = LoadSettingsFile(SettingsPath()); !notice.empty())
            std::fprintf(stderr, "Quorvane: %s\n", notice.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvane: the settings cannot be saved: %s\n", e.what());
    }
    DifficultyPresets = kDifficultyPresetTable;

    LoadTranslation();
    MainForm->SetCaption(Translate->GetTR("[GAME title]"));

    SetupGraphicsAndTimer();
    if (!StartAudio())
        return false;

    MainForm->SetMinClientSize(MinimumClientSize);
    if (GameSettings.fullScreen) {
        MainForm->SetClientSize(MainForm->ScreenSize());
    } else {
        MainForm->SetSizeable(true);
        MainForm->SetClientSize(MinimumClientSize);
    }
    MainForm->SetPosition(0, 0);
    const platform::TClientSize size = MainForm->ClientSize();
    DisplaySize = {size.Width, size.Height};
    ResetViewState();

    WaitTimer = std::make_unique<platform::TWindowTimer>(kSplashWaitMs, false);
    WaitTimer->OnTimer = [](platform::TWindowTimer&) { StartMainTimer(); };
    WaitTimer->SetEnabled(true);
    StartContentReadAhead();
    SaveFileVersion = kSaveFileVersion;
    GameState.difficulty = kStartDifficulty;
    GameState.freePlay = false;
    return true;
}

void StartMainTimer()
{
    if (WaitTimer)
        WaitTimer->SetEnabled(false);
    MainTimer.SetEnabled(true);
}

void EnableWaitTimer()
{
    if (WaitTimer)
        WaitTimer->SetEnabled(true);
}

bool WaitTimerEnabled()
{
    return WaitTimer && WaitTimer->Enabled();
}

void MainFormResize()
{
    const platform::TClientSize size = MainForm->ClientSize();
    DisplaySize = {size.Width, size.Height};
    if (GameDevice) {
        SwapChainSize = DisplaySize;
        GameDevice->Resize(0, SwapChainSize);
    }
    if (GameImages)
        ApplyScreenSize();
    if (auto* menu = dynamic_cast<TGUIpMainMenu*>(GUIMainMenu))
        menu->ResetData();
}

void MainFormClose()
{
    MainForm->Terminate();
}

void MainFormDestroy()
{
    MainTimer.SetEnabled(false);
    WaitTimer.reset();
    ReleaseGameGUI();
    ReleaseGraphics();
    platform::GfxDisconnect();
    for (const int32_t id : GfxSubscriptions)
        platform::GfxEvents().Unsubscribe(id);
    GfxSubscriptions.clear();
    ReleaseContent();
    UserDataFolderLock.Unlock();
}

void CloseSplashScreen()
{
    SplashScreen.reset();
}

int RunApplication(std::optional<std::uint64_t> seed)
{
    InstallCloseSignals();
    platform::ChooseSoftwareRasterizerThreads();
    std::unique_ptr<platform::THostWindow> host;
    try {
        // The sound output opens while the window loads its GL driver; StartAudio takes it over.
        host = platform::CreateHostWindow(platform::THostKind::Automatic, platform::AudioPrepareOutput,
                                          platform::AudioShutdown);
    } catch (const platform::EHostError& e) {
        std::fprintf(stderr, "Quorvane: %s\n", e.what());
        return 1;
    }
    MainForm = host.get();
    OpenMainMenuAtStart = true;

    int status = 0;
    try {
        if (MainFormCreate(ProgramFolder(), seed)) {
            RegisterShutDownAtExit();
            host->Run();
        } else {
            status = 1;
        }
    } catch (const EProgramHalt&) {
        status = 1;
    }
    MainFormDestroy();
    CloseSplashScreen();
    platform::AudioShutdown();
    MainForm = nullptr;
    return status;
}

} // namespace quorvane
