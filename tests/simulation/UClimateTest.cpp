/*
 * Pins the stored form of a country's climate and of a single day, the reading of country
 * description lines, and the weather generated from them for March 2014 to the end of 2064. Parse
 * appends a record to the global ClimateDataArray, and its climateProperties are what
 * GenerateClimate turns into a list of days plus a generated climate. While it runs, a test can
 * watch the years through OnClimateYearGenerated. In a day's data, index 0 is the forecast and
 * index 1 the actual weather. Results depend on the random seed and on GameState.difficulty, so
 * tests set these before generating.
 */
#include "support/RecordBytes.h"
#include "simulation/UClimate.h"
#include "simulation/UMissionData.h"
#include "support/WorldScope.h"

#include "core/DefinitionDispatch.h"
#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <numeric>

namespace quorvane {
namespace {

using fixtures::Int32At;

// Keeps the globals the climate touches as each test found them.
class Climate : public ::testing::Test {
protected:
    // Copied while the fixture object is built, before SetUp overwrites GameState. gtest builds a
    // new object for each test, so the copy is what the previous test left.
    tGameState savedState = GameState;

    void SetUp() override
    {
        // Tests look records up by index and count them, so they need to start from an empty
        // array.
        ClimateDataArray.clear();
        WeatherWarningList.clear();
        GameState = tGameState{};
    }

    void TearDown() override
    {
        ClimateDataArray.clear();
        WeatherWarningList.clear();
        // The hooks capture local variables of the tests by reference. One left in place would
        // write to dead variables the next time a climate is generated.
        OnClimateYearGenerated = nullptr;
        GameState = savedState;
    }

