#pragma once

// The real program on the headless host with the built content pack beside it, driven by input
// posted to the host: its start, the clicks, the passing of time and the frames kept as pictures
// that the end-to-end tests share.

#include "core/DefinitionRecords.h"
#include "core/rtl/FileUtils.h"
#include "gui/UGUIeButton.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HeadlessHostWindow.h"
#include "shell/HeadlessGame.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/MissionWindows.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::fixtures {

// The built pack where the program looks for its DATA folder.
inline void LinkBuiltPack()
{
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
}

// The program started drawing through OpenGL, with the built pack.
inline bool StartWithPictures(THeadlessGame& game, tHeadlessGameSetup setup, std::string& error)
{
    LinkBuiltPack();
    setup.pictures = true;
    return game.Start(setup, error);
}

// The host's time moves on by frames of the running loop.
inline void PlayFor(platform::THeadlessHostWindow& host, double milliseconds)
{
    for (double t = 0; t < milliseconds && !host.Terminated(); t += 30) {
        host.AdvanceTime(30);
        host.RunPasses(1);
    }
}

// For a game whose ticks the test runs by hand: the host delivers what was posted and the
// game's frames are drawn here.
inline void PlayFrames(platform::THeadlessHostWindow& host, int frames = 3)
{
    for (int i = 0; i < frames; ++i) {
        host.AdvanceTime(30);
        host.RunPasses(1);
        RunFrame();
    }
}

// A left click in the middle of the element posted to the host; false, with the failure told,
// when there is no element.
[[nodiscard]] inline bool PostClick(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    if (!element) {
        ADD_FAILURE() << "no element to click";
        return false;
    }
    const int32_t x = static_cast<int32_t>(element->X()) + element->Width() / 2;
    const int32_t y = static_cast<int32_t>(element->Y()) + element->Height() / 2;
    host.PostMouseMove(x, y);
    host.PostMouseDown(platform::mbLeft, x, y);
    host.PostMouseUp(platform::mbLeft, x, y);
    return true;
}

// The program on its main menu with pictures, after its first frames.
inline bool StartOnTheMenu(THeadlessGame& game, std::string& error)
{
    tHeadlessGameSetup setup;
    setup.mainMenu = true;
    if (!StartWithPictures(game, setup, error))
        return false;
    PlayFor(game.Host(), 300);
    return true;
}

// The first button of the open main menu that passes the test.
inline const TGUIeButton* MenuButton(const std::function<bool(const TGUIeButton&)>& test)
{
    if (!GUIMainMenu)
        return nullptr;
    for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i)
        if (auto* button = dynamic_cast<const TGUIeButton*>(GUIMainMenu->container->GetItem(i));
            button && test(*button))
            return button;
    return nullptr;
}
inline const TGUIeButton* MenuButton(int32_t id)
{
    return MenuButton([id](const TGUIeButton& b) { return b.ID == id && b.HintText.empty(); });
}
inline const TGUIeButton* NextButton()
{
    return MenuButton([](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button next]"); });
}

// A click on the element, then a moment of frames for what it opens.
inline void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    if (PostClick(host, element))
        PlayFor(host, 60);
}

// A new campaign from the open main menu, as a player starts one: New game, the campaign and
// Next through the pages, then the first frames of the map; false when the menu stays.
[[nodiscard]] inline bool StartCampaignFromTheMenu(platform::THeadlessHostWindow& host)
{
    GameSettings.tutorialDone = true;
    ClickAt(host, MenuButton(1));
    ClickAt(host, MenuButton(10));
    for (int page = 0; page < 4 && GUIMainMenu; ++page)
        ClickAt(host, NextButton());
    if (GUIMainMenu)
        return false;
    PlayFor(host, 1500);
    return true;
}

// Where a picture of the name is kept in the build folder.
inline std::string PicturePath(const std::string& name)
{
    const std::filesystem::path folder = std::filesystem::path(QV_BUILD_DIR) / "screenshots";
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// The frame now on the screen, kept as a PNG in the build folder; empty without OpenGL.
inline std::vector<uint32_t> Screenshot(const std::string& name)
{
    std::vector<uint32_t> pixels;
    platform::TPoint2i size;
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    if (!device || !device->ReadPixels(nullptr, pixels, size))
        return {};
    EXPECT_TRUE(platform::SavePngScreenshot(PicturePath(name), pixels, size));
    return pixels;
}

} // namespace quorvane::fixtures
