#include "shell/UMain.h"

#include "core/GfxArchives.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/FileUtils.h"
#include "platform/gfx/GfxFactory.h"
#include "shell/GfxTimer.h"
#include "shell/MainForm.h"
#include "shell/MainLoop.h"
#include "shell/MedalPopup.h"

#include <array>
#include <cstdio>
#include <filesystem>

namespace quorvane {

TMain MainEvents;
platform::TGfxDevice* GameDevice = nullptr;
platform::TGfxCanvas* GameCanvas = nullptr;
platform::TGfxRenderTargets* GameRenderTargets = nullptr;

namespace {

struct TContentFolder {
    const char* Folder;
    const char* Title; // as the error message names it
};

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

bool ContentLoaded = false;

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

void TMain::OnGfxCreate(platform::TGfxEventParam&) { CreateGraphicsAndOpenArchives(); }
void TMain::OnGfxDestroy(platform::TGfxEventParam&) {}
void TMain::OnDeviceInit(platform::TGfxEventParam&) { AddMainSwapChain(); }
void TMain::OnTimerReset(platform::TGfxEventParam&) { MainTimer.Reset(); }
void TMain::OnDeviceCreate(platform::TGfxEventParam& param) { param.Success = LoadContentAndCreateWorld(); }
void TMain::TimerEvent() { RunFrame(); }
void TMain::ProcessEvent() { ProcessGameTick(); }
void TMain::RenderEvent() { RenderFrame(); }
void TMain::RenderLayerMedalGot() { DrawMedalPopup(); }

void HaltWithError(const std::string& message)
{
    std::fprintf(stderr, "Quorvane: %s\n", message.c_str());
    if (MainForm)
        MainForm->ShowMessage(message, platform::TDialogKind::Error);
    throw EProgramHalt(message);
}

void CreateGraphicsAndOpenArchives()
{
    platform::TGfxFactory& factory = platform::Factory();
    GameDevice = factory.CreateDevice().release();
    GameCanvas = factory.CreateCanvas().release();
    GameImages = new TGfxImages();
    GameRenderTargets = new platform::TGfxRenderTargets(GameDevice);
    if (GameCanvas) {
        GameCanvas->SetAntialias(false);
        GameCanvas->SetMipMapping(false);
    }

    ArchiveSource = 0;
    const std::string current = std::filesystem::current_path().string() + "/";
    for (const TContentFolder& content : ContentFolders) {
        const std::string folder = current + content.Folder;
        std::vector<std::string> files;
        ListFiles(folder, "*.asvf", files);
        if (files.empty())
            HaltWithError(std::string("Content data files missing: ") + content.Title);
        for (const std::string& file : files) {
            tMediaFile media;
            media.MediaFileName = file;
            media.MediaFile = std::make_unique<TGfxArchive>();
            media.MediaFile->SetOpenMode(aomReadOnly);
            media.MediaFile->SetFileName(folder + file);
            MediaFiles.push_back(std::move(media));
        }
    }
}

void AddMainSwapChain()
{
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
    TGfxArchive* fontArchive = FindFontArchive();
    if (!fontArchive)
        HaltWithError("Font file missing.");
    GameImages->AddFromArchive("tahoma9b.image", *fontArchive, false);

    for (tMediaFile& media : MediaFiles)
        AddArchiveImages(*GameImages, *media.MediaFile, media.MediaFileName.Str());

    ApplyScreenSize();
    CloseSplashScreen();
    if (MainForm)
        MainForm->Show();
    ContentLoaded = true;
    return true;
}

void ReleaseContent()
{
    MediaFiles.clear();
    ContentLoaded = false;
}

void ApplyScreenSize()
{
    if (!GameRenderTargets)
        return;
    GameRenderTargets->RemoveAll();
    GameRenderTargets->Add(2, DisplaySize.x, DisplaySize.y, platform::apf_A8R8G8B8);
}

} // namespace quorvane
