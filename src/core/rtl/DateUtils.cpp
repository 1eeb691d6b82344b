/*
 * Converts between calendar dates, clock times and TDateTime, a floating-point number whose
 * integral part counts days from 1899-12-30 and whose fraction is the time of day. Below zero the
 * fraction still counts forward from the start of its day, so -1.25 is day -1 at 06:00. Split
 * takes such a value apart, rounded to milliseconds, and Combine puts one together; code that adds
 * or subtracts across day 0 has to go through them or LineMsec. DayNumber and CivilDate translate
 * between day numbers and year, month and day.
 */
#include "core/rtl/DateUtils.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include <fmt/format.h>

namespace quorvane {

namespace {

// 1899-12-30 lies this many days before 1970-01-01.
constexpr std::int64_t kUnixDayOffset = 25569;

// The milliseconds are not negative even before day 0: -1.25 splits into day -1 and 21600000.
struct TSplit {
    std::int64_t day;  // the integral day number of the encoding
    std::int64_t msec; // milliseconds into that day, 0..kMSecsPerDay-1
};

// Far beyond any calendar year, yet small enough that its milliseconds fit in 64 bits.
constexpr double kFarthestDay = 1e10;

TSplit Split(TDateTime dt)
{
    // A value from a damaged file reads as day 0 rather than overflowing the integer parts.
    if (!std::isfinite(dt) || std::fabs(dt) > kFarthestDay) {
        return {0, 0};
    }
    if (dt >= 0) {
        // Rounding the whole value at once lets a time just short of midnight carry over:
        // 0.9999999999 becomes day 1 with 0 milliseconds.
        const auto total = std::llround(dt * static_cast<double>(kMSecsPerDay));
        return {total / kMSecsPerDay, total % kMSecsPerDay};
    }
    // Truncation, not floor, fits the encoding: -1.25 has to give day -1 and 0.25. Values between
    // -1 and 0 fall on day 0, so -0.25 reads the same as 0.25.
    const double whole = std::trunc(dt);
    TSplit s{static_cast<std::int64_t>(whole), std::llround(std::fabs(dt - whole) * static_cast<double>(kMSecsPerDay))};
    // The fraction may round up to a full day, which moves on to the next one: -1.9999999999
    // becomes day 0 at midnight.
    if (s.msec >= kMSecsPerDay) {
        s.msec -= kMSecsPerDay;
        s.day += 1;
    }
    return s;
}

// Milliseconds on a straight time line, whatever the sign of the encoding.
std::int64_t LineMsec(TDateTime dt)
{
    const TSplit s = Split(dt);
    // -1.25 gives -64800000, which is 18 hours before day 0. On this scale differences are true
    // durations.
    return s.day * kMSecsPerDay + s.msec;
}

// Day number of a proleptic Gregorian date, relative to 1899-12-30.
std::int64_t DayNumber(std::int64_t y, int m, int d)
{
    // Years run from March here, which puts the leap day last; January and February belong to the
    // year before.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0 and 1 January gives 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080; 4 * 146097 + 135080 - 719468 is 0, so the
    // result is 25569.
    return era * 146097 + doe - 719468 + kUnixDayOffset;
}

// The inverse of DayNumber, also for days before 0. Day 0 gives z = 693899, era 4, yoe 299 and doy
// 304, hence 30 December 1899.
void CivilDate(std::int64_t day, int& year, int& month, int& dayOfMonth)
{
    const std::int64_t z = day - kUnixDayOffset + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out the leap days, so that the last day of a leap year does not count
    // into the next year.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

// Expects a whole day and a time from 0 up to 1. Day -1 with 0.25 has to give -1.25; a plain sum
// of -0.75 would read as day 0 at 18:00.
TDateTime Combine(TDateTime date, TDateTime time)
{
    return date >= 0 ? date + time : date - time;
}

std::int64_t FloorMod(std::int64_t a, std::int64_t b)
{
    // The remainder takes the sign of a in C++: -1 % 7 is -1, which becomes 6 here.
    const std::int64_t r = a % b;
    return r < 0 ? r + b : r;
}

} // namespace

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    // The month needs no test of its own: DaysInMonth returns 0 for month 13, so no day passes.
    if (year < 1 || year > 9999 || day < 1 || day > DaysInMonth(year, month)) {
        return false;
    }
    result = static_cast<TDateTime>(DayNumber(year, month, day));
    return true;
}

TDateTime EncodeDate(int year, int month, int day)
{
    TDateTime result = 0;
    if (!TryEncodeDate(year, month, day, result)) {
        throw std::invalid_argument(fmt::format("Invalid date {}-{}-{}", year, month, day));
    }
    return result;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999) {
        return false;
    }
    const std::int64_t ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    // 01:30 is 5400000 milliseconds, which gives 0.0625.
    result = static_cast<double>(ms) / static_cast<double>(kMSecsPerDay);
    return true;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    TDateTime result = 0;
    if (!TryEncodeTime(hour, minute, second, msec, result)) {
        throw std::invalid_argument(fmt::format("Invalid time {}:{}:{}.{}", hour, minute, second, msec));
    }
    return result;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    return Combine(EncodeDate(year, month, day), EncodeTime(hour, minute, second, msec));
}

