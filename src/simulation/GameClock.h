#pragma once

#include "core/UGameVariables.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quorvane {

class TMissionData;

// What one run of calendar work carries from step to step: the game state and whether every
// charge so far was paid.
struct tClockWork {
    TMissionData& mission;
    bool paid = true;
};

// One step of the calendar work: its name, whether it is due now (nil: always) and its work.
struct tClockStep {
    std::string_view name;
    bool (*due)(const tClockWork& work);
    void (*run)(tClockWork& work);
};

// The night's low temperature, at the first tick of a date.
extern const std::span<const tClockStep> kNightWork;
// Once a date, at the first tick at or after noon.
extern const std::span<const tClockStep> kDailyWork;
// At the first tick of an hour.
extern const std::span<const tClockStep> kHourlyWork;
// At the first tick of a month.
extern const std::span<const tClockStep> kMonthlyWork;

// When set, every due step runs through it: it is given the step's name and the step's work and
// runs the work itself, for those who watch the game run (tests, the scenario tool).
extern std::function<void(std::string_view step, const std::function<void()>& work)> ClockStepWatch;
// Whether the month's autosave is written; the program's start-up turns it on.
extern bool MonthlyAutosave;

// Set when the date changes: the night's low temperature at once, the day's work after noon.
extern bool NewDayMinTempPending;
extern bool NewDayUpdatePending;

// The step of one tick: 30 s at speed 10, 3000 s at speed 20, 3 s at any other speed.
double GameClockStepSeconds(std::uint8_t gameSpeed);
// One tick of game time with the daily, hourly and monthly work it reaches.
void AdvanceGameClock();

} // namespace quorvane
