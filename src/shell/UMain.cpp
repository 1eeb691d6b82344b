/*
 * Builds the game's graphics, content and GUI, and takes them down again. TMain's handlers hand
 * device and loop events to plain functions. CreateGraphicsAndOpenArchives fills MediaFiles, from
 * which LoadContentAndCreateWorld reads the font, images and definitions before it sets up the
 * world and the GUI. The stages share global objects and later ones use what earlier ones made, so
 * their order matters, as does the order of release: the GUI holds the fonts and canvas and must
 * go before the graphics.
 */
#include "shell/UMain.h"

#include "core/GfxArchives.h"
#include "core/GfxFonts.h"
#include "core/DefinitionDispatch.h"
#include "core/GfxImages.h"
#include "core/ImageReadAhead.h"
#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "core/rtl/FileUtils.h"
#include "gui/UGUI.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/GameWorld.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMap.h"
#include "simulation/UTod.h"
#include "simulation/URoad.h"
#include "platform/gfx/GfxFactory.h"
#include "platform/memory/SystemMemory.h"
#include "simulation/GameClock.h"
#include "shell/ContentFiles.h"
#include "shell/GfxTimer.h"
#include "shell/MainForm.h"
#include "shell/MainFormInput.h"
#include "shell/MainLoop.h"
#include "shell/MapWorld.h"
#include "shell/MedalPopup.h"
#include "shell/ShellMenuHost.h"
#include "simulation/UAI.h"
#include "simulation/UAlerts.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UClimate.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <array>
#include <cstdio>
#include <filesystem>

