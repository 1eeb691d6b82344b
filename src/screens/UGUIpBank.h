#pragma once

// The bank window: one loan at a time. Before a loan runs the player picks an amount and a
// period and sees the instalment, the total and the dates; Accept pays the amount out. While a
// loan runs the window shows it and offers an immediate repayment of 95 % of what is still
// owed. The monthly instalments are booked by the game clock (PayBankInstalment).

#include "screens/GameWindows.h"

#include <cstdint>

namespace quorvane {

class TGUIeButton;
class TGUIeLabel;
class TGUIeSpinEdit;

// The terms of a loan of amount over years at a difficulty: the yearly interest factor
// (20 - years^1.3) / 100 + 1 + the difficulty's surcharge / 100, simple interest over the years.
struct tLoanTerms {
    double interest = 1.0;
    std::int32_t totalToRepay = 0;
    std::int32_t instalment = 0;
};
tLoanTerms LoanTerms(std::int32_t amount, std::int32_t years, std::uint8_t difficulty);

// Loan limits of the spin edits.
inline constexpr std::int32_t kLoanAmountMin = 10000;
inline constexpr std::int32_t kLoanAmountMax = 200000;
inline constexpr std::int32_t kLoanAmountStep = 10000;
inline constexpr std::int32_t kLoanYearsMin = 1;
inline constexpr std::int32_t kLoanYearsMax = 5;

class TGUIpBank : public TGUIpGameWindow {
public:
    TGUIpBank();

    void CreateGUI();
    // The shown figures again; also the spin edits' value change. With a loan running it writes
    // no loan field.
    void RefreshData(TGUIObject* Sender = nullptr);

    void AcceptButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void RepayButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    // Closes while there is money or a loan runs; broke without a loan the window stays.
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);

    TGUIeButton* button_Accept = nullptr;
    TGUIeButton* button_Repay = nullptr;
    double interest = 1.0;
    TGUIeSpinEdit* spinedit_AmountOfLoan = nullptr;
    TGUIeSpinEdit* spinedit_CreditingPeriod = nullptr;
    TGUIeLabel* label_Installment = nullptr;
    TGUIeLabel* label_SumOfRepayment = nullptr;
    TGUIeLabel* label_ImmediateRepayment = nullptr;
    TGUIeLabel* label_NextInstallment = nullptr;
    TGUIeLabel* label_EndOfInstallment = nullptr;
    bool doGUIRefresh = false;
    TGUIeButton* closeButton = nullptr;
};

// The open bank window; nil when closed.
TGUIpBank* OpenBank();

} // namespace quorvane
