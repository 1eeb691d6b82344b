#pragma once

// The bank window: one loan at a time. Before a loan runs the player picks an amount and a
// period and sees the instalment, the total and the dates; Accept pays the amount out. While a
// loan runs the window shows it and offers an immediate repayment of 95 % of what is still
// owed. The monthly instalments are booked by the game clock (PayBankInstalment).

#include "screens/GameWindows.h"
#include "simulation/BankDeals.h"

#include <cstdint>

namespace quorvane {

class TGUIeButton;
class TGUIeLabel;
class TGUIeSpinEdit;

class TGUIpBank : public TGUIpGameWindow {
public:
    TGUIpBank();

    void CreateGUI();
    // The shown figures again, after the spin edits' value change too; it changes nothing of the
    // game (the picked terms go through ChooseLoanTerms).
    void RefreshData(TGUIObject* Sender = nullptr);
    // The daily work asks: the figures follow at the next frame.
    void RefreshWindow() override { doGUIRefresh = true; }

    void AcceptButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                                TShiftState Shift);
    void RepayButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    // Closes (freeing the window) while there is money or a loan runs; broke without a loan the
    // window stays.
    void Close();
    // The spin edits' values, rounded.
    std::int32_t ShownAmount() const;
    std::int32_t ShownYears() const;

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

private:
    void CreateCaptions(float x, float y);
    void CreateTermChoice(float x, float y);
    void CreateButtons(float x, float y);
};

// The open bank window; nil when closed.
TGUIpBank* OpenBank();

} // namespace quorvane
