/*
 * Drives the bank window through its own controls and checks the outcome in the global GameState,
 * which the window, the clock's steps and the tests share. A test first sets the money or the loan
 * fields it needs, then opens the window and works its buttons and spin edits. Opening stops the
 * clock, an accepted loan is paid out and closes the window, and opening it again shows the
 * running loan. The daily money check is run by hand from the clock's own table of steps.
 */
#include "game/WindowFixture.h"

#include "core/rtl/DateUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "screens/UGUIpBank.h"
#include "simulation/GameClock.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMissionData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace quorvane::fixtures {
namespace {

class GUIpBank : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        // Noon on 31 January: one month later has to be cut back to 28 February, which the
        // due-date expectations rely on.
        GameState.gameDate = EncodeDate(2015, 1, 31) + 0.5;
        GameState.difficulty = 1;
        // The reset leaves an offer of 10000 over one year, which is what untouched spin edits
        // hold when a test accepts at once.
        GameState.ResetLoan();
        GameState.money = 50000;
    }

    // EXPECT_NE is used because ASSERT_NE returns without a value and would not compile in a
    // function returning a reference. Callers drop the reference once the window has closed and
    // call this again for the next one.
    TGUIpBank& OpenTheBank()
    {
        MissionData->CreateGUIBank();
        TGUIpBank* bank = OpenBank();
        EXPECT_NE(bank, nullptr);
        return *bank;
    }

    // Runs the daily money check as the clock runs it after a day whose charges were paid.
    static void DailyMoneyCheck()
    {
        const auto step = std::find_if(kDailyWork.begin(), kDailyWork.end(),
                                       [](const tClockStep& s) { return std::string(s.name) == "noMoney"; });
        // A failed ASSERT leaves only this helper; the calling test carries on to its own
        // expectations.
        ASSERT_NE(step, kDailyWork.end());
        tClockWork work{*MissionData};
        work.paid = true;
        // A step without a due function runs unconditionally; otherwise that function decides from
        // the work record.
        if (!step->due || step->due(work))
            step->run(work);
    }

    static std::string Date(int y, int m, int d)
    {
        return FormatDateTime(FormatSettings.ShortDateFormat, EncodeDate(y, m, d));
    }
};

TEST_F(GUIpBank, TheTermsFollowThePeriodAndTheDifficulty)
{
    // An interest or instalment of 0 marks a value that the row does not check.
    struct Case {
        std::int32_t amount, years;
        std::uint8_t difficulty;
        double interest;
        std::int32_t total, instalment;
    };
    // 122000 over 12 months is 10166.67, rounded to 10167, and 174484 over 60 months is 2908.07,
    // rounded to 2908. The last two rows differ only in difficulty: over two years level 2 costs
    // 8000 more than level 0.
    for (const Case& c : {Case{100000, 1, 1, 1.22, 122000, 10167}, Case{100000, 5, 1, 1.148967, 174484, 2908},
                          Case{100000, 2, 0, 0, 137075, 0}, Case{100000, 2, 2, 0, 145075, 0}}) {
        SCOPED_TRACE(testing::Message() << c.years << " years at difficulty " << int{c.difficulty});
        const tLoanTerms terms = LoanTerms(c.amount, c.years, c.difficulty);
        if (c.interest != 0) {
            EXPECT_NEAR(terms.interest, c.interest, 5e-7);
        }
        EXPECT_EQ(terms.totalToRepay, c.total);
        if (c.instalment != 0) {
            EXPECT_EQ(terms.instalment, c.instalment);
        }
    }

    // The window shows the same terms for what its spin edits hold.
    TGUIpBank& bank = OpenTheBank();
    bank.spinedit_AmountOfLoan->SetValue(100000);
    EXPECT_NEAR(bank.interest, 1.22, 1e-12);
    EXPECT_EQ(bank.label_Installment->OutText(), FormatThousands(10167) + GetCurrencyName() + " / [MONTH]");
    EXPECT_EQ(bank.label_SumOfRepayment->OutText(), FormatThousands(122000) + GetCurrencyName());
    // While no loan runs, the window writes the terms it shows into GameState, so turning a spin
    // edit already changes loanTotalToRepay.
    EXPECT_EQ(GameState.loanTotalToRepay, 122000);
    bank.spinedit_CreditingPeriod->SetValue(5);
    EXPECT_EQ(bank.label_Installment->OutText(), FormatThousands(2908) + GetCurrencyName() + " / [MONTH]");
}

