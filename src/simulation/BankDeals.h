#pragma once

// The player's deals with the bank: one loan at a time, taken for an amount over a period and
// repaid by the clock's monthly instalments or at once for 95 % of what is still owed. Each deal
// books the money, plays the bank's sound, writes its log line and raises its tutorial event, so
// that the bank window, the headless game and the tests borrow the same way.

#include <cstdint>

namespace quorvane {

// Loan limits of the bank window's spin edits.
inline constexpr std::int32_t kLoanAmountMin = 10000;
inline constexpr std::int32_t kLoanAmountMax = 200000;
inline constexpr std::int32_t kLoanAmountStep = 10000;
inline constexpr std::int32_t kLoanYearsMin = 1;
inline constexpr std::int32_t kLoanYearsMax = 5;

// The terms of a loan of amount over years at a difficulty: the yearly interest factor
// (20 - years^1.3) / 100 + 1 + the difficulty's surcharge / 100, simple interest over the years.
struct tLoanTerms {
    double interest = 1.0;
    std::int32_t totalToRepay = 0;
    std::int32_t instalment = 0;
};
tLoanTerms LoanTerms(std::int32_t amount, std::int32_t years, std::uint8_t difficulty);

// What the running loan still costs to repay at once: 95 % of what is still owed.
std::int32_t ImmediateRepaymentPrice();

// How a deal went.
enum class tLoanDeal : std::uint8_t {
    done,
    running, // a loan runs already: a second payout would wipe out the debt that runs
    noLoan,  // there is no loan to repay
    refused, // the money does not cover the repayment, or the terms are outside the limits
};

// The terms the player picks before a loan runs: the amount, the period and the sum they cost
// are kept in the game state, which the bank window shows again at its next opening. Nothing is
// written while a loan runs.
void ChooseLoanTerms(std::int32_t amount, std::int32_t years);
// Pays the amount out over years at the game's difficulty and starts the loan.
tLoanDeal TakeLoan(std::int32_t amount, std::int32_t years);
// Repays the running loan at ImmediateRepaymentPrice; a refused payment leaves it running.
tLoanDeal RepayLoan();

} // namespace quorvane
