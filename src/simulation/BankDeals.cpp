/*
 * Works out loan terms and moves the single loan in GameState through its life: terms picked, loan
 * taken, loan repaid early. The loanTaken flag decides what each deal may do, and LoanTerms is the
 * one place where a sum to repay is calculated, so the preview and the loan itself agree. Taking a
 * loan fills the whole loan block, and repaying clears it only after the money has been booked.
 */
#include "simulation/BankDeals.h"

#include "core/DefinitionRecords.h"
#include "core/USoundMusic.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "simulation/GameView.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"

#include <cmath>
#include <string>

namespace quorvane {

namespace {

constexpr std::uint8_t kPay = 0;
constexpr std::uint8_t kReceive = 1;
constexpr std::uint8_t kLoanBooking = 1;

void Log(const std::string& text)
{
    // Cut to 255 bytes; the entry is tied to no object.
    AddLogMessage(lmtInfo, text.substr(0, 255), otNone, -1);
}

bool TermsAllowed(std::int32_t amount, std::int32_t years)
{
    return amount >= kLoanAmountMin && amount <= kLoanAmountMax && years >= kLoanYearsMin && years <= kLoanYearsMax;
}

} // namespace

tLoanTerms LoanTerms(std::int32_t amount, std::int32_t years, std::uint8_t difficulty)
{
    // A difficulty above 2 falls back to preset 0, which keeps the index inside the table.
    const std::int32_t surcharge = DifficultyPresets[difficulty <= 2 ? difficulty : 0].loanInterestPercent;
    tLoanTerms terms;
    // With no surcharge, 1 year gives (20 - 1) / 100 + 1 = 1.19, so 10000 costs 11900 and each of
    // the 12 instalments is 11900 / 12, rounded to 992.
    terms.interest = (20.0 - std::pow(static_cast<double>(years), 1.3)) / 100.0 + 1.0 + surcharge / 100.0;
    const double owed = ((terms.interest - 1.0) * years + 1.0) * amount;
    terms.totalToRepay = static_cast<std::int32_t>(Round(owed));
    // Taken from the unrounded sum; zero years would divide by zero and give no instalment.
    terms.instalment = years > 0 ? static_cast<std::int32_t>(Round(owed / (years * 12.0))) : 0;
    return terms;
}

std::int32_t ImmediateRepaymentPrice()
{
    // Multiplied in 64 bits. With 11900 to repay and 6 instalments of 992 paid, 5948 is left and
    // the price is 5651.
    const std::int64_t outstanding =
        std::int64_t{GameState.loanTotalToRepay} - std::int64_t{GameState.loanInstalment} * GameState.loanMonthsPaid;
    return static_cast<std::int32_t>(Round(static_cast<double>(outstanding) * 0.95));
}

void ChooseLoanTerms(std::int32_t amount, std::int32_t years)
{
    if (GameState.loanTaken)
        return;
    GameState.loanAmount = amount;
    GameState.loanYears = years;
    GameState.loanTotalToRepay = LoanTerms(amount, years, GameState.difficulty).totalToRepay;
}

tLoanDeal TakeLoan(std::int32_t amount, std::int32_t years)
{
    if (GameState.loanTaken)
        return tLoanDeal::running;
    if (!TermsAllowed(amount, years))
        return tLoanDeal::refused;
    // Calculated afresh, so the loan does not depend on ChooseLoanTerms having run before.
    const tLoanTerms terms = LoanTerms(amount, years, GameState.difficulty);
    GameState.loanAmount = amount;
    GameState.loanTotalToRepay = terms.totalToRepay;
    GameState.loanInstalment = terms.instalment;
    GameState.loanYears = years;
    GameState.loanStartDate = GameState.gameDate;
    GameState.loanMonthsPaid = 0;
    GameState.loanInterest = terms.interest;
    GameState.loanTaken = true;
    ChangeMoney(amount, kReceive, kLoanBooking, false);
    PlaySoundEffect("GUI/Bank.wav", 0.0f, 1.0f);
    GameView().TutorialEvent(teBtnAcceptLoan);
    // The text names the loan; the amount follows it as a word of its own.
    Log(TranslatedName("[LOG TEXT ACCEPT LOAN]") + " " + FormatThousands(amount) + GetCurrencyName());
    return tLoanDeal::done;
}

tLoanDeal RepayLoan()
{
    if (!GameState.loanTaken)
        return tLoanDeal::noLoan;
    // The payment comes first, because the price is read from the fields that are reset below.
    if (!ChangeMoney(ImmediateRepaymentPrice(), kPay, kLoanBooking, false))
        return tLoanDeal::refused;
    PlaySoundEffect("GUI/Bank.wav", 0.0f, 1.0f);
    // The loan block as before the first loan, but for the game end it does not decide; the
    // interest of no loan is the factor 1.
    GameState.loanAmount = kLoanAmountMin;
    GameState.loanTotalToRepay = 0;
    GameState.loanInstalment = 0;
    GameState.loanYears = kLoanYearsMin;
    GameState.loanStartDate = 0;
    GameState.loanMonthsPaid = 0;
    GameState.loanInterest = 1.0;
    GameState.loanTaken = false;
    Log(TranslatedName("[LOG TEXT REPAID LOAN]"));
    return tLoanDeal::done;
}

} // namespace quorvane
