#pragma once

// The main menu over a game on the headless host with the built content pack, with the clicks
// and lookups the menu's tests share.

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "gui/UGUIeSpinEdit.h"
#include "platform/gfx/GLDevice.h"
#include "platform/gfx/GfxScreenshot.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpMainMenu.h"
#include "shell/HeadlessGame.h"
#include "shell/MainForm.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quorvane::fixtures {

// The real start-up on the headless host with the built content pack, a game started as the
// headless game starts one, and the main menu opened over it as Esc opens it.
class MainMenuGame : public ProgramStateTest {
protected:
    void SetUp() override
    {
        namespace fs = std::filesystem;
        std::error_code ignored;
        fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
        std::string error;
        tHeadlessGameSetup setup;
        setup.pictures = Pictures();
        setup.screenWidth = ScreenSize().Width;
        setup.screenHeight = ScreenSize().Height;
        if (!game.Start(setup, error)) {
            if (setup.pictures)
                GTEST_SKIP() << error;
            FAIL() << error;
        }
        GameSettings.tutorialDone = true;
        MenuFreePlayChoice = MenuTutorialChoice = false;
    }
    void TearDown() override
    {
        InstallScreensView();
        if (GUIMenuMessageBox)
            GUIRoot->Remove(GUIMenuMessageBox);
        GUIMenuMessageBox = nullptr;
        if (GUIMainMenu)
            GUIRoot->Remove(GUIMainMenu);
        GUIMainMenu = nullptr;
    }

    virtual bool Pictures() const { return false; }
    // The host window's client size; 0 x 0 for the smallest.
    virtual platform::TClientSize ScreenSize() const { return {0, 0}; }

    TGUIpMainMenu& OpenMenu()
    {
        MissionData->CreateGUIMainMenu();
        return Menu();
    }
    static TGUIpMainMenu& Menu() { return *static_cast<TGUIpMainMenu*>(GUIMainMenu); }

    static std::vector<TGUIObject*> Elements()
    {
        std::vector<TGUIObject*> all;
        if (!GUIMainMenu)
            return all;
        for (int32_t i = 0; i < GUIMainMenu->container->Count(); ++i)
            all.push_back(GUIMainMenu->container->GetItem(i));
        return all;
    }
    template <class T>
    static std::vector<T*> All()
    {
        std::vector<T*> found;
        for (TGUIObject* element : Elements())
            if (auto* typed = dynamic_cast<T*>(element))
                found.push_back(typed);
        return found;
    }
    static TGUIeButton* ButtonWith(const std::function<bool(const TGUIeButton&)>& test)
    {
        for (TGUIeButton* button : All<TGUIeButton>())
            if (test(*button))
                return button;
        return nullptr;
    }
    // A button of the main page or a radio button, by its ID.
    static TGUIeButton* Button(int32_t id)
    {
        return ButtonWith([id](const TGUIeButton& b) { return b.ID == id && b.HintText.empty(); });
    }
    static TGUIeButton* Next()
    {
        return ButtonWith([](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button next]"); });
    }
    static TGUIeButton* Back()
    {
        return ButtonWith([](const TGUIeButton& b) { return b.HintText == TranslatedName("[MENU button back]"); });
    }
    static TGUIeLabel* Label(const std::string& key)
    {
        for (TGUIeLabel* label : All<TGUIeLabel>())
            if (label->OutText() == TranslatedName(key))
                return label;
        return nullptr;
    }
    static TGUIeSpinEdit* List()
    {
        const std::vector<TGUIeSpinEdit*> lists = All<TGUIeSpinEdit>();
        return lists.empty() ? nullptr : lists.front();
    }

    // A left click through the GUI root, as the player makes it.
    static void Click(const TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        const int32_t x = static_cast<int32_t>(element->X()) + element->Width() / 2;
        const int32_t y = static_cast<int32_t>(element->Y()) + element->Height() / 2;
        GUIRoot->MouseButtonLeftPressed = true;
        GUIRoot->MouseDown(x, y, platform::mbLeft, 0);
        GUIRoot->MouseUp(x, y, platform::mbLeft, 0);
    }
    static void ClickMessageBoxButton(int index)
    {
        ASSERT_NE(GUIMenuMessageBox, nullptr);
        Click(GUIMenuMessageBox->buttons[static_cast<std::size_t>(index)]);
    }
    static platform::THeadlessHostWindow& Host() { return *dynamic_cast<platform::THeadlessHostWindow*>(MainForm); }

    // From the main page through the new-game pages to the start, as chosen by the steps
    // between the clicks.
    void StartCampaign(const std::function<void()>& onCountryPage = {}, const std::function<void()>& onColourPage = {},
                       int32_t difficulty = 1)
    {
        OpenMenu();
        Click(Button(1));
        Click(Button(10));
        Click(Next());
        ASSERT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGameCountry);
        if (onCountryPage)
            onCountryPage();
        Click(Next());
        ASSERT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGameColor);
        if (onColourPage)
            onColourPage();
        Click(Next());
        ASSERT_EQ(Menu().actualPage, TGUIpMainMenu::pageNewGameDifficulty);
        Click(Button(difficulty));
        Click(Next());
    }

    THeadlessGame game;
};

// The game drawn through OpenGL on an offscreen surface, its frames read back.
class MainMenuPictures : public MainMenuGame {
protected:
    bool Pictures() const override { return true; }

    // One frame of the game, kept as a PNG in the build folder to look at.
    static std::vector<uint32_t> Frame(const std::string& name, int32_t width = 1100)
    {
        auto* device = dynamic_cast<platform::TGLDevice*>(GameDevice.get());
        std::vector<uint32_t> pixels;
        platform::TPoint2i size;
        if (!device)
            return pixels;
        RunFrame();
        EXPECT_TRUE(device->ReadPixels(nullptr, pixels, size));
        EXPECT_EQ(size.x, width);
        const std::filesystem::path folder = std::filesystem::path(QV_BUILD_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(platform::SavePngScreenshot((folder / name).string(), pixels, size));
        return pixels;
    }
    // How many pixels of the rectangle differ between the frames, and how many colours the
    // first one has there.
    static std::pair<int, int> Compare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int x0, int y0,
                                       int x1, int y1)
    {
        int differ = 0;
        std::set<uint32_t> colours;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * 1100 + static_cast<std::size_t>(x);
                colours.insert(a[i] & 0xF0F0F0);
                differ += (a[i] & 0xF0F0F0) != (b[i] & 0xF0F0F0);
            }
        return {differ, static_cast<int>(colours.size())};
    }
};

} // namespace quorvane::fixtures
