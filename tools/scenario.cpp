// Plays a new game without a display, a line a day, for checks and timings:
//
//   scenario --seed N --country NAME --difficulty D [--mode campaign|freeplay|tutorial] --days N
//            [--quiet] [--png FILE [--at X,Y] [--zoom Z] [--hour H[:MM] [--live]] [--size WxH]]
//            [--field X,Y,W,H,PLANT[,YYYY-MM-DD]]
//            [--road X1,Y1,X2,Y2[,tarmac] ...] [--path X1,Y1,X2,Y2 ...]
//            [--building NAME,player|ai,X1,Y1,X2,Y2 ...] [--production X,Y,RAW,TONNES,PRODUCT,RATE ...]
//            [--speed 10|20] [--vehicle NAME,buy|rent ...] [--job DAY,JOB,NAME[,ITEM] ...] [--farm-run]
//            [--pen X,Y,ACTION[,DAY] ...]
//            [--contracts accept,finish,collect] [--confirm]
//            [--load FILE] [--reseed N[,DAY]] [--save FILE] [--mid-game] [--log info|warning|error:TEXT ...]
//            [--territory rent|buy|buyout|terminate|sell,X,Y,W,H ...] [--window NAME]
//
// With --live the last day is played only up to the --hour, so that the picture catches the
// vehicles where they drive at that time; otherwise the clock is set to that hour after the day.
//
// --mid-game starts from the mid-game scenario of the seed (a campaign of difficulty 1 in
// Australia two game years on; --country, --difficulty and --mode are not needed) and prints
// what it holds before the first day.
//
// --load plays on from a saved game instead of the new one, without placing the buildings and
// roads or searching the trips again (a load that fails prints its reason and ends with status 1), --reseed seeds the
// chance anew before the first day (or before the day numbered DAY, counting from 0, so that a long run can stand for a
// saved and continued one), and --save writes the game after the last day.
//
// A pen action works on the pen covering X,Y before the day DAY of the run (0, the first, when
// none is given): an animal's short name buys that herd, "feed" and "organic" buy fodder,
// "repair" mends the fence, "clear" sends the herd away and "auto" turns automatic feeding on.
// The summary then gives every pen's herd, the animal goods in storage and the map's soil.
//
// Vehicles and farm workers (NAME as in "[VEHICLE NAME]" or "[FARM WORKER NAME]") join the
// player's fleet before the first day, without their price. A job (plough, fertilize, sow,
// spray1, spray2, harvest, pick) is ordered on the field on its day with a free one of that
// definition, ITEM the fertilizer, spray or seed (as in "[FERTILIZER ITEM]", "[SPRAY ITEM]" or
// "[PLANT ITEM]"; an unknown one is refused); a field whose sowing is ordered is not sown by
// itself. A vehicle's daily line gives no cell ("cell=-") until its first job takes it out of
// the garage. A farm run ploughs, fertilizes (the first
// fertilizer), sows the field's plant and harvests the field with the fleet's vehicles, each
// job once the last has ended; the field is then not sown by itself. At speed 20 an order is
// finished at once, as closing the farmers centre does; at 10 the vehicles drive. The run holds
// its speed: when the game slows down for an alert, as it does for a player, the next tick sets
// it back, with a line saying so even when quiet.
// Buildings (NAME as in "[BUILDING NAME]") are placed on their rectangles before the first day,
// X2,Y2 the far corner; a production sets the plant covering X,Y to make PRODUCT out of TONNES
// of first-class RAW stored for its side, at the change rate, as the production window does.
// Roads are laid (dirt unless tarmac is named) and trips searched before the first day. A field
// is rented at the start and sown on its date (the first day when none is given) as a planter
// sows it, a plant on every cell (on every odd cell for trees); the daily line then shows its
// crop and the picture its plants. With --confirm the picture shows the farmers centre's advice
// question open over the map. --window NAME opens that game window over the view before the
// picture (the farmers centre on a category, the territory window of the first field, the
// market, the contracts on a tab, the first production building's window, the bank, the
// forecast, the statistics, the monthly summary, the game end, a text window, a confirmation,
// a main menu page; the load page over the running game, saved into a slot when the new user
// folder holds none); an unknown name lists the names.
//
// The contracts window's buttons are pressed each day for what --contracts names: every offer
// accepted, every contract that can be finished finished at today's reward, every reached
// achievement collected. The rented field and the player's buildings count towards the
// achievements as the territory window and the farmers centre count them.
//
// A log message (--log) is added to the HUD's log after the last day, at that date, before the
// save and the picture, which then show it; "log messages=N" gives the log's length.
//
// --soak-years plays games back to back at speed 20 until that many game years have passed, each
// by the mid-game player from its first day to its end, the next started through the main menu:
// a line per game year with the memory and every list's objects, a line per game with its peak,
// then "soak years=N games=G peak_first_kb=A peak_max_kb=B growth_pct=P" (the highest later
// game's peak against the first game's); status 1 when a later game's peak is more than 5 %
// above the first's or a game holds 10 % more or less at its 40th year than at its 10th.
//
// Every line but the last ("time ...") and the memory figures is the same for the same arguments.

