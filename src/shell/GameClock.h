#pragma once

#include "core/UGameVariables.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorvane {

class TGUIObject;

// The calendar and new-game work of the lists and windows that the clock reaches but does not
// own. Each is filled by the unit named with it; an empty one is skipped (a charge counts as paid).
struct tGameWorkHooks {
    // Territories: the day's weather on the plants, rent, cultivation costs, growth.
    std::function<void(tTempType kind)> DoWeatherTemperature;
    std::function<void()> DoSoilNutrient;
    std::function<void()> DoWeatherRain;
    std::function<void()> DoWeatherSunshine;
    std::function<bool()> PayRentedTerritories;
    std::function<void()> SetTerritoriesPlantCost;
    std::function<void()> PassADay;
    std::function<void()> CalculateGrowthForTerritories;
    // Contracts.
    std::function<void()> CheckContractStatus;
    std::function<void()> GenerateNewContracts;
    std::function<void()> GenerateAchievementContracts;
    // Buildings and pens.
    std::function<void()> DoRunningCost;
    std::function<void()> DoProductions;
    std::function<void()> DoFenceDegradations;
    std::function<void()> DoFoodInOccupiedPens;
    std::function<void()> GetYieldFromPens;
    std::function<void()> ProgressAnimalsAgeInPens;
    // Places a starting building of the player for PlayerCommand; false when it has no definition.
    std::function<bool()> AddStartingBuilding;
    // The computer farmer: its hourly check, a new farmer for a new game and its set-up.
    std::function<void()> FarmerCheck;
    std::function<void()> FarmerRecreate;
    std::function<void()> FarmerInit;
    // The open windows' daily refresh (forecast and contract lists, the bank).
    std::function<void()> RefreshDailyWindows;
    // The saves: the monthly autosave to the path; it saves and catches its own failures.
    std::function<void(const std::string& path)> Autosave;
    // The lists a new game empties that have no unit here yet: both farmers' vehicles,
    // contracts, animals.
    std::function<void()> ClearGameLists;
    // The HUD: made for a new game, then shown whole.
    std::function<void()> CreateGUIMission;
    std::function<void()> ShowHUD;
    // The tutorial window at a new game: started in the tutorial, hidden otherwise.
    std::function<void(bool tutorial)> SetUpTutorial;
};
extern tGameWorkHooks GameWork;

// Set when the date changes: the night's low temperature at once, the day's work after noon.
extern bool NewDayMinTempPending;
extern bool NewDayUpdatePending;

// The step of one tick: 30 s at speed 10, 3000 s at speed 20, 3 s at any other speed.
double GameClockStepSeconds(std::uint8_t gameSpeed);
// One tick of game time with the daily, hourly and monthly work it reaches.
void AdvanceGameClock();

} // namespace quorvane
