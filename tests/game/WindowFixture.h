#pragma once

// The building map with a GUI root of 1100 x 768 pixels and a font on the null device, the
// shared mouse handlers and the images the windows ask for: the test panels, the confirmation's
// panel, icon and buttons. The window variables and positions are put back at the end.

#include "gui/GuiFixture.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "screens/GameWindows.h"
#include "screens/ScreensView.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIMouseEvents.h"
#include "simulation/BuildingFixture.h"
#include "simulation/GameView.h"
#include "support/PassOnView.h"
#include "support/ProgramState.h"

#include <memory>
#include <string>

namespace quorvane::fixtures {

// A business window of a kind whose CreateGUI is the panel of the name alone.
class TPanelWindow : public TGUIpGameWindow {
public:
    TPanelWindow(tMissionWindow kind, const std::string& name) : TGUIpGameWindow(kind) { CreatePanel(name); }
};

class WindowWorld : public BuildingWorld {
protected:
    // The screens' view, with the text windows and log lines kept as the building world keeps them.
    class TScreensLinesView : public TPassOnView {
    public:
        explicit TScreensLinesView(WindowWorld& world) : world_(world) {}
        TGUIObject* OpenTextWindow(const std::string& text, bool pause, bool small) override
        {
            world_.windows.push_back(text);
            return ScreensView().OpenTextWindow(text, pause, small);
        }
        void LogMessageAdded(const tLogMessage& message) override
        {
            world_.log.push_back(message.logMessageStr.Str() + " #" + std::to_string(message.assignedObjectID));
            ScreensView().LogMessageAdded(message);
        }

    private:
        WindowWorld& world_;
    };
    TScreensLinesView screensView{*this};

    void SetUp() override
    {
        BuildingWorld::SetUp();
        screen = std::make_unique<fixtures::GuiScene>();
        screen->Root->ScreenWidth = kScreenWidth;
        screen->Root->ScreenHeight = kScreenHeight;
        screen->Root->SetHintBackgroundImage(&screen->Images, "hint_0");
        screen->Root->SetSound_ButtonClick([this](TGUIObject*) { ++clickSounds; });
        screen->AddImage("gui_panel_Bank", 500, 300, 500, 300, 1);
        screen->AddImage("gui_panel_Market", 600, 400, 600, 400, 1);
        screen->AddImage("gui_panel_MessageBox_small", 500, 140, 500, 140, 1);
        screen->AddImage("gui_buttons_48x32", 48, 32, 48, 32, 8);
        screen->AddImage("gui_64x64", 64, 64, 64, 64, 2);
        // The text window takes its images from the game's list.
        fixtures::AddPatternImage(*GameImages, "gui_64x64", 64, 64, 64, 64, 2);
        fixtures::AddPatternImage(*GameImages, "gui_buttons_48x32", 48, 32, 48, 32, 8);
        fixtures::AddPatternImage(*GameImages, "gui_panel_MessageBox_small", 500, 140, 500, 140, 1);
        CreateGUIMouseEvents();
        // The screens' makers of every window kind, with this fixture's view over the screens' own.
        InstallScreensView();
        SetGameView(&screensView);
        MissionWindows = {};
        WindowPositions = {};
        GameState.clockRunning = true;
        GameSettings.confirmWindows = true;
    }

    void TearDown() override
    {
        // The buildings take their panels off the root before it goes, and so does a HUD a test
        // made: left behind, it would be freed by the next test's CreateGUIMission, which finds
        // its root gone only by the address, and a new root may stand at the old one's.
        ReleaseMapWorld();
        ReleaseGUIMission();
        screen.reset();
        MissionWindows = {};
        SetGameView(nullptr);
        ReleaseGUIMouseEvents();
        BuildingWorld::TearDown();
    }

    TTerritory& Field(int32_t x, int32_t y, int32_t w, int32_t h)
    {
        return *TerritoryList->AddNewTerritory({x, y, 0}, w, h, 0, otOwnRented);
    }

    // Opens a business window as its opener does: made, added to the root, kept in its variable.
    TPanelWindow* Open(tMissionWindow kind, const std::string& panel = "Bank")
    {
        auto* window = screen->Root->AddNew<TPanelWindow>(kind, panel);
        MissionWindows[kind] = window;
        return window;
    }

    TGfxImage* Image(const std::string& name) { return screen->Images.Image(name); }

    void Press(int32_t x, int32_t y)
    {
        screen->Root->MouseButtonLeftPressed = true;
        screen->Root->MouseDown(x, y, platform::mbLeft, 0);
    }
    void Release(int32_t x, int32_t y) { screen->Root->MouseUp(x, y, platform::mbLeft, 0); }
    // A release as the root delivers it: a window freed by its own button goes after the event.
    void Click(TGUIObject* button)
    {
        const TGUI::TEventScope scope(*screen->Root);
        button->FMouseUpEvent(button, 0, 0, platform::mbLeft, 0);
    }

    static constexpr int32_t kScreenWidth = 1100;
    static constexpr int32_t kScreenHeight = 768;

    fixtures::TGlobalStateGuard guard;
    std::unique_ptr<fixtures::GuiScene> screen;
    int clickSounds = 0;
};

} // namespace quorvane::fixtures