    // The returned reference points into ClimateDataArray, so do not hold it across another Parse;
    // callers that need the values longer copy them. The source names medium 4 and a file whose
    // name without its extension becomes the record's objectID.
    static const tClimateData& Parse(const std::vector<std::string>& lines)
    {
        ParseClimateDescription(TDefinitionSource{4, "somewhere.txt"}, lines);
        return ClimateDataArray.back();
    }
};

// A temperate country with rain and sunshine in every month.
std::vector<std::string> TemperateRecord()
{
    // The yearly range of 600 to 900 encloses the sum of the monthly rain below, 700, and the
    // sunshine limits of 20 and 320 enclose all twelve months. EachYearFollowsItsGeneratedClimate
    // repeats the 600 and 900 as literals, so change both together.
    std::vector<std::string> lines = {"[COUNTRY]",
                                      "[NAME] TESTLAND",
                                      "[TEMP MIN] -20",
                                      "[TEMP MAX] 35",
                                      "[MOISTURE YEARLY MIN] 600",
                                      "[MOISTURE YEARLY MAX] 900",
                                      "[SUNSHINE MONTHLY MIN] 20",
                                      "[SUNSHINE MONTHLY MAX] 320",
                                      "[SPRING IN MONTH] 3,4,5",
                                      "[SUMMER IN MONTH] 6,7,8",
                                      "[AUTUMN IN MONTH] 9,10,11",
                                      "[WINTER IN MONTH] 12,1,2"};
    const int mins[] = {-6, -5, -1, 3, 8, 11, 13, 12, 9, 5, 1, -3};
    const int maxs[] = {3, 5, 10, 15, 20, 23, 25, 25, 20, 14, 8, 4};
    const int rain[] = {50, 40, 45, 50, 65, 75, 80, 75, 55, 50, 55, 60};
    const int sun[] = {50, 75, 120, 170, 210, 220, 230, 215, 160, 110, 55, 40};
    for (int m = 0; m < 12; ++m) {
        char mm[12];
        // Month keys are read as exactly two characters, so January must be written 01. The
        // 12-byte buffer holds even the longest int, 11 characters and the terminator.
        std::snprintf(mm, sizeof mm, "%02d", m + 1);
        lines.push_back("[TEMP " + std::string(mm) + " MIN] " + std::to_string(mins[m]));
        lines.push_back("[TEMP " + std::string(mm) + " MAX] " + std::to_string(maxs[m]));
        lines.push_back("[MOISTURE " + std::string(mm) + "] " + std::to_string(rain[m]));
        lines.push_back("[SUNSHINE " + std::string(mm) + "] " + std::to_string(sun[m]));
    }
    return lines;
}

TEST_F(Climate, PropertiesLayoutIsPinned)
{
    tClimateProperties c;
    c.hemisphere = hSouth;
    c.tempMonthMin[0] = -7;
    c.tempMonthMax[11] = 33;
    c.tempOverallMin = -21;
    c.tempOverallMax = 44;
    c.moisture[2] = 123;
    c.moistureOverallMin = 500;
    c.moistureOverallMax = 900;
    c.sunshine[0] = 250;
    c.sunshineBase = 60;
    c.sunshineMin = 10;
    c.sunshineMax = 300;
    c.dawnOffset[0] = 6;
    c.duskOffset[11] = 20;
    c.seasonsInMonths[11] = 3;
    c.basicSoilQualityMin = 40;
    c.basicSoilWaterBombMax = 77;
    TMemoryStream s;
    WriteRecord(s, c);
    ASSERT_EQ(s.Size(), kClimatePropertiesSize);
    EXPECT_EQ(s.Memory()[0], 1);
    // One hemisphere byte comes first, so the four-byte values begin at offset 1 without padding.
    // Twelve months take 48 bytes: the lows start at 1, the highs at 49, and December's high is at
    // 49 + 11 * 4 = 93.
    EXPECT_EQ(Int32At(s, 1), -7);
    EXPECT_EQ(Int32At(s, 49 + 44), 33);
    EXPECT_EQ(Int32At(s, 97), -21);
    EXPECT_EQ(Int32At(s, 101), 44);
    EXPECT_EQ(Int32At(s, 105 + 8), 123);
    EXPECT_EQ(Int32At(s, 153), 500);
    EXPECT_EQ(Int32At(s, 157), 900);
    EXPECT_EQ(Int32At(s, 161), 250);
    EXPECT_EQ(Int32At(s, 209), 60);
    EXPECT_EQ(Int32At(s, 213), 10);
    EXPECT_EQ(Int32At(s, 217), 300);
    EXPECT_EQ(Int32At(s, 221), 6);
    EXPECT_EQ(Int32At(s, 269 + 44), 20);
    // Seasons take a single byte a month, 317 to 328, which puts the eight soil values at 329 and
    // the last of them at 329 + 7 * 4 = 357.
    EXPECT_EQ(s.Memory()[317 + 11], 3);
    EXPECT_EQ(Int32At(s, 329), 40);
    EXPECT_EQ(Int32At(s, 357), 77);

    s.SetPosition(0);
    const auto back = ReadRecord<tClimateProperties>(s);
    TMemoryStream again;
    WriteRecord(again, back);
    // Equal bytes after reading and writing again cover the months and soil values that are not
    // checked one by one.
    EXPECT_EQ(again.Bytes(), s.Bytes());
}

TEST_F(Climate, StoredClimatesNeedTheirEnumBytesInRange)
{
    tClimateProperties c;
    c.seasonsInMonths = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3};
    c.hemisphere = hSouth;
    EXPECT_TRUE(IsValidClimateProperties(c));
    // The hemisphere has the values 0 and 1, so 2 is the first one out of range; for a season that
    // is 4.
    c.hemisphere = tHemisphere(2);
    EXPECT_FALSE(IsValidClimateProperties(c));
    // The hemisphere is made valid again so that the season alone can cause the second refusal.
    c.hemisphere = hNorth;
    c.seasonsInMonths[7] = 4;
    EXPECT_FALSE(IsValidClimateProperties(c));
}

TEST_F(Climate, DayRecordLayoutIsPinnedAndShortInputFails)
{
    TDailyClimate day;
    day.properties.date = EncodeDate(2014, 3, 1);
    day.properties.forecastPaidAccurate = true;
    day.properties.data[0] = {12, -3, -1, 4, 6, 3};
    day.properties.data[1] = {20, -2, 1, 5, 2, 6};
    TMemoryStream s;
    day.ToStream(s);
    ASSERT_EQ(s.Size(), kDailyClimatePropertiesSize);
    double date;
    // The day starts with its date as an eight-byte double, followed by three flag bytes at 8, 9
    // and 10.
    std::memcpy(&date, s.Memory(), 8);
    EXPECT_EQ(date, EncodeDate(2014, 3, 1));
    EXPECT_EQ(s.Memory()[8], 0);
    EXPECT_EQ(s.Memory()[9], 1);
    // The forecast starts at 11 and takes 27 bytes, so the actual weather starts at 11 + 27 = 38.
    // Within each, the average temperature fills the ten bytes 8 to 17, which is why the next
    // value stands at 18.
    EXPECT_EQ(Int32At(s, 11), 12);
    EXPECT_EQ(Int32At(s, 11 + 4), -3);
    EXPECT_EQ(Int32At(s, 11 + 18), 4);
    EXPECT_EQ(Int32At(s, 11 + 22), 6);
    EXPECT_EQ(s.Memory()[11 + 26], 3);
    EXPECT_EQ(Int32At(s, 38), 20);
    EXPECT_EQ(s.Memory()[38 + 26], 6);

    s.SetPosition(0);
    TDailyClimate back;
    EXPECT_EQ(back.FromStream(s), 1);
    EXPECT_EQ(back.properties.data[1].tempAvg, 1);
    EXPECT_EQ(back.properties.data[0].tempAvg, -1);
    EXPECT_EQ(s.Position(), kDailyClimatePropertiesSize);

    // The last weather type is at 38 + 26 = 64, so keeping 64 bytes cuts off just that byte. One
    // missing byte is enough to fail the read.
    std::vector<std::uint8_t> shortBytes(s.Bytes().begin(), s.Bytes().begin() + 64);
    TMemoryStream truncated(shortBytes);
    EXPECT_THROW(back.FromStream(truncated), EStreamError);
}

// The forecast window shows a saved day as it reads: a temperature that is no number or a
// weather type without a picture, in the forecast or the actual weather, fails the read.
TEST_F(Climate, ADayWithoutAFiniteTemperatureOrAKnownWeatherTypeFails)
{
    // Each case changes the average and the type in one of the two weathers. The other keeps its
    // defaults, so a refusal points at the changed one.
    struct tCase {
        const char* what;
        int weather; // 0 the forecast, 1 the actual weather
        long double tempAvg;
        std::uint8_t weatherType;
        bool reads;
    };
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const long double inf = std::numeric_limits<long double>::infinity();
    // Being finite is not enough: the average has an upper limit too, with 200 still read and 201
    // refused. The types go up to 6.
    const tCase cases[] = {{"snow", 1, -4, 6, true},
                           {"type 5", 0, 10, 5, true},
                           {"type 7", 1, 10, 7, false},
                           {"type 255", 0, 10, 255, false},
                           {"NaN", 1, nan, 0, false},
                           {"minus infinity", 0, -inf, 0, false},
                           {"the largest finite", 1, std::numeric_limits<long double>::max(), 2, false},
                           {"hotter than any country", 0, 201, 0, false},
                           {"the hottest a day may be", 1, 200, 0, true}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDailyClimate day;
        // The date has to be a day of the calendar, or the read would fail for that reason
        // instead.
        day.properties.date = EncodeDate(2020, 5, 1);
        day.properties.data[c.weather].tempAvg = c.tempAvg;
        day.properties.data[c.weather].weatherType = c.weatherType;
        TMemoryStream s;
        day.ToStream(s);
        s.SetPosition(0);
        TDailyClimate back;
        // The stream carries a date in 2020, so a 7 that survives shows the read changes the day
        // only after its checks have passed.
        back.properties.date = 7;
        if (c.reads) {
            EXPECT_EQ(back.FromStream(s), 1);
            EXPECT_EQ(back.properties.data[c.weather].weatherType, c.weatherType);
        } else {
            EXPECT_THROW(back.FromStream(s), EStreamError);
            EXPECT_EQ(back.properties.date, 7) << "a failed read keeps the day";
        }
    }
}

// A day is one of the generated calendar, and its weather within what any country draws.
TEST_F(Climate, ADayOutsideTheCalendarOrOfImpossibleWeatherFails)
{
    const TDate first = EncodeDate(kClimateFirstYear, kClimateFirstMonth, 1);
    const TDate last = EncodeDate(kClimateLastYear, 12, 31);
    struct tCase {
        const char* what;
        // A plain function pointer takes just lambdas without captures, so the calendar's ends are
        // handed in as arguments.
        void (*change)(tDailyClimateProperties&, TDate first, TDate last);
        bool reads;
    };
    // Both ends of the calendar are inclusive, as is kDayRainMax. A date must also be a whole day:
    // the first day plus 0.5 lies within the calendar and is still refused.
    const tCase cases[] = {
        {"the first day", [](tDailyClimateProperties& d, TDate f, TDate) { d.date = f; }, true},
        {"the last day", [](tDailyClimateProperties& d, TDate, TDate l) { d.date = l; }, true},
        {"the day before", [](tDailyClimateProperties& d, TDate f, TDate) { d.date = f - 1; }, false},
        {"the day after", [](tDailyClimateProperties& d, TDate, TDate l) { d.date = l + 1; }, false},
        {"half a day", [](tDailyClimateProperties& d, TDate f, TDate) { d.date = f + 0.5; }, false},
        {"a date not a number",
         [](tDailyClimateProperties& d, TDate, TDate) { d.date = std::numeric_limits<double>::quiet_NaN(); }, false},
        {"rain below 0", [](tDailyClimateProperties& d, TDate, TDate) { d.data[1].rain = -1; }, false},
        {"the most rain", [](tDailyClimateProperties& d, TDate, TDate) { d.data[0].rain = kDayRainMax; }, true},
        {"more rain", [](tDailyClimateProperties& d, TDate, TDate) { d.data[0].rain = kDayRainMax + 1; }, false},
        {"sunshine below 0", [](tDailyClimateProperties& d, TDate, TDate) { d.data[1].sunshine = -1; }, false},
        {"a low far below any country's",
         [](tDailyClimateProperties& d, TDate, TDate) { d.data[1].tempMin = -kDayTempBound - 1; }, false},
        {"a high far above any country's",
         [](tDailyClimateProperties& d, TDate, TDate) { d.data[0].tempMax = 0x7FC00000; }, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        TDailyClimate day;
        // The day starts out valid, so the single change decides whether it reads.
        day.properties.date = EncodeDate(2020, 5, 1);
        c.change(day.properties, first, last);
        TMemoryStream s;
        day.ToStream(s);
        s.SetPosition(0);
        TDailyClimate back;
        if (c.reads)
            EXPECT_EQ(back.FromStream(s), 1);
        else
            EXPECT_THROW(back.FromStream(s), EStreamError);
    }
    // A paid flag is 0 or 1.
    TDailyClimate day;
    day.properties.date = first;
    TMemoryStream s;
    day.ToStream(s);
    // A bool cannot properly hold 2, so the value is patched into the written bytes. Byte 9 is the
    // second flag, forecastPaidAccurate.
    std::vector<std::uint8_t> bytes = s.Bytes();
    bytes[9] = 2;
    TMemoryStream flagged(bytes);
    EXPECT_THROW(TDailyClimate().FromStream(flagged), EStreamError);
}

TEST_F(Climate, RecordKeysFillTheirFields)
{
    // The eight soil values all differ, so two keys that filled each other's fields would be
    // noticed.
    const tClimateData& c = Parse({"[COUNTRY]",
                                   "[NAME] AUSTRALIA",
                                   "[ICON FILE] countries_150x90",
                                   "[ICON PATTERN] 2",
                                   "[TRAFFIC ON SIDE] RIGHT",
                                   "[GROUND FOR WINTER] g_win_72x44",
                                   "[GROUND FOR TREES SUMMER] t_sum_72x44",
                                   "[GROUND FOR PLANTS SPRING] p_spr_72x44",
                                   "[TEMP 03 MIN] -4",
                                   "[TEMP 12 MAX] 31",
                                   "[TEMP MIN] -10",
                                   "[TEMP MAX] 45",
                                   "[MOISTURE 01] 80",
                                   "[MOISTURE YEARLY MIN] 400",
                                   "[MOISTURE YEARLY MAX] 700",
                                   "[SUNSHINE 07] 180",
                                   "[SUNSHINE MONTHLY MIN] 90",
                                   "[SUNSHINE MONTHLY MAX] 330",
                                   "[SUNSHINE BASE] 55",
                                   "[DAWN OFFSET IN MONTH 06] 7",
                                   "[DUSK OFFSET IN MONTH 06] 17",
                                   "[HEMISPHERE] SOUTH",
                                   "[BASIC SOIL QUALITY MIN] 30",
                                   "[BASIC SOIL QUALITY MAX] 70",
                                   "[BASIC SOIL QUALITY BOMB MIN] 5",
                                   "[BASIC SOIL QUALITY BOMB MAX] 25",
                                   "[BASIC SOIL WATER MIN] 20",
                                   "[BASIC SOIL WATER MAX] 60",
                                   "[BASIC SOIL WATER BOMB MIN] 10",
                                   "[BASIC SOIL WATER BOMB MAX] 40"});
    const tClimateProperties& p = c.climateProperties;
    EXPECT_EQ(c.mediaFileID, 4);
    // The ID comes from the source's file name "somewhere.txt" without its extension, and not from
    // the [NAME] line.
    EXPECT_EQ(c.objectID.Str(), "somewhere");
    EXPECT_EQ(c.climateName.Str(), "AUSTRALIA");
    EXPECT_EQ(c.iconFile, "countries_150x90");
    EXPECT_EQ(c.iconPattern, 2);
    EXPECT_TRUE(c.trafficOnRightSide);
    // Seasons count from spring as 0, so summer is 1 and winter 3.
    EXPECT_EQ(c.groundBaseImage[3], "g_win_72x44");
    EXPECT_EQ(c.groundForTrees[1], "t_sum_72x44");
    EXPECT_EQ(c.groundForPlants[0], "p_spr_72x44");
    // Months in keys count from 1 and the arrays from 0: month 03 goes to index 2 and month 12 to
    // index 11.
    EXPECT_EQ(p.tempMonthMin[2], -4);
    EXPECT_EQ(p.tempMonthMax[11], 31);
    EXPECT_EQ(p.tempOverallMin, -10);
    EXPECT_EQ(p.tempOverallMax, 45);
    EXPECT_EQ(p.moisture[0], 80);
    EXPECT_EQ(p.moistureOverallMin, 400);
    EXPECT_EQ(p.moistureOverallMax, 700);
    EXPECT_EQ(p.sunshine[6], 180);
    EXPECT_EQ(p.sunshineMin, 90);
    EXPECT_EQ(p.sunshineMax, 330);
    EXPECT_EQ(p.sunshineBase, 55);
    EXPECT_EQ(p.dawnOffset[5], 7);
    EXPECT_EQ(p.duskOffset[5], 17);
    EXPECT_EQ(p.hemisphere, hSouth);
    EXPECT_EQ(p.basicSoilQualityMin, 30);
    EXPECT_EQ(p.basicSoilQualityMax, 70);
    EXPECT_EQ(p.basicSoilQualityBombMin, 5);
    EXPECT_EQ(p.basicSoilQualityBombMax, 25);
    EXPECT_EQ(p.basicSoilWaterMin, 20);
    EXPECT_EQ(p.basicSoilWaterMax, 60);
    EXPECT_EQ(p.basicSoilWaterBombMin, 10);
    EXPECT_EQ(p.basicSoilWaterBombMax, 40);
}

TEST_F(Climate, MonthKeysTakeTheirTwoCharactersAndIgnoreOtherMonths)
{
    struct Case {
        const char* line;
        int month; // 0: no month changes
    };
    // "3" and "3X" are not two digits, 13 and 00 are no months, and a value that is missing or not
    // a number changes nothing. None of these is an error; the line is passed over.
    const Case cases[] = {
        {"[TEMP 03 MIN] -4", 3}, {"[TEMP 3 MIN] -4", 0},    {"[TEMP 13 MIN] -4", 0}, {"[TEMP 00 MIN] -4", 0},
        {"[TEMP 3X MIN] -4", 0}, {"[TEMP 03 MIN] cold", 0}, {"[TEMP 03 MIN]", 0},    {"[TEMP 11 MIN] -4", 11},
    };
    for (const Case& c : cases) {
        const tClimateProperties& p = Parse({"[COUNTRY]", c.line}).climateProperties;
        // The whole year is checked, so a value that lands in a neighbouring month is found as
        // well.
        for (int m = 1; m <= 12; ++m)
            EXPECT_EQ(p.tempMonthMin[std::size_t(m - 1)], m == c.month ? -4 : 0) << c.line << " month " << m;
        // A month key that cannot be used must not be taken for the plain [TEMP MIN] key either.
        EXPECT_EQ(p.tempOverallMin, 0) << c.line;
    }
}

TEST_F(Climate, SeasonListsSetTheirMonthsAndTheLastKeyWins)
{
    // Summer sets months 3, 4 and 5. Autumn then takes 5, 6 and 7, since a space separates as a
    // comma does, while x, 13, 0 and the empty entry are dropped. Month 5 therefore ends as
    // autumn, 2, and months named by no key stay at 0.
    const auto& p =
        Parse({"[COUNTRY]", "[SUMMER IN MONTH] 3,4,5", "[AUTUMN IN MONTH] 5 6, x,13,0,,7", "[WINTER IN MONTH] 12"})
            .climateProperties;
    const std::uint8_t expected[] = {0, 0, 1, 1, 2, 2, 2, 0, 0, 0, 0, 3};
    for (std::size_t m = 0; m < 12; ++m)
        EXPECT_EQ(p.seasonsInMonths[m], expected[m]) << "month " << m + 1;
}

TEST_F(Climate, ValuesAreHeldToTheirRanges)
{
    const auto& p =
        Parse({"[COUNTRY]", "[TEMP 01 MIN] -2000000000", "[TEMP 01 MAX] 2000000000", "[TEMP MIN] -91", "[TEMP MAX] 61",
               "[MOISTURE 02] 99999", "[MOISTURE 03] -5", "[MOISTURE YEARLY MAX] 50000", "[SUNSHINE 04] 1000",
               "[SUNSHINE BASE] -1", "[SUNSHINE MONTHLY MAX] 745", "[BASIC SOIL QUALITY MAX] 101",
               "[BASIC SOIL WATER BOMB MIN] -3", "[TEMP 02 MIN] 99999999999"})
            .climateProperties;
    // Numbers out of range are pulled to the nearest limit, here -90 and 60 degrees. A number too
    // large for a 32-bit integer, like the 99999999999 for February, does not convert and is
    // skipped.
    EXPECT_EQ(p.tempMonthMin[0], -90);
    EXPECT_EQ(p.tempMonthMax[0], 60);
    EXPECT_EQ(p.tempMonthMin[1], 0); // does not convert: left as it was
    EXPECT_EQ(p.tempOverallMin, -90);
    EXPECT_EQ(p.tempOverallMax, 60);
    // A month holds at most 3000 of rain and a year twelve times that, 36000.
    EXPECT_EQ(p.moisture[1], 3000);
    EXPECT_EQ(p.moisture[2], 0);
    EXPECT_EQ(p.moistureOverallMax, 36000);
    // The limit is the number of hours in the longest month, 31 * 24 = 744.
    EXPECT_EQ(p.sunshine[3], 744);
    EXPECT_EQ(p.sunshineBase, 0);
    EXPECT_EQ(p.sunshineMax, 744);
    EXPECT_EQ(p.basicSoilQualityMax, 100);
    EXPECT_EQ(p.basicSoilWaterBombMin, 0);
}

TEST_F(Climate, CountriesAreFoundByTheirExactNameInReadingOrder)
{
    Parse({"[COUNTRY]", "[NAME] NORDLAND"});
    // A record without a name still takes its place, so the following country has index 2 and not
    // 1.
    Parse({"[COUNTRY]", "[ICON PATTERN] 3"});
    Parse({"[COUNTRY]", "[NAME] AUSTRALIA"});
    Parse({"[COUNTRY]", "[NAME] AUSTRALIA", "[ICON PATTERN] 9"});
    ASSERT_EQ(ClimateDataArray.size(), 4u);
    EXPECT_TRUE(ClimateDataArray[1].climateName.Empty());
    EXPECT_EQ(FindClimateIndexByName("NORDLAND"), 0);
    // Two records share this name, at 2 and 3, and the first one read is found.
    EXPECT_EQ(FindClimateIndexByName("AUSTRALIA"), 2);
    EXPECT_EQ(FindClimateIndexByName("australia"), -1);
    EXPECT_EQ(FindClimateIndexByName(""), -1);
}

TEST_F(Climate, StartUpHandsCountryRecordsToTheReader)
{
    // The reader is a global, so it is kept here and put back below.
    const TDefinitionReader previous = CountryDefinitionReader;
    CountryDefinitionReader = [](int32_t a, int32_t r, const std::vector<std::string>& lines) {
        ParseClimateDescription(a, r, lines);
    };
    // The lower-case heading is accepted too. The 7 passed here must arrive as the record's
    // mediaFileID.
    EXPECT_TRUE(DispatchDefinitionLines(7, 0, {"[country]", "[NAME] NORDLAND"}));
    // Put back before the ASSERT below, which leaves the test at once when it fails.
    CountryDefinitionReader = previous;
    ASSERT_EQ(ClimateDataArray.size(), 1u);
    EXPECT_EQ(ClimateDataArray[0].mediaFileID, 7);
    EXPECT_EQ(ClimateDataArray[0].climateName.Str(), "NORDLAND");
}

TEST_F(Climate, VaryByDifficultyStaysInItsSpreadAndBounds)
{
    RandSeed(3);
    for (int d = 0; d <= 2; ++d) {
        GameState.difficulty = std::uint8_t(d);
        // The spread is 1, 3 and 5 for the difficulties 0, 1 and 2, so 10 varies between 5 and 15
        // at the highest.
        const int spread = 1 + 2 * d;
        int lowest = 100, highest = -100;
        // The many draws let both ends of the spread turn up, at most 11 different values, so the
        // extremes can be compared exactly.
        for (int i = 0; i < 2000; ++i) {
            const int v = VaryByDifficulty(10, -100, 100);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            // The starting value sits right on a limit here, so about half of the spread would
            // cross it without the bounds.
            EXPECT_LE(VaryByDifficulty(10, 0, 10), 10);
            EXPECT_GE(VaryByDifficulty(-10, -10, 0), -10);
        }
        EXPECT_EQ(lowest, 10 - spread) << "difficulty " << d;
        EXPECT_EQ(highest, 10 + spread) << "difficulty " << d;
    }
    // Difficulty is still 2 from the loop, so 5 varies between 0 and 10. That is cut to at most 2
    // and then raised to 8, whichever number was drawn.
    EXPECT_EQ(VaryByDifficulty(5, 8, 2), 8); // a minimum over the maximum wins
}

TEST_F(Climate, GeneratesEveryDayFromMarchTheFirst2014ToTheEndOf2064)
{
    const tClimateProperties country = Parse(TemperateRecord()).climateProperties;
    tClimateProperties generated;
    TDailyClimateList days;
    RandSeed(11);
    GenerateClimate(country, generated, days);
    // 306 days from March to December 2014, plus 50 years of 365 days and 13 leap days: 306 +
    // 18250 + 13 = 18569.
    ASSERT_EQ(days.size(), 18569u);
    EXPECT_EQ(days.front().properties.date, EncodeDate(2014, 3, 1));
    EXPECT_EQ(days.back().properties.date, EncodeDate(2064, 12, 31));
    int leapDays = 0;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const tDailyClimateProperties& d = days[i].properties;
        if (i > 0) {
            // With both ends checked above, steps of exactly one day leave no gap and no repeated
            // date.
            ASSERT_EQ(d.date, days[i - 1].properties.date + 1) << i;
        }
        if (MonthOf(d.date) == 2 && DayOf(d.date) == 29)
            ++leapDays;
        // The first seven days come with the inaccurate forecast already paid; the other two flags
        // stay off throughout.
        EXPECT_EQ(d.forecastPaidInaccurate, i < 7) << i;
        EXPECT_FALSE(d.forecastPaidAccurate);
        EXPECT_FALSE(d.wheaterWarningPaid);
    }
    EXPECT_EQ(leapDays, 13); // 2016, 2020, ..., 2064
    EXPECT_EQ(generated.hemisphere, country.hemisphere);
    EXPECT_EQ(generated.seasonsInMonths, country.seasonsInMonths);

    // One seed, one weather.
    TDailyClimateList again;
    tClimateProperties generatedAgain;
    // Reseeding with the same number must repeat the whole sequence of draws, so an extra or
    // missing draw anywhere in the generation would shift the days after it.
    RandSeed(11);
    GenerateClimate(country, generatedAgain, again);
    ASSERT_EQ(again.size(), days.size());
    // The days are compared in their stored form, so each stored field counts without being named.
    TMemoryStream a, b;
    for (std::size_t i = 0; i < days.size(); ++i) {
        days[i].ToStream(a);
        again[i].ToStream(b);
    }
    EXPECT_EQ(a.Bytes(), b.Bytes());
}

// Every generated year checked against the game state's climate of that year.
TEST_F(Climate, EachYearFollowsItsGeneratedClimate)
{
    const tClimateProperties country = Parse(TemperateRecord()).climateProperties;
    // The yearly rain the months add up to before variation, 700 for this country. The 64-bit
    // start value makes the whole sum 64-bit.
    const std::int64_t nominal = std::accumulate(country.moisture.begin(), country.moisture.end(), std::int64_t{0});
    for (int difficulty = 0; difficulty <= 2; ++difficulty) {
        SCOPED_TRACE("difficulty " + std::to_string(difficulty));
        GameState.difficulty = std::uint8_t(difficulty);
        std::map<int, tClimateProperties> years;
        // The hook runs once a year during generation. It copies the climate behind the pointer,
        // because the days can be checked only after GenerateClimate has returned.
        OnClimateYearGenerated = [&](const tGeneratedClimateYear& y) {
            years[y.year] = *y.generated;
            // Difficulty 0 keeps the range of 600 to 900. At 1 a tenth is added on both sides, 540
            // to 990, and at 2 a twentieth, 570 to 945, so the middle difficulty has the widest
            // range. The upper end is exclusive.
            const int widen = difficulty == 1 ? 10 : difficulty == 2 ? 20 : 0;
            const int lo = widen ? 600 - 600 / widen : 600, hi = widen ? 900 + 900 / widen : 900;
            EXPECT_GE(y.rainTotal, lo);
            EXPECT_LT(y.rainTotal, hi);
            const std::int64_t drawn = std::accumulate(y.rainDrawn.begin(), y.rainDrawn.end(), std::int64_t{0});
            const std::int64_t sum =
                std::accumulate(y.generated->moisture.begin(), y.generated->moisture.end(), std::int64_t{0});
            // The months are first drawn singly and then shifted together by the difference
            // between the year's total and the nominal 700. A year of 760 thus ends 60 above the
            // sum of its draws.
            EXPECT_EQ(sum, drawn + y.rainTotal - nominal) << y.year;
            for (std::size_t m = 0; m < 12; ++m) {
                // A month is drawn from 80 percent up to just below 120 percent of its value: for
                // 50 that is 40 to 59. The width is at least 1, so a month of 0 still has a valid
                // range.
                const auto low = Round(country.moisture[m] * 0.8);
                EXPECT_GE(y.rainDrawn[m], low);
                EXPECT_LT(y.rainDrawn[m], low + std::max<std::int64_t>(Round(country.moisture[m] * 0.4), 1));
                EXPECT_GE(y.generated->sunshine[m], country.sunshineMin);
                EXPECT_LE(y.generated->sunshine[m], country.sunshineMax);
                EXPECT_LE(std::abs(y.generated->tempMonthMin[m] - country.tempMonthMin[m]), 1 + 2 * difficulty);
            }
        };
        tClimateProperties generated;
        TDailyClimateList days;
        RandSeed(100 + std::uint64_t(difficulty));
        GenerateClimate(country, generated, days);
        // 2014 to 2064, with both ends counted.
        ASSERT_EQ(years.size(), 51u);
        // The climate handed back to the caller is the one of the last year.
        EXPECT_EQ(generated.moisture, years[2064].moisture);

        std::map<std::pair<int, int>, std::int64_t> monthRain;
        for (const TDailyClimate& day : days) {
            const tDailyClimateProperties& d = day.properties;
            const int year = YearOf(d.date), month = MonthOf(d.date);
            const tClimateProperties& g = years.at(year);
            const std::size_t m = std::size_t(month - 1);
            const tDayWeather& w = d.data[1];
            const tDayWeather& f = d.data[0];
            // The day's low is drawn from the lowest 40 percent of the month's span. With a low of
            // -6 and a high of 3 that is Trunc(9 * 0.4) = 3, so -6, -5 or -4. A narrow span that
            // gives 0 still leaves the monthly low itself.
            const int t = int(Trunc((g.tempMonthMax[m] - g.tempMonthMin[m]) * 0.4));
            EXPECT_GE(w.tempMin, g.tempMonthMin[m]);
            EXPECT_LT(w.tempMin, g.tempMonthMin[m] + std::max(t, 1));
            EXPECT_LE(w.tempMax, g.tempMonthMax[m] + 2);
            EXPECT_EQ(w.tempAvg, Round((w.tempMin + w.tempMax) / 2.0));
            // Dry days are sorted by sunshine: 8 hours and up give 0, 3 to 7 give 1, fewer give 2.
            // On a wet day frost is tested before the amount, so 20 of rain at a low of -2 is type
            // 6 and not 4; without frost, more than 15 is 4 and less is 3.
            const std::uint8_t type = w.rain == 0     ? (w.sunshine >= 8  ? 0
                                                         : w.sunshine < 3 ? 2
                                                                          : 1)
                                      : w.tempMin < 0 ? 6
                                      : w.rain > 15   ? 4
                                                      : 3;
            EXPECT_EQ(w.weatherType, type);
            if (w.rain > 15) {
                EXPECT_GE(w.sunshine, 1);
                EXPECT_LE(w.sunshine, 3);
            }
            // The forecast has the type of the actual weather even where its own numbers would
            // give another one.
            EXPECT_EQ(f.weatherType, w.weatherType);
            EXPECT_GE(f.rain, 0);
            // The forecast may miss the rain by up to 10 but does not go below 0, and a dry day is
            // forecast as dry.
            EXPECT_LE(std::abs(f.rain - w.rain), 10);
            if (w.rain == 0) {
                EXPECT_EQ(f.rain, 0);
            }
            EXPECT_LE(std::abs(f.tempMin - w.tempMin), 1);
            EXPECT_LE(std::abs(f.tempMax - w.tempMax), 1);
            // The average follows from the forecast's own low and high and is not a varied copy of
            // the actual average.
            EXPECT_EQ(f.tempAvg, Round((f.tempMin + f.tempMax) / 2.0));
            EXPECT_GE(f.sunshine, 0);
            EXPECT_LE(std::abs(f.sunshine - w.sunshine), 2);
            monthRain[{year, month}] += w.rain;
        }
        // Daily rain passes the month's amount and does not merely reach it, so even a month of 0
        // gets some. January and February 2014 have no days and do not appear in the map.
        for (const auto& [when, rain] : monthRain)
            EXPECT_GT(rain, years.at(when.first).moisture[std::size_t(when.second - 1)])
                << when.first << "-" << when.second;
        // The hook refers to this round's map, which is gone when the round ends.
        OnClimateYearGenerated = nullptr;
    }
}

TEST_F(Climate, AMonthWithoutRainyDaysGivesOutMoreThanItsSunshine)
{
    auto lines = TemperateRecord();
    // These lines follow the temperate ones with the same keys, and the later line replaces the
    // earlier value.
    for (int m = 1; m <= 12; ++m)
        lines.push_back("[MOISTURE " + std::string(m < 10 ? "0" : "") + std::to_string(m) + "] 0");
    // The yearly range must be 0 as well, or the year's total would put rain back into the months.
    lines.push_back("[MOISTURE YEARLY MIN] 0");
    lines.push_back("[MOISTURE YEARLY MAX] 0");
    const tClimateProperties country = Parse(lines).climateProperties;
    std::map<int, tClimateProperties> years;
    OnClimateYearGenerated = [&](const tGeneratedClimateYear& y) { years[y.year] = *y.generated; };
    tClimateProperties generated;
    TDailyClimateList days;
    RandSeed(5);
    GenerateClimate(country, generated, days);
    std::map<std::pair<int, int>, std::int64_t> hours;
    // Sunshine is added up by month, as rain was in the test above.
    for (const TDailyClimate& day : days) {
        // Rain of 0 to 5 portions of one unit each: never a rainy day.
        EXPECT_LE(day.properties.data[1].rain, 15);
        hours[{YearOf(day.properties.date), MonthOf(day.properties.date)}] += day.properties.data[1].sunshine;
    }
    for (const auto& [when, h] : hours)
        EXPECT_GT(h, years.at(when.first).sunshine[std::size_t(when.second - 1)]) << when.first << "-" << when.second;
}

// Records that would never finish generating, or read out of bounds, end soon and safely.
TEST_F(Climate, HostileRecordsReadSafelyAndGenerationEnds)
{
    // Each record pushes the generator towards a different extreme: contradictory limits, the
    // highest rain allowed in all months, and a yearly total far below the months' sum.
    const std::vector<std::vector<std::string>> records = {
        // a line of 2 MB, keys for month 13 and 0, huge values, minimum over maximum, no name
        {"[COUNTRY]", "[ICON FILE] " + std::string(2 << 20, 'x'), "[TEMP 13 MIN] 5", "[MOISTURE 00] 7",
         "[SUNSHINE 99] 9", "[TEMP 01 MIN] 50", "[TEMP 01 MAX] -50", "[TEMP MIN] 40", "[TEMP MAX] -40",
         "[MOISTURE YEARLY MIN] 99999999", "[MOISTURE YEARLY MAX] 5", "[SUNSHINE MONTHLY MIN] 700",
         "[SUNSHINE MONTHLY MAX] 3", "[SUNSHINE 05] 2147483647", "[" + std::string(1 << 20, 'N')},
        // every day rainy
        {"[COUNTRY]", "[NAME] WET", "[MOISTURE 01] 3000", "[MOISTURE 02] 3000", "[MOISTURE 03] 3000",
         "[MOISTURE 04] 3000", "[MOISTURE 05] 3000", "[MOISTURE 06] 3000", "[MOISTURE 07] 3000", "[MOISTURE 08] 3000",
         "[MOISTURE 09] 3000", "[MOISTURE 10] 3000", "[MOISTURE 11] 3000", "[MOISTURE 12] 3000", "[SUNSHINE 06] 744",
         "[SUNSHINE MONTHLY MAX] 744", "[MOISTURE YEARLY MIN] 36000", "[MOISTURE YEARLY MAX] 36000"},
        // a year far drier than the months: every month's rain reaches 0 first
        {"[COUNTRY]", "[NAME] DRY", "[MOISTURE 01] 3000", "[MOISTURE 07] 3000", "[MOISTURE YEARLY MIN] 0",
         "[MOISTURE YEARLY MAX] 0"},
    };
    for (const auto& lines : records) {
        // The record is copied because later rounds append to the array it came from.
        const tClimateData c = Parse(lines);
        tClimateProperties generated;
        TDailyClimateList days;
        RandSeed(9);
        GameState.difficulty = 2;
        GenerateClimate(c.climateProperties, generated, days);
        // The full count shows that generation reached the last day. The label is cut to 20
        // characters because the first record's second line is 2 MB long.
        EXPECT_EQ(days.size(), 18569u) << lines[1].substr(0, 20);
    }
    EXPECT_TRUE(ClimateDataArray[0].climateName.Empty());
    // The minimum of 50 is kept although the maximum is -50; the reader limits each value by
    // itself and does not put pairs in order.
    EXPECT_EQ(ClimateDataArray[0].climateProperties.tempMonthMin[0], 50);
    EXPECT_EQ(ClimateDataArray[0].climateProperties.sunshine[4], 744);
}

TEST_F(Climate, RealMonthsOfTheSouthAreHalfAYearOn)
{
    // Six months are added and the result wraps after 12: 6 becomes 12, while 7 becomes 13 - 12 =
    // 1.
    const std::pair<int, int> south[] = {{1, 7}, {6, 12}, {7, 1}, {12, 6}};
    for (const auto& [month, real] : south) {
        EXPECT_EQ(RealMonthIn(hSouth, month), real) << month;
        EXPECT_EQ(RealMonthIn(hNorth, month), month) << month;
    }
}

TEST_F(Climate, MonthNamesUseTheGamesRealMonth)
{
    std::string name;
    // Before a mission is set up there is no hemisphere to ask, and the month number is used
    // unchanged.
    GetMonthName(7, name);
    EXPECT_EQ(name, "[MONTH 7]");
    fixtures::TWorldScope world;
    MissionData = std::make_unique<TMissionData>(0, 0);
    MissionData->properties.climateProperties.hemisphere = hSouth;
    // The string still holds the earlier name, so this also shows that the text is replaced and
    // not appended.
    GetMonthName(7, name);
    EXPECT_EQ(name, "[MONTH 1]");
    GetMonthName(12, name);
    EXPECT_EQ(name, "[MONTH 6]");
}

TEST_F(Climate, WarningsAreDatedAWeekAhead)
{
    // The time of day, down to 10 milliseconds, is set so that the check below can see it carried
    // over into the warning's date.
    GameState.gameDate = EncodeDateTime(2015, 6, 10, 12, 0, 0, 10);
    AddFrostWarning();
    AddBurnWarning();
    ASSERT_EQ(WeatherWarningList.size(), 2u);
    // The keys stand in the order of the two calls above, as warnings are appended to the list.
    const char* keys[] = {"[GUI WEATHER FORECAST WARNING FROST]", "[GUI WEATHER FORECAST WARNING BURN]"};
    for (std::size_t i = 0; i < 2; ++i) {
        const tWeatherWarningMessage& w = WeatherWarningList[i];
        // Dates are doubles counted in days, so the time is a rounded fraction. The tolerance of
        // 1e-9 days is under a tenth of a millisecond.
        EXPECT_NEAR(w.date, EncodeDateTime(2015, 6, 17, 12, 0, 0, 10), 1e-9);
        EXPECT_EQ(w.logMessageType, lmtWarning);
        EXPECT_EQ(w.logImgName.Str(), "1");
        EXPECT_EQ(w.logImagePattIdx, 3);
        EXPECT_EQ(w.logMessageStr.Str(), keys[i]);
        // A weather warning belongs to no object, which is stored as otNone together with the ID
        // -1.
        EXPECT_EQ(w.assignedObjectType, otNone);
        EXPECT_EQ(w.assignedObjectID, -1);
    }
}

} // namespace
} // namespace quorvane
