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
    GameWork.ShowHUD = [] {
        if (GUIMission)
            GUIMission->ShowAll();
    };
    MissionHooks.MainAreaChanged = [](tGameMainAreas area) {
        if (!GUIMission)
            return;
        if (area == gmaMainMenu) {
            GUIMission->HideAll();
        } else {
            GUIMission->RefreshScreenPos();
            GUIMission->ShowAll();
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