void DecodeDate(TDateTime dt, int& year, int& month, int& day)
{
    CivilDate(Split(dt).day, year, month, day);
}

void DecodeTime(TDateTime dt, int& hour, int& minute, int& second, int& msec)
{
    std::int64_t ms = Split(dt).msec;
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    second = static_cast<int>(ms % 60);
    ms /= 60;
    minute = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

int YearOf(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return y;
}

int MonthOf(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return m;
}

int DayOf(TDateTime dt)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    return d;
}

int HourOf(TDateTime dt)
{
    return static_cast<int>(Split(dt).msec / 3'600'000);
}
int MinuteOf(TDateTime dt)
{
    return static_cast<int>(Split(dt).msec / 60'000 % 60);
}
int SecondOf(TDateTime dt)
{
    return static_cast<int>(Split(dt).msec / 1000 % 60);
}

// Day 0 was a Saturday.
int DayOfWeek(TDateTime dt)
{
    // Sunday is 1 and Saturday 7: day 0 gives 6 + 1. FloorMod keeps days before 0 in the same
    // range.
    return static_cast<int>(FloorMod(Split(dt).day + 6, 7) + 1);
}
int DayOfTheWeek(TDateTime dt)
{
    // Here Monday is 1 and Sunday 7, so day 0 gives 6.
    return static_cast<int>(FloorMod(Split(dt).day + 5, 7) + 1);
}

TDateTime DateOf(TDateTime dt)
{
    return static_cast<TDateTime>(Split(dt).day);
}
TDateTime TimeOf(TDateTime dt)
{
    return static_cast<double>(Split(dt).msec) / static_cast<double>(kMSecsPerDay);
}

TDateTime IncDay(TDateTime dt, double days)
{
    const TDateTime plain = dt + days;
    // Both ends have to be at or after day 0 for the plain sum to hold.
    if (dt >= 0 && plain >= 0) {
        return plain;
    }
    // Before day 0 the fraction runs the other way, so go through the straight time line.
    const auto line = LineMsec(dt) + std::llround(days * static_cast<double>(kMSecsPerDay));
    // Division rounded down, so that the rest is a time from the start of the day. One day before
    // 0.25 is line -64800000, which gives day -1 and a rest of 21600000, encoded as -1.25.
    const std::int64_t day = line >= 0 ? line / kMSecsPerDay : -((-line + kMSecsPerDay - 1) / kMSecsPerDay);
    return Combine(static_cast<TDateTime>(day),
                   static_cast<double>(line - day * kMSecsPerDay) / static_cast<double>(kMSecsPerDay));
}

TDateTime IncHour(TDateTime dt, double hours)
{
    return IncDay(dt, hours / kHoursPerDay);
}
TDateTime IncMinute(TDateTime dt, double minutes)
{
    return IncDay(dt, minutes / kMinutesPerDay);
}

TDateTime IncMonth(TDateTime dt, int months)
{
    int y, m, d;
    DecodeDate(dt, y, m, d);
    const std::int64_t index = static_cast<std::int64_t>(y) * 12 + (m - 1) + months;
    // Rounds down for negative indexes too, which keeps newMonth within 1 to 12.
    const auto newYear = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    const int newMonth = static_cast<int>(index - static_cast<std::int64_t>(newYear) * 12) + 1;
    // 31 January 2023 plus one month becomes 28 February. The shorter day is then the start for
    // any further step, so another month gives 28 March.
    const int newDay = std::min(d, DaysInMonth(newYear, newMonth));
    return Combine(static_cast<TDateTime>(DayNumber(newYear, newMonth, newDay)), TimeOf(dt));
}

std::int64_t DaysBetween(TDateTime a, TDateTime b)
{
    // Only full days count, and the order of a and b does not matter: 23 hours apart gives 0.
    return std::llabs(LineMsec(a) - LineMsec(b)) / kMSecsPerDay;
}

std::int64_t HoursBetween(TDateTime a, TDateTime b)
{
    return std::llabs(LineMsec(a) - LineMsec(b)) / 3'600'000;
}

std::int64_t MinutesBetween(TDateTime a, TDateTime b)
{
    return std::llabs(LineMsec(a) - LineMsec(b)) / 60'000;
}

TDateTime Now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    ::localtime_r(&seconds, &local);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_year counts from 1900 and tm_mon from 0. A leap second of 60 is held at 59, because
    // EncodeTime would throw on it.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          std::min(local.tm_sec, 59), static_cast<int>(ms));
}