#include "scenario/ScenarioActions.h"
#include "scenario/ScenarioOptions.h"
#include "scenario/ScenarioSoak.h"

#include "core/rtl/Random.h"
#include "simulation/GameClock.h"
#include "simulation/GameView.h"
#include "shell/MidGameScenario.h"
#include "shell/NamedWindows.h"
#include "simulation/UContracts.h"
#include "simulation/UEffects.h"
#include "simulation/ULoadSave.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UStorage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvane;
using namespace quorvane::scenario;

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<tOptions> options = ParseOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "scenario: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options->soakYears > 0)
        return RunSoak(*options);
    const auto started = std::chrono::steady_clock::now();
    THeadlessGame game;
    if (options->midGame ? !BuildMidGameScenario(game, options->setup, error) : !game.Start(options->setup, error)) {
        std::fprintf(stderr, "scenario: %s\n", error.c_str());
        return 1;
    }
    PrintLines(game, options->quiet);
    if (options->midGame) {
        const tMidGameFigures f = CountMidGameFigures();
        std::printf("mid-game date=%s money=%d fields=%d,%d vehicles=%d,%d buildings=%d pens=%d plants=%d "
                    "animals=%d harvests=%d\n",
                    DateText(GameState.gameDate).c_str(), GameState.money, f.playerFields, f.farmerFields,
                    f.playerVehicles, f.farmerVehicles, f.playerBuildings, f.stockedPens, f.runningPlants, f.animals,
                    f.harvests);
    }
    if (!options->load.empty()) {
        // A load reads the saved messages after those in memory: the game's load page starts it on
        // the empty log of its new HUD, and so does this one, or the new game's lines would stay.
        KeepLogMessages(0);
        if (!LoadGameFromFile(options->load)) {
            std::fprintf(stderr, "scenario: %s cannot be loaded: %s\n", options->load.c_str(),
                         LastLoadGameError().c_str());
            return 1;
        }
        std::printf("loaded %s date=%s\n", options->load.c_str(), DateText(GameState.gameDate).c_str());
    }
    // A loaded game holds the roads and buildings its first run laid; its trips were searched there.
    if (options->load.empty()) {
        RoadsAndPaths(*options);
        if (!PlaceBuildings(*options) || !JoinFleet(*options))
            return 1;
        GameState.gameSpeed = options->speed;
    }
    DealInLand(*options);
    game.HoldSpeed(options->speed);
    std::int64_t runningCostsPaid = 0;
    ClockStepWatch = [&](std::string_view step, const std::function<void()>& work) {
        const std::int32_t before = GameState.money;
        work();
        if (step == "runningCost")
            runningCostsPaid += before - GameState.money;
    };
    TTerritory* field = nullptr;
    const tPlantData* plant = nullptr;
    if (options->field) {
        plant = FindPlantDefinition(FixedString("[PLANT " + options->plant + "]"));
        if (!plant || options->fieldX + options->fieldW > MissionData->MapSizeX ||
            options->fieldY + options->fieldH > MissionData->MapSizeY) {
            std::fprintf(stderr, "scenario: the field or its plant %s is not in the game\n", options->plant.c_str());
            return 1;
        }
        // A loaded game already holds the field it was saved with, sown or not.
        for (std::int32_t i = 0; i < TerritoryList->Count() && !field; ++i) {
            const tTerritoryProperties& p = TerritoryList->GetGround(i)->properties;
            if (p.territoryPos.X == options->fieldX && p.territoryPos.Y == options->fieldY)
                field = TerritoryList->GetGround(i);
        }
        if (!field) {
            field = TerritoryList->AddNewTerritory({options->fieldX, options->fieldY, 0}, options->fieldW,
                                                   options->fieldH, 0, otOwnRented);
            AddAchievementProgress(actTerritory, 1);
        }
    }
    // A field whose sowing the run orders is not sown by the tool as well.
    const bool sowingOrdered = std::any_of(options->jobs.begin(), options->jobs.end(),
                                           [](const tOptions::tJob& job) { return job.job == fccSow_stage2; });
    bool sown = options->farmRun || sowingOrdered || (field && field->properties.growingStarted);
    int farmStage = 0;
    for (std::int64_t day = 0; day < options->days; ++day) {
        if (options->reseed && day == options->reseedDay)
            RandSeed(*options->reseed);
        RunPenActions(*options, day);
        for (const tOptions::tJob& job : options->jobs)
            if (job.day == day && field)
                OrderListedJob(*field, job);
        if (field && options->farmRun)
            NextFarmJob(*field, *plant, farmStage);
        if (field && !sown && std::floor(GameState.gameDate) >= options->sowDate) {
            SowField(*field, *plant);
            sown = true;
        }
        const bool goesOn = options->live && options->hour >= 0 && day + 1 == options->days
                                ? PlayDayUntil(game, options->hour, options->minute)
                                : game.RunDay();
        std::vector<std::string> presses;
        PressContractButtons(*options, presses);
        PrintLines(game, options->quiet);
        if (!options->quiet)
            for (const std::string& line : presses)
                std::printf("  %s\n", line.c_str());
        if (!options->quiet) {
            std::printf("%s\n", DayLine().c_str());
            if (field)
                std::printf("%s\n", FieldLine(*field).c_str());
            for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
                std::printf("%s\n", VehicleLine(*VehicleList->GetVehicle(i)).c_str());
        }
        if (!goesOn)
            break;
    }
    std::printf("end date=%s money=%d stars=%d\n", DateText(GameState.gameDate).c_str(), GameState.money,
                GameState.stars);
    std::printf("objects ground=%d effects=%d plants=%d wild=%d engine0=%d engine1=%d market=%d storage=%d "
                "storageAI=%d days=%zu warnings=%zu\n",
                GroundList ? GroundList->Count() : 0, EffectList ? EffectList->Count() : 0,
                PlantList ? PlantList->Count() : 0, WildPlantList ? WildPlantList->Count() : 0,
                MissionData->SpriteEngineOfLevel[0] ? MissionData->SpriteEngineOfLevel[0]->Count() : 0,
                MissionData->SpriteEngineOfLevel[1] ? MissionData->SpriteEngineOfLevel[1]->Count() : 0,
                Market ? Market->Count() : 0, StorageList ? StorageList->Count() : 0,
                StorageListAI ? StorageListAI->Count() : 0, MissionData->dailyClimate.size(),
                WeatherWarningList.size());
    if (field)
        std::printf("field yield=%.3f\n", static_cast<double>(field->GetYieldForHarvest(1.0L)));
    PrintBuildings(runningCostsPaid);
    PrintFarmer();
    PrintPens();
    PrintContracts();
    for (std::int32_t i = 0; StorageList && i < StorageList->Count(); ++i) {
        const tStorageItemProperties& lot = StorageList->GetItem(i)->properties;
        std::printf("lot %d %s %.3f t quality=%d cost=%.3f%s\n", lot.FID, lot.itemName.Str().c_str(),
                    static_cast<double>(lot.quantity), static_cast<int>(lot.quality),
                    static_cast<double>(lot.firstCost), lot.isHidden ? " hidden" : "");
    }
    std::printf("vehicles %d ai=%d\n", VehicleList->Count(), VehicleListAI ? VehicleListAI->Count() : 0);
    int status = 0;
    if (options->hour >= 0) {
        // The view at that time of the last day, the tint recomputed as at the normal speed.
        if (!options->live)
            GameState.gameDate = DateOf(GameState.gameDate) + EncodeTime(options->hour, options->minute, 0, 0);
        GameState.gameSpeed = kSpeedNormal;
    }
    if (options->confirm)
        OpenAdviceConfirmation();
    if (!options->window.empty()) {
        std::string windowError;
        if (!OpenNamedWindow(options->window, windowError)) {
            std::fprintf(stderr, "scenario: %s (the windows: %s)\n", windowError.c_str(),
                         fmt::format("{}", fmt::join(NamedWindows(), " ")).c_str());
            return 1;
        }
        game.TakeLines();
        std::printf("window %s\n", options->window.c_str());
    }
    if (!options->logLines.empty()) {
        for (const tOptions::tLogLine& line : options->logLines)
            AddLogMessage(line.type, line.text, otNone, -1);
        game.TakeLines();
        std::printf("log messages=%zu\n", LogMessages.size());
    }
    if (!options->save.empty()) {
        try {
            SaveGameToFile(options->save);
            std::printf("saved %s\n", options->save.c_str());
        } catch (const EStreamError& e) {
            std::fprintf(stderr, "scenario: the game cannot be saved: %s\n", e.what());
            status = 1;
        }
    }
    if (!options->png.empty() && !game.SaveView(options->png, options->atX, options->atY, options->zoom)) {
        std::fprintf(stderr, "scenario: the picture cannot be written to %s\n", options->png.c_str());
        status = 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("time ticks=%lld seconds=%.3f\n", static_cast<long long>(game.Ticks()), seconds);
    return status;
}
