// Game ticks at speed 20 of the mid-game scenario (a campaign two game years on: some 45 fields,
// 55 vehicles, the player's storage, pens and plants and the computer farmer's farm) on the real
// start-up without a display: 2,000 ticks as ProcessGameTick runs them, with the hourly, daily
// and monthly work and the autosave into the game's temporary user folder. median_ms is the
// typical tick and max_ms the slowest one, a tick that turns the day or the month.
// BM_GameTickSpeed20 runs the ticks back to back, 2,000 in well under a second, so a month of
// them may pass while the autosave's worker compresses, and the next month's autosave waits for
// it; BM_GameTickSpeed20Paced runs them 31 a second as the game does (about 65 s), where a day at
// speed 20 lasts about a second of play. max_quiet_ms is the slowest tick but those of the
// month's turn and the next day's turn; month_turn_ms is the slowest tick that turns the month
// (the one that writes the autosave's body) and day_after_ms the slowest of the next days' turns.

#include "core/GfxArchives.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "shell/HeadlessGame.h"
#include "shell/MidGameScenario.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

using namespace quorvane;

constexpr int kTicks = 2000;

void RunTicks(benchmark::State& state, bool paced)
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
    std::vector<double> ticks, quiet;
    double monthTurn = 0, dayAfter = 0;
    for (auto _ : state) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < kTicks; ++i) {
            if (paced) {
                next += std::chrono::microseconds(1'000'000 / 31);
                std::this_thread::sleep_until(next);
            }
            const int month = MonthOf(GameState.gameDate);
            const int day = DayOf(GameState.gameDate);
            game.Tick();
            ticks.push_back(game.LastTickMilliseconds());
            const double ms = game.LastTickMilliseconds();
            const bool newMonth = MonthOf(GameState.gameDate) != month;
            const bool nextDay = day == 1 && DayOf(GameState.gameDate) == 2;
            if (newMonth)
                monthTurn = std::max(monthTurn, ms);
            else if (nextDay)
                dayAfter = std::max(dayAfter, ms);
            else
                quiet.push_back(ms);
            // A warning slows the game down; the player speeds it up again.
            GameState.gameSpeed = 20;
        }
    }
    std::sort(ticks.begin(), ticks.end());
    state.counters["median_ms"] = ticks.empty() ? 0.0 : ticks[ticks.size() / 2];
    state.counters["max_ms"] = ticks.empty() ? 0.0 : ticks.back();
    state.counters["max_quiet_ms"] = quiet.empty() ? 0.0 : *std::max_element(quiet.begin(), quiet.end());
    state.counters["month_turn_ms"] = monthTurn;
    state.counters["day_after_ms"] = dayAfter;
}

void BM_GameTickSpeed20(benchmark::State& state)
{
    RunTicks(state, false);
}

void BM_GameTickSpeed20Paced(benchmark::State& state)
{
    RunTicks(state, true);
}

} // namespace

BENCHMARK(BM_GameTickSpeed20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GameTickSpeed20Paced)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
