/*
 * Builds the bank window and keeps its figures in step with the game state. RefreshData fills the
 * elements in one of two ways: from the running loan in GameState, with the choice locked, or from
 * a preview that LoanTerms works out for the shown amount and years. A change of a spin edit
 * passes the rounded values to ChooseLoanTerms and then refreshes. Accept and Repay hand the deal
 * to TakeLoan and RepayLoan and close the window when it is done.
 */
#include "screens/UGUIpBank.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpTutorial.h"
#include "screens/WindowLabel.h"
#include "simulation/UGameProcedures.h"

#include <string>

namespace quorvane {

namespace {

std::string ShortDate(TDateTime date)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, date);
}

std::string Money(std::int64_t amount)
{
    return FormatThousands(amount) + GetCurrencyName();
}

// A spin edit's range, its step, its first value and the unit after the value.
struct tSpinTerms {
    std::int32_t low;
    std::int32_t step;
    std::int32_t high;
    std::int32_t value;
    std::string suffix;
};

TGUIeSpinEdit* AddSpinEdit(TGUIObjectList& owner, float x, float y, TGfxImage* plusMinus, const tSpinTerms& terms)
{
    auto* spin = owner.AddNew<TGUIeSpinEdit>({.x = x,
                                              .y = y,
                                              .skin = 8,
                                              .buttonImage = plusMinus,
                                              .firstPattern = 4,
                                              .secondPattern = 0,
                                              .width = 80,
                                              .height = 16,
                                              .spinAlign = saHorizontal});
    spin->SetValueSuffix(terms.suffix);
    // The range and the step go in before the value, so the value is set against its final limits.
    // No change event is attached yet, so this set-up does not reach the window's handler.
    spin->SetValueMin(terms.low);
    spin->SetStep(terms.step);
    spin->SetValueMax(terms.high);
    spin->SetValue(terms.value);
    return spin;
}

} // namespace

// The cast gives null both when GUIBank is null and when it holds some other type.
TGUIpBank* OpenBank()
{
    return dynamic_cast<TGUIpBank*>(GUIBank);
}

TGUIpBank::TGUIpBank() : TGUIpGameWindow(mwBank)
{
    CreateGUI();
}

void TGUIpBank::CreateGUI()
{
    // With less than 1 in money the game clock stops when the window opens, whether or not a loan
    // is running.
    if (GameState.money < 1)
        GameState.clockRunning = false;
    doGUIRefresh = false;
    const float x = X(), y = Y();
    CreatePanel("Bank");
    CreateCaptions(x, y);
    CreateTermChoice(x, y);
    label_Installment = AddLabel(*container, x + 274, y + 76, "", aLeft);
    label_SumOfRepayment = AddLabel(*container, x + 274, y + 96, "", aLeft);
    label_NextInstallment = AddLabel(*container, x + 274, y + 126, "", aLeft);
    label_EndOfInstallment = AddLabel(*container, x + 274, y + 146, "", aLeft);
    label_ImmediateRepayment = AddLabel(*container, x + 274, y + 166, "", aLeft);
    CreateButtons(x, y);
    // The rounded values go to ChooseLoanTerms just as after a change by the player. These two
    // calls come last because they read the spin edits, and RefreshData also writes the labels and
    // both deal buttons.
    ChooseLoanTerms(ShownAmount(), ShownYears());
    RefreshData();
}

// The banker, the title and the captions of the figures.
void TGUIpBank::CreateCaptions(float x, float y)
{
    container->AddNew<TGUIeImage>({.x = x + 20,
                                   .y = y + 50,
                                   .image = GuiImage("helperPersons_84x84"),
                                   .pattern = 3,
                                   .hint = TranslatedName("[GUI BANK HELPER INTRODUCE]")});
    const float w = static_cast<float>(Width());
    AddLabel(*container, x + static_cast<float>(Round(w / 2)), y + 10, TranslatedName("[GUI MENU BANK]"), aCenter);
    // The captions are right aligned at x + 260 and the values start at x + 274, a gap of 14
    // pixels. The last five offsets, 76 to 166, are repeated in CreateGUI for the value labels, so
    // moving a row means changing both places.
    const struct {
        const char* key;
        float dy;
    } captions[] = {{"[GUI BANK AMOUNT OF LOAN]", 36},      {"[GUI BANK CREDITING PERIOD]", 56},
                    {"[GUI BANK INSTALLMENT]", 76},         {"[GUI BANK SUM OF REPAYMENT]", 96},
                    {"[GUI BANK NEXT INSTALLMENT]", 126},   {"[GUI BANK END OF INSTALLMENT]", 146},
                    {"[GUI BANK IMMEDIATE REPAYMENT]", 166}};
    for (const auto& c : captions)
        AddLabel(*container, x + 260, y + c.dy, TranslatedName(c.key), aRight);
}

// The amount's and the period's spin edits, starting from the game's picked terms.
void TGUIpBank::CreateTermChoice(float x, float y)
{
    TGfxImage* plusMinus = GuiImage("btn_plus_minus_16x16");
    spinedit_AmountOfLoan =
        AddSpinEdit(*container, x + 290, y + 39, plusMinus,
                    {kLoanAmountMin, kLoanAmountStep, kLoanAmountMax, GameState.loanAmount, GetCurrencyName()});
    spinedit_CreditingPeriod =
        AddSpinEdit(*container, x + 290, y + 59, plusMinus, {kLoanYearsMin, 1, kLoanYearsMax, GameState.loanYears, ""});
    // The picked terms are the game's: the window shows them again at its next opening.
    for (TGUIeSpinEdit* s : {spinedit_AmountOfLoan, spinedit_CreditingPeriod})
        s->SetValueChangeEvent([this](TGUIObject* Sender) {
            // Both spin edits are read whichever one changed, which is why the handlers are
            // attached after both exist.
            ChooseLoanTerms(ShownAmount(), ShownYears());
            RefreshData(Sender);
        });
}

