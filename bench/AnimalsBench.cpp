// Animals and map generation on the real start-up without a display, a new 250 x 250 game:
//   AnimalsTick    the object engine moved at move count 20 with 20 pens of twelve cows (six
//                  sprites each, 120 in all) and a day's pen passes spread over its ticks;
//                  median_ms is the typical tick;
//   MapGeneration  the wild trees and the starting town of a new map.

#include "core/GfxArchives.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/rtl/Random.h"
#include "simulation/GameClock.h"
#include "shell/HeadlessGame.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

namespace {

using namespace quorvane;

bool StartGame(THeadlessGame& game, benchmark::State& state)
{
    tHeadlessGameSetup setup;
    setup.seed = 7;
    setup.country = "GERMANY";
    setup.difficulty = 0;
    // The content is found beside the program, as the game's is beside the game.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    std::string error;
    if (!game.Start(setup, error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

constexpr int kPens = 20;
// A day at speed 20 is about 29 ticks; the day's passes of the pens are spread over them, one
// pen's four passes a tick.
constexpr int kTicksADay = 29;

void BM_AnimalsTick(benchmark::State& state)
{
    THeadlessGame game;
    if (!StartGame(game, state))
        return;
    tBuildingData definition;
    if (FindBuildingData("[BUILDING PEN FOR LARGE ANIMALS MEDIUM]", definition) < 0) {
        state.SkipWithError("the pen is not in the content");
        return;
    }
    GameState.money = 10000000;
    std::vector<TBuilding*> pens;
    for (int i = 0; i < kPens; ++i) {
        tCommand command;
        command.itemName = definition.buildingName;
        const int32_t x = 40 + (i % 5) * 9, y = 120 + (i / 5) * 6;
        command.fromPos = {x, y, -1};
        command.toPos = {x + definition.widthOnMap - 1, y + definition.heightOnMap - 1, -1};
        TBuilding* pen = BuildingList->AddNewBuilding(command, definition, otOwnBought);
        if (!pen || !pen->BuyAnimalToPen("[ANIMAL COW]")) {
            state.SkipWithError("a pen could not be placed or stocked");
            return;
        }
        pen->buildingProperties.animalProperties.isAutoFodderOn = true;
        pens.push_back(pen);
    }
    if (AnimalList->Count() != kPens * kMaxAnimalSprites) {
        state.SkipWithError("the pens do not show six cows each");
        return;
    }
    TSpriteEngine* engine = MissionData->SpriteEngineOfLevel[1].get();
    std::vector<double> ticks;
    int tick = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine->Move(20.0);
        if (const int k = tick++ % kTicksADay; k < kPens) {
            TBuilding& pen = *pens[static_cast<size_t>(k)];
            pen.DoFenceDegradation();
            pen.DoFoodInOccupiedPen();
            pen.GetYieldFromPen();
            pen.ProgressAnimalsAgeInPen();
        }
        ticks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["median_ms"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2];
    state.counters["max_ms"] = ticks.empty() ? 0.0 : ticks.back();
    state.counters["animals"] = AnimalList->Count();
}

void BM_MapGeneration(benchmark::State& state)
{
    THeadlessGame game;
    if (!StartGame(game, state))
        return;
    RandSeed(1);
    for (auto _ : state) {
        // The new game's own trees and town go first; the roads stay laid, so later runs
        // time the town's buildings over roads that are refused at once.
        state.PauseTiming();
        WildPlantList->Clear();
        BuildingList->Clear();
        MissionData->SpriteEngineOfLevel[1]->Dead();
        state.ResumeTiming();
        ScatterTrees();
        GenerateStartingCity(9, 75);
    }
    state.counters["trees"] = WildPlantList->Count();
}

} // namespace

BENCHMARK(BM_AnimalsTick)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_MapGeneration)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
