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
    SaveGameHooks.LogMessagesToStream = [](TStream& stream) { WriteLogMessageSection(stream, LogMessages); };
    SaveGameHooks.LogMessagesFromStream = [](TStream& stream) -> std::int32_t {
        if (TGUIpMissionLogMessages* log = GUIMission ? GUIMission->LogWindow() : nullptr)
            return log->FromStream(stream);
        const std::vector<tLogMessage> read = ReadLogMessageSection(stream);
        LogMessages.insert(LogMessages.end(), read.begin(), read.end());
        return static_cast<std::int32_t>(read.size());
    };
    SaveGameHooks.RefreshHUD = [] {
        if (GUIMission)
            GUIMission->doGUIRefresh = true;
    };
}

} // namespace quorvane
