#include "screens/ScreensView.h"

#include "screens/GameWindows.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpWeatherForecast.h"
#include "simulation/GameView.h"

namespace quorvane {

namespace {

template <class TWindow>
TGUIObject* MakeWindow()
{
    return GUIRoot ? GUIRoot->AddNew<TWindow>() : nullptr;
}

// Each window's screen registers its maker here.
void RegisterWindowMakers()
{
    MissionWindowMakers[mwBank] = MakeWindow<TGUIpBank>;
    MissionWindowMakers[mwWeatherForecast] = MakeWindow<TGUIpWeatherForecast>;
}

class TScreensView : public tGameViewEvents {
public:
    TGUIObject* OpenWindow(tMissionWindow kind) override
    {
        return MissionWindowMakers[kind] ? MissionWindowMakers[kind]() : nullptr;
    }
    void RefreshHUD() override
    {
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    }
    // The forecast rebuilds its lists at once; the bank's figures follow at the next frame.
    void RefreshWindow(tMissionWindow kind) override
    {
        if (kind == mwWeatherForecast) {
            if (TGUIpWeatherForecast* forecast = OpenWeatherForecast())
                forecast->SetVisibleItemsForScrollbar();
        } else if (kind == mwBank) {
            if (TGUIpBank* bank = OpenBank())
                bank->doGUIRefresh = true;
        }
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
    RegisterWindowMakers();
    SetGameView(&View);
}

} // namespace quorvane