TEST_F(GUIpBank, WithoutALoanTheDatesRunFromToday)
{
    TGUIpBank& bank = OpenTheBank();
    // Before a loan is taken the distance reads in months and years; a running loan is shown in
    // days instead.
    EXPECT_EQ(bank.label_NextInstallment->OutText(), Date(2015, 2, 28) + " (1 [MONTH])");
    EXPECT_EQ(bank.label_EndOfInstallment->OutText(), Date(2016, 1, 31) + " (1 [YEAR])");
    EXPECT_EQ(bank.label_ImmediateRepayment->OutText(), "-");
    EXPECT_TRUE(bank.button_Accept->ButtonEnabled());
    EXPECT_FALSE(bank.button_Repay->ButtonEnabled());
    bank.spinedit_CreditingPeriod->SetValue(3);
    EXPECT_EQ(bank.label_EndOfInstallment->OutText(), Date(2018, 1, 31) + " (3 [YEARS])");
    EXPECT_FALSE(GameState.clockRunning) << "the bank stops the clock while it is open";
}

TEST_F(GUIpBank, BrokeWithoutALoanOnlyTheLoanCloses)
{
    GameState.money = 0;
    TGUIpBank& bank = OpenTheBank();
    Click(bank.closeButton);
    ASSERT_EQ(OpenBank(), &bank) << "the close box does nothing while broke";
    bank.spinedit_AmountOfLoan->SetValue(100000);
    Click(bank.button_Accept);
    EXPECT_EQ(GUIBank, nullptr);
    EXPECT_EQ(GameState.money, 100000);
    EXPECT_TRUE(GameState.loanTaken);
    EXPECT_EQ(GameState.loanStartDate, GameState.gameDate);
    EXPECT_EQ(GameState.loanMonthsPaid, 0);
    EXPECT_EQ(GameState.loanInstalment, 10167);
    EXPECT_EQ(Statistics->GetFromIncomeList(1, 0), 100000) << "booked as a loan";
    EXPECT_TRUE(GameState.clockRunning) << "the clock is back as the bank found it";
}

TEST_F(GUIpBank, ALoanThatLeavesTheMoneyBelowZeroStillClosesAndTheDayEndsTheGame)
{
    // With the untouched offer of 10000 this gives -5000, so the payout does not lift the money
    // back to zero.
    GameState.money = -15000;
    TGUIpBank& bank = OpenTheBank();
    Click(bank.button_Accept);
    EXPECT_EQ(GameState.money, -5000);
    EXPECT_EQ(GUIBank, nullptr) << "with a loan running the window closes";

    TGUIpBank& again = OpenTheBank();
    EXPECT_FALSE(again.button_Accept->ButtonEnabled());
    EXPECT_FALSE(again.spinedit_AmountOfLoan->ObjectEnabled());
    // A second payout would wipe out the running debt.
    again.AcceptButtonClickEvent(again.button_Accept, 0, 0, platform::mbLeft, 0);
    EXPECT_EQ(GameState.money, -5000);
    // Still the first loan's total: 10000 at 1.22.
    EXPECT_EQ(GameState.loanTotalToRepay, 12200);
    Click(again.closeButton);
    EXPECT_EQ(GUIBank, nullptr);

    EXPECT_FALSE(GameState.gameEnded);
    DailyMoneyCheck();
    EXPECT_TRUE(GameState.gameEnded);
}

