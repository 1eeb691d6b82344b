#include "screens/ScreensView.h"

#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameView.h"

namespace quorvane {

namespace {

class TScreensView : public tGameViewEvents {
public:
    void RefreshHUD() override
    {
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    }
};

TScreensView ScreensView;

} // namespace

void InstallScreensView()
{
    SetGameView(&ScreensView);
}

} // namespace quorvane
