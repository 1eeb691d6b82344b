#pragma once

// Countries and their climate, read from "[COUNTRY]" definition records, and the weather of a
// whole game generated from them when the game starts.
//
// Month arrays hold January .. December at indices 0 .. 11 (month m at m - 1).
//
// tClimateProperties, 361 bytes raw (kept in the game state and saved inside its record):
//     0   hemisphere               1   tHemisphere
//     1   tempMonthMin            48   12 x Int32, lowest temperature of the month, degrees C
//    49   tempMonthMax            48   12 x Int32, highest temperature of the month
//    97   tempOverallMin           4   bounds of every generated monthly temperature
//   101   tempOverallMax           4
//   105   moisture                48   12 x Int32, rain of the month
//   153   moistureOverallMin       4   range of the yearly rain
//   157   moistureOverallMax       4
//   161   sunshine                48   12 x Int32, sunshine hours of the month
//   209   sunshineBase             4   sunshine value of a new ground cell
//   213   sunshineMin              4   bounds of a generated monthly sunshine
//   217   sunshineMax              4
//   221   dawnOffset              48   12 x Int32, dawn in hours after 05:00
//   269   duskOffset              48   12 x Int32, dusk in hours after 18:00
//   317   seasonsInMonths         12   a byte per month: 0 spring, 1 summer, 2 autumn, 3 winter
//   329   basicSoilQualityMin      4   range of a new cell's soil nutrient
//   333   basicSoilQualityMax      4
//   337   basicSoilQualityBombMin  4   range of a soil nutrient patch's strength
//   341   basicSoilQualityBombMax  4
//   345   basicSoilWaterMin        4   range of a new cell's soil water
//   349   basicSoilWaterMax        4
//   353   basicSoilWaterBombMin    4   range of a soil water patch's strength
//   357   basicSoilWaterBombMax    4
//
// tDayWeather, 27 bytes raw:
//     0 rain (Int32), 4 tempMin (Int32), 8 tempAvg (10-byte real), 18 tempMax (Int32),
//    22 sunshine (Int32, hours), 26 weatherType (Byte: 0 sunny, 1 partly cloudy, 2 cloudy,
//    3 rain, 4 heavy rain, 6 snow; 5 is never made)
//
// tDailyClimateProperties, 65 bytes raw (a day of the game's weather list):
//     0 date (TDate, whole days), 8 forecastPaidInaccurate, 9 forecastPaidAccurate,
//    10 wheaterWarningPaid (Booleans), 11 data[0] the inaccurate forecast, 38 data[1] the
//    day's actual weather. A forecast shows data[1] when its accurate forecast is paid.

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace quorvane {

class TStream;
struct TDefinitionSource;

using TMonthValues = std::array<std::int32_t, 12>;

struct tClimateProperties {
    tHemisphere hemisphere = hNorth;
    TMonthValues tempMonthMin{};
    TMonthValues tempMonthMax{};
    std::int32_t tempOverallMin = 0;
    std::int32_t tempOverallMax = 0;
    TMonthValues moisture{};
    std::int32_t moistureOverallMin = 0;
    std::int32_t moistureOverallMax = 0;
    TMonthValues sunshine{};
    std::int32_t sunshineBase = 0;
    std::int32_t sunshineMin = 0;
    std::int32_t sunshineMax = 0;
    TMonthValues dawnOffset{};
    TMonthValues duskOffset{};
    std::array<std::uint8_t, 12> seasonsInMonths{};
    std::int32_t basicSoilQualityMin = 0;
    std::int32_t basicSoilQualityMax = 0;
    std::int32_t basicSoilQualityBombMin = 0;
    std::int32_t basicSoilQualityBombMax = 0;
    std::int32_t basicSoilWaterMin = 0;
    std::int32_t basicSoilWaterMax = 0;
    std::int32_t basicSoilWaterBombMin = 0;
    std::int32_t basicSoilWaterBombMax = 0;
};

struct tDayWeather {
    std::int32_t rain = 0;
    std::int32_t tempMin = 0;
    long double tempAvg = 0;
    std::int32_t tempMax = 0;
    std::int32_t sunshine = 0;
    std::uint8_t weatherType = 0;
};

struct tDailyClimateProperties {
    TDate date = 0;
    bool forecastPaidInaccurate = false;
    bool forecastPaidAccurate = false;
    bool wheaterWarningPaid = false;
    std::array<tDayWeather, 2> data{}; // [0] the inaccurate forecast, [1] the actual weather
};

inline constexpr std::int64_t kClimatePropertiesSize = 361;
inline constexpr std::int64_t kDayWeatherSize = 27;
inline constexpr std::int64_t kDailyClimatePropertiesSize = 65;
// The weather types run 0..6 (snow), 5 included although it is never made.
inline constexpr std::uint8_t kHighestWeatherType = 6;

void Transfer(TRecordIO& io, tClimateProperties& c);
void Transfer(TRecordIO& io, tDayWeather& w);
void Transfer(TRecordIO& io, tDailyClimateProperties& d);

// A climate taken from a file is used only with its hemisphere and month seasons in range.
bool IsValidClimateProperties(const tClimateProperties& c);

// One day of the game's weather.
class TDailyClimate {
public:
    tDailyClimateProperties properties;

    // Exactly the 65 raw bytes; a short stream, an average temperature that is not a finite
    // number or a weather type beyond kHighestWeatherType throws EStreamError.
    void ToStream(TStream& stream) const;
    std::int32_t FromStream(TStream& stream);
};

// A day per entry; the head is the day in force and the daily forecast step drops it each day.
using TDailyClimateList = std::deque<TDailyClimate>;

struct tClimateData {
    std::int32_t mediaFileID = 0; // index in MediaFiles of the archive that held the record
    FixedString objectID;         // the record's file name up to its first "."
    FixedString climateName;      // "[NAME]", a bare word such as "AUSTRALIA"
    std::string iconFile;
    std::array<std::string, 4> groundBaseImage; // per season: spring, summer, autumn, winter
    std::array<std::string, 4> groundForTrees;
    std::array<std::string, 4> groundForPlants;
    std::int32_t iconPattern = 0;
    bool trafficOnRightSide = false;
    tClimateProperties climateProperties;
};

// One entry per "[COUNTRY]" record in the order read at start-up; emptied when the content is
// released. The game's GameCountryID indexes it.
extern std::vector<tClimateData> ClimateDataArray;

// The warnings shown by the weather forecast window, oldest first. The frost and heat warnings
// add to it, the daily forecast step drops those dated before today, a new game empties it.
extern std::vector<tWeatherWarningMessage> WeatherWarningList;

// The ranges values of a "[COUNTRY]" record are held to when read, so that a hostile or
// mistyped record still gives a climate whose generation ends soon.
inline constexpr std::int32_t kClimateTempLowest = -90;
inline constexpr std::int32_t kClimateTempHighest = 60;
inline constexpr std::int32_t kClimateMonthRainMax = 3000;
inline constexpr std::int32_t kClimateYearRainMax = 36000;
inline constexpr std::int32_t kClimateSunshineMax = 744; // the hours of a 31-day month
inline constexpr std::int32_t kClimateSoilMax = 100;
// Bounds of a saved day's weather, wide of anything the generator draws from the countries'
// clamped values: a month's rain may fall on one day, one dry day may take a month's sunshine.
inline constexpr std::int32_t kDayRainMax = 2 * kClimateYearRainMax;
inline constexpr std::int32_t kDaySunshineMax = 2 * kClimateSunshineMax;
inline constexpr std::int32_t kDayTempBound = 200;

// Reads a "[COUNTRY]" record and appends its entry to ClimateDataArray. Every record is kept:
// one without "[NAME]" has an empty climateName, which FindClimateIndexByName never finds.
// Start-up hands it the records through CountryDefinitionReader.
void ParseClimateDescription(std::int32_t mediaFileIndex, std::int32_t recordIndex,
                             const std::vector<std::string>& lines);
void ParseClimateDescription(const TDefinitionSource& source, const std::vector<std::string>& lines);

// Index of the first entry whose climateName equals the name exactly; -1 when there is none
// or the name is empty.
std::int32_t FindClimateIndexByName(const FixedString& name);

// value + Random(3) - 1, + Random(7) - 3 or + Random(11) - 5 at GameState.difficulty 0, 1 or 2
// (any higher difficulty counts as 2); then lowered to maxValue and raised to minValue.
std::int32_t VaryByDifficulty(std::int32_t value, std::int32_t minValue, std::int32_t maxValue);

// What GenerateClimate made of one year, for those who watch it: the year's total rain as drawn,
// the monthly rain as drawn before its correction by (total - the country's nominal sum), and
// the game state's climate as generated for the year (overwritten by the next year).
struct tGeneratedClimateYear {
    std::int32_t year = 0;
    std::int32_t rainTotal = 0;
    TMonthValues rainDrawn{};
    const tClimateProperties* generated = nullptr;
};
// Called after each generated year's days are appended; unset in the game.
extern std::function<void(const tGeneratedClimateYear&)> OnClimateYearGenerated;

// The first day of the generated weather.
inline constexpr int kClimateFirstYear = 2014;
inline constexpr int kClimateFirstMonth = 3;
inline constexpr int kClimateLastYear = 2064;

// Generates a new game's weather from the country's climate at GameState.difficulty: the
// generated climate (the values of 2064 when it returns) and one day per date from 1 March 2014
// to 31 December 2064 appended to days, the first seven with their inaccurate forecast paid.
// Every draw goes through the one Random, so a seed gives one weather.
void GenerateClimate(const tClimateProperties& country, tClimateProperties& generated, TDailyClimateList& days);

// The month of the calendar that month value stands for in the hemisphere: in the south
// month + 6, taken modulo 12 above 12.
std::int32_t RealMonthIn(tHemisphere hemisphere, std::int32_t monthValue);

// The translation of "[MONTH " + n + "]" for the game's real month n of the month value.
void GetMonthName(std::int32_t monthValue, std::string& text);

// A frost or heat warning for the day a week after the game date, added to WeatherWarningList.
void AddFrostWarning();
void AddBurnWarning();

} // namespace quorvane