TEST_F(GUIpBank, ARunningLoanIsShownAsItRunsAndRepaidAtOnceForLess)
{
    // Seven instalments of 10000 are paid out of 120000, so 50000 is still owed, and repaying at
    // once costs 47500, which is 2500 less. The interest of 1.2 differs from the 1.22 the window
    // works out for a new loan, so terms computed afresh would show up in the labels.
    GameState.loanTaken = true;
    GameState.loanAmount = 100000;
    GameState.loanYears = 1;
    GameState.loanTotalToRepay = 120000;
    GameState.loanInstalment = 10000;
    GameState.loanMonthsPaid = 7;
    GameState.loanInterest = 1.2;
    GameState.loanStartDate = EncodeDate(2014, 7, 31) + 0.5;
    GameState.money = 119999;
    // Set beforehand so that the last expectation can tell whether the repayment touches it.
    GameState.gameEnded = true;
    TGUIpBank& bank = OpenTheBank();
    // The shown terms would ask 122000: the running loan keeps its own.
    EXPECT_EQ(GameState.loanTotalToRepay, 120000);
    EXPECT_EQ(bank.label_ImmediateRepayment->OutText(), FormatThousands(47500) + GetCurrencyName());
    EXPECT_EQ(bank.label_Installment->OutText(), FormatThousands(10000) + GetCurrencyName() + " / [MONTH]");
    // The eighth instalment falls eight months after 31 July 2014, on 31 March 2015, which is 28 +
    // 31 = 59 days from 31 January.
    EXPECT_EQ(bank.label_NextInstallment->OutText(), Date(2015, 3, 31) + " (59 [DAYS])");
    EXPECT_EQ(bank.label_EndOfInstallment->OutText(), Date(2015, 7, 31) + " (181 [DAYS])");
    EXPECT_FALSE(bank.button_Accept->ButtonEnabled());
    EXPECT_FALSE(bank.button_Repay->ButtonEnabled()) << "Repay asks for the whole sum";

    // The button compares the money with the full 120000, where 119999 was one short, yet only
    // 47500 is taken: 120000 - 47500 = 72500.
    GameState.money = 120000;
    bank.RefreshData();
    ASSERT_TRUE(bank.button_Repay->ButtonEnabled());
    Click(bank.button_Repay);
    EXPECT_EQ(GameState.money, 72500);
    EXPECT_EQ(GUIBank, nullptr);
    EXPECT_FALSE(GameState.loanTaken);
    EXPECT_EQ(GameState.loanAmount, 10000);
    EXPECT_EQ(GameState.loanYears, 1);
    EXPECT_EQ(GameState.loanTotalToRepay, 0);
    EXPECT_EQ(GameState.loanInstalment, 0);
    EXPECT_EQ(GameState.loanMonthsPaid, 0);
    EXPECT_EQ(GameState.loanStartDate, 0);
    EXPECT_EQ(GameState.loanInterest, 1.0);
    EXPECT_TRUE(GameState.gameEnded) << "the repayment leaves the game's end alone";
}

TEST_F(GUIpBank, ARefusedRepaymentKeepsTheLoan)
{
    GameState.loanTaken = true;
    GameState.loanAmount = 100000;
    GameState.loanYears = 1;
    GameState.loanTotalToRepay = 122000;
    GameState.loanInstalment = 10167;
    GameState.loanStartDate = GameState.gameDate;
    GameState.money = 1000;
    TGUIpBank& bank = OpenTheBank();
    // The direct call leaves the refusal to the handler's own check of the money.
    bank.RepayButtonClickEvent(bank.button_Repay, 0, 0, platform::mbLeft, 0);
    EXPECT_TRUE(GameState.loanTaken);
    EXPECT_EQ(GameState.loanTotalToRepay, 122000);
    EXPECT_EQ(GameState.money, 1000);
    EXPECT_EQ(OpenBank(), &bank);
}

TEST_F(GUIpBank, ALoanOfTheMonthsLastDayFallsDueOnTheLastDayOfShorterMonths)
{
    GameState.money = 0;
    // Accepting closes this first window, so the next call opens a second one on the running loan.
    Click(OpenTheBank().button_Accept);
    TGUIpBank& running = OpenTheBank();
    EXPECT_EQ(running.label_NextInstallment->OutText(), Date(2015, 2, 28) + " (28 [DAYS])");
    EXPECT_EQ(running.label_EndOfInstallment->OutText(), Date(2016, 1, 31) + " (365 [DAYS])");
    // The daily refresh asks the open bank to show itself again at the next frame.
    running.doGUIRefresh = false;
    GameView().RefreshWindow(mwBank);
    EXPECT_TRUE(running.doGUIRefresh);
}

} // namespace
} // namespace quorvane::fixtures
