/*
 * Opens the monthly summary window on booked figures and checks what it shows: the rows of a month
 * against the month before, the advice lines, how it stops and restarts the clock, and the daily
 * clock step that opens it. Bookings go into the global Statistics under the current
 * GameState.gameDate, so a test sets the date and books first and opens the window afterwards. A
 * second opening leaves an open window alone, so a test closes one before it asks for another
 * date.
 */
#include "game/WindowFixture.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/UGUIpMonthlySummary.h"
#include "simulation/GameClock.h"
#include "simulation/GameSpeed.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

class GUIpMonthlySummary : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        screen->AddImage("gui_panel_MonthlySummary", 770, 500, 770, 500, 1);
        screen->AddImage("icon_gui_monthlySummaryChange_32x32", 32, 32, 32, 32, 3);
        // Dates are days with the time as the fraction, so + 0.5 is noon.
        GameState.gameDate = EncodeDate(2014, 3, 1) + 0.5;
        GameState.money = 50000;
        Statistics = std::make_unique<TStatistics>();
    }

    // A month of the game: its income, its expenses and the star count of its last day.
    static void Month(int year, int month, long double income, long double expense, long double stars)
    {
        // The booking calls take no date, so the game date has to move into the month first; the
        // 15th keeps it clear of both month ends.
        GameState.gameDate = EncodeDate(year, month, 15) + 0.5;
        Statistics->AddToIncomeList(0, income);
        Statistics->AddToExpenseList(0, expense);
        Statistics->SetToOtherList(0, stars);
    }

    TGUIpMonthlySummary& Summary(TDateTime date)
    {
        MissionData->CreateGUIMonthlySummary(date);
        TGUIpMonthlySummary* summary = OpenMonthlySummary();
        EXPECT_NE(summary, nullptr);
        return *summary;
    }

    // The texts are caption, shown month and month before, then the pattern of the change icon: 0
    // for a rise, 1 for no change, 2 for a fall. The pattern follows the number alone, so higher
    // expenses also give 0.
    static std::vector<std::string> Row(const TDataPanel& row)
    {
        return {row.FTextLabel->OutText(), row.FActData->OutText(), row.FLastData->OutText(),
                std::to_string(row.FChangeImage->Pattern())};
    }

    // Runs the clock's daily step of the name on the game date, when it is due.
    static void DailyStep(const char* name)
    {
        const auto step = std::find_if(kDailyWork.begin(), kDailyWork.end(),
                                       [name](const tClockStep& s) { return std::string(s.name) == name; });
        // A fatal assertion leaves only this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_NE(step, kDailyWork.end());
        // A step with no due test runs whenever it is asked for.
        tClockWork work{*MissionData};
        if (!step->due || step->due(work))
            step->run(work);
    }
};

TEST_F(GUIpMonthlySummary, AMonthIsComparedWithTheOneBeforeAndAFirstMonthWithNothing)
{
    // The fraction is not shown: 4000.4 reads 4000, and the total 1200 - 4000.4 = -2800.4 reads
    // -2800.
    Month(2014, 3, 1200, 4000.4L, 7);
    // March, the first month: the month before reads 0.
    {
        TGUIpMonthlySummary& march = Summary(EncodeDate(2014, 3, 31) + 0.5);
        EXPECT_EQ(Row(*march.FIncomePanel), (std::vector<std::string>{TranslatedName("[GUI MONTHLY SUMMARY INCOME]"),
                                                                      FormatThousands(1200), "0", "0"}));
        EXPECT_EQ(Row(*march.FExpensePanel), (std::vector<std::string>{TranslatedName("[GUI MONTHLY SUMMARY EXPENSE]"),
                                                                       FormatThousands(4000), "0", "0"}));
        EXPECT_EQ(Row(*march.FTotalPanel), (std::vector<std::string>{TranslatedName("[GUI MONTHLY SUMMARY TOTAL]"),
                                                                     FormatThousands(-2800), "0", "2"}));
        EXPECT_EQ(Row(*march.FBonusStarPanel),
                  (std::vector<std::string>{TranslatedName("[GUI MONTHLY SUMMARY BONUS STAR]"), "7", "0", "0"}));
        // Without closing March here, the later call for April would hand back the March window.
        march.CloseButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);
    }
    Month(2014, 4, 1200, 3000, 12);
    Month(2014, 5, 100, 0, 12);
    // April against March, though May is the current month by now.
    TGUIpMonthlySummary& april = Summary(EncodeDate(2014, 4, 30) + 0.5);
    EXPECT_EQ(Row(*april.FIncomePanel)[3], "1") << "unchanged";
    // The caption is compared with itself, so only the two amounts and the icon count here: 3000
    // after 4000 is a fall, pattern 2.
    EXPECT_EQ(Row(*april.FExpensePanel), (std::vector<std::string>{Row(*april.FExpensePanel)[0], FormatThousands(3000),
                                                                   FormatThousands(4000), "2"}));
    // The total goes from -2800 up to 1200 - 3000 = -1800, so a smaller loss gives the rising
    // icon.
    EXPECT_EQ(Row(*april.FTotalPanel), (std::vector<std::string>{Row(*april.FTotalPanel)[0], FormatThousands(-1800),
                                                                 FormatThousands(-2800), "0"}));
    EXPECT_EQ(Row(*april.FBonusStarPanel), (std::vector<std::string>{Row(*april.FBonusStarPanel)[0], "12", "7", "0"}));
    april.CloseButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);

    // Without a date (as the tutorial opens it) the current month shows.
    EXPECT_EQ(Summary(0).FIncomePanel->FActData->OutText(), "100");
}

