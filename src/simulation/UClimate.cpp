/*
 * Reads climate descriptions from keyed text lines into ClimateDataArray and draws a calendar of
 * daily weather from such climate values, with a slightly wrong forecast beside each actual day.
 * GenerateClimate works year by year: GenerateYear varies the monthly values, then turns each
 * month into days in the order rain, sunshine, temperature, weather type and forecast, because
 * later steps read what earlier ones wrote. The Transfer functions fix the saved layout of
 * climates and days, and a loaded day is range-checked before it is accepted. Month names and
 * weather warnings are also made here.
 */
#include "simulation/UClimate.h"
#include "simulation/UMissionData.h"

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "simulation/RecordChecks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string_view>

namespace quorvane {

// Filled in parsing order. FindClimateIndexByName hands out positions in this vector, so removing
// or reordering entries would make indexes held elsewhere point at other climates.
std::vector<tClimateData> ClimateDataArray;
std::vector<tWeatherWarningMessage> WeatherWarningList;
// Optional hook, called at the end of each generated year; it may stay unset.
std::function<void(const tGeneratedClimateYear&)> OnClimateYearGenerated;

// The offsets are the saved layout and must not move. Each monthly table takes 48 bytes, four for
// each of twelve months, so tempMonthMin runs from 1 to 49. The seasons take one byte a month,
// from 317 to 329.
void Transfer(TRecordIO& io, tClimateProperties& c)
{
    io.At(0);
    TransferEnum(io, c.hemisphere);
    io.At(1);
    Transfer(io, c.tempMonthMin);
    io.At(49);
    Transfer(io, c.tempMonthMax);
    io.At(97);
    Transfer(io, c.tempOverallMin);
    Transfer(io, c.tempOverallMax);
    io.At(105);
    Transfer(io, c.moisture);
    io.At(153);
    Transfer(io, c.moistureOverallMin);
    Transfer(io, c.moistureOverallMax);
    io.At(161);
    Transfer(io, c.sunshine);
    io.At(209);
    Transfer(io, c.sunshineBase);
    Transfer(io, c.sunshineMin);
    Transfer(io, c.sunshineMax);
    io.At(221);
    Transfer(io, c.dawnOffset);
    io.At(269);
    Transfer(io, c.duskOffset);
    io.At(317);
    Transfer(io, c.seasonsInMonths);
    io.At(329);
    Transfer(io, c.basicSoilQualityMin);
    Transfer(io, c.basicSoilQualityMax);
    io.At(337);
    Transfer(io, c.basicSoilQualityBombMin);
    Transfer(io, c.basicSoilQualityBombMax);
    io.At(345);
    Transfer(io, c.basicSoilWaterMin);
    Transfer(io, c.basicSoilWaterMax);
    io.At(353);
    Transfer(io, c.basicSoilWaterBombMin);
    Transfer(io, c.basicSoilWaterBombMax);
    io.At(kClimatePropertiesSize);
}

void Transfer(TRecordIO& io, tDayWeather& w)
{
    // Offsets here are relative to where the record begins, because a saved day holds two of these
    // at different places.
    const std::int64_t start = io.Offset();
    io.At(start);
    Transfer(io, w.rain);
    io.At(start + 4);
    Transfer(io, w.tempMin);
    io.At(start + 8);
    Transfer(io, w.tempAvg);
    // The step from 8 to 18 gives tempAvg ten bytes, while the lowest and highest temperatures
    // around it take four each.
    io.At(start + 18);
    Transfer(io, w.tempMax);
    io.At(start + 22);
    Transfer(io, w.sunshine);
    io.At(start + 26);
    Transfer(io, w.weatherType);
    io.At(start + kDayWeatherSize);
}

void Transfer(TRecordIO& io, tDailyClimateProperties& d)
{
    io.At(0);
    Transfer(io, d.date);
    io.At(8);
    TransferFlag(io, d.forecastPaidInaccurate);
    TransferFlag(io, d.forecastPaidAccurate);
    TransferFlag(io, d.wheaterWarningPaid);
    // The two weather blocks start at 11 and 38, so each is 27 bytes long. Block 0 is the forecast
    // and block 1 the actual weather.
    io.At(11);
    Transfer(io, d.data[0]);
    io.At(38);
    Transfer(io, d.data[1]);
    io.At(kDailyClimatePropertiesSize);
}

bool IsValidClimateProperties(const tClimateProperties& c)
{
    // Seasons are numbered 0 to 3, spring to winter, as the season keys of the description write
    // them.
    return c.hemisphere <= hSouth &&
           std::all_of(c.seasonsInMonths.begin(), c.seasonsInMonths.end(), [](std::uint8_t s) { return s <= 3; });
}

void TDailyClimate::ToStream(TStream& stream) const
{
    WriteRecord(stream, properties);
}

std::int32_t TDailyClimate::FromStream(TStream& stream)
{
    // The day is read into a local and copied to properties only after the checks, so a rejected
    // record throws and leaves this object as it was.
    const auto read = ReadRecord<tDailyClimateProperties>(stream);
    // A day of the generated calendar, a whole date.
    RequireFinite(read.date, "day's date");
    // The lower bound is the first day of the starting month, not of the year, matching the months
    // that GenerateYear drops from the first year.
    if (read.date != std::floor(read.date) || read.date < EncodeDate(kClimateFirstYear, kClimateFirstMonth, 1) ||
        read.date > EncodeDate(kClimateLastYear, 12, 31))
        throw EStreamError("saved day's date is not a day of the game's calendar");
    // The forecast window shows both the forecast and the actual weather of a day.
    for (const tDayWeather& weather : read.data) {
        // This must come before the range test on tempAvg below: a NaN compares false with
        // everything, so that test alone would let it through.
        RequireFinite(weather.tempAvg, "day's average temperature");
        RequireInRange(weather.weatherType, 0, kHighestWeatherType, "day's weather type");
        RequireInRange(weather.rain, 0, kDayRainMax, "day's rain");
        RequireInRange(weather.sunshine, 0, kDaySunshineMax, "day's sunshine");
        RequireInRange(weather.tempMin, -kDayTempBound, kDayTempBound, "day's lowest temperature");
        RequireInRange(weather.tempMax, -kDayTempBound, kDayTempBound, "day's highest temperature");
        if (std::fabs(weather.tempAvg) > kDayTempBound)
            throw EStreamError("saved day's average temperature is out of range");
    }
    properties = read;
    return 1;
}

namespace {

using R = tClimateData;
using P = tClimateProperties;

// Clamping happens only when the text was read as a number. A value outside the range is moved to
// the nearest bound and not rejected, so with limits 0 and 100 a written 130 becomes 100.
void ReadClamped(std::string_view value, std::int32_t& field, std::int32_t lo, std::int32_t hi)
{
    if (ReadIntValue(value, field))
        field = std::clamp(field, lo, hi);
}

// Field and limits are template arguments, so each use in the key table becomes a plain function
// with the handler signature and needs no captured state.
template <std::int32_t P::*F, std::int32_t Lo, std::int32_t Hi>
void ClampedField(R& r, std::string_view, std::string_view v)
{
    ReadClamped(v, r.climateProperties.*F, Lo, Hi);
}

// A key of the form prefix + two-character month + suffix ("[TEMP 03 MIN]"); the month is
// read from those two characters, so "[TEMP 3 MIN]" names none. Months outside 1..12 are
// passed over.
void MonthKey(TMonthValues& values, std::string_view key, std::string_view prefix, std::string_view suffix,
              std::string_view value, std::int32_t lo, std::int32_t hi)
{
    // The exact length makes the two-character cut below sound and keeps out keys that only share
    // the prefix. "[TEMP 03 MIN]" has 6 + 2 + 5 = 13 characters and passes, while "[TEMP MIN]" has
    // 10 and is ignored.
    if (key.size() != prefix.size() + 2 + suffix.size() || !key.starts_with(prefix) || !key.ends_with(suffix))
        return;
    std::int32_t month = 0;
    if (!TryStrToInt(key.substr(prefix.size(), 2), month) || month < 1 || month > 12)
        return;
    // Months are written from 1 but stored from 0, so month 03 goes to index 2.
    ReadClamped(value, values[std::size_t(month - 1)], lo, hi);
}

constexpr std::int32_t kTempLo = kClimateTempLowest;
constexpr std::int32_t kTempHi = kClimateTempHighest;
// Dawn and dusk hours are taken as written.
constexpr std::int32_t kNoLower = std::numeric_limits<std::int32_t>::min();
// With the full integer range as limits, the clamp in ReadClamped changes nothing.
constexpr std::int32_t kNoUpper = std::numeric_limits<std::int32_t>::max();

// "3,4,5" or "3 4 5": every listed month 1..12 gets the season; other items are passed over.
template <std::uint8_t Season>
void SeasonMonths(R& r, std::string_view, std::string_view v)
{
    std::size_t at = 0;
    // For "3,4,5" the items start at 0, 2 and 4; after the last one the position becomes 6, past
    // the length of 5, and the loop ends. An empty value makes one pass that sets nothing.
    while (at <= v.size()) {
        // When no separator is left the search gives npos, and min turns that into the end of the
        // text. Without it, end + 1 would wrap to 0 and the scan would start over forever.
        const std::size_t end = std::min(v.find_first_of(", ", at), v.size());
        std::int32_t month = 0;
        // The test for end > at skips the empty item between the comma and the space in "3, 4".
        if (end > at && TryStrToInt(v.substr(at, end - at), month) && month >= 1 && month <= 12)
            r.climateProperties.seasonsInMonths[std::size_t(month - 1)] = Season;
        at = end + 1;
    }
}

// Slot S uses the same season numbers as SeasonMonths, 0 for spring up to 3 for winter; the tree
// and plant images below follow suit.
template <std::size_t S>
void GroundBase(R& r, std::string_view, std::string_view v)
{
    r.groundBaseImage[S] = std::string(v);
}
template <std::size_t S>
void GroundTrees(R& r, std::string_view, std::string_view v)
{
    r.groundForTrees[S] = std::string(v);
}
template <std::size_t S>
void GroundPlants(R& r, std::string_view, std::string_view v)
{
    r.groundForPlants[S] = std::string(v);
}

// Entries marked true hold only the beginning of a key, and their handlers take the month from the
// whole key. A new month key therefore needs a prefix entry and a MonthKey call whose prefix and
// suffix fit the full text.
const TDefinitionKey<R> kKeys[] = {
    {"[NAME]", false, [](R& r, std::string_view, std::string_view v) { r.climateName.Assign(v); }},
    {"[ICON FILE]", false, TextField<R, &R::iconFile>},
    {"[ICON PATTERN]", false, IntField<R, &R::iconPattern>},
    {"[TRAFFIC ON SIDE]", false,
     [](R& r, std::string_view, std::string_view v) { r.trafficOnRightSide = v == "RIGHT"; }},
    {"[GROUND FOR SPRING]", false, GroundBase<0>},
    {"[GROUND FOR SUMMER]", false, GroundBase<1>},
    {"[GROUND FOR AUTUMN]", false, GroundBase<2>},
    {"[GROUND FOR WINTER]", false, GroundBase<3>},
    {"[GROUND FOR TREES SPRING]", false, GroundTrees<0>},
    {"[GROUND FOR TREES SUMMER]", false, GroundTrees<1>},
    {"[GROUND FOR TREES AUTUMN]", false, GroundTrees<2>},
    {"[GROUND FOR TREES WINTER]", false, GroundTrees<3>},
    {"[GROUND FOR PLANTS SPRING]", false, GroundPlants<0>},
    {"[GROUND FOR PLANTS SUMMER]", false, GroundPlants<1>},
    {"[GROUND FOR PLANTS AUTUMN]", false, GroundPlants<2>},
    {"[GROUND FOR PLANTS WINTER]", false, GroundPlants<3>},
    {"[TEMP ", true,
     [](R& r, std::string_view k, std::string_view v) {
         // Both calls see every key that reaches this handler, but the suffixes differ, so at most
         // one of them stores the value.
         MonthKey(r.climateProperties.tempMonthMin, k, "[TEMP ", " MIN]", v, kTempLo, kTempHi);
         MonthKey(r.climateProperties.tempMonthMax, k, "[TEMP ", " MAX]", v, kTempLo, kTempHi);
     }},
    {"[TEMP MIN]", false, ClampedField<&P::tempOverallMin, kTempLo, kTempHi>},
    {"[TEMP MAX]", false, ClampedField<&P::tempOverallMax, kTempLo, kTempHi>},
    {"[MOISTURE ", true,
     [](R& r, std::string_view k, std::string_view v) {
         MonthKey(r.climateProperties.moisture, k, "[MOISTURE ", "]", v, 0, kClimateMonthRainMax);
     }},
    {"[MOISTURE YEARLY MIN]", false, ClampedField<&P::moistureOverallMin, 0, kClimateYearRainMax>},
    {"[MOISTURE YEARLY MAX]", false, ClampedField<&P::moistureOverallMax, 0, kClimateYearRainMax>},
    {"[SUNSHINE ", true,
     [](R& r, std::string_view k, std::string_view v) {
         MonthKey(r.climateProperties.sunshine, k, "[SUNSHINE ", "]", v, 0, kClimateSunshineMax);
     }},
    {"[SUNSHINE MONTHLY MIN]", false, ClampedField<&P::sunshineMin, 0, kClimateSunshineMax>},
    {"[SUNSHINE MONTHLY MAX]", false, ClampedField<&P::sunshineMax, 0, kClimateSunshineMax>},
    {"[SUNSHINE BASE]", false, ClampedField<&P::sunshineBase, 0, kClimateSunshineMax>},
    {"[DAWN OFFSET IN MONTH ", true,
     [](R& r, std::string_view k, std::string_view v) {
         MonthKey(r.climateProperties.dawnOffset, k, "[DAWN OFFSET IN MONTH ", "]", v, kNoLower, kNoUpper);
     }},
    {"[DUSK OFFSET IN MONTH ", true,
     [](R& r, std::string_view k, std::string_view v) {
         MonthKey(r.climateProperties.duskOffset, k, "[DUSK OFFSET IN MONTH ", "]", v, kNoLower, kNoUpper);
     }},
    {"[SPRING IN MONTH]", false, SeasonMonths<0>},
    {"[SUMMER IN MONTH]", false, SeasonMonths<1>},
    {"[AUTUMN IN MONTH]", false, SeasonMonths<2>},
    {"[WINTER IN MONTH]", false, SeasonMonths<3>},
    {"[HEMISPHERE]", false,
     [](R& r, std::string_view, std::string_view v) {
         // Any text other than exactly "SOUTH" selects the northern hemisphere.
         r.climateProperties.hemisphere = v == "SOUTH" ? hSouth : hNorth;
     }},
    {"[BASIC SOIL QUALITY MIN]", false, ClampedField<&P::basicSoilQualityMin, 0, kClimateSoilMax>},
    {"[BASIC SOIL QUALITY MAX]", false, ClampedField<&P::basicSoilQualityMax, 0, kClimateSoilMax>},
    {"[BASIC SOIL QUALITY BOMB MIN]", false, ClampedField<&P::basicSoilQualityBombMin, 0, kClimateSoilMax>},
    {"[BASIC SOIL QUALITY BOMB MAX]", false, ClampedField<&P::basicSoilQualityBombMax, 0, kClimateSoilMax>},
    {"[BASIC SOIL WATER MIN]", false, ClampedField<&P::basicSoilWaterMin, 0, kClimateSoilMax>},
    {"[BASIC SOIL WATER MAX]", false, ClampedField<&P::basicSoilWaterMax, 0, kClimateSoilMax>},
    {"[BASIC SOIL WATER BOMB MIN]", false, ClampedField<&P::basicSoilWaterBombMin, 0, kClimateSoilMax>},
    {"[BASIC SOIL WATER BOMB MAX]", false, ClampedField<&P::basicSoilWaterBombMax, 0, kClimateSoilMax>},
};

} // namespace

void ParseClimateDescription(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    // Keys that do not occur in the lines leave the record's initial values in place. The record
    // is appended without a look for an equal name, so the same climate parsed twice gives two
    // entries.
    tClimateData record;
    record.mediaFileID = source.mediaFileID;
    record.objectID.Assign(DefinitionObjectID(source.recordKey));
    ReadDefinitionLines(lines, kKeys, record);
    ClimateDataArray.push_back(std::move(record));
}

void ParseClimateDescription(std::int32_t mediaFileIndex, std::int32_t recordIndex,
                             const std::vector<std::string>& lines)
{
    ParseClimateDescription(DefinitionSourceOf(mediaFileIndex, recordIndex), lines);
}

std::int32_t FindClimateIndexByName(const FixedString& name)
{
    // An empty name is turned away first, so it cannot match a climate that was described without
    // a name. Among equal names the earliest entry wins.
    if (name.Empty())
        return -1;
    for (std::size_t i = 0; i < ClimateDataArray.size(); ++i)
        if (ClimateDataArray[i].climateName == name)
            return static_cast<std::int32_t>(i);
    return -1;
}

std::int32_t VaryByDifficulty(std::int32_t value, std::int32_t minValue, std::int32_t maxValue)
{
    static constexpr std::int32_t kSpread[] = {1, 3, 5};
    // The spread is 1, 3 or 5, and difficulties above 2 use 5. Random(2 * spread + 1) - spread is
    // symmetric around zero: at difficulty 1 it gives -3 to 3, so a value of 10 becomes 7 to 13
    // before the limits apply.
    const std::int32_t spread = kSpread[std::min<std::size_t>(GameState.difficulty, 2)];
    std::int32_t result = value + Random(2 * spread + 1) - spread;
    result = std::min(result, maxValue);
    // The lower limit is applied last, so it wins if the two limits ever cross.
    return std::max(result, minValue);
}

namespace {

// A day counts as rainy only above this amount; exactly 15 still belongs to the dry days that
// share the sunshine.
constexpr std::int32_t kRainyDay = 15;

using TMonthDays = std::array<tDailyClimateProperties, 31>;

// Spreads the month's rain over its days in portions.
void RainPortions(TMonthDays& days, std::int32_t rain, int n)
{
    // For a month's rain of 60 this gives 4 + 5 = 9 portions plus 0 to 4 more. Even with no rain
    // at all, 5 to 9 portions remain.
    const std::int64_t portions = Round(rain / 15.0) + Random(5) + 5;
    for (std::int64_t i = 0; i < portions; ++i) {
        // With 60 over 10 portions, a starts at 7 and the next line adds up to 19 percent,
        // rounded. Because of the added 1 and this extra, the days together get somewhat more than
        // the month's figure.
        std::int64_t a = Round(double(rain) / double(portions)) + 1;
        a += Round(Random(20) * double(a) * 0.01);
        // Only the first n days can be hit, so the unused tail of the 31-day array stays dry. One
        // day may collect several portions, which is how rainy days arise.
        tDailyClimateProperties& day = days[std::size_t(Random(n))];
        // Forecast and actual weather get the same rain here; DeriveForecast later shifts the
        // forecast.
        day.data[0].rain += std::int32_t(a);
        day.data[1].rain += std::int32_t(a);
    }
}

// Rainy days get one to three hours; the dry days of the month share the rest of its sunshine
// an hour at a time. A month of rainy days only has no dry day to give hours to.
void SunshineHours(TMonthDays& days, std::int32_t sunshine, int n)
{
    int rainy = 0;
    for (tDailyClimateProperties& day : days) {
        if (day.data[1].rain > kRainyDay) {
            ++rainy;
            day.data[1].sunshine = Random(3) + 1;
        }
    }
    // Leaving here also prevents a division by zero in the limit below.
    if (rainy >= n)
        return;
    // With 30 days, 6 of them rainy, and 150 hours, the target is 0.8 * 150 = 120. The 24 dry days
    // may then reach 120 / 24 + 2 = 7 hours each, which leaves room for uneven days.
    const std::int64_t target = Round((1.0 - double(rainy) / n) * sunshine);
    const std::int64_t limit = target / (n - rainy) + 2;
    std::int64_t given = 0;
    bool anyOpen = true;
    // Hours are dealt in rounds over the month, each open day having a bit under an even chance
    // per round. The loop ends once given passes the target or a whole round finds no dry day
    // below the limit.
    while (given <= target && anyOpen) {
        anyOpen = false;
        for (int i = 0; i < n && given <= target; ++i) {
            tDayWeather& w = days[std::size_t(i)].data[1];
            if (w.sunshine < limit && w.rain <= kRainyDay) {
                anyOpen = true;
                if (Random(100) > 50) {
                    ++w.sunshine;
                    ++given;
                }
            }
        }
    }
}

void Temperatures(TMonthDays& days, std::int32_t tempMin, std::int32_t tempMax)
{
    // Each end moves inwards by less than 40 percent of the range, so the two do not meet. For 5
    // and 15, t is 4, giving a low of 5 to 8 and a high of 12 to 15.
    const auto t = std::int32_t(Trunc((tempMax - tempMin) * 0.4));
    for (tDailyClimateProperties& day : days) {
        tDayWeather& w = day.data[1];
        w.tempMin = tempMin + Random(t);
        w.tempMax = tempMax - Random(t);
        if (w.rain > kRainyDay)
            w.tempMax -= Random(2) + 1;
        // Rainy days have at most three hours of sun, so a day is either cooled by rain or warmed
        // by sun, not both.
        if (w.sunshine >= 10)
            w.tempMax += Random(2) + 1;
    }
}

std::uint8_t WeatherTypeOf(const tDayWeather& w)
{
    // A day without rain is 0 from eight hours of sun, 1 from three to seven and 2 below three.
    if (w.rain == 0)
        return w.sunshine >= 8 ? 0 : w.sunshine < 3 ? 2 : 1;
    // Frost is tested before the amount of rain, so 20 units at a low of -2 give 6, while the same
    // rain at a low of 3 gives 4.
    if (w.tempMin < 0)
        return 6;
    return w.rain > kRainyDay ? 4 : 3;
}

// The inaccurate forecast: the actual weather a little off, its weather type kept.
void DeriveForecast(tDailyClimateProperties& day)
{
    const tDayWeather& actual = day.data[1];
    tDayWeather& forecast = day.data[0];
    // A dry day keeps a forecast of no rain. Otherwise the shift is -10 to 9, so an actual 8 is
    // forecast as anything from 0 to 17.
    if (actual.rain > 0)
        forecast.rain = std::max(actual.rain + Random(20) - 10, 0);
    forecast.tempMin = actual.tempMin + Random(3) - 1;
    forecast.tempMax = actual.tempMax + Random(3) - 1;
    // The average comes from the shifted forecast values, so it agrees with the low and high shown
    // beside it.
    forecast.tempAvg = Round((forecast.tempMin + forecast.tempMax) / 2.0);
    forecast.sunshine = std::max(actual.sunshine + Random(5) - 2, 0);
    forecast.weatherType = actual.weatherType;
}

// Brings the drawn monthly rain to the year's total, a unit at a time on random months. The
// country's nominal sum is the reference, so the year's rain differs from the total by how far
// the drawn values are from the nominal ones; a year drier than every month at 0 stops there.
void CorrectYearRain(TMonthValues& moisture, std::int64_t correction)
{
    // left counts the rain that can still be taken away. It ends the loop when all months are at
    // 0; without it, a large negative correction would go on drawing months forever.
    std::int64_t left = std::accumulate(moisture.begin(), moisture.end(), std::int64_t{0});
    while (correction < 0 && left > 0) {
        std::int32_t& month = moisture[std::size_t(Random(12))];
        // A draw that hits an empty month costs nothing and is simply repeated, so no month falls
        // below 0.
        if (month >= 1) {
            --month;
            --left;
            ++correction;
        }
    }
    while (correction > 0) {
        ++moisture[std::size_t(Random(12))];
        --correction;
    }
}

void GenerateYear(int year, const tClimateProperties& country, tClimateProperties& g, int difficulty,
                  TDailyClimateList& list)
{
    for (std::size_t m = 0; m < 12; ++m) {
        g.tempMonthMin[m] = VaryByDifficulty(country.tempMonthMin[m], country.tempOverallMin, country.tempOverallMax);
        g.tempMonthMax[m] = VaryByDifficulty(country.tempMonthMax[m], country.tempOverallMin, country.tempOverallMax);
    }

    std::int32_t lo = country.moistureOverallMin;
    std::int32_t hi = country.moistureOverallMax;
    if (difficulty == 1) {
        lo -= lo / 10;
        hi += hi / 10;
    } else if (difficulty == 2) {
        lo -= lo / 20;
        hi += hi / 20;
    }
    // The upper end is not reached: limits of 500 and 700 give 500 to 699. When the limits are
    // equal or reversed, the lower one is taken and Random is not called.
    const std::int32_t total = hi > lo ? lo + Random(hi - lo) : lo;

    // Each month gets 80 percent of its nominal rain plus a random part below 40 percent, so a
    // nominal 50 becomes 40 to 59.
    for (std::size_t m = 0; m < 12; ++m)
        g.moisture[m] =
            Random(std::int32_t(Round(country.moisture[m] * 0.4))) + std::int32_t(Round(country.moisture[m] * 0.8));
    // Copied before the correction, so the hook at the end can report the values as first drawn.
    const TMonthValues drawn = g.moisture;
    const std::int64_t nominal = std::accumulate(country.moisture.begin(), country.moisture.end(), std::int64_t{0});
    CorrectYearRain(g.moisture, total - nominal);

    g.sunshineMin = country.sunshineMin;
    g.sunshineMax = country.sunshineMax;
    static constexpr int kSunshineSpread[] = {5, 10, 20};
    for (std::size_t m = 0; m < 12; ++m) {
        // The spread is 5, 10 or 20 percent of the nominal hours. For 200 hours at difficulty 1, s
        // is 20 and the month gets 180 to 220 before the limits. The table is indexed directly, so
        // the caller must keep difficulty within 0 to 2.
        const auto s = std::int32_t(Round(country.sunshine[m] / 100.0 * kSunshineSpread[difficulty]));
        const std::int32_t hours = country.sunshine[m] + Random(2 * s + 1) - s;
        g.sunshine[m] = std::max(std::min(hours, g.sunshineMax), g.sunshineMin);
        g.dawnOffset[m] = country.dawnOffset[m];
        g.duskOffset[m] = country.duskOffset[m];
        g.seasonsInMonths[m] = country.seasonsInMonths[m];
    }

    for (int month = 1; month <= 12; ++month) {
        const std::size_t m = std::size_t(month - 1);
        const int n = DaysInMonth(year, month);
        TMonthDays days{};
        RainPortions(days, g.moisture[m], n);
        SunshineHours(days, g.sunshine[m], n);
        Temperatures(days, g.tempMonthMin[m], g.tempMonthMax[m]);
        // This runs over all 31 slots, but only the first n are dated and stored below.
        for (tDailyClimateProperties& day : days)
            day.data[1].weatherType = WeatherTypeOf(day.data[1]);
        // The first two months of the first year are drawn like any other, then dropped.
        if (year == kClimateFirstYear && month < kClimateFirstMonth)
            continue;
        for (int d = 0; d < n; ++d) {
            tDailyClimateProperties& day = days[std::size_t(d)];
            day.date = EncodeDate(year, month, d + 1);
            day.data[1].tempAvg = Round((day.data[1].tempMin + day.data[1].tempMax) / 2.0);
            DeriveForecast(day);
            list.emplace_back().properties = day;
        }
    }

    // The hook gets a pointer to g, which the next year overwrites, so a receiver that needs the
    // values later must copy them during the call.
    if (OnClimateYearGenerated)
        OnClimateYearGenerated(tGeneratedClimateYear{year, total, drawn, &g});
}

} // namespace

void GenerateClimate(const tClimateProperties& country, tClimateProperties& generated, TDailyClimateList& days)
{
    // Capped once here because GenerateYear uses it as a table index.
    const int difficulty = std::min<int>(GameState.difficulty, 2);
    generated.hemisphere = country.hemisphere;
    // Each year overwrites generated, so afterwards it holds the monthly values of the last year,
    // while days keeps growing. The list is not cleared first.
    for (int year = kClimateFirstYear; year <= kClimateLastYear; ++year)
        GenerateYear(year, country, generated, difficulty, days);
    // The first week in the list is marked as having its inaccurate forecast paid for; the size
    // test covers a shorter list.
    for (std::size_t i = 0; i < days.size() && i < 7; ++i)
        days[i].properties.forecastPaidInaccurate = true;
}

std::int32_t RealMonthIn(tHemisphere hemisphere, std::int32_t monthValue)
{
    if (hemisphere != hSouth)
        return monthValue;
    // Southern months are shifted by half a year: 1 becomes 7 and 6 becomes 12, while 7 gives 13
    // and wraps to 1. For months 1 to 12 the sum is at most 18, so the remainder is never 0.
    const std::int32_t month = monthValue + 6;
    return month > 12 ? month % 12 : month;
}

void GetMonthName(std::int32_t monthValue, std::string& text)
{
    // Without a game the month is taken as it is.
    const std::int32_t month = MissionData ? MissionData->GetRealMonth(monthValue) : monthValue;
    text = TranslatedName("[MONTH " + std::to_string(month) + "]");
}

namespace {

void AddWeatherWarning(std::string_view key)
{
    tWeatherWarningMessage warning;
    // The warning is dated 168 hours, or seven days, after the current game date.
    warning.date = IncHour(GameState.gameDate, 168);
    warning.logMessageType = lmtWarning;
    warning.logImgName = "1";
    warning.logImagePattIdx = 3;
    // The text is translated when the warning is added, and the entry keeps the words, not the
    // key.
    warning.logMessageStr.Assign(TranslatedName(key));
    warning.assignedObjectType = otNone;
    warning.assignedObjectID = -1;
    WeatherWarningList.push_back(warning);
}

} // namespace

void AddFrostWarning()
{
    AddWeatherWarning("[GUI WEATHER FORECAST WARNING FROST]");
}

void AddBurnWarning()
{
    AddWeatherWarning("[GUI WEATHER FORECAST WARNING BURN]");
}

} // namespace quorvane
