#pragma once

// What the scenario tool does on the game: sets it up from the options, orders the jobs and prints
// its lines.

#include "ScenarioOptions.h"

#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

namespace quorvane::scenario {

// Lays the roads, then prints each trip's way points (cell and direction) and its search time.
void RoadsAndPaths(const tOptions& o);

std::string DateText(TDateTime date);

// Today's weather and what the player is shown for tomorrow.
std::string DayLine();

// The field's crop: state, days left, gain, quality, the water, sunshine and nutrient stores,
// the raised warnings, the costs so far, its plants and how many of them show the state.
std::string FieldLine(const TTerritory& field);

// What a planter's order does to the field: the crop named, full gain and quality, each cell sown.
void SowField(TTerritory& field, const tPlantData& plant);

// The question the farmers centre's helper asks before the paid advice, as it opens it.
void OpenAdviceConfirmation();

// Puts the options' vehicles and workers into the player's fleet.
bool JoinFleet(const tOptions& o);

// Orders the job on the field with a free one of the definition, with a line saying how it went.
tErrorCode OrderJob(const TTerritory& field, tFarmersCenterCommand job, const std::string& name,
                    const std::string& item);

// Orders a --job on its field: ITEM named as in "[PLANT ITEM]" for a sowing, "[FERTILIZER
// ITEM]" or "[SPRAY ITEM]"; an item the catalogues do not hold is refused with a line and
// nothing is ordered.
tErrorCode OrderListedJob(const TTerritory& field, const tOptions::tJob& job);

// The farm run's next job once the field and the fleet are idle: the fleet's vehicle for it and
// the item it uses; false when the run is over or nothing suits.
bool NextFarmJob(const TTerritory& field, const tPlantData& plant, int& stage);

// A vehicle's ID, name, state and cell; one that has not yet left the garage since it was bought
// has no cell ("cell=-").
std::string VehicleLine(const TVehicle& v);

// Places the buildings of the options at their definitions' price, as the farmers centre would
// place them, and gives the plants their settings.
bool PlaceBuildings(const tOptions& o);

// The buildings by type and side, the capacities they give, what they cost to run and what
// the plants made.
void PrintBuildings(std::int64_t runningCostsPaid);

// The day's presses of the contracts window's buttons, each with a line.
void PressContractButtons(const tOptions& o, std::vector<std::string>& lines);

// Each contract by status with its goods and rewards, then every achievement's progress.
void PrintContracts();

// The computer farmer: its money and districts, each field with its state, its buildings,
// vehicle sets, herds and the goods it still holds.
void PrintFarmer();

// The game's lines; a quiet run still says where it set its speed back.
void PrintLines(THeadlessGame& game, bool quiet);

// The pen actions of the options that fall before the day.
void RunPenActions(const tOptions& o, std::int64_t day);

// Ticks the day up to its hour and minute; false when the game has ended.
bool PlayDayUntil(THeadlessGame& game, std::int32_t hour, std::int32_t minute);

// Every pen's herd, the animal goods in store and the average soil of the map.
void PrintPens();

// The options' deals on land, in their order, each with a line: the area rented or bought at
// the price the territory window shows, or the player's field of exactly that place and size
// bought out, given back or sold.
void DealInLand(const tOptions& o);

} // namespace quorvane::scenario
