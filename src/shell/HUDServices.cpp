#include "shell/HUDServices.h"

#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"
#include "shell/GameClock.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"

namespace quorvane {

void ConnectHUDServices()
{
    GameWork.CreateGUIMission = CreateGUIMission;
    // A HUD that comes up fills its boxes on its first frame, before the clock has ticked.
    GameWork.ShowHUD = [] {
        if (!GUIMission)
            return;
        GUIMission->ShowAll();
        GUIMission->doGUIRefresh = true;
    };
    MissionHooks.MainAreaChanged = [](tGameMainAreas area) {
        if (!GUIMission)
            return;
        if (area == gmaMainMenu) {
            GUIMission->HideAll();
        } else {
            GUIMission->RefreshScreenPos();
            GUIMission->ShowAll();
            GUIMission->doGUIRefresh = true;
        }
    };
    MissionHooks.AddGUILogMessage = [](tLogMessageType type, const std::string& text, tObjectType objectType,
                                       std::int32_t objectID) {
        if (GUIMission)
            GUIMission->AddGUILogMessage(type, text, objectType, objectID);
    };
    SaveGameHooks.RefreshHUD = [] {
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    };
}

} // namespace quorvane
