#include "screens/ScreensView.h"

#include "screens/GameWindows.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameView.h"

namespace quorvane {

namespace {

class TScreensView : public tGameViewEvents {
public:
    TGUIObject* OpenWindow(tMissionWindow kind) override
    {
        return MissionWindowMakers[kind] ? MissionWindowMakers[kind]() : nullptr;
    }
    void RefreshWindow(tMissionWindow kind) override
    {
        if (auto* window = dynamic_cast<TGUIpGameWindow*>(MissionWindows[kind]))
            window->RefreshWindow();
    }
    void RefreshHUD() override
    {
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    }
    // A HUD that comes up fills its boxes on its first frame, before the clock has ticked.
    void MainAreaChanged(tGameMainAreas area) override
    {
        if (!GUIMission)
            return;
        if (area == gmaMainMenu) {
            GUIMission->HideAll();
        } else {
            GUIMission->RefreshScreenPos();
            GUIMission->ShowAll();
            GUIMission->doGUIRefresh = true;
        }
    }
};

TScreensView View;

} // namespace

tGameViewEvents& ScreensView()
{
    return View;
}

void InstallScreensView()
{
    MissionWindowMakers[mwFarmersCenter] = MakeGUIFarmersCenter;
    SetGameView(&View);
}

} // namespace quorvane
