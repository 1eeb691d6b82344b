#include "shell/TerritoryServices.h"

#include "core/UTranslate.h"
#include "shell/GameClock.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

namespace quorvane {

namespace {

template <class Fn>
void ForTerritories(const Fn& fn)
{
    if (TerritoryList)
        fn(*TerritoryList);
}

std::string Translated(const std::string& key)
{
    return Translate ? Translate->GetTR(key) : key;
}

// Every field of the player is asked, so each threatened one raises its own warning.
bool PlayerFieldWarned(tAlertListType alertType)
{
    bool warned = false;
    ForTerritories([&](TTerritoryList& list) {
        for (std::int32_t i = 0; i < list.Count(); ++i) {
            TTerritory* t = list.GetGround(i);
            const tOwnerType owner = t->properties.territoryOwner();
            if ((owner == otOwnRented || owner == otOwnBought) && t->GetWeatherWarning(alertType))
                warned = true;
        }
    });
    return warned;
}

} // namespace

void ConnectTerritoryServices()
{
    GameWork.DoWeatherTemperature = [](tTempType kind) {
        ForTerritories([kind](TTerritoryList& l) { l.DoWeatherTemperature(kind); });
    };
    GameWork.DoSoilNutrient = [] { ForTerritories([](TTerritoryList& l) { l.DoSoilNutrient(); }); };
    GameWork.DoWeatherRain = [] { ForTerritories([](TTerritoryList& l) { l.DoWeatherRain(); }); };
    GameWork.DoWeatherSunshine = [] { ForTerritories([](TTerritoryList& l) { l.DoWeatherSunshine(); }); };
    GameWork.PayRentedTerritories = [] { return !TerritoryList || TerritoryList->PayRentedTerritories(); };
    GameWork.SetTerritoriesPlantCost = [] { ForTerritories([](TTerritoryList& l) { l.SetTerritoriesPlantCost(); }); };
    GameWork.PassADay = [] { ForTerritories([](TTerritoryList& l) { l.PassADay(); }); };
    GameWork.CalculateGrowthForTerritories = [] {
        ForTerritories([](TTerritoryList& l) { l.CalculateGrowthForTerritories(); });
    };

    TerritoryHooks.GetDaysBetweenTodayAndStartOfMonth = [](std::int32_t month) {
        return MissionData ? MissionData->GetDaysBetweenTodayAndStartOfMonth(month) : 0;
    };
    // Only the winter months are ever asked for.
    TerritoryHooks.GetNumberOfDaysToSeason = [](std::uint8_t) {
        return MissionData ? MissionData->GetNumberOfDaysToSeason() : 0;
    };
    TerritoryHooks.ActualSeason = [] { return MissionData ? MissionData->properties.actualSeason : std::uint8_t{255}; };
    TerritoryHooks.DailyClimate = [](std::size_t index) -> const tDailyClimateProperties* {
        if (!MissionData || index >= MissionData->dailyClimate.size())
            return nullptr;
        return &MissionData->dailyClimate[index].properties;
    };
    TerritoryHooks.AddGUILogMessage = [](tLogMessageType type, const std::string& key, std::int32_t territoryID) {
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
