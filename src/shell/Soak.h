#pragma once

// The long run of the game without a display: games back to back at speed 20 until the years
// asked for have passed, each one played by the mid-game player from its first day to its end
// (2 January 2064, or bankruptcy) beside the computer farmer, what the game opens by itself
// answered as the headless host answers it and the game end closed, the next game started
// through the main menu's pages. A line per game year says what the game holds, so that what
// grows shows, and each game's peak of resident memory is measured for itself.

#include "core/rtl/DateUtils.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class THeadlessGame;
class TMidGamePlayer;

// What the game held at the end of one of its years.
struct tSoakYear {
    std::int32_t year = 0;     // of the soak, 1 for the first
    std::int32_t game = 0;     // 1 for the first
    std::int32_t gameYear = 0; // of its game, 1 for the first
    TDateTime date = 0;
    std::int64_t rssKb = 0;
    std::int32_t money = 0;
    std::int32_t ground = 0, effects = 0, plants = 0, wildPlants = 0, territories = 0, buildings = 0, vehicles = 0,
                 vehiclesAI = 0, animals = 0, storage = 0, storageAI = 0, market = 0, contracts = 0, engine0 = 0,
                 engine1 = 0;
    std::size_t logLines = 0;
    std::int32_t statisticsMonths = 0;
    // Of the resident memory: the allocator's blocks in use, the room it keeps free between
    // them and its large blocks mapped one by one.
    std::int64_t heapKb = 0, heapFreeKb = 0, mappedKb = 0;
    // The room kept for the next save body.
    std::int64_t saveRoomKb = 0;
};
// The year's line: "year N game=G game_year=K date=YYYY-MM-DD rss_kb=… money=…", then each
// list's objects, the log's lines, the statistics' months, what the allocator holds and the
// room kept for the next save body.
std::string SoakYearLine(const tSoakYear& year);

struct tSoakGame {
    std::int32_t years = 0; // the soak's years that ended in it
    bool bankrupt = false;
    std::int64_t peakKb = 0;
    std::vector<std::int64_t> rssKbByYear; // the resident memory at the end of each year
};

class TSoak {
public:
    // A game year; the soak's years are counted over the days of all its games, so that a
    // game's last months and the next one's first make up a year.
    static constexpr double kDaysPerYear = 365.25;

    explicit TSoak(THeadlessGame& game);
    ~TSoak();
    TSoak(const TSoak&) = delete;
    TSoak& operator=(const TSoak&) = delete;

    // The first game: the mid-game scenario's campaign of the seed (Australia, difficulty 1)
    // started on the host, which must not have started yet. False with the reason.
    bool Start(std::uint64_t seed, std::string& error);
    // One day of the running game by the mid-game player; when the game ends, its end is
    // closed and the next game started from the menu. Each finished year goes to the watcher.
    // False with the reason when the next game cannot be started.
    bool PlayDay(std::string& error);
    // Days until the years have passed in all; false with the reason as for PlayDay.
    bool Run(std::int32_t years, std::string& error);

    // Where each finished year's line is written as it ends; nowhere when null.
    std::FILE* yearLines = nullptr;

    const std::vector<tSoakYear>& Years() const { return years_; }
    const std::vector<tSoakGame>& Games() const { return games_; }
    double YearsPlayed() const;
    // The highest peak of the later games against the first game's, in percent; 0 with one game.
    double GrowthPercent() const;
    // The highest peak among the games after the first; the first game's when there is none.
    std::int64_t LaterPeakKb() const;

private:
    bool StartNextGame(std::string& error);
    void BeginGame();
    void EndYear();
    void TakePeak();

    THeadlessGame& game_;
    std::unique_ptr<TMidGamePlayer> player_;
    std::vector<tSoakYear> years_;
    std::vector<tSoakGame> games_;
    std::int32_t yearsEnded_ = 0;
    std::int64_t daysInGame_ = 0;
    std::int64_t daysBefore_ = 0; // in the games before the running one
};

// The resident memory of the program now, and its peak since the last reset, in kB (0 when
// the system does not say).
std::int64_t ResidentMemoryKb();
std::int64_t PeakResidentMemoryKb();
// The peak starts again from the memory resident now; false when the system cannot do that.
bool ResetPeakResidentMemory();

} // namespace quorvane
