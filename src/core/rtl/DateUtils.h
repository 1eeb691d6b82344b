#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/rtl/NumberFormat.h"

namespace quorvane {

// Days since 1899-12-30 00:00; the fraction is the time of day. Before that day the
// integral part counts back and the fraction still runs forward in its absolute value.
using TDateTime = double;
using TDate = double;

inline constexpr double kHoursPerDay = 24.0;
inline constexpr double kMinutesPerDay = 24.0 * 60.0;
inline constexpr double kSecondsPerDay = 24.0 * 60.0 * 60.0;
inline constexpr std::int64_t kMSecsPerDay = 24LL * 60 * 60 * 1000;

bool IsLeapYear(int year);
// 28..31; 0 for a month outside 1..12.
int DaysInMonth(int year, int month);

// False when a part is out of range (year 1..9999, month 1..12, a day of that month).
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// Throws std::invalid_argument on a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result);
TDateTime EncodeTime(int hour, int minute, int second, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);

// Both decoders round to the nearest millisecond first, so 23:59:59.9996 is the next day.
void DecodeDate(TDateTime dt, int& year, int& month, int& day);
void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec);

int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
int HourOf(TDateTime dt);
int MinuteOf(TDateTime dt);
int SecondOf(TDateTime dt);
// 1 Sunday .. 7 Saturday.
int DayOfWeek(TDateTime dt);
// 1 Monday .. 7 Sunday.
int DayOfTheWeek(TDateTime dt);

// The whole-day part (midnight of the day) and the time-of-day part.
TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);

TDateTime IncDay(TDateTime dt, double days = 1);
TDateTime IncHour(TDateTime dt, double hours = 1);
TDateTime IncMinute(TDateTime dt, double minutes = 1);
// Moves by whole months keeping the time; a day past the new month's end becomes its last day.
TDateTime IncMonth(TDateTime dt, int months = 1);

// Whole units between two moments, in either order, counted in whole milliseconds.
std::int64_t DaysBetween(TDateTime a, TDateTime b);
std::int64_t HoursBetween(TDateTime a, TDateTime b);
std::int64_t MinutesBetween(TDateTime a, TDateTime b);

// The local wall-clock time now.
TDateTime Now();

// Formats with the tokens d dd m mm yy yyyy h hh n nn s ss, "/" (date separator) and
// ":" (time separator); text in single or double quotes is copied. Anything else is copied.
std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs = FormatSettings);
// The time in the settings' LongTimeFormat.
std::string TimeToStr(TDateTime dt, const TFormatSettings& fs = FormatSettings);

} // namespace quorvane
