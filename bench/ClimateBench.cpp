/*
 * Times the making of a game's weather from a country's climate figures. The country is written as
 * text lines and sent through the game's own parser, which leaves its result in the global
 * ClimateDataArray, from where a copy is taken. That happens once per benchmark run, before the
 * timed loop, which then generates the weather again and again at the difficulty given as the
 * argument.
 */
#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "core/rtl/Random.h"
#include "simulation/UClimate.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace quorvane;

namespace {

// A temperate country, as a new game reads it.
tClimateProperties Country()
{
    std::vector<std::string> lines = {"[COUNTRY]",
                                      "[NAME] BENCHLAND",
                                      "[TEMP MIN] -20",
                                      "[TEMP MAX] 38",
                                      "[MOISTURE YEARLY MIN] 520",
                                      "[MOISTURE YEARLY MAX] 800",
                                      "[SUNSHINE MONTHLY MIN] 20",
                                      "[SUNSHINE MONTHLY MAX] 300"};
    // The monthly figures fit the limits above: the rain adds up to 650, between 520 and 800, and
    // the sunshine runs from 35 to 225, between 20 and 300.
    const int mins[] = {-2, -2, 1, 4, 8, 11, 13, 13, 10, 6, 2, -1};
    const int maxs[] = {3, 5, 10, 15, 19, 22, 24, 24, 20, 14, 8, 4};
    const int rain[] = {45, 40, 45, 45, 60, 70, 70, 65, 50, 50, 55, 55};
    const int sun[] = {45, 75, 120, 175, 210, 215, 225, 210, 155, 105, 50, 35};
    for (int m = 0; m < 12; ++m) {
        // Months are written with two digits: m = 8 gives "09" and m = 9 gives "10".
        const std::string mm = (m < 9 ? "0" : "") + std::to_string(m + 1);
        lines.push_back("[TEMP " + mm + " MIN] " + std::to_string(mins[m]));
        lines.push_back("[TEMP " + mm + " MAX] " + std::to_string(maxs[m]));
        lines.push_back("[MOISTURE " + mm + "] " + std::to_string(rain[m]));
        lines.push_back("[SUNSHINE " + mm + "] " + std::to_string(sun[m]));
    }
    // Emptying the list first keeps repeated runs from piling up countries.
    ClimateDataArray.clear();
    ParseClimateDescription(TDefinitionSource{0, "benchland.txt"}, lines);
    return ClimateDataArray.back().climateProperties;
}

// The whole game's weather, as every new game makes it.
void BM_GenerateClimate(benchmark::State& state)
{
    const tClimateProperties country = Country();
    GameState.difficulty = std::uint8_t(state.range(0));
    // Seeded once, so iterations differ from each other but the sequence starts the same in each
    // run.
    RandSeed(1);
    for (auto _ : state) {
        tClimateProperties generated;
        TDailyClimateList days;
        GenerateClimate(country, generated, days);
        benchmark::DoNotOptimize(days.back().properties.data[1].rain);
    }
}
BENCHMARK(BM_GenerateClimate)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
