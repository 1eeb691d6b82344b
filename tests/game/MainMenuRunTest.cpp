// The whole way through the real program on the headless host, by scripted input only: the
// start-up opens the main menu, the new-game pages start a campaign, Esc leaves the game and
// comes back, and Quit saves and ends. Frames are drawn through OpenGL on an offscreen surface
// and kept as pictures in the build folder.

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "gui/UGUIConst.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeHint.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeSpinEdit.h"
#include "game/HostRunFixture.h"
#include "game/ReadableTexts.h"
#include "platform/window/HeadlessHostWindow.h"
#include "platform/window/InputCodes.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "shell/GfxTimer.h"
#include "shell/HeadlessGame.h"
#include "shell/MainForm.h"
#include "shell/UMain.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

using MainMenuRun = fixtures::ProgramStateTest;
using MenuPagesEndToEnd = fixtures::ProgramStateTest;

using fixtures::ExpectReadable;
using fixtures::MenuButton;
using fixtures::NextButton;
using fixtures::PlayFor;
using fixtures::Screenshot;
using fixtures::StartOnTheMenu;

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    if (fixtures::PostClick(host, element))
        PlayFor(host, 90);
}

void PressEscape(platform::THeadlessHostWindow& host)
{
    host.PostKeyDown(platform::VK_ESCAPE);
    host.PostKeyUp(platform::VK_ESCAPE);
    PlayFor(host, 90);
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
    THeadlessGame game;
    std::string error;
    if (!StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();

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
    PlayFor(host, 1500);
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
    std::error_code ignored;
    fs::remove(autosave, ignored);
    PressEscape(host);
    ClickAt(host, MenuButton(6));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    ClickAt(host, GUIMenuMessageBox->buttons[0]);
    EXPECT_TRUE(host.Terminated());
    EXPECT_TRUE(fs::exists(autosave));
}

bool Overlap(const TGUIObject& a, const TGUIObject& b)
{
    return a.X() < b.X() + float(b.Width()) && b.X() < a.X() + float(a.Width()) && a.Y() < b.Y() + float(b.Height()) &&
           b.Y() < a.Y() + float(a.Height());
}

// Every page of a new game, a hint, the balloon of a long operation, the HUD and the quit
// question: each text stands clear of the others and reads on its background.
TEST_F(MainMenuRun, EveryTextReadsOnItsBackground)
{
    THeadlessGame game;
    std::string error;
    if (!StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();
    ExpectReadable(Screenshot("read-main-menu.png"), *GUIRoot, "main menu");

    GameSettings.tutorialDone = true;
    ClickAt(host, MenuButton(1));
    // The hint timer shows Next's hint over the page.
    const TGUIeButton* next = NextButton();
    ASSERT_NE(next, nullptr);
    host.PostMouseMove(int32_t(next->X()) + 5, int32_t(next->Y()) + 5);
    PlayFor(host, 1200);
    ASSERT_NE(GUIHint, nullptr);
    EXPECT_EQ(GUIHint->HintRenderColor >> 24, 255u) << "the button below shows through the balloon";
    ExpectReadable(Screenshot("read-hint.png"), *GUIRoot, "hint");
    host.PostMouseMove(0, 0);
    PlayFor(host, 600);

    ClickAt(host, MenuButton(10));
    ClickAt(host, NextButton());
    ExpectReadable(Screenshot("read-country.png"), *GUIRoot, "country page");
    ClickAt(host, NextButton());
    ExpectReadable(Screenshot("read-colour.png"), *GUIRoot, "colour page");
    ClickAt(host, NextButton());
    for (int32_t difficulty = 2; difficulty >= 0; --difficulty) {
        ClickAt(host, MenuButton(difficulty));
        host.PostMouseMove(0, 0);
        PlayFor(host, 90);
        ExpectReadable(Screenshot("read-difficulty-" + std::to_string(difficulty) + ".png"), *GUIRoot,
                       "difficulty " + std::to_string(difficulty));
    }

    // The balloon that a long operation shows covers none of the page's texts.
    {
        const TLongOperation operation;
        ASSERT_NE(GUIPleaseWait, nullptr);
        const std::vector<uint32_t> frame = Screenshot("read-please-wait.png");
        ExpectReadable(frame, *GUIPleaseWait->container, "please wait");
        for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i) {
            const TGUIObject* item = GUIMainMenu->container->GetItem(i);
            if (const auto* label = dynamic_cast<const TGUIeLabel*>(item); label && label->ObjectVisible()) {
                EXPECT_FALSE(Overlap(*GUIPleaseWait, *label)) << label->OutText();
            }
        }
    }

    ClickAt(host, NextButton());
    ASSERT_EQ(GUIMainMenu, nullptr) << "the game did not start";
    PlayFor(host, 1500);
    ASSERT_NE(GUIMission, nullptr);
    const auto* bar = dynamic_cast<const TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    ASSERT_NE(bar, nullptr);
    // The date and time stand beside the weather button, not on it.
    EXPECT_GE(bar->GUIGameTime->X(), bar->GUIWeather->X() + float(bar->GUIWeather->Width()) + 4);
    // The dial turns about a centre on the screen, so the lower half its frame shows stands whole
    // below the top edge.
    const TGUIeImage* dial = bar->GUIDayNightCycle;
    EXPECT_GE(dial->Y() + float(dial->Height()) / 2, 0.0f);
    ExpectReadable(Screenshot("read-hud.png"), *bar->container, "HUD bar");

    // A text window's message, and the territory window with every reason a strip can have.
    MissionData->CreateTextWindow(TranslatedName("[GUI BUILDING CAN'T SELL BASE BUILDING]"), false, true);
    ASSERT_NE(GUITextWindow, nullptr);
    PlayFor(host, 90);
    ExpectReadable(Screenshot("read-text-window.png"), *GUITextWindow->container, "text window");
    FreeTextWindowOK();
    MissionData->CreateGUIRentBuySellTerritory(true, -1);
    TGUIpRentBuySellTerritory* territory = OpenTerritoryWindow();
    ASSERT_NE(territory, nullptr);
    territory->territorySizeX = 2;
    territory->territorySizeY = 120;
    territory->enableBuyRent = kAreaNotFree | kAreaWithoutRoad;
    territory->RefreshData();
    PlayFor(host, 90);
    ExpectReadable(Screenshot("read-territory.png"), *territory->container, "territory window");
    CloseGUIRentBuySellTerritory();

    PressEscape(host);
    ClickAt(host, MenuButton(6));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    host.PostMouseMove(0, 0);
    PlayFor(host, 90);
    ExpectReadable(Screenshot("read-quit.png"), *GUIMenuMessageBox->container, "quit question");
}

// The labels of the open menu standing on the element.
std::vector<std::string> TextsOn(const TGUIObject& element)
{
    std::vector<std::string> texts;
    for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i)
        if (const auto* label = dynamic_cast<const TGUIeLabel*>(GUIMainMenu->container->GetItem(i));
            label && label->Y() >= element.Y() && label->Y() < element.Y() + float(element.Height()))
            texts.push_back(label->OutText());
    return texts;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A game played, saved, loaded back, then the settings changed and the program ended through the
// screen-mode question, all by the player's clicks and keys.
TEST_F(MenuPagesEndToEnd, SaveLoadAndSettingsThroughTheMenu)
{
    THeadlessGame game;
    std::string error;
    if (!StartOnTheMenu(game, error))
        GTEST_SKIP() << error;
    platform::THeadlessHostWindow& host = game.Host();

    GameSettings.tutorialDone = true;
    ClickAt(host, MenuButton(1));
    ClickAt(host, MenuButton(10));
    for (int page = 0; page < 4 && GUIMainMenu; ++page)
        ClickAt(host, NextButton());
    ASSERT_EQ(GUIMainMenu, nullptr) << "the game did not start";
    PlayFor(host, 1500);
    const TDateTime started = GameState.gameDate;
    host.PostKeyDown(platform::VK_4);
    host.PostKeyUp(platform::VK_4);
    for (int second = 0; second < 600 && GameState.gameDate - started < 10; ++second) {
        if (GameState.gameSpeed != 20) {
            host.PostKeyDown(platform::VK_4);
            host.PostKeyUp(platform::VK_4);
        }
        PlayFor(host, 1000);
    }
    ASSERT_GE(GameState.gameDate - started, 10.0);

    // The HUD's menu button, Save, slot 2; the main page asks the saved quit.
    const auto* column = dynamic_cast<const TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[1]);
    ASSERT_NE(column, nullptr);
    ClickAt(host, column->GUILeftButtonsMainMenu);
    ASSERT_NE(GUIMainMenu, nullptr);
    ClickAt(host, MenuButton(3));
    ClickAt(host, MenuButton(2));
    const std::string slot = UserDataFolder + SaveSlotFileName(2);
    ASSERT_TRUE(fs::is_regular_file(slot));
    ClickAt(host, MenuButton(6));
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[GUI quit text]"));
    ClickAt(host, GUIMenuMessageBox->buttons[1]);
    EXPECT_FALSE(host.Terminated());

    // Load shows the slot; its click brings the game back, which saves again as it was saved.
    ClickAt(host, MenuButton(2));
    const std::vector<std::string> caption = TextsOn(*MenuButton(2));
    ASSERT_FALSE(caption.empty());
    EXPECT_EQ(caption.front(), TranslatedName("[COUNTRY " + GameState.countryID.Str() + " NAME]") + " (" +
                                   TranslatedName("[MENU difficulty medium]") + ")");
    const std::string saved = FileBytes(slot);
    ClickAt(host, MenuButton(2));
    ASSERT_EQ(GUIMainMenu, nullptr) << "the game did not load";
    const std::vector<std::uint8_t> again = SaveGameToBytes();
    EXPECT_EQ(std::string(again.begin() + kSaveHeaderSize, again.end()), saved.substr(kSaveHeaderSize));
    PlayFor(host, 1500);
    EXPECT_TRUE(GameState.clockRunning);

    // Settings: no confirmations, sound 50, Apply; the file holds both.
    PressEscape(host);
    ClickAt(host, MenuButton(4));
    // The second switch without a hint, below the full-screen one.
    const TGUIeButton* fullScreen = MenuButton([](const TGUIeButton& b) { return b.HintText.empty(); });
    ASSERT_NE(fullScreen, nullptr);
    ClickAt(host,
            MenuButton([fullScreen](const TGUIeButton& b) { return b.HintText.empty() && b.Y() > fullScreen->Y(); }));
    const auto* sound = dynamic_cast<const TGUIeSpinEdit*>([] {
        std::vector<TGUIObject*> spins;
        for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i)
            if (dynamic_cast<TGUIeSpinEdit*>(GUIMainMenu->container->GetItem(i)))
                spins.push_back(GUIMainMenu->container->GetItem(i));
        return spins.at(1);
    }());
    ASSERT_NE(sound, nullptr);
    while (sound->Value() > 50)
        ClickAt(host, sound->Button(1));
    EXPECT_EQ(GameSettings.soundVolume, 50);
    EXPECT_FALSE(GameSettings.confirmWindows);
    const auto apply = [] {
        return MenuButton(
            [](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button apply settings]"); });
    };
    ClickAt(host, apply());
    const tGameSettings inMemory = GameSettings;
    LoadSettingsFile(UserDataFolder + "settings.dat");
    EXPECT_FALSE(GameSettings.confirmWindows);
    EXPECT_EQ(GameSettings.soundVolume, 50);
    GameSettings = inMemory;

    // Full screen, Apply, Yes: the autosave is written and the loop ends.
    const std::string autosave = UserDataFolder + SaveSlotFileName(1);
    std::error_code ignored;
    fs::remove(autosave, ignored);
    ClickAt(host, MenuButton(4));
    ClickAt(host, MenuButton([](const TGUIeButton& b) { return b.HintText.empty(); }));
    ClickAt(host, apply());
    ASSERT_NE(GUIMenuMessageBox, nullptr);
    EXPECT_EQ(GUIMenuMessageBox->messageText(), TranslatedName("[MENU resolution change]"));
    ClickAt(host, GUIMenuMessageBox->buttons[0]);
    EXPECT_TRUE(host.Terminated());
    EXPECT_TRUE(fs::is_regular_file(autosave));
}

} // namespace
} // namespace quorvane
