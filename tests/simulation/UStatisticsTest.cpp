/*
 * Checks how monthly statistics are kept and how they are saved. The tests set GameState.gameDate,
 * add amounts through the fixture's Statistics and read them back by index, where 0 is the newest
 * entry and higher numbers go back in time. The income, expense and other lists grow together, so
 * a new month opens an entry in all three. The later tests write the lists to a memory stream and
 * load them, whole or damaged, into a separate TStatistics.
 */
#include "simulation/UStatistics.h"

#include "core/rtl/Streams.h"
#include "simulation/SimulationFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

namespace quorvane {
namespace {

using StatisticsMonths = fixtures::SimulationTest;

std::vector<std::uint8_t> Saved(const TStatistics& s)
{
    TMemoryStream out;
    s.ToStream(out);
    return out.TakeBytes();
}

TEST_F(StatisticsMonths, ANewMonthNumberOpensEntriesButTheSameMonthAYearLaterDoesNot)
{
    // Creation already opens entries, so without this the first entry would carry the creation
    // date and not February 2015.
    Statistics->Clear();
    GameState.gameDate = EncodeDate(2015, 2, 28);
    Statistics->AddToExpenseList(6, 10);
    ASSERT_EQ(Statistics->GetListCnt(), 1);

    GameState.gameDate = EncodeDate(2015, 3, 1);
    Statistics->AddToIncomeList(3, 40);
    EXPECT_EQ(Statistics->GetListCnt(), 2);
    EXPECT_EQ(Statistics->StatListExpense().Count(), 2);
    EXPECT_EQ(Statistics->StatListOther().Count(), 2);
    // March took index 0 in the expense list too, although just income was booked, so February's
    // 10 moved to index 1.
    EXPECT_EQ(Statistics->GetFromExpenseList(6, 1), 10);
    EXPECT_EQ(Statistics->GetFromExpenseList(6, 0), 0);

    // March 2016 meets a newest entry from March 2015; the month number is the same, so 2 is added
    // to the 40 already there.
    GameState.gameDate = EncodeDate(2016, 3, 20);
    Statistics->AddToIncomeList(3, 2);
    EXPECT_EQ(Statistics->GetListCnt(), 2);
    EXPECT_EQ(Statistics->GetFromIncomeList(3, 0), 42);
    // The day does not matter: 1 February finds the entry opened on 28 February. A date without an
    // entry gives 0, which is also the index of the newest entry.
    EXPECT_EQ(Statistics->StatListIncome().GetIndexByDate(EncodeDate(2015, 2, 1)), 1);
    EXPECT_EQ(Statistics->StatListIncome().GetIndexByDate(EncodeDate(2001, 7, 1)), 0);

    // Indices past 50 are not kept, and reading past the entries gives 0.
    Statistics->AddToIncomeList(51, 5);
    EXPECT_EQ(Statistics->GetFromIncomeList(51, 0), 0);
    EXPECT_EQ(Statistics->GetFromIncomeList(3, 9), 0);

    GameState.stars = 17;
    GameState.gameDate = EncodeDate(2016, 4, 1);
    // This call opens the April entry itself before it stores the stars at index 0 of the other
    // list.
    Statistics->UpdateOtherStatisticData();
    EXPECT_EQ(Statistics->GetListCnt(), 3);
    EXPECT_EQ(Statistics->GetFromOtherList(0, 0), 17);
}

TEST_F(StatisticsMonths, TheFirstEntriesAreOpenedAtCreationWithTheGameDate)
{
    // The date must be set before the constructor runs, because that is when it is read.
    GameState.gameDate = EncodeDate(2020, 6, 15);
    TStatistics s;
    ASSERT_EQ(s.GetListCnt(), 1);
    EXPECT_EQ(s.StatListIncome().GetItem(0)->Date, EncodeDate(2020, 6, 15));
    EXPECT_EQ(s.Properties.LastTime, EncodeDate(2020, 6, 15));
}

TEST_F(StatisticsMonths, TheSectionRoundTripsInOrder)
{
    Statistics->Clear();
    for (int month = 1; month <= 3; ++month) {
        GameState.gameDate = EncodeDate(2015, month, 5);
        Statistics->AddToIncomeList(3, month * 100);
        // Multiples of 0.25 are exact in binary, so the loaded value can be compared with 0.5
        // without a tolerance.
        Statistics->AddToExpenseList(1, 0.25L * month);
        Statistics->SetToOtherList(0, month);
    }
    const std::vector<std::uint8_t> bytes = Saved(*Statistics);
    // A 4-byte prefix and the 8-byte last time come first, then three lists, each with a 4-byte
    // count and three entries. An entry is an 8-byte date and 51 values of 10 bytes, 518 in all.
    ASSERT_EQ(bytes.size(), 4u + 8 + 3 * (4 + 3 * 518));
    std::int32_t prefix = 0;
    std::memcpy(&prefix, bytes.data(), 4);
    EXPECT_EQ(prefix, 8);

    // This object opens an entry of its own at creation, so equal bytes also show that loading
    // replaces what was there.
    TStatistics loaded;
    TMemoryStream in;
    in.Assign(bytes);
    loaded.FromStream(in);
    EXPECT_EQ(Saved(loaded), bytes);
    EXPECT_EQ(loaded.GetFromIncomeList(3, 0), 300);
    EXPECT_EQ(loaded.GetFromIncomeList(3, 2), 100);
    EXPECT_EQ(loaded.GetFromExpenseList(1, 1), 0.5L);
    EXPECT_EQ(loaded.Properties.LastTime, EncodeDate(2015, 3, 5));
}

TEST_F(StatisticsMonths, ADamagedSectionFailsAndLeavesTheListsEmpty)
{
    Statistics->Clear();
    GameState.gameDate = EncodeDate(2015, 1, 5);
    Statistics->AddToIncomeList(3, 1);
    const std::vector<std::uint8_t> good = Saved(*Statistics);
    // The first count follows the prefix and last time (4 + 8). The first value lies behind that
    // count and the entry's date.
    constexpr std::size_t kFirstCount = 12, kFirstValue = kFirstCount + 4 + 8;
    const std::size_t otherCount = kFirstCount + 2 * (4 + 518);

    auto patched = [&](std::size_t at, const void* data, std::size_t size) {
        std::vector<std::uint8_t> b = good;
        std::memcpy(b.data() + at, data, size);
        return b;
    };
    const std::int32_t nine = 9, huge = 0x7FFFFFFF, negative = -1, two = 2;
    std::uint8_t nanExtended[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x7F};
    const double nanDate = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"size prefix 9", patched(0, &nine, 4)},
        {"huge count", patched(kFirstCount, &huge, 4)},
        {"negative count", patched(kFirstCount, &negative, 4)},
        {"NaN value", patched(kFirstValue, nanExtended, 10)},
        {"NaN date", patched(kFirstCount + 4, &nanDate, 8)},
        {"NaN last time", patched(4, &nanDate, 8)},
        {"unequal lists",
         [&] {
             // The extra 518 bytes supply the second entry that the changed count promises, so the
             // data is long enough and the failure comes from the counts 1, 1 and 2.
             std::vector<std::uint8_t> b = patched(otherCount, &two, 4);
             b.insert(b.end(), 518, 0);
             return b;
         }()},
    };
    // The cuts fall inside the prefix, the last time, the first entry and the very last value.
    for (std::size_t cut : {std::size_t{2}, std::size_t{10}, std::size_t{100}, good.size() - 1})
        cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TStatistics s;
        TMemoryStream in;
        in.Assign(c.bytes);
        EXPECT_THROW(s.FromStream(in), EStreamError);
        // A new object starts with one entry, so 0 means the failed load emptied the lists.
        EXPECT_EQ(s.GetListCnt(), 0);
        EXPECT_EQ(s.StatListExpense().Count(), 0);
        EXPECT_EQ(s.StatListOther().Count(), 0);
    }
}

} // namespace
} // namespace quorvane
