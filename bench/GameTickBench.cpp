// Game ticks at speed 20 of the mid-game scenario (a campaign two game years on: some 45 fields,
// 55 vehicles, the player's storage, pens and plants and the computer farmer's farm) on the real
// start-up without a display: 2,000 ticks as ProcessGameTick runs them, with the hourly, daily
// and monthly work and the autosave into the game's temporary user folder. median_ms is the
// typical tick and max_ms the slowest one, a tick that turns the day or the month.

#include "core/GfxArchives.h"
#include "core/UGameVariables.h"
#include "shell/HeadlessGame.h"
#include "shell/MidGameScenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using namespace quorvane;

constexpr int kTicks = 2000;

void BM_GameTickSpeed20(benchmark::State& state)
{
    // The content is found beside the program, as the game's is beside the game.
    namespace fs = std::filesystem;
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    THeadlessGame game;
    std::string error;
    if (!BuildMidGameScenario(game, 7, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ticks;
    for (auto _ : state) {
        for (int i = 0; i < kTicks; ++i) {
            game.Tick();
            ticks.push_back(game.LastTickMilliseconds());
            // A warning slows the game down; the player speeds it up again.
            GameState.gameSpeed = 20;
        }
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["median_ms"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2];
    state.counters["max_ms"] = ticks.empty() ? 0.0 : ticks.back();
}

} // namespace

BENCHMARK(BM_GameTickSpeed20)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
