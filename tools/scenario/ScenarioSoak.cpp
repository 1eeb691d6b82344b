/*
 * Plays games back to back for the asked number of years and judges their memory use. RunSoak
 * starts a TSoak on one headless game, runs it, then checks each game's drift between two years
 * and the growth of later peaks over the first. Figures go to stdout and failures to stderr; the
 * result is 1 if the soak cannot start, stops early or breaks a limit, otherwise 0.
 */
#include "ScenarioSoak.h"

#include "shell/HeadlessGame.h"
#include "shell/Soak.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

namespace quorvane::scenario {

namespace {

constexpr double kMostGrowthPercent = 5;
constexpr double kMostInGameDriftPercent = 10;

} // namespace

int RunSoak(const tOptions& options)
{
    const auto started = std::chrono::steady_clock::now();
    THeadlessGame game;
    TSoak soak(game);
    std::string error;
    if (!soak.Start(options.setup.seed, error)) {
        std::fprintf(stderr, "scenario: %s\n", error.c_str());
        return 1;
    }
    // Set before Run, which does all the playing.
    soak.yearLines = stdout;
    if (!soak.Run(options.soakYears, error)) {
        std::fprintf(stderr, "scenario: the soak stopped: %s\n", error.c_str());
        return 1;
    }
    const std::vector<tSoakGame>& games = soak.Games();
    int status = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
        const tSoakGame& g = games[i];
        std::printf("game %zu years=%d peak_kb=%lld%s\n", i + 1, g.years, static_cast<long long>(g.peakKb),
                    g.bankrupt ? " bankrupt" : "");
        // Indexes 9 and 39 are the 10th and 40th years, so a shorter game is skipped; the second
        // test also keeps the division below from a zero base.
        if (g.rssKbByYear.size() < 40 || g.rssKbByYear[9] <= 0)
            continue;
        // From 200000 to 230000 kB is a drift of 15 %, above the limit of 10.
        const double drift =
            100.0 * static_cast<double>(g.rssKbByYear[39] - g.rssKbByYear[9]) / static_cast<double>(g.rssKbByYear[9]);
        std::printf("game %zu rss_year10_kb=%lld rss_year40_kb=%lld drift_pct=%.1f\n", i + 1,
                    static_cast<long long>(g.rssKbByYear[9]), static_cast<long long>(g.rssKbByYear[39]), drift);
        if (std::fabs(drift) > kMostInGameDriftPercent) {
            std::fprintf(stderr, "scenario: game %zu holds %.1f %% more at its 40th year than at its 10th\n", i + 1,
                         drift);
            // The loop goes on after a failure, so every game is still printed.
            status = 1;
        }
    }
    const double growth = soak.GrowthPercent();
    std::printf("soak years=%d games=%zu peak_first_kb=%lld peak_max_kb=%lld growth_pct=%.1f\n", options.soakYears,
                games.size(), static_cast<long long>(games.front().peakKb), static_cast<long long>(soak.LaterPeakKb()),
                growth);
    if (growth > kMostGrowthPercent) {
        std::fprintf(stderr, "scenario: a later game's peak is %.1f %% above the first game's\n", growth);
        status = 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("time ticks=%lld seconds=%.3f\n", static_cast<long long>(game.Ticks()), seconds);
    return status;
}

} // namespace quorvane::scenario
