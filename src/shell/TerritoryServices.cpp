/*
 * Fills the hooks through which territories ask for the calendar, climate, log and text windows,
 * and those through which the mission asks about the player's fields. The lambdas capture nothing
 * and look up the globals at each call, so they can be connected before those objects exist and
 * then give fallback answers.
 */
#include "shell/TerritoryServices.h"

#include "core/UTranslate.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

namespace quorvane {

namespace {

std::string Translated(const std::string& key)
{
    // Without a translator the key itself is the text.
    return Translate ? Translate->GetTR(key) : key;
}

// Every field of the player is asked, so each threatened one raises its own warning.
bool PlayerFieldWarned(tAlertListType alertType)
{
    bool warned = false;
    for (std::int32_t i = 0; TerritoryList && i < TerritoryList->Count(); ++i) {
        TTerritory* t = TerritoryList->GetGround(i);
        const tOwnerType owner = t->properties.territoryOwner();
        if ((owner == otOwnRented || owner == otOwnBought) && t->GetWeatherWarning(alertType))
            warned = true;
    }
    return warned;
}

} // namespace

void ConnectTerritoryServices()
{
    TerritoryHooks.GetDaysBetweenTodayAndStartOfMonth = [](std::int32_t month) {
        return MissionData ? MissionData->GetDaysBetweenTodayAndStartOfMonth(month) : 0;
    };
    // Only the winter months are ever asked for.
    TerritoryHooks.GetNumberOfDaysToSeason = [](std::uint8_t) {
        return MissionData ? MissionData->GetNumberOfDaysToSeason() : 0;
    };
    // 255 is the answer while there is no MissionData.
    TerritoryHooks.ActualSeason = [] { return MissionData ? MissionData->properties.actualSeason : std::uint8_t{255}; };
    TerritoryHooks.DailyClimate = [](std::size_t index) -> const tDailyClimateProperties* {
        if (!MissionData || index >= MissionData->dailyClimate.size())
            return nullptr;
        // Points into dailyClimate itself, so it must not be kept beyond a change to that list.
        return &MissionData->dailyClimate[index].properties;
    };
    TerritoryHooks.AddGUILogMessage = [](tLogMessageType type, const std::string& key, std::int32_t territoryID) {
        // The key is translated before it is handed on; with no mission handler set, the message
        // is dropped.
        if (MissionHooks.AddGUILogMessage)
            MissionHooks.AddGUILogMessage(type, Translated(key), otTerritory, territoryID);
    };
    TerritoryHooks.CreateTextWindow = [](const std::string& text) {
        if (MissionData)
            MissionData->CreateTextWindow(text, false, true);
    };

    MissionHooks.PlayerHasFrostWarning = [] { return PlayerFieldWarned(altTerrFrost); };
    MissionHooks.PlayerHasBurnWarning = [] { return PlayerFieldWarned(altTerrBurnt); };
}

} // namespace quorvane
