/*
 * Checks how monthly bookings become the twelve values of a statistics chart, and how the window
 * showing the charts scrolls, opens and closes. The fixture books sums into the global Statistics
 * while moving GameState.gameDate from month to month. Two tests read the values straight through
 * StatisticsChartValues; the other two open the window and read its controls. Where a test needs
 * both bookings and the window, it books first.
 */
#include "game/WindowFixture.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUIeChart.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

using tMonths = std::array<std::int32_t, kStatisticsMonths>;

class GUIpStatisticsAchievements : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        screen->AddImage("gui_panel_Statistics", 780, 655, 780, 655, 1);
        // The date is set before Statistics is built, because the helper below counts on the first
        // month being open by then. The added 0.5 is noon, as these dates count in days.
        GameState.gameDate = EncodeDate(2014, 3, 10) + 0.5;
        Statistics = std::make_unique<TStatistics>();
    }

    // Months from March 2014 on, the first one open already; each books its income and expense
    // of the type, and type 0 too.
    static void Months(const std::vector<std::array<long double, 2>>& months, std::int32_t type)
    {
        for (std::size_t m = 0; m < months.size(); ++m) {
            // The date counts from the fixed start, not from the previous month: m = 2 gives 10
            // May 2014 at noon. It moves before the two bookings, so that both fall in month m.
            GameState.gameDate = IncMonth(EncodeDate(2014, 3, 10), static_cast<int>(m)) + 0.5;
            Statistics->AddToIncomeList(type, months[m][0]);
            Statistics->AddToExpenseList(type, months[m][1]);
        }
    }

    TGUIpStatisticsAchievements& Window()
    {
        MissionData->CreateGUIStatisticsAchievements();
        TGUIpStatisticsAchievements* window = OpenStatisticsAchievements();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // The titles and the values of the charts shown.
    static std::vector<std::string> Titles(const TGUIpStatisticsAchievements& w)
    {
        std::vector<std::string> titles;
        for (std::int32_t i = 0; i < w.chartItemGUI->container->Count(); ++i)
            if (auto* label = dynamic_cast<TGUIeFragmentedLabel*>(w.chartItemGUI->container->GetItem(i)))
                titles.push_back(label->OutText());
        return titles;
    }
    static std::vector<TGUIeChart*> Charts(const TGUIpStatisticsAchievements& w)
    {
        // The pointers are borrowed from the container and hold only until the scroll bar rebuilds
        // it, so the tests ask again after a move.
        std::vector<TGUIeChart*> charts;
        for (std::int32_t i = 0; i < w.chartItemGUI->container->Count(); ++i)
            if (auto* chart = dynamic_cast<TGUIeChart*>(w.chartItemGUI->container->GetItem(i)))
                charts.push_back(chart);
        return charts;
    }
};

TEST_F(GUIpStatisticsAchievements, TheMonthsStandOldestToNewestAtTheRightWithZerosBeforeThem)
{
    // Five months fill the last five of the twelve places and leave seven zeros in front. Values
    // are rounded to whole numbers: 200.4 gives 200 and 300.6 gives 301.
    Months({{100, 0}, {200.4L, 0}, {300.6L, 0}, {400, 0}, {500, 0}}, 0);
    EXPECT_EQ(StatisticsChartValues(*Statistics, 0), (tMonths{0, 0, 0, 0, 0, 0, 0, 100, 200, 301, 400, 500}));
    EXPECT_EQ(StatisticsChartValues(*Statistics, 17), tMonths{}) << "past the last chart";
    EXPECT_EQ(StatisticsChartValues(*Statistics, -1), tMonths{});

    // Fourteen months: only the last twelve.
    Statistics = std::make_unique<TStatistics>();
    // Month m books the sum m, so a value names its month: with 14 booked, 1 and 2 drop out and
    // the chart starts at 3.
    std::vector<std::array<long double, 2>> year;
    for (int m = 1; m <= 14; ++m)
        year.push_back({static_cast<long double>(m), 0});
    Months(year, 0);
    EXPECT_EQ(StatisticsChartValues(*Statistics, 0), (tMonths{3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(GUIpStatisticsAchievements, EachChartReadsItsTypeAndTheDifferencesTakeTheirSign)
{
    struct Case {
        std::int32_t chart, type;
        tMonths last;
    };
    // Two months of each type: income 8500 and 1000, expense 2000 and 3000.
    const std::vector<std::array<long double, 2>> months{{8500, 2000}, {1000, 3000}};
    // Charts 2 and 11 show expense less income, 2000 - 8500 = -6500 and 3000 - 1000 = 2000. Charts
    // 4 and 16 show income less expense, the same sums with the sign turned. Chart 5 takes income
    // alone and chart 3 expense alone.
    for (const Case& c : {Case{2, 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -6500, 2000}},
                          Case{4, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6500, -2000}},
                          Case{11, 11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -6500, 2000}},
                          Case{16, 16, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6500, -2000}},
                          Case{5, 9, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8500, 1000}},
                          Case{3, 5, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2000, 3000}}}) {
        SCOPED_TRACE(testing::Message() << "chart " << c.chart + 1);
        Statistics = std::make_unique<TStatistics>();
        Months(months, c.type);
        EXPECT_EQ(StatisticsChartValues(*Statistics, c.chart), c.last);
        // Type 1 (the bank) has no chart of its own.
        Statistics = std::make_unique<TStatistics>();
        // The same sums under type 1 must leave the chart at zero, which shows that it does not
        // simply read whatever was booked.
        Months(months, 1);
        EXPECT_EQ(StatisticsChartValues(*Statistics, c.chart), tMonths{});
    }
}

