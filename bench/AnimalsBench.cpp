// Animals and map generation on the real start-up without a display, a new 250 x 250 game:
//   AnimalsTick    the object engine moved at move count 20 with 20 stocked pens of six cow
//                  sprites each (120 animals); median_ms is the typical tick;
//   MapGeneration  the wild trees and the starting town of a new map.

#include "core/GfxArchives.h"
#include "core/UAnimals.h"
#include "core/rtl/Random.h"
#include "shell/GameClock.h"
#include "shell/HeadlessGame.h"
#include "simulation/UAnimals.h"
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

void BM_AnimalsTick(benchmark::State& state)
{
    // The pens' lists outlive the game, whose engine frees their animals.
    std::vector<std::unique_ptr<TMapElementItems>> pens;
    THeadlessGame game;
    if (!StartGame(game, state))
        return;
    TSpriteEngine* engine = MissionData->SpriteEngineOfLevel[1].get();
    for (int pen = 0; pen < kPens; ++pen) {
        std::vector<tMapCoordinate> places;
        for (int i = 0; i < 12; ++i)
            places.push_back({40 + (pen % 5) * 8 + i % 4, 40 + (pen / 5) * 8 + i / 4, -1});
        pens.push_back(std::make_unique<TMapElementItems>());
        MatchAnimalSprites(*pens.back(), places, kMaxAnimalSprites, "[ANIMAL COW]", pen + 1, engine);
    }
    if (AnimalList->Count() != kPens * kMaxAnimalSprites) {
        state.SkipWithError("the cows are not in the content");
        return;
    }
    std::vector<double> ticks;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine->Move(20.0);
        ticks.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["median_ms"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2];
    state.counters["animals"] = AnimalList->Count();
}

void BM_MapGeneration(benchmark::State& state)
{
    THeadlessGame game;
    if (!StartGame(game, state))
        return;
    RandSeed(1);
    for (auto _ : state) {
        WildPlantList->Clear();
        ScatterTrees();
        GenerateStartingCity(9, 75);
    }
    state.counters["trees"] = WildPlantList->Count();
}

} // namespace

BENCHMARK(BM_AnimalsTick)->Unit(benchmark::kMicrosecond)->Iterations(3000);
BENCHMARK(BM_MapGeneration)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