std::string FormatDateTime(std::string_view format, TDateTime dt, const TFormatSettings& fs)
{
    int year, month, day, hour, minute, second, msec;
    DecodeDate(dt, year, month, day);
    DecodeTime(dt, hour, minute, second, msec);
    std::string out;
    std::size_t i = 0;
    // Counts how often the letter repeats from position i on, in either case; c has to be lower
    // case.
    const auto run = [&](char c) {
        std::size_t n = 0;
        while (i + n < format.size() && (format[i + n] | 0x20) == c) {
            ++n;
        }
        return n;
    };
    while (i < format.size()) {
        const char c = format[i];
        const char lower = static_cast<char>(c | 0x20);
        if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            // Without a closing quote the rest of the format is literal text. The next position
            // then lies past the end, which stops the loop.
            const std::size_t end = close == std::string_view::npos ? format.size() : close;
            out.append(format.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        if (c == ':') {
            out += fs.TimeSeparator;
            ++i;
            continue;
        }
        if (c == '/') {
            out += fs.DateSeparator;
            ++i;
            continue;
        }
        // The letter m is the month wherever it stands and n is the minute, so "hh:mm" would print
        // the month after the hour.
        if (lower == 'y' || lower == 'm' || lower == 'd' || lower == 'h' || lower == 'n' || lower == 's') {
            const std::size_t n = run(lower);
            const auto part = [two = n >= 2](int v) { return two ? fmt::format("{:02}", v) : fmt::format("{}", v); };
            switch (lower) {
            // For 2024, "yy" gives 24 and "yyyy" gives 2024; a single y also gives two digits.
            case 'y': out += n >= 3 ? fmt::format("{:04}", year) : fmt::format("{:02}", year % 100); break;
            case 'm': out += part(month); break;
            case 'd': out += part(day); break;
            case 'h': out += part(hour); break;
            case 'n': out += part(minute); break;
            default: out += part(second); break;
            }
            i += n;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

std::string TimeToStr(TDateTime dt, const TFormatSettings& fs)
{
    return FormatDateTime(fs.LongTimeFormat, dt, fs);
}

} // namespace quorvane
