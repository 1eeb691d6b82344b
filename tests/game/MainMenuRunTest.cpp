// The whole way through the real program on the headless host, by scripted input only: the
// start-up opens the main menu, the new-game pages start a campaign, Esc leaves the game and
// comes back, and Quit saves and ends. Frames are drawn through OpenGL on an offscreen surface
// and kept as pictures in the build folder.

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeMessageBox.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HeadlessHostWindow.h"
#include "platform/window/InputCodes.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "shell/GfxTimer.h"
#include "shell/HeadlessGame.h"
#include "shell/MainForm.h"
#include "shell/UMain.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using MainMenuRun = fixtures::ProgramStateTest;

// The host's time moves on by frames of the loop.
void Play(platform::THeadlessHostWindow& host, double milliseconds)
{
    for (double t = 0; t < milliseconds && !host.Terminated(); t += 30) {
        host.AdvanceTime(30);
        host.RunPasses(1);
    }
}

// Where the player clicks: the middle of the first button of the open menu that passes the test.
const TGUIeButton* MenuButton(const std::function<bool(const TGUIeButton&)>& test)
{
    if (!GUIMainMenu)
        return nullptr;
    for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i)
        if (auto* button = dynamic_cast<const TGUIeButton*>(GUIMainMenu->container->GetItem(i));
            button && test(*button))
            return button;
    return nullptr;
}
const TGUIeButton* MenuButton(int32_t id)
{
    return MenuButton([id](const TGUIeButton& b) { return b.ID == id && b.HintText.empty(); });
}
const TGUIeButton* NextButton()
{
    return MenuButton([](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button next]"); });
}

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    ASSERT_NE(element, nullptr);
    const int32_t x = static_cast<int32_t>(element->X()) + element->Width() / 2;
    const int32_t y = static_cast<int32_t>(element->Y()) + element->Height() / 2;
    host.PostMouseMove(x, y);
    host.PostMouseDown(platform::mbLeft, x, y);
    host.PostMouseUp(platform::mbLeft, x, y);
    Play(host, 90);
}

void PressEscape(platform::THeadlessHostWindow& host)
{
    host.PostKeyDown(platform::VK_ESCAPE);
    host.PostKeyUp(platform::VK_ESCAPE);
    Play(host, 90);
}

// The frame now on the screen, kept as a PNG.
std::vector<uint32_t> Screenshot(const std::string& name)
{
    std::vector<uint32_t> pixels;
    platform::TPoint2i size;
    auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
    if (!device || !device->ReadPixels(nullptr, pixels, size))
        return {};
    const fs::path folder = fs::path(QV_BUILD_DIR) / "screenshots";
    fs::create_directories(folder);
    EXPECT_TRUE(platform::SavePngScreenshot((folder / name).string(), pixels, size));
    return pixels;
}

// How many pixels of the rectangle differ between two frames of 1100 x 768, and whether the
// first one is more than a flat fill there.
int Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0, int x1, int y1,
              bool& varied)
{
    int differ = 0;
    varied = false;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 1100 + static_cast<std::size_t>(x);
            differ += (a[i] & 0xF0F0F0) != (b[i] & 0xF0F0F0);
            varied = varied || (a[i] & 0xF0F0F0) != (a[static_cast<std::size_t>(y0) * 1100 + x0] & 0xF0F0F0);
        }
    return differ;
}

TEST_F(MainMenuRun, FromTheMenuIntoAGameAndOutThroughQuit)
{
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.mainMenu = true;
    setup.pictures = true;
    std::string error;
    if (!game.Start(setup, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();
    Play(host, 300);

    // The menu shows, with no game to continue.
    ASSERT_NE(GUIMainMenu, nullptr);
    EXPECT_TRUE(host.Visible());
    EXPECT_FALSE(MenuButton(0)->ButtonEnabled());
    const std::vector<uint32_t> menu = Screenshot("run-main-menu.png");

    // New game, the campaign, then Next through the country, colour and difficulty pages.
    GameSettings.tutorialDone = true;
    ClickAt(host, MenuButton(1));
    ClickAt(host, MenuButton(10));
    for (int page = 0; page < 4 && GUIMainMenu; ++page)
        ClickAt(host, NextButton());
    ASSERT_EQ(GUIMainMenu, nullptr) << "the game did not start";
    EXPECT_TRUE(GameExists);
    // The wait timer starts the main loop a second later.
    const TDateTime started = GameState.gameDate;
    Play(host, 1500);
    EXPECT_TRUE(MainTimer.Enabled());
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_GT(GameState.gameDate, started);
    ASSERT_NE(GUIMission, nullptr);
    EXPECT_TRUE(GUIMission->baseGUI->ObjectVisible());
    const std::vector<uint32_t> view = Screenshot("run-new-game.png");

    ASSERT_EQ(menu.size(), 1100u * 768u);
    ASSERT_EQ(view.size(), menu.size());
    bool varied = false;
    // The panel of the menu, and the HUD's control bar along the top of the game's view.
    EXPECT_GT(Differing(menu, view, 382, 112, 717, 655, varied), 335 * 543 / 2);
    EXPECT_TRUE(varied);
    EXPECT_GT(Differing(view, menu, 0, 0, 1100, 60, varied), 1100 * 60 / 2);
    EXPECT_TRUE(varied);

    // Esc shows the menu with Continue enabled; Continue returns to the game.
    PressEscape(host);
    ASSERT_NE(GUIMainMenu, nullptr);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_TRUE(MenuButton(0)->ButtonEnabled());
    ClickAt(host, MenuButton(0));
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_TRUE(GameState.clockRunning);

    // Esc, Quit, Yes: the autosave is written and the program ends.
    const std::string autosave = UserDataFolder + "autosave.dat";
    fs::remove(autosave, ignored);
    PressEscape(host);
    ClickAt(host, MenuButton(6));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    ClickAt(host, GUIMenuMessageBox->buttons[0]);
    EXPECT_TRUE(host.Terminated());
    EXPECT_TRUE(fs::exists(autosave));
}

} // namespace
} // namespace quorvane
