#include "screens/UGUIpMissionControl.h"

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "screens/GameWindows.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UTod.h"
#include "simulation/UVehicles.h"

#include <numbers>

namespace quorvane {

float DayNightCycleAngle(TDateTime gameDate)
{
    const double minutes = HourOf(gameDate) * 60.0 + MinuteOf(gameDate);
    return static_cast<float>((minutes * 360.0 / 1440.0 - 10.0) * std::numbers::pi / 180.0);
}

std::string GameTimeText(TDateTime gameDate, std::uint8_t gameSpeed)
{
    std::string text = FormatDateTime(FormatSettings.ShortDateFormat, gameDate);
    if (gameSpeed != kSpeedFastest)
        text += " " + TimeToStr(gameDate, FormatHourMinute);
    return text;
}

std::int32_t CapacityBarValue(long double used, long double all)
{
    if (all <= 0)
        return 0;
    return static_cast<std::int32_t>(Round(static_cast<double>(used / all * 100)));
}

std::string StoreCapacityHint(std::string_view key, long double occupied, std::int32_t capacity)
{
    return TranslatedName(key) + " <br> " + IntToStr(Round(static_cast<double>(occupied))) + " / " +
           IntToStr(capacity) + GetUnitName(3, true);
}

std::string GarageCapacityHint(std::string_view key, std::int32_t used, std::int32_t all)
{
    return TranslatedName(key) + " <br> " + IntToStr(used) + " / " + IntToStr(all);
}

bool GameSpeedLocked()
{
    // Once the game has ended the clock stays stopped for good, also from the keys.
    return GUIMarket || GUIMonthlySummary || GUIGameEnd || GameState.gameEnded;
}

bool ChangeGameSpeed(std::int32_t speedID)
{
    if (GameSpeedLocked())
        return false;
    if (speedID == kSpeedPause) {
        UpdateDayNightTint(true);
        GameState.clockRunning = !GameState.clockRunning;
    } else if (speedID == kSpeedNormal || speedID == kSpeedFast || speedID == kSpeedFastest) {
        GameState.gameSpeed = static_cast<std::uint8_t>(speedID);
    }
    if (GameState.gameSpeed == kSpeedFastest && GameState.clockRunning) {
        if (VehicleList)
            VehicleList->FinishAllVehiclesWork();
        if (VehicleListAI)
            VehicleListAI->FinishAllVehiclesWork();
    }
    return true;
}

void ToggleSoilQualityView()
{
    if (!MissionData)
        return;
    MissionData->showSoilQuality = !MissionData->showSoilQuality;
    MissionData->showOwnedTerritory = false;
    MissionData->showAnimatedLayerWithAlpha = MissionData->showSoilQuality;
    ShowSoilQualityOnMap(MissionData->showSoilQuality);
    MissionData->colorTargetReached = false;
}

void ToggleOwnedTerritoryView()
{
    if (!MissionData)
        return;
    MissionData->showSoilQuality = false;
    MissionData->showOwnedTerritory = !MissionData->showOwnedTerritory;
    MissionData->showAnimatedLayerWithAlpha = MissionData->showOwnedTerritory;
    ShowSoilQualityOnMap(false);
    MissionData->colorTargetReached = false;
}

void ToggleBuildingAndTerritoryGui()
{
    if (!MissionData)
        return;
    PanelJustOpened = true;
    MissionData->showBuildingAndTerritoryGui = !MissionData->showBuildingAndTerritoryGui;
}

void JumpToGroundCell(std::int32_t x, std::int32_t y)
{
    if (TGround* cell = GroundAt(x, y))
        cell->SetScreenCenteredThisObject();
}

} // namespace quorvane