void TGUIpBank::CreateButtons(float x, float y)
{
    TGfxImage* buttons = GuiImage("button_gui_Bank_buttons_60x40");
    const auto button =
        [&](float bx, float by, TGfxImage* image, std::int32_t pattern, const char* hint,
            void (TGUIpBank::*release)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)) {
            auto* b = container->AddNew<TGUIeButton>(
                {.x = bx, .y = by, .image = image, .patternNormal = pattern, .hint = TranslatedName(hint)});
            b->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
            b->FMouseUpEvent = MemberClick(*this, release);
            return b;
        };
    button_Accept =
        button(x + 138, y + 195, buttons, 0, "[GUI BANK BUTTON ACCEPT]", &TGUIpBank::AcceptButtonClickEvent);
    button_Repay = button(x + 320, y + 195, buttons, 4, "[GUI BANK BUTTON REPAY]", &TGUIpBank::RepayButtonClickEvent);
    closeButton =
        button(x + 471, y + 11, GuiImage("button_close_16x16"), 0, "[GUI CLOSE]", &TGUIpBank::CloseButtonClickEvent);
}

std::int32_t TGUIpBank::ShownAmount() const
{
    // Rounds instead of cutting off, so a value held as 4999.9999 would give 5000 and not 4999.
    return static_cast<std::int32_t>(Round(static_cast<double>(spinedit_AmountOfLoan->Value())));
}

std::int32_t TGUIpBank::ShownYears() const
{
    return static_cast<std::int32_t>(Round(static_cast<double>(spinedit_CreditingPeriod->Value())));
}

// Writes all five value labels in both branches, so no figure of the other state stays behind.
void TGUIpBank::RefreshData(TGUIObject*)
{
    doGUIRefresh = false;
    TutorialUpdateArrowPos(tdwtBank, X(), Y(), true);
    const std::int32_t years = ShownYears();
    const std::string perMonth = " / " + TranslatedName("[MONTH]");
    const TDateTime today = GameState.gameDate;
    if (GameState.loanTaken) {
        // The running loan's own figures: nothing of the shown terms is written back into it.
        interest = GameState.loanInterest;
        button_Accept->SetButtonEnabled(false);
        button_Repay->SetButtonEnabled(GameState.money >= GameState.loanTotalToRepay);
        for (TGUIeSpinEdit* s : {spinedit_AmountOfLoan, spinedit_CreditingPeriod}) {
            // The spin edit and its two small buttons are switched off separately; a button that
            // comes back null is passed over.
            s->SetObjectEnabled(false);
            for (std::int32_t i = 0; i < 2; ++i)
                if (TGUIeButton* b = s->Button(i))
                    b->SetButtonEnabled(false);
        }
        label_Installment->setText(Money(GameState.loanInstalment) + perMonth);
        label_SumOfRepayment->setText(Money(GameState.loanTotalToRepay));
        // Both dates are counted from the start of the loan and not from today. A loan begun on 15
        // March with 2 months paid has its next instalment on 15 June, and with 2 loan years its
        // end lies 24 months after the start.
        const TDateTime next = IncMonth(GameState.loanStartDate, GameState.loanMonthsPaid + 1);
        const TDateTime end = IncMonth(GameState.loanStartDate, GameState.loanYears * 12);
        // The closing bracket is part of this text; the opening one is put before the number.
        const std::string days = " " + TranslatedName("[DAYS]") + ")";
        label_NextInstallment->setText(ShortDate(next) + " (" + IntToStr(DaysBetween(today, next)) + days);
        label_EndOfInstallment->setText(ShortDate(end) + " (" + IntToStr(DaysBetween(today, end)) + days);
        label_ImmediateRepayment->setText(Money(ImmediateRepaymentPrice()));
        return;
    }
    // A preview for a loan taken today: the first instalment would fall one month from now, and 3
    // years would end 36 months from now. The game's difficulty goes into the figures.
    const tLoanTerms terms = LoanTerms(ShownAmount(), years, GameState.difficulty);
    interest = terms.interest;
    button_Accept->SetButtonEnabled(true);
    button_Repay->SetButtonEnabled(false);
    label_Installment->setText(Money(terms.instalment) + perMonth);
    label_SumOfRepayment->setText(Money(terms.totalToRepay));
    label_NextInstallment->setText(ShortDate(IncMonth(today, 1)) + " (1 " + TranslatedName("[MONTH]") + ")");
    label_EndOfInstallment->setText(ShortDate(IncMonth(today, years * 12)) + " (" + IntToStr(years) + " " +
                                    TranslatedName(years == 1 ? "[YEAR]" : "[YEARS]") + ")");
    // Without a loan there is nothing to repay, so a dash stands here.
    label_ImmediateRepayment->setText("-");
}

void TGUIpBank::AcceptButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // The close frees the window: what follows reads nothing of it.
    if (TakeLoan(ShownAmount(), ShownYears()) == tLoanDeal::done)
        Close();
}

void TGUIpBank::RepayButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    // A result other than done leaves the window open with the figures it had.
    if (RepayLoan() == tLoanDeal::done)
        Close();
}

void TGUIpBank::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    Close();
}

void TGUIpBank::Close()
{
    // Broke without a loan the player must take one; with a loan running the window closes and
    // the daily money check settles what follows.
    if (GameState.money > 0 || GameState.loanTaken) {
        // The return matters: the window is freed by the close, and the last line of this method
        // reads its position.
        CloseGameWindow(mwBank);
        return;
    }
    TutorialUpdateArrowPos(tdwtBank, X(), Y(), false);
}

} // namespace quorvane
