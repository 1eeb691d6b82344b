/*
 * Takes one loan through its whole life on the fixture's global GameState and checks the money,
 * the loan fields, the statistics and the log after each deal. The steps of the first test build
 * on each other: terms are picked, the loan is paid out, a second one is turned away, and an early
 * repayment fails before it succeeds. The second test checks that refused terms leave no trace.
 */
#include "simulation/BankDeals.h"

#include "core/rtl/NumberFormat.h"

#include "simulation/SimulationFixture.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using BankDeals = fixtures::SimulationTest;

TEST_F(BankDeals, ALoanIsTakenOnceBookedLoggedAndRepaidAtOnceForLess)
{
    // Emptied first, so the income found below can only come from this loan.
    Statistics->Clear();
    GameState.money = 0;
    ChooseLoanTerms(120000, 1);
    EXPECT_EQ(GameState.loanTotalToRepay, 146400) << "the picked terms' sum";

    ASSERT_EQ(TakeLoan(120000, 1), tLoanDeal::done);
    EXPECT_EQ(GameState.money, 120000);
    EXPECT_TRUE(GameState.loanTaken);
    EXPECT_EQ(GameState.loanStartDate, GameState.gameDate);
    // 146400 spread over the 12 months of one year.
    EXPECT_EQ(GameState.loanInstalment, 12200);
    EXPECT_NEAR(GameState.loanInterest, 1.22, 1e-12);
    EXPECT_EQ(Statistics->GetFromIncomeList(1, 0), 120000) << "booked as a loan";
    EXPECT_EQ(view.tutorialEvents, std::vector<tTutorialEvent>{teBtnAcceptLoan});
    ASSERT_EQ(view.log.size(), 1u);
    EXPECT_EQ(view.log[0].text, "[LOG TEXT ACCEPT LOAN] " + FormatThousands(120000) + GetCurrencyName());

    // A second loan would wipe out the debt that runs; the terms of a running loan stay.
    EXPECT_EQ(TakeLoan(10000, 2), tLoanDeal::running);
    ChooseLoanTerms(10000, 2);
    EXPECT_EQ(GameState.money, 120000);
    EXPECT_EQ(GameState.loanTotalToRepay, 146400);
    EXPECT_EQ(GameState.loanYears, 1);

    // After 7 of 12 instalments 95 % of the rest: the money short of it keeps the loan.
    GameState.loanMonthsPaid = 7;
    // 5 instalments of 12200 are open, 61000 in all, and 95 % of that is 57950.
    EXPECT_EQ(ImmediateRepaymentPrice(), 57950);
    GameState.money = 57949;
    EXPECT_EQ(RepayLoan(), tLoanDeal::refused);
    EXPECT_TRUE(GameState.loanTaken);
    EXPECT_EQ(GameState.money, 57949);

    GameState.money = 60000;
    GameState.gameEnded = true;
    ASSERT_EQ(RepayLoan(), tLoanDeal::done);
    EXPECT_EQ(GameState.money, 2050);
    EXPECT_FALSE(GameState.loanTaken);
    // Amount and years fall back to the smallest terms on offer, not to zero.
    EXPECT_EQ(GameState.loanAmount, kLoanAmountMin);
    EXPECT_EQ(GameState.loanYears, kLoanYearsMin);
    EXPECT_EQ(GameState.loanTotalToRepay, 0);
    EXPECT_EQ(GameState.loanInstalment, 0);
    EXPECT_EQ(GameState.loanMonthsPaid, 0);
    EXPECT_EQ(GameState.loanStartDate, 0);
    EXPECT_EQ(GameState.loanInterest, 1.0);
    EXPECT_TRUE(GameState.gameEnded) << "the repayment leaves the game's end alone";
    EXPECT_EQ(view.LogTexts().back(), "[LOG TEXT REPAID LOAN]");
    EXPECT_EQ(RepayLoan(), tLoanDeal::noLoan);
}

TEST_F(BankDeals, TermsOutsideTheLimitsPayNothingOut)
{
    GameState.money = 500;
    // Each pair breaks one limit by a single step and keeps the other value valid.
    for (const auto& [amount, years] : {std::pair{kLoanAmountMin - 1, 1}, std::pair{kLoanAmountMax + 1, 1},
                                        std::pair{kLoanAmountMin, 0}, std::pair{kLoanAmountMin, kLoanYearsMax + 1}}) {
        SCOPED_TRACE(testing::Message() << amount << " over " << years);
        EXPECT_EQ(TakeLoan(amount, years), tLoanDeal::refused);
    }
    EXPECT_EQ(GameState.money, 500);
    EXPECT_FALSE(GameState.loanTaken);
    EXPECT_TRUE(view.log.empty());
}

} // namespace
} // namespace quorvane
