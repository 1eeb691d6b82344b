/*
 * Passes log messages and refresh requests to the HUD, dropping both while there is none. A
 * refresh only sets a flag, so nothing is redrawn within the call itself.
 */
#include "shell/HUDServices.h"

#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"

namespace quorvane {

void ConnectHUDServices()
{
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
