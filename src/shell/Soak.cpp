/*
 * Plays game after game a day at a time, samples the process's memory and the sizes of the game's
 * lists at each year's end, and keeps one memory peak per game. Start must succeed before PlayDay
 * or Run. PlayDay moves the player on by a day, ends a soak year when enough days have passed and
 * changes to the next game once the player reports that the current one is over. Years run on
 * across games, while the peak starts again with each.
 */
#include "shell/Soak.h"

#include "core/UGameVariables.h"
#include "platform/memory/SystemMemory.h"
#include "shell/HeadlessGame.h"
#include "shell/MidGameScenario.h"
#include "simulation/GameWorld.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>

namespace quorvane {

namespace {

// A "Name:   1234 kB" line of the process's status.
std::int64_t StatusKb(const char* name)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon makes the whole name match. For "VmRSS:   1234 kB", atoll skips the blanks, stops
    // at " kB" and gives 1234; a missing file or line gives 0.
    const std::string prefix = std::string(name) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atoll(line.c_str() + prefix.size());
    return 0;
}

template <class T>
std::int32_t CountOf(const T& list)
{
    return list ? static_cast<std::int32_t>(list->Count()) : 0;
}

} // namespace

std::int64_t ResidentMemoryKb()
{
    return StatusKb("VmRSS");
}

std::int64_t PeakResidentMemoryKb()
{
    return StatusKb("VmHWM");
}

bool ResetPeakResidentMemory()
{
    // On Linux, writing 5 here sets VmHWM back to the present resident size.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Flushed now so that a refused write shows in the stream's state before it is returned.
    clear.flush();
    return static_cast<bool>(clear);
}

std::string SoakYearLine(const tSoakYear& y)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(y.date, year, month, day);
    // The values are matched to the names by position alone, so a new field must go into both
    // lists at the same place.
    return fmt::format("year {} game={} game_year={} date={:04}-{:02}-{:02} rss_kb={} money={} ground={} effects={} "
                       "plants={} wild={} territories={} buildings={} vehicles={} vehiclesAI={} animals={} "
                       "storage={} storageAI={} market={} contracts={} engine0={} engine1={} log={} statistics={} "
                       "heap_kb={} heap_free_kb={} mapped_kb={} save_room_kb={}",
                       y.year, y.game, y.gameYear, year, month, day, y.rssKb, y.money, y.ground, y.effects, y.plants,
                       y.wildPlants, y.territories, y.buildings, y.vehicles, y.vehiclesAI, y.animals, y.storage,
                       y.storageAI, y.market, y.contracts, y.engine0, y.engine1, y.logLines, y.statisticsMonths,
                       y.heapKb, y.heapFreeKb, y.mappedKb, y.saveRoomKb);
}

TSoak::TSoak(THeadlessGame& game) : game_(game) {}

// Defined here because the header only declares TMidGamePlayer, and unique_ptr needs the whole
// type to delete it.
TSoak::~TSoak() = default;

bool TSoak::Start(std::uint64_t seed, std::string& error)
{
    tHeadlessGameSetup setup;
    setup.seed = seed;
    setup.country = "AUSTRALIA";
    setup.difficulty = 1;
    if (!game_.Start(setup, error))
        return false;
    BeginGame();
    return true;
}

// The ended game's peak must be taken before this call, as the reset wipes it. The days of that
// game must already be in daysBefore_.
void TSoak::BeginGame()
{
    ResetPeakResidentMemory();
    games_.emplace_back();
    daysInGame_ = 0;
    player_ = std::make_unique<TMidGamePlayer>();
}

double TSoak::YearsPlayed() const
{
    return static_cast<double>(daysBefore_ + daysInGame_) / kDaysPerYear;
}

void TSoak::TakePeak()
{
    // The larger value is kept, so taking the peak several times in a game does no harm.
    if (!games_.empty())
        games_.back().peakKb = std::max(games_.back().peakKb, PeakResidentMemoryKb());
}

