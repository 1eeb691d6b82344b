#pragma once

// A game in its third campaign year, for benchmarks, tests and the scenario tool: a new campaign
// game (difficulty 1) whose player, beside the computer farmer, spends two game years at speed 20
// taking some 40 fields, buying some 50 vehicles and farm workers, building storage, garages,
// 10 stocked pens and 5 production plants, working the fields with the fleet and selling the
// goods at each month's start. Everything goes through the game's own calls, so the state is the
// state a player would leave.

#include "core/UGameVariables.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

class THeadlessGame;
struct tHeadlessGameSetup;
class TBuilding;
class TTerritory;

// What the mid-game scenario left on the map.
struct tMidGameFigures {
    std::int32_t playerFields = 0;
    std::int32_t farmerFields = 0;
    std::int32_t playerVehicles = 0; // vehicles and farm workers
    std::int32_t farmerVehicles = 0;
    std::int32_t playerBuildings = 0;
    std::int32_t stockedPens = 0;
    std::int32_t runningPlants = 0;
    std::int32_t animals = 0;
    std::int32_t harvests = 0;
};

// The days the mid-game scenario plays before it is handed over.
inline constexpr std::int32_t kMidGameDays = 730;

// The mid-game player on the running game, a day at a time: on the plan's days it takes the
// fields, buys the fleet and builds storage, garages, pens and plants (the plan runs out after
// the two years); every day it works the fields as their state asks, and on every month's first
// it sells the goods, stocks the plants and cares for the pens, for as long as the game lasts.
// The fields and buildings it keeps are the game's own: it goes with the game it began in.
class TMidGamePlayer {
public:
    // The player's starting capital goes into the running game.
    TMidGamePlayer();
    // The day's actions, then the day played, a warning's slowdown answered by speeding up
    // again as a player does; false when the game has ended.
    bool PlayDay(THeadlessGame& game);
    // The month's business: goods sold, plants stocked, pens cared for.
    void MonthStart();

private:
    std::int32_t day_ = 0;
    std::vector<std::string> fleet_;
    std::vector<TTerritory*> fields_;
    std::vector<TBuilding*> plants_;
    std::vector<TBuilding*> pens_;
};

// Starts the game on the host and plays the two years; false with the reason when the game does
// not start or ends early.
bool BuildMidGameScenario(THeadlessGame& game, std::uint64_t seed, std::string& error);
// The same with the view of the setup (pictures, window size, data folder); its seed is the
// scenario's, its country, difficulty and mode are the scenario's own.
bool BuildMidGameScenario(THeadlessGame& game, const tHeadlessGameSetup& view, std::string& error);

tMidGameFigures CountMidGameFigures();

// Orders the job on the field with a free vehicle or farm worker of the definition named as in
// "[VEHICLE NAME]" or "[FARM WORKER NAME]" (a bought one first), ITEM the fertilizer, spray or
// seed; at speed 20 the job is done at once, as closing the farmers centre does.
tErrorCode OrderFleetJob(const TTerritory& field, tFarmersCenterCommand job, const std::string& name,
                         const std::string& item);

// What the production window leaves: the plant makes PRODUCT out of the tonnes of first-class
// RAW (names as in "[PRODUCT NAME]") stored for its side, at the change rate. The raw lot's id,
// or -1 when there is no room for it.
std::int32_t SetUpProduction(TBuilding& plant, const std::string& raw, long double tonnes, const std::string& product,
                             long double changeRate);

} // namespace quorvane
