/*
 * Moves the game date one step per call and runs the work due at the hour, day and month marks it
 * crosses. A date change raises two flags: one releases the minimum temperature in the same tick,
 * the other holds the daily work until noon. Work owned elsewhere goes through GameWork.
 */
#include "shell/GameClock.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"

#include <cmath>

namespace quorvane {

tGameWorkHooks GameWork;
bool NewDayMinTempPending = false;
bool NewDayUpdatePending = false;

namespace {

// The test is needed because calling an empty std::function throws.
template <class Fn, class... Args>
void Run(const Fn& hook, Args... args)
{
    if (hook)
        hook(args...);
}

// A charge without its unit counts as paid.
bool Charge(const std::function<bool()>& hook)
{
    return !hook || hook();
}

// The forecast, warnings, rent and instalment, each only while every earlier one was paid; the
// cultivation costs are booked whatever happened before them.
bool DoDailyCharges(TMissionData& mission)
{
    // Starts as paid, so having no forecast chosen does not block the later charges. At most one
    // forecast is charged; the weekly one wins if several are set.
    bool ok = true;
    if (GameState.forecastWeeklyHigh)
        ok = mission.DoForecastWeeklyHighAccuracy();
    else if (GameState.forecastMonthlyMedium)
        ok = mission.DoForecastMonthlyMediumAccuracy();
    else if (GameState.forecastMonthlyHigh)
        ok = mission.DoForecastMonthlyHighAccuracy();
    if (ok && GameState.weatherWarnings)
        ok = mission.DoForecastWeatherWarnings();
    if (ok)
        ok = Charge(GameWork.PayRentedTerritories);
    Run(GameWork.SetTerritoriesPlantCost);
    if (ok)
        ok = PayBankInstalment();
    return ok;
}

void DoDailyWork(TMissionData& mission)
{
    // From 2064 on this holds on each day but the first of a month, which opens the monthly
    // summary below: 1 January does not reach it, 2 January does.
    if (YearOf(GameState.gameDate) >= 2064 && DayOf(GameState.gameDate) > 1)
        mission.CreateGUIGameEnd();
    if (Statistics)
        Statistics->UpdateOtherStatisticData();
    Run(GameWork.CheckContractStatus);
    Run(GameWork.GenerateNewContracts);
    if (Market) {
        Market->GenerateNewPricesForMarket();
        Market->SellContractualItemOnMarket();
    }
    mission.DoForecastWeather();
    Run(GameWork.DoRunningCost);
    // The result is only judged further down, so a failed charge does not stop the day's other
    // work.
    const bool ok = DoDailyCharges(mission);
    Run(GameWork.RefreshDailyWindows);
    Run(GameWork.PassADay);
    // At the fastest speed growth runs here once a day; AdvanceGameClock leaves out the hourly run
    // at that speed.
    if (GameState.gameSpeed == kSpeedFastest)
        Run(GameWork.CalculateGrowthForTerritories);
    if (DayOf(GameState.gameDate) == 1)
        mission.CreateGUIMonthlySummary();
    // A failed charge counts like having no money left. With a loan already taken, gameEnded is
    // acted on at the next tick, so the rest of this day's work still runs.
    if (!ok || GameState.money <= 0) {
        if (GameState.loanTaken) {
            GameState.gameEnded = true;
        } else {
            mission.CreateTextWindow(TranslatedName("[MONEY IS ZERO. USING BANK LOAN IS INEVITABLE]"), true, true);
            mission.CreateGUIBank();
        }
    }
    Run(GameWork.DoFenceDegradations);
    Run(GameWork.DoFoodInOccupiedPens);
    Run(GameWork.GetYieldFromPens);
    Run(GameWork.ProgressAnimalsAgeInPens);
    Run(GameWork.DoSoilNutrient);
    Run(GameWork.DoWeatherRain);
    Run(GameWork.DoWeatherSunshine);
    Run(GameWork.DoWeatherTemperature, ttMax);
    Run(GameWork.DoWeatherTemperature, ttOpt);
}

} // namespace

// The fastest step is 50 minutes, so a tick crosses at most one hour mark. A step above 3600 s
// could skip hourly work.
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
    TMissionData& mission = *MissionData;
    // Held to the millisecond: a plain sum of 3-second steps drifts by about 2 ms a day.
    const double step = GameClockStepSeconds(GameState.gameSpeed) * 1000.0;
    const TDateTime next = std::round(GameState.gameDate * kMSecsPerDay + step) / kMSecsPerDay;
    if (std::floor(next) != std::floor(GameState.gameDate))
        NewDayMinTempPending = NewDayUpdatePending = true;
    // The old hour and month must be read before the date is overwritten, or no change would be
    // seen below.
    const int oldHour = HourOf(GameState.gameDate);
    const int oldMonth = MonthOf(GameState.gameDate);
    GameState.gameDate = next;

    if (GameState.gameEnded) {
        mission.CreateGUIGameEnd();
        return;
    }
    if (NewDayMinTempPending) {
        NewDayMinTempPending = false;
        Run(GameWork.DoWeatherTemperature, ttMin);
    }
    // The flag keeps this to one run per date change; the hour test alone would hold on each tick
    // from 12:00 to midnight.
    if (NewDayUpdatePending && HourOf(GameState.gameDate) > 11) {
        NewDayUpdatePending = false;
        DoDailyWork(mission);
    }
    if (HourOf(GameState.gameDate) != oldHour) {
        // An autosave's failure reaches the log at a set time of the game, not when its worker ends.
        WaitForAutosave();
        Run(GameWork.DoProductions);
        if (!GameState.freePlay && !GameState.tutorial)
            Run(GameWork.FarmerCheck);
        if (GameState.gameSpeed != kSpeedFastest)
            Run(GameWork.CalculateGrowthForTerritories);
    }
    if (MonthOf(GameState.gameDate) != oldMonth) {
        mission.SetSeason(MonthOf(GameState.gameDate), true);
        Run(GameWork.Autosave, UserDataFolder + "autosave.dat");
    }
}

} // namespace quorvane
