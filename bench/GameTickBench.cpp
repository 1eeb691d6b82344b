// Game ticks at speed 20 of a new 250 x 250 game on the real start-up without a display: each
// iteration plays a month, timing every tick; median_ms is the typical tick and max_ms the
// slowest one, the tick that turns the month.

#include "core/GfxArchives.h"
#include "shell/HeadlessGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using namespace quorvane;

void BM_GameTickSpeed20(benchmark::State& state)
{
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 7;
    setup.country = "AUSTRALIA";
    setup.difficulty = 1;
    // The content is found beside the program, as the game's is beside the game.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    std::string error;
    if (!game.Start(setup, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ticks;
    for (auto _ : state) {
        for (int day = 0; day < 31; ++day) {
            // A day at speed 20 is about 29 ticks.
            for (int i = 0; i < 29; ++i) {
                const auto start = std::chrono::steady_clock::now();
                game.Tick();
                ticks.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
        }
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["median_ms"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2];
    state.counters["max_ms"] = ticks.empty() ? 0.0 : ticks.back();
}

} // namespace

BENCHMARK(BM_GameTickSpeed20)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
