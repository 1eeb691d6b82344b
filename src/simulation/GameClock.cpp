#include "simulation/GameClock.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"
#include "platform/memory/SystemMemory.h"
#include "simulation/GameView.h"
#include "simulation/UAI.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGround.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UTerritory.h"

#include <cmath>

namespace quorvane {

std::function<void(std::string_view step, const std::function<void()>& work)> ClockStepWatch;
bool MonthlyAutosave = false;
bool NewDayMinTempPending = false;
bool NewDayUpdatePending = false;

namespace {

bool WhilePaid(const tClockWork& work)
{
    return work.paid;
}

template <void (TTerritoryList::*Work)()>
void Territories(tClockWork&)
{
    if (TerritoryList)
        (TerritoryList.get()->*Work)();
}

template <tTempType Kind>
void Temperature(tClockWork&)
{
    if (TerritoryList)
        TerritoryList->DoWeatherTemperature(Kind);
}

template <void (TBuildingList::*Work)()>
void Buildings(tClockWork&)
{
    if (BuildingList)
        (BuildingList.get()->*Work)();
}

void RunSteps(std::span<const tClockStep> steps, tClockWork& work)
{
    for (const tClockStep& step : steps) {
        if (step.due && !step.due(work))
            continue;
        if (ClockStepWatch)
            ClockStepWatch(step.name, [&step, &work] { step.run(work); });
        else
            step.run(work);
    }
}

} // namespace

constexpr tClockStep kNightSteps[] = {{"temp0", nullptr, Temperature<ttMin>}};

// The forecast, warnings, rent and instalment are charged each only while every earlier one was
// paid; the cultivation costs are booked whatever happened before them.
constexpr tClockStep kDailySteps[] = {
    {"endOfTime", [](const tClockWork&) { return YearOf(GameState.gameDate) >= 2064 && DayOf(GameState.gameDate) > 1; },
     [](tClockWork& work) { work.mission.CreateGUIGameEnd(); }},
    {"statistics", nullptr,
     [](tClockWork&) {
         if (Statistics)
             Statistics->UpdateOtherStatisticData();
     }},
    {"contracts", nullptr,
     [](tClockWork&) {
         if (Contracts)
             Contracts->CheckContractStatus();
     }},
    {"newContracts", nullptr,
     [](tClockWork&) {
         if (Contracts)
             Contracts->GenerateNewContracts();
     }},
    {"market", nullptr,
     [](tClockWork&) {
         if (Market) {
             Market->GenerateNewPricesForMarket();
             Market->SellContractualItemOnMarket();
         }
     }},
    {"forecastWeather", nullptr, [](tClockWork& work) { work.mission.DoForecastWeather(); }},
    {"runningCost", nullptr, Buildings<&TBuildingList::DoRunningCost>},
    {"forecast", nullptr,
     [](tClockWork& work) {
         if (GameState.forecastWeeklyHigh)
             work.paid = work.mission.DoForecastWeeklyHighAccuracy();
         else if (GameState.forecastMonthlyMedium)
             work.paid = work.mission.DoForecastMonthlyMediumAccuracy();
         else if (GameState.forecastMonthlyHigh)
             work.paid = work.mission.DoForecastMonthlyHighAccuracy();
     }},
    {"warnings", [](const tClockWork& work) { return work.paid && GameState.weatherWarnings; },
     [](tClockWork& work) { work.paid = work.mission.DoForecastWeatherWarnings(); }},
    {"rent", WhilePaid, [](tClockWork& work) { work.paid = !TerritoryList || TerritoryList->PayRentedTerritories(); }},
    {"plantCost", nullptr, Territories<&TTerritoryList::SetTerritoriesPlantCost>},
    {"instalment", WhilePaid, [](tClockWork& work) { work.paid = PayBankInstalment(); }},
    {"refresh", nullptr,
     [](tClockWork&) {
         for (const tMissionWindow kind : {mwWeatherForecast, mwContracts, mwBank})
             GameView().RefreshWindow(kind);
     }},
    {"passDay", nullptr, Territories<&TTerritoryList::PassADay>},
    {"growth", [](const tClockWork&) { return GameState.gameSpeed == kSpeedFastest; },
     Territories<&TTerritoryList::CalculateGrowthForTerritories>},
    {"summary", [](const tClockWork&) { return DayOf(GameState.gameDate) == 1; },
     // The month that has just ended: its last day.
     [](tClockWork& work) { work.mission.CreateGUIMonthlySummary(GameState.gameDate - 1); }},
    {"noMoney", [](const tClockWork& work) { return !work.paid || GameState.money <= 0; },
     [](tClockWork& work) {
         if (GameState.loanTaken) {
             GameState.gameEnded = true;
         } else {
             work.mission.CreateTextWindow(TranslatedName("[MONEY IS ZERO. USING BANK LOAN IS INEVITABLE]"), true,
                                           true);
             work.mission.CreateGUIBank();
         }
     }},
    {"fences", nullptr, Buildings<&TBuildingList::DoFenceDegradations>},
    {"food", nullptr, Buildings<&TBuildingList::DoFoodInOccupiedPens>},
    {"yield", nullptr, Buildings<&TBuildingList::GetYieldFromPens>},
    {"age", nullptr, Buildings<&TBuildingList::ProgressAnimalsAgeInPens>},
    {"soil", nullptr, Territories<&TTerritoryList::DoSoilNutrient>},
    {"rain", nullptr, Territories<&TTerritoryList::DoWeatherRain>},
    {"sunshine", nullptr, Territories<&TTerritoryList::DoWeatherSunshine>},
    {"temp1", nullptr, Temperature<ttMax>},
    {"temp2", nullptr, Temperature<ttOpt>},
};

constexpr tClockStep kHourlySteps[] = {
    {"productions", nullptr, Buildings<&TBuildingList::DoProductions>},
    {"farmer", [](const tClockWork&) { return !GameState.freePlay && !GameState.tutorial; },
     [](tClockWork&) {
         if (AI)
             AI->Check();
     }},
    {"growth", [](const tClockWork&) { return GameState.gameSpeed != kSpeedFastest; },
     Territories<&TTerritoryList::CalculateGrowthForTerritories>},
    // The autosave's body is written into room a worker has touched: the autosave keeps its own
    // for the next month, and a game new or loaded has it made in the afternoon before its first
    // month's turn, some 13 ticks ahead at the fastest speed.
    {"saveRoom",
     [](const tClockWork&) {
         return MonthlyAutosave && HourOf(GameState.gameDate) == 13 && DayOf(GameState.gameDate + 1) == 1;
     },
     [](tClockWork&) { PrepareSaveBody(); }},
};

constexpr tClockStep kMonthlySteps[] = {
    // The ground of a new season is taken by the cells as the autosave writes them.
    {"season", nullptr,
     [](tClockWork& work) { work.mission.SetSeason(MonthOf(GameState.gameDate), true, MonthlyAutosave); }},
    {"autosave", [](const tClockWork&) { return MonthlyAutosave; },
     [](tClockWork&) { AutosaveGame(UserDataFolder + "autosave.dat"); }},
    // A month of harvests and sowings frees plants by the thousand between what lives on: the
    // allocator keeps those pages unless told, and a long game's memory would show its past.
    {"memory", nullptr, [](tClockWork&) { platform::ReturnFreeMemoryToSystem(); }},
};

const std::span<const tClockStep> kNightWork{kNightSteps};
const std::span<const tClockStep> kDailyWork{kDailySteps};
const std::span<const tClockStep> kHourlyWork{kHourlySteps};
const std::span<const tClockStep> kMonthlyWork{kMonthlySteps};

double GameClockStepSeconds(std::uint8_t gameSpeed)
{
    switch (gameSpeed) {
    case kSpeedFast: return 30.0;
    case kSpeedFastest: return 3000.0;
    default: return 3.0;
    }
}

void AdvanceGameClock()
{
    if (!MissionData)
        return;
    tClockWork work{*MissionData};
    // Held to the millisecond: a plain sum of 3-second steps drifts by about 2 ms a day.
    const double step = GameClockStepSeconds(GameState.gameSpeed) * 1000.0;
    const TDateTime next = std::round(GameState.gameDate * kMSecsPerDay + step) / kMSecsPerDay;
    if (std::floor(next) != std::floor(GameState.gameDate))
        NewDayMinTempPending = NewDayUpdatePending = true;
    const int oldHour = HourOf(GameState.gameDate);
    const int oldMonth = MonthOf(GameState.gameDate);
    GameState.gameDate = next;

    if (GameState.gameEnded) {
        work.mission.CreateGUIGameEnd();
        return;
    }
    // An autosave's failure reaches the log at a set tick of the game, not when its worker ends.
    LookAtAutosave();
    if (NewDayMinTempPending) {
        NewDayMinTempPending = false;
        RunSteps(kNightWork, work);
    }
    if (NewDayUpdatePending && HourOf(GameState.gameDate) > 11) {
        NewDayUpdatePending = false;
        RunSteps(kDailyWork, work);
    }
    if (HourOf(GameState.gameDate) != oldHour) {
        RunSteps(kHourlyWork, work);
    }
    if (MonthOf(GameState.gameDate) != oldMonth) {
        RunSteps(kMonthlyWork, work);
        // Cells the autosave did not write, when it failed or did not run, take their ground now.
        if (GroundList)
            GroundList->ApplyWaitingBaseImages();
    }
}

} // namespace quorvane