TEST_F(GUIpStatisticsAchievements, ThreeChartsFollowTheScrollBarToTheLast)
{
    Months({{100, 0}, {8500, 0}}, 4);
    TGUIpStatisticsAchievements& w = Window();
    EXPECT_EQ(w.scrollBarForCharts->MaxValue(), 17);
    EXPECT_EQ(w.scrollBarForCharts->Position(), 0);
    EXPECT_EQ(Titles(w), (std::vector<std::string>{TranslatedName("[STATISTICS GUI ITEM NAME 01]"),
                                                   TranslatedName("[STATISTICS GUI ITEM NAME 02]"),
                                                   TranslatedName("[STATISTICS GUI ITEM NAME 03]")}));
    ASSERT_EQ(Charts(w).size(), 3u);
    EXPECT_EQ(Charts(w)[2]->chartData.back(), -8500) << "land sold shows below the line";
    // Charts stand 195 apart after an offset of 38, so the third starts 428 below chartGUI.
    EXPECT_EQ(Charts(w)[2]->Y(), w.chartGUI->Y() + 38 + 2 * 195);

    // 8,500 of land sold in a month draws its point inside the chart's own area.
    const TGUIeChartWindow* area = Charts(w)[2]->chartWindow;
    ASSERT_NE(area, nullptr);
    const std::int32_t y = area->PointY(-8500);
    EXPECT_GE(y, static_cast<std::int32_t>(area->Y()));
    EXPECT_LE(y, static_cast<std::int32_t>(area->Y()) + area->Height());

    // The same position rebuilds nothing; a new one shows its three.
    TGUIObject* first = w.chartItemGUI->container->GetItem(0);
    w.scrollBarForCharts->SetPosition(0);
    // The same address for the first object tells that the container was not filled anew.
    EXPECT_EQ(w.chartItemGUI->container->GetItem(0), first);
    w.scrollBarForCharts->SetPosition(20);
    // Seventeen charts shown three at a time leave 17 - 3 = 14 as the last position, so 20 is cut
    // to 14 and titles 15 to 17 show.
    EXPECT_EQ(w.scrollBarForCharts->Position(), 14);
    EXPECT_EQ(Titles(w), (std::vector<std::string>{TranslatedName("[STATISTICS GUI ITEM NAME 15]"),
                                                   TranslatedName("[STATISTICS GUI ITEM NAME 16]"),
                                                   TranslatedName("[STATISTICS GUI ITEM NAME 17]")}));
    ASSERT_EQ(Charts(w).size(), 3u);
    EXPECT_EQ(Charts(w)[2]->chartData, std::vector<std::int32_t>(12, 0)) << "no booking uses type 16";
}

TEST_F(GUIpStatisticsAchievements, TheFirstOpeningLiesOnTheScreenAndTheCloseRemembersThePlace)
{
    GameState.clockRunning = true;
    TGUIpStatisticsAchievements& w = Window();
    EXPECT_EQ(w.X(), 160);
    EXPECT_EQ(w.Y(), kScreenHeight - 655) << "moved up just enough";
    EXPECT_FALSE(GameState.clockRunning);
    w.SetX(100);
    Click(w.closeButton);
    EXPECT_EQ(GUIStatisticsAchievements, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(*RememberedPosition(mwStatisticsAchievements), (tWindowPosition{100, kScreenHeight - 655}));
    // This opens a second window, which takes the remembered 100 and not the 160 of a first
    // opening.
    EXPECT_EQ(Window().X(), 100);
}

} // namespace
} // namespace quorvane::fixtures