TEST_F(GUIpMonthlySummary, TheAdviceFollowsTheStarsTheMoneyAndTheMonthsBalance)
{
    struct Case {
        long double stars;
        std::int32_t money;
        long double income;
        long double expense;
        std::vector<const char*> advice;
    };
    const char* const ok = "[GUI MONTHLY SUMMARY ADVICE OK]";
    const char* const lost = "[GUI MONTHLY SUMMARY ADVICE TOTAL LOW]";
    // The lines come in the order stars, money, balance, and OK stands alone when none of them
    // applies. 8 stars and 3000 money draw a warning, 12 and 6000 do not. The balance counts as
    // lost from the first unit, as 1000 - 1001 = -1 shows, while 0 - 0 and 4000 - 4000 pass.
    const Case cases[] = {
        {8, 3000, 0, 0, {"[GUI MONTHLY SUMMARY ADVICE FEWSTARS]", "[GUI MONTHLY SUMMARY ADVICE MONEY LOW]"}},
        {12, 6000, 0, 0, {ok}},
        {12, 6000, 4000, 4000, {ok}},
        {12, 6000, 5000, 1000, {ok}},
        // Only a month that did not lose money is praised, however small the loss or large the money.
        {12, 6000, 0, 4000, {lost}},
        {12, 6000, 0, 2000, {lost}},
        {12, 100000, 0, 2340, {lost}},
        {12, 100000, 1000, 1001, {lost}},
        {8, 3000, 0, 2500, {"[GUI MONTHLY SUMMARY ADVICE FEWSTARS]", "[GUI MONTHLY SUMMARY ADVICE MONEY LOW]", lost}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stars << " stars, " << c.money << " money, " << c.income << " earned, "
                                        << c.expense << " spent");
        // Bookings add up and every case uses March 2014, so without a new object the figures of
        // one case would leak into the next.
        Statistics = std::make_unique<TStatistics>();
        Month(2014, 3, c.income, c.expense, c.stars);
        GameState.money = c.money;
        TGUIpMonthlySummary& summary = Summary(EncodeDate(2014, 3, 31));
        std::vector<std::string> expected;
        for (const char* key : c.advice)
            expected.push_back(TranslatedName(key));
        EXPECT_EQ(summary.AdviceList, expected);
        // The scroll range is the number of advice lines, not of the elements that draw them.
        EXPECT_EQ(summary.FScrollBarForAdvice->MaxValue(), static_cast<std::int32_t>(c.advice.size()));
        EXPECT_EQ(summary.FScrollBarForAdvice->Position(), 0);
        // An icon and a text for every line, all three lines within the frame.
        EXPECT_EQ(summary.FAdviceItemsGUI->container->Count(), 2 * static_cast<std::int32_t>(c.advice.size()));
        summary.CloseButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);
    }
}

TEST_F(GUIpMonthlySummary, ItStandsCentredStopsTheClockAndItsOKPutsTheClockBack)
{
    GameState.gameSpeed = kSpeedFast;
    TGUIpMonthlySummary& summary = Summary(0);
    EXPECT_EQ(summary.X(), (kScreenWidth - 770) / 2);
    EXPECT_EQ(summary.Y(), (kScreenHeight - 500) / 2);
    EXPECT_EQ(summary.Width(), 770);
    EXPECT_EQ(summary.Z(), kGameWindowZ);
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_FALSE(ChangeGameSpeed(kSpeedFastest)) << "the speed keys do nothing while it is open";
    EXPECT_FALSE(ChangeGameSpeed(kSpeedPause));
    EXPECT_EQ(GameState.gameSpeed, kSpeedFast);
    EXPECT_FALSE(GameState.clockRunning);

    // Moves the window off its centred place, so that a stored position would show in
    // WindowPositions and in the next opening.
    summary.SetX(10);
    Click(summary.okButton);
    EXPECT_EQ(GUIMonthlySummary, nullptr);
    // The window is closed by now; the reference serves only as an address to look for.
    EXPECT_EQ(screen->Root->IndexOf(&summary), -1);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_EQ(WindowPositions, decltype(WindowPositions){}) << "no place is remembered";
    EXPECT_EQ(Summary(0).X(), (kScreenWidth - 770) / 2) << "centred again";
}

TEST_F(GUIpMonthlySummary, TheClockOpensItAtNoonOfAMonthsFirstDayForTheMonthBefore)
{
    Month(2014, 3, 500, 0, 3);
    GameState.gameDate = EncodeDate(2014, 4, 2) + 0.5;
    DailyStep("summary");
    EXPECT_EQ(GUIMonthlySummary, nullptr) << "not on the second day";

    GameState.gameDate = EncodeDate(2014, 4, 1) + 0.5;
    DailyStep("statistics");
    DailyStep("summary");
    TGUIpMonthlySummary* summary = OpenMonthlySummary();
    ASSERT_NE(summary, nullptr);
    // One day back from noon of 1 April is noon of 31 March, which makes March the shown month.
    EXPECT_EQ(summary->FScrDate, EncodeDate(2014, 3, 31) + 0.5);
    EXPECT_EQ(summary->FIncomePanel->FActData->OutText(), "500") << "March";
    // February has no bookings, so the comparison reads 0.
    EXPECT_EQ(summary->FIncomePanel->FLastData->OutText(), "0");

    // A second opening leaves the open one as it is.
    DailyStep("summary");
    EXPECT_EQ(OpenMonthlySummary(), summary);
    EXPECT_EQ(summary->FScrDate, EncodeDate(2014, 3, 31) + 0.5);
}

} // namespace
} // namespace quorvane::fixtures
