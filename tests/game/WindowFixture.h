#pragma once

// The territory map with a GUI root of 1100 x 768 pixels on the null device, the shared mouse
// handlers and the images the windows ask for: the test panels, the confirmation's panel, icon
// and buttons. The window variables and positions are put back at the end.

#include "game/TerritoryFixture.h"
#include "gui/GuiFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "support/ProgramState.h"

#include <memory>
#include <string>

namespace quorvane::testing {

// A business window of a kind whose CreateGUI is the panel of the name alone.
class TPanelWindow : public TGUIpGameWindow {
public:
    TPanelWindow(tMissionWindow kind, const std::string& name) : TGUIpGameWindow(kind) { CreatePanel(name); }
};

class WindowWorld : public TerritoryWorld {
protected:
    void SetUp() override
    {
        TerritoryWorld::SetUp();
        gui = std::make_unique<fixtures::GuiScene>();
        gui->Root->ScreenWidth = kScreenWidth;
        gui->Root->ScreenHeight = kScreenHeight;
        gui->Root->SetHintBackgroundImage(&gui->Images, "hint_0");
        gui->Root->SetSound_ButtonClick([this](TGUIObject*) { ++clickSounds; });
        gui->AddImage("gui_panel_Bank", 500, 300, 500, 300, 1);
        gui->AddImage("gui_panel_Market", 600, 400, 600, 400, 1);
        gui->AddImage("gui_panel_MessageBox_small", 500, 140, 500, 140, 1);
        gui->AddImage("gui_buttons_48x32", 48, 32, 48, 32, 8);
        gui->AddImage("gui_64x64", 64, 64, 64, 64, 2);
        // The text window takes its images from the game's list.
        fixtures::AddPatternImage(*GameImages, "gui_64x64", 64, 64, 64, 64, 2);
        fixtures::AddPatternImage(*GameImages, "gui_buttons_48x32", 48, 32, 48, 32, 8);
        fixtures::AddPatternImage(*GameImages, "gui_panel_MessageBox_small", 500, 140, 500, 140, 1);
        CreateGUIMouseEvents();
        MissionWindows = {};
        WindowPositions = {};
        GameState.clockRunning = true;
        GameSettings.confirmWindows = true;
    }

    void TearDown() override
    {
        gui.reset();
        MissionWindows = {};
        ReleaseGUIMouseEvents();
        TerritoryWorld::TearDown();
    }

    // Opens a business window as its opener does: made, added to the root, kept in its variable.
    TPanelWindow* Open(tMissionWindow kind, const std::string& panel = "Bank")
    {
        auto* window = gui->Root->AddNew<TPanelWindow>(kind, panel);
        MissionWindows[kind] = window;
        return window;
    }

    TGfxImage* Image(const std::string& name) { return gui->Images.Image(name); }

    void Press(int32_t x, int32_t y)
    {
        gui->Root->MouseButtonLeftPressed = true;
        gui->Root->MouseDown(x, y, platform::mbLeft, 0);
    }
    void Release(int32_t x, int32_t y) { gui->Root->MouseUp(x, y, platform::mbLeft, 0); }

    static constexpr int32_t kScreenWidth = 1100;
    static constexpr int32_t kScreenHeight = 768;

    fixtures::TGlobalStateGuard guard;
    std::unique_ptr<fixtures::GuiScene> gui;
    int clickSounds = 0;
};

} // namespace quorvane::testing