namespace quorvane {

TMain MainEvents;
std::unique_ptr<platform::TGfxDevice> GameDevice;
std::unique_ptr<platform::TGfxCanvas> GameCanvas;
std::unique_ptr<platform::TGfxRenderTargets> GameRenderTargets;
std::unique_ptr<TGfxFonts> GameFonts;

namespace {

// The GUI root and the hint timer with its handler; GUIRoot, GUIHintTimer and GUIHintOnTimer
// point at them while they live.
std::unique_ptr<TGUI> GameGUI;
std::unique_ptr<TGUIHintOnTimer> GameHintHandler;
// The timer's callback uses the handler, so the timer is made after it and freed before it.
std::unique_ptr<platform::TWindowTimer> GameHintTimer;

constexpr float kGUIFlashSpeed = 10.0f;
constexpr int32_t kHintTimerIntervalMs = 500;
// Above every window a screen opens, so that screen-wide elements stay on top.
constexpr int32_t kScreenWindowZ = 9900;
// Passed as the skin of ScreenWindow.
constexpr uint8_t kScreenWindowFont = 255;

struct TContentFolder {
    const char* Folder;
    const char* Title; // as the error message names it
};

// This order is also the order of the archives in MediaFiles, and so the order in which their
// images are added.
constexpr std::array<TContentFolder, 10> ContentFolders{{
    {"DATA/graphics/", "Graphics"},
    {"DATA/graphics/climate/", "Climate"},
    {"DATA/graphics/Plants/", "Plants"},
    {"DATA/graphics/Products/", "Products"},
    {"DATA/graphics/Animals/", "Animals"},
    {"DATA/graphics/Buildings/", "Buildings"},
    {"DATA/graphics/Vehicles/", "Vehilces"},
    {"DATA/graphics/Fertilizers/", "Fertilizers"},
    {"DATA/graphics/Sprays/", "Sprays"},
    {"DATA/graphics/Workers/", "Farm workers"},
}};

// Set at the end of a full load, so that a further device creation does not build the world twice.
bool ContentLoaded = false;

// Null unless StartContentReadAhead was called; the load takes what it holds and then frees it.
std::unique_ptr<TImageReadAhead> ContentReadAhead;

// The names of the "*.asvf" files directly in a content folder, in listing order.
std::vector<std::string> ContentArchives(const std::string& folder)
{
    std::vector<std::string> files;
    ListFiles(folder, "*.asvf", files);
    return files;
}

std::string ContentFolderPath(const TContentFolder& content)
{
    // Built from the working directory at each call, so that directory must stay the same from the
    // read-ahead to the end of loading.
    return std::filesystem::current_path().string() + "/" + content.Folder;
}

// A content file that is there but cannot be read whole. The game would run without some of its
// pictures or records, and quitting it would write that game over the autosave, so it stops.
[[noreturn]] void HaltOnDamagedContent(const std::string& file)
{
    HaltWithError("Content data file damaged: " + file);
}

// An archive's file as the player finds it, below the program's folder.
std::string ContentFileOf(const TGfxArchive& archive)
{
    // With /games/farm as the working directory, /games/farm/DATA/graphics/Fonts.asvf becomes
    // DATA/graphics/Fonts.asvf.
    return std::filesystem::path(archive.FileName()).lexically_relative(std::filesystem::current_path()).string();
}

// The last archive named exactly "Fonts.asvf", or nil.
TGfxArchive* FindFontArchive()
{
    TGfxArchive* found = nullptr;
    for (tMediaFile& media : MediaFiles)
        if (media.MediaFileName.Str() == "Fonts.asvf")
            found = media.MediaFile.get();
    return found;
}

} // namespace

bool OpenMainMenuAtStart = false;

void TMain::OnGfxCreate(platform::TGfxEventParam&)
{
    CreateGraphicsAndOpenArchives();
}
void TMain::OnGfxDestroy(platform::TGfxEventParam&) {}
void TMain::OnDeviceInit(platform::TGfxEventParam&)
{
    AddMainSwapChain();
}
void TMain::OnTimerReset(platform::TGfxEventParam&)
{
    MainTimer.Reset();
}
void TMain::OnDeviceCreate(platform::TGfxEventParam& param)
{
    // The load returns true or leaves by EProgramHalt, so a failed load is not reported through
    // Success.
    param.Success = LoadContentAndCreateWorld();
}
void TMain::TimerEvent()
{
    RunFrame();
}
void TMain::ProcessEvent()
{
    ProcessGameTick();
}
void TMain::RenderEvent()
{
    RenderFrame();
}
void TMain::RenderLayerHud()
{
    DrawHudOverlay();
}
void TMain::RenderLayerMedalGot()
{
    DrawMedalPopup();
}
void TMain::Sound_ButtonClick(TGUIObject* sender)
{
    PlayButtonClickSound(sender);
}
void TMain::Sound_WindowAppear(TGUIObject* sender)
{
    PlayWindowAppearSound(sender);
}

void HaltWithError(const std::string& message)
{
    // Written to stderr first, since the form may not exist yet and its message may wait for the
    // player.
    std::fprintf(stderr, "Quorvane: %s\n", message.c_str());
    if (MainForm)
        MainForm->ShowMessage(message, platform::TDialogKind::Error);
    // Throwing instead of exiting lets the callers' local objects be destroyed on the way out.
    throw EProgramHalt(message);
}

void CreateGraphicsAndOpenArchives()
{
    platform::TGfxFactory& factory = platform::Factory();
    GameDevice = factory.CreateDevice();
    // A frame that would show what the screen shows already is neither drawn nor presented.
    if (GameDevice)
        GameDevice->SetKeepUnchangedPictures(true);
    GameCanvas = factory.CreateCanvas();
    GameImages = std::make_unique<TGfxImages>();
    GameRenderTargets = std::make_unique<platform::TGfxRenderTargets>(GameDevice.get());
    if (GameCanvas) {
        GameCanvas->SetAntialias(false);
        GameCanvas->SetMipMapping(false);
    }
    GameFonts = std::make_unique<TGfxFonts>();
    GameFonts->SetImages(GameImages.get());
    GameFonts->SetCanvas(GameCanvas.get());
    // A plain pointer is handed over, which ReleaseGraphics takes back before it frees the canvas.
    SetDayNightCanvas(GameCanvas.get());

    ArchiveSource = kArchiveFromPath;
    for (const TContentFolder& content : ContentFolders) {
        const std::string folder = ContentFolderPath(content);
        const std::vector<std::string> files = ContentArchives(folder);
        // One empty folder is enough to stop the game, and the message names it by its title.
        if (files.empty())
            HaltWithError(std::string("Content data files missing: ") + content.Title);
        for (const std::string& file : files) {
            tMediaFile media;
            media.MediaFileName = file;
            media.MediaFile = std::make_unique<TGfxArchive>();
            media.MediaFile->SetOpenMode(aomReadOnly);
            media.MediaFile->SetFileName(folder + file);
            if (!media.MediaFile->Ready())
                HaltOnDamagedContent(content.Folder + file);
            // Only the owning pointer moves; the archive stays at its address, so pointers to it
            // survive the growth of MediaFiles.
            MediaFiles.push_back(std::move(media));
        }
    }
}

void AddMainSwapChain()
{
    // Without a form or a device nothing is added, and SwapChainSize keeps its value.
    if (!MainForm || !GameDevice)
        return;
    const platform::TClientSize size = MainForm->ClientSize();
    SwapChainSize = {size.Width, size.Height};
    GameDevice->AddSwapChain(MainForm->Surface(), SwapChainSize);
}

bool LoadContentAndCreateWorld()
{
    if (ContentLoaded)
        return true;
    platform::KeepAllocatorThresholdsFixed();
    TGfxArchive* fontArchive = FindFontArchive();
    if (!fontArchive)
        HaltWithError("Font file missing.");
    // The font inserted next names this image, so the image is added first.
    GameImages->AddFromArchive("tahoma9b.image", *fontArchive, false);
    MainFontIndex = GameFonts->Insert("DATA/graphics/Fonts.asvf | tahoma9b.xml", "tahoma9b.image");
    TGfxFont* mainFont = GameFonts->Items(MainFontIndex);
    // Every text of the game is drawn with this font: without it there is nothing to show. The
    // archive is there, so its font records are what is wrong.
    if (!mainFont)
        HaltOnDamagedContent(ContentFileOf(*fontArchive));
    if (const std::string fault = ContentFilesFault(); !fault.empty())
        HaltWithError(fault);

    std::vector<TImageArchive> imageArchives;
    for (const tMediaFile& media : MediaFiles)
        imageArchives.push_back({media.MediaFile.get(), media.MediaFileName.Str()});
    // Images and definitions both add to this list before it is looked at; the player is told of
    // the first damaged archive only.
    std::vector<const TGfxArchive*> damaged;
    // The archives are passed as plain pointers owned by MediaFiles, which must not be cleared
    // meanwhile. The read-ahead may be null here.
    AddArchiveImages(*GameImages, imageArchives, ContentReadAhead.get(), &damaged);
    ContentReadAhead.reset();
    // Set before the definition records are read, so that the country records among them reach the
    // climate parser.
    CountryDefinitionReader = [](int32_t archive, int32_t record, const std::vector<std::string>& lines) {
        ParseClimateDescription(archive, record, lines);
    };
    ReadAllDefinitionRecords(&damaged);
    if (!damaged.empty())
        HaltOnDamagedContent(ContentFileOf(*damaged.front()));
    BuildProductChains();
    GameWorld.Create();
    TerritoryOwnerOfCell = TerritoryOwnerOfGroundCell;
    MonthlyAutosave = true;
    InstallScreensView();
    InstallShellMenuHost();

    CreateGameGUI();
    // One tutorial window for every tutorial game, with copies of the catalogue entries that
    // a tutorial game changes.
    GUITutorial = GUIRoot->AddNew<TGUIpTutorial>();
    GUITutorial->ItemConfiguration(true);
    PanelPinned = false;
    PanelJustOpened = false;
    InitRoadData();

    CreateMapWorld();
    // Comes after CreateMapWorld because it sizes the level as well as the GUI.
    ApplyScreenSize();
    mainFont->SetKerning(0.0f);
    StartMenuMusic();
    // Set only when all steps above have passed; a halt on the way leaves it false.
    ContentLoaded = true;
    if (OpenMainMenuAtStart && !GUIMainMenu)
        GUIMainMenu = GUIRoot->AddNew<TGUIpMainMenu>();
    return true;
}

void ShowMainWindowOnce()
{
    // Does nothing while the form is visible, so it can be called repeatedly.
    if (!MainForm || MainForm->Visible())
        return;
    CloseSplashScreen();
    MainForm->Show();
}

void StartContentReadAhead()
{
    // Lists the same files in the same order as CreateGraphicsAndOpenArchives. An empty folder
    // adds no path here; the stop with a message is left to that function.
    std::vector<std::string> paths;
    for (const TContentFolder& content : ContentFolders) {
        const std::string folder = ContentFolderPath(content);
        for (const std::string& file : ContentArchives(folder))
            paths.push_back(folder + file);
    }
    ContentReadAhead = std::make_unique<TImageReadAhead>(paths);
}

void ReleaseContent()
{
    // The autosave must be finished before the world and the catalogues are freed.
    WaitForAutosave();
    ContentReadAhead.reset();
    GameWorld.Release();
    ClearCatalogues();
    ClimateDataArray.clear();
    MediaFiles.clear();
    // A new load is possible after this, but the archives must be opened again first, or it halts
    // for want of the font file.
    ContentLoaded = false;
}

void CreateGameGUI()
{
    // The root gets plain pointers to the fonts and the canvas, so both must outlive it.
    GameGUI = std::make_unique<TGUI>(GameFonts.get(), MainFontIndex, GameCanvas.get());
    GUIRoot = GameGUI.get();
    GUIRoot->SetFlashSpeed(kGUIFlashSpeed);
    // With no form the size is left as it is until ApplyScreenSize sets it from DisplaySize.
    if (MainForm) {
        const platform::TClientSize size = MainForm->ClientSize();
        GUIRoot->ScreenWidth = size.Width;
        GUIRoot->ScreenHeight = size.Height;
    }
    GUIRoot->SetHintBackgroundImage(GameImages.get(), "hint_0");
    GUIRoot->SetSound_ButtonClick([](TGUIObject* sender) { MainEvents.Sound_ButtonClick(sender); });
    GUIRoot->SetSound_WindowAppear([](TGUIObject* sender) { MainEvents.Sound_WindowAppear(sender); });

    GameHintHandler = std::make_unique<TGUIHintOnTimer>();
    GUIHintOnTimer = GameHintHandler.get();
    GameHintTimer = std::make_unique<platform::TWindowTimer>(kHintTimerIntervalMs, true);
    GUIHintTimer = GameHintTimer.get();
    // Looks up GUIHintOnTimer at each tick without testing it for null, so the timer must not run
    // once that pointer is cleared.
    GUIHintTimer->OnTimer = [](platform::TWindowTimer& sender) { GUIHintOnTimer->OnTimer(sender); };

    CreateGUIMouseEvents();
    ScreenWindow = GUIRoot->AddNew<TGUIeWindow>({.skin = kScreenWindowFont, .frameless = true, .noBackground = true});
    ScreenWindow->SetZ(kScreenWindowZ);
}

void ReleaseGameGUI()
{
    // The timer goes first so that no tick can reach the handler freed after it.
    GUIHintTimer = nullptr;
    GameHintTimer.reset();
    GUIHintOnTimer = nullptr;
    GameHintHandler.reset();
    ScreenWindow = nullptr;
    // The menu's elements and the tutorial's go with the root.
    GUIMainMenu = nullptr;
    GUITutorial = nullptr;
    GUIMenuMessageBox = nullptr;
    GUIPleaseWait = nullptr;
    CountryDescriptionLabel = ColourDescriptionLabel = nullptr;
    CountryImage = ColourImage = nullptr;
    // These lists can outlive the GUI, so they drop their panels before the root frees its
    // elements.
    if (BuildingList)
        BuildingList->ForgetPanels();
    if (TerritoryList)
        TerritoryList->ForgetPanels();
    ReleaseGUIMission();
    GameGUI.reset();
    GUIRoot = nullptr;
    ReleaseGUIMouseEvents();
}

// Call this after ReleaseGameGUI. The fonts go first because they hold pointers to the images and
// the canvas, and the device goes last because the render targets were made with it.
void ReleaseGraphics()
{
    const auto quietly = [](auto& owner) {
        try {
            owner.reset();
        } catch (...) {
            // Shut-down goes on whatever a graphics object raised while being freed.
        }
    };
    quietly(GameFonts);
    quietly(GameImages);
    // Cleared before the canvas is freed, so that the day and night drawing is not left with a
    // dead pointer.
    SetDayNightCanvas(nullptr);
    quietly(GameCanvas);
    quietly(GameRenderTargets);
    // reset() clears GameDevice before the device is freed, so nothing freed with it sees a
    // half-destroyed device.
    quietly(GameDevice);
}

void PlayButtonClickSound(TGUIObject* sender)
{
    // The cast gives null for a null sender as well as for another kind of element, and both stay
    // silent.
    const auto* button = dynamic_cast<const TGUIeButton*>(sender);
    if (!button)
        return;
    switch (button->ClickSound) {
    case 1: PlaySoundEffect("/buttons/button1.wav", 0.0f, 0.5f); break;
    case 2: PlaySoundEffect("/buttons/button2.wav", 0.0f, 0.5f); break;
    case 3: PlaySoundEffect("/buttons/button3.wav", 0.0f, 0.5f); break;
    default: break;
    }
}

void PlayWindowAppearSound(TGUIObject* sender)
{
    const auto* window = dynamic_cast<const TGUIeWindow*>(sender);
    if (window && window->AppearSound() == 1)
        PlaySoundEffect("/windows/popup.wav", 0.0f, 1.0f);
}

void ApplyScreenSize()
{
    // Each part is tested on its own, so this also works while the GUI, the mission panel or the
    // render targets do not exist.
    if (GUIRoot) {
        GUIRoot->ScreenWidth = DisplaySize.x;
        GUIRoot->ScreenHeight = DisplaySize.y;
    }
    if (GUIMission)
        GUIMission->RefreshScreenPos();
    if (!GameRenderTargets)
        return;
    // The old targets are removed first; otherwise each change of size would add another set
    // behind them.
    GameRenderTargets->RemoveAll();
    GameRenderTargets->Add(kScreenRenderTargets, DisplaySize.x, DisplaySize.y, platform::apf_A8R8G8B8);
    // The level targets and the engines' views follow the zoom, as a zoom step sizes them.
    SizeLevelToScreen();
}

} // namespace quorvane
