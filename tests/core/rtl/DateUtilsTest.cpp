#include <gtest/gtest.h>

#include "core/rtl/DateUtils.h"

#include <limits>

namespace quorvane {
namespace {

TEST(DateUtils, EncodeAndDecodeAroundTheEpoch)
{
    struct Case {
        int y, m, d;
        double serial;
    };
    const Case cases[] = {{1899, 12, 30, 0},   {1900, 1, 1, 2},    {1899, 12, 29, -1},     {2000, 2, 29, 36585},
                          {2024, 3, 1, 45352}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465}};
    for (const Case& c : cases) {
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial) << c.y << "-" << c.m << "-" << c.d;
        int y, m, d;
        // A time of day moves away from zero: before day 0 it is subtracted.
        DecodeDate(c.serial >= 0 ? c.serial + 0.75 : c.serial - 0.75, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d);
    }
    TDateTime ignored;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, ignored));
    EXPECT_FALSE(TryEncodeDate(2023, 13, 1, ignored));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, ignored));
    EXPECT_THROW(EncodeDate(2023, 4, 31), std::invalid_argument);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), std::invalid_argument);
}

TEST(DateUtils, ValuesFromDamagedFilesReadAsDayZero)
{
    for (const double bad : {1e300, -1e300, 1e11, -1e11, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()}) {
        int y, m, d;
        DecodeDate(bad, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, 18991230) << bad;
        EXPECT_EQ(HourOf(bad), 0) << bad;
        EXPECT_EQ(DateOf(bad), 0.0) << bad;
        EXPECT_EQ(DayOfWeek(bad), 7) << bad;
    }
    // The far ends of the calendar are well inside the range that is read.
    EXPECT_EQ(YearOf(EncodeDate(9999, 12, 31) + 0.5), 9999);
    EXPECT_EQ(YearOf(EncodeDate(1, 1, 1) - 0.5), 1);
}

TEST(DateUtils, TimeParts)
{
    const TDateTime t = EncodeDateTime(2010, 5, 17, 13, 45, 30, 250);
    int h, n, s, ms;
    DecodeTime(t, h, n, s, ms);
    EXPECT_EQ(h, 13);
    EXPECT_EQ(n, 45);
    EXPECT_EQ(s, 30);
    EXPECT_EQ(ms, 250);
    EXPECT_EQ(HourOf(t), 13);
    EXPECT_EQ(MinuteOf(t), 45);
    EXPECT_EQ(SecondOf(t), 30);
    EXPECT_EQ(DateOf(t), EncodeDate(2010, 5, 17));
    EXPECT_NEAR(TimeOf(t), EncodeTime(13, 45, 30, 250), 1e-12);
    // 2010-05-17 was a Monday; day 0 a Saturday.
    EXPECT_EQ(DayOfWeek(t), 2);
    EXPECT_EQ(DayOfTheWeek(t), 1);
    EXPECT_EQ(DayOfWeek(0), 7);
    EXPECT_EQ(DayOfWeek(-1), 6);
    // A moment a hair before midnight rounds into the next day as a whole.
    const TDateTime late = EncodeDate(2010, 5, 17) + 0.99999999999;
    EXPECT_EQ(DayOf(late), 18);
    EXPECT_EQ(HourOf(late), 0);
    // Before day 0 the fraction is a time of day forward: -1.25 is 1899-12-29 06:00.
    EXPECT_EQ(HourOf(-1.25), 6);
    EXPECT_EQ(DayOf(-1.25), 29);
}

TEST(DateUtils, IncMonthClampsToTheMonthEnd)
{
    struct Case {
        int y, m, d, months, ey, em, ed;
    };
    const Case cases[] = {{2023, 1, 31, 1, 2023, 2, 28},    {2024, 1, 31, 1, 2024, 2, 29},
                          {2023, 3, 31, -1, 2023, 2, 28},   {2023, 12, 15, 1, 2024, 1, 15},
                          {2023, 1, 15, -13, 2021, 12, 15}, {2023, 5, 31, 12, 2024, 5, 31}};
    for (const Case& c : cases) {
        const TDateTime r = IncMonth(EncodeDateTime(c.y, c.m, c.d, 7, 30, 0, 0), c.months);
        int y, m, d;
        DecodeDate(r, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.ey * 10000 + c.em * 100 + c.ed) << c.months;
        EXPECT_EQ(HourOf(r), 7);
        EXPECT_EQ(MinuteOf(r), 30);
    }
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2000, 0), 0);
}

TEST(DateUtils, WholeUnitsBetween)
{
    const TDateTime a = EncodeDateTime(2010, 1, 1, 0, 0, 0, 0);
    EXPECT_EQ(DaysBetween(a, a + 60.999), 60);
    EXPECT_EQ(DaysBetween(a + 61, a), 61);
    EXPECT_EQ(HoursBetween(a, IncHour(a, 5)), 5) << "exact hours are not lost to binary fractions";
    EXPECT_EQ(HoursBetween(a, IncDay(a, 180)), 4320);
    EXPECT_EQ(MinutesBetween(a, IncMinute(a, 59)), 59);
    // -1.25 is 06:00 of the day before day 0.
    EXPECT_EQ(IncDay(-1.25, 1), 0.25);
    EXPECT_EQ(IncDay(0.25, -1), -1.25);
}

TEST(DateUtils, Formatting)
{
    TFormatSettings fs;
    fs.TimeSeparator = ".";
    const TDateTime t = EncodeDateTime(2009, 3, 7, 8, 5, 9, 0);
    EXPECT_EQ(FormatDateTime("h:nn", t, fs), "8.05");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", t, fs), "08.05.09");
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy 'at' h", t, fs), "07/03/2009 at 8");
    EXPECT_EQ(FormatDateTime("d.m.yy", t, fs), "7.3.09");
    fs.LongTimeFormat = "h:nn:ss";
    EXPECT_EQ(TimeToStr(t, fs), "8.05.09");
    EXPECT_GT(Now(), EncodeDate(2020, 1, 1));
}

} // namespace
} // namespace quorvane