void TSoak::EndYear()
{
    tSoakGame& running = games_.back();
    ++yearsEnded_;
    ++running.years;
    tSoakYear y;
    y.year = yearsEnded_;
    y.game = static_cast<std::int32_t>(games_.size());
    y.gameYear = running.years;
    y.date = GameState.gameDate;
    // A year that ends the day after a month's turn would count the body its autosave is still
    // compressing: the years are compared on what the game holds between its saves.
    FinishAutosave();
    y.rssKb = ResidentMemoryKb();
    y.money = GameState.money;
    y.ground = CountOf(GroundList);
    y.effects = CountOf(EffectList);
    y.plants = CountOf(PlantList);
    y.wildPlants = CountOf(WildPlantList);
    y.territories = CountOf(TerritoryList);
    y.buildings = CountOf(BuildingList);
    y.vehicles = CountOf(VehicleList);
    y.vehiclesAI = CountOf(VehicleListAI);
    y.animals = CountOf(AnimalList);
    y.storage = CountOf(StorageList);
    y.storageAI = CountOf(StorageListAI);
    y.market = CountOf(Market);
    y.contracts = CountOf(Contracts);
    if (MissionData) {
        y.engine0 = CountOf(MissionData->SpriteEngineOfLevel[0]);
        y.engine1 = CountOf(MissionData->SpriteEngineOfLevel[1]);
    }
    y.logLines = LogMessages.size();
    y.statisticsMonths = Statistics ? Statistics->GetListCnt() : 0;
    const platform::tHeapUse heap = platform::HeapUse();
    y.heapKb = heap.inUseKb;
    y.heapFreeKb = heap.freeKb;
    y.mappedKb = heap.mappedKb;
    y.saveRoomKb = static_cast<std::int64_t>(SaveBodyRoomBytes() / 1024);
    running.rssKbByYear.push_back(y.rssKb);
    TakePeak();
    years_.push_back(y);
    if (yearLines) {
        std::fprintf(yearLines, "%s\n", SoakYearLine(y).c_str());
        std::fflush(yearLines);
    }
}

bool TSoak::PlayDay(std::string& error)
{
    if (!player_) {
        error = "the soak has not started";
        return false;
    }
    const bool goesOn = player_->PlayDay(game_);
    game_.TakeLines();
    ++daysInGame_;
    // The limits are whole days: 365, 730, 1095, then 1461, so the fourth year has 366. This runs
    // before the next game starts, so a year that ends on a game's last day is counted in that
    // game.
    if (daysBefore_ + daysInGame_ >= static_cast<std::int64_t>(std::floor((yearsEnded_ + 1) * kDaysPerYear)))
        EndYear();
    return goesOn || StartNextGame(error);
}

bool TSoak::StartNextGame(std::string& error)
{
    // Peak and bankruptcy are read while the old game is still there, before its end is closed and
    // BeginGame resets the mark.
    TakePeak();
    games_.back().bankrupt = GameState.gameEnded;
    // The player goes with the game it played: its fields and buildings are the old lists'.
    player_.reset();
    if (!game_.CloseGameEnd()) {
        error = "the game stopped without its end";
        return false;
    }
    if (!game_.StartCampaignFromMenu(1, error))
        return false;
    game_.TakeLines();
    // Added before BeginGame sets daysInGame_ to 0; otherwise the finished game's days would be
    // lost to the year count.
    daysBefore_ += daysInGame_;
    BeginGame();
    return true;
}

bool TSoak::Run(std::int32_t years, std::string& error)
{
    // The number is a total, not an addition: after Run(3), Run(5) plays two more years and Run(3)
    // plays none.
    while (yearsEnded_ < years)
        if (!PlayDay(error))
            return false;
    TakePeak();
    return true;
}

double TSoak::GrowthPercent() const
{
    if (games_.size() < 2 || games_.front().peakKb <= 0)
        return 0;
    // A first peak of 200000 kB and a later one of 210000 give 5; lower later peaks give a
    // negative figure.
    return 100.0 * static_cast<double>(LaterPeakKb() - games_.front().peakKb) /
           static_cast<double>(games_.front().peakKb);
}

std::int64_t TSoak::LaterPeakKb() const
{
    if (games_.empty())
        return 0;
    if (games_.size() == 1)
        return games_.front().peakKb;
    std::int64_t peak = 0;
    for (std::size_t i = 1; i < games_.size(); ++i)
        peak = std::max(peak, games_[i].peakKb);
    return peak;
}

} // namespace quorvane
