#include "screens/UGUIpBank.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/UGameProcedures.h"

#include <string>

namespace quorvane {

namespace {

TGfxImage* Image(const char* name)
{
    return GUIRoot && GUIRoot->GameImages() ? GUIRoot->GameImages()->Image(name) : nullptr;
}

std::string ShortDate(TDateTime date)
{
    return FormatDateTime(FormatSettings.ShortDateFormat, date);
}

std::string Money(std::int64_t amount)
{
    return FormatThousands(amount) + GetCurrencyName();
}

} // namespace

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
    if (GameState.money < 1)
        GameState.clockRunning = false;
    doGUIRefresh = false;
    const float x = X(), y = Y();
    CreatePanel("Bank");
    const float w = static_cast<float>(Width());
    const auto label = [this](float lx, float ly, const std::string& text, tTextAlign align) {
        auto* l = container->AddNew<TGUIeLabel>({.x = lx, .y = ly, .skin = 8, .text = text});
        l->SetTextAlign(align);
        return l;
    };
    container->AddNew<TGUIeImage>({.x = x + 20,
                                   .y = y + 50,
                                   .image = Image("helperPersons_84x84"),
                                   .pattern = 3,
                                   .hint = TranslatedName("[GUI BANK HELPER INTRODUCE]")});
    label(x + static_cast<float>(Round(w / 2)), y + 10, TranslatedName("[GUI MENU BANK]"), aCenter);
    const struct {
        const char* key;
        float dy;
    } captions[] = {{"[GUI BANK AMOUNT OF LOAN]", 36},      {"[GUI BANK CREDITING PERIOD]", 56},
                    {"[GUI BANK INSTALLMENT]", 76},         {"[GUI BANK SUM OF REPAYMENT]", 96},
                    {"[GUI BANK NEXT INSTALLMENT]", 126},   {"[GUI BANK END OF INSTALLMENT]", 146},
                    {"[GUI BANK IMMEDIATE REPAYMENT]", 166}};
    for (const auto& c : captions)
        label(x + 260, y + c.dy, TranslatedName(c.key), aRight);

    TGfxImage* plusMinus = Image("btn_plus_minus_16x16");
    const auto spin = [&](float dy, std::int32_t low, std::int32_t step, std::int32_t high, std::int32_t value,
                          const std::string& suffix) {
        auto* s = container->AddNew<TGUIeSpinEdit>({.x = x + 290,
                                                    .y = y + dy,
                                                    .skin = 8,
                                                    .buttonImage = plusMinus,
                                                    .firstPattern = 4,
                                                    .secondPattern = 0,
                                                    .width = 80,
                                                    .height = 16,
                                                    .spinAlign = saHorizontal});
        s->SetValueSuffix(suffix);
        s->SetValueMin(low);
        s->SetStep(step);
        s->SetValueMax(high);
        s->SetValue(value);
        return s;
    };
    spinedit_AmountOfLoan =
        spin(39, kLoanAmountMin, kLoanAmountStep, kLoanAmountMax, GameState.loanAmount, GetCurrencyName());
    spinedit_CreditingPeriod = spin(59, kLoanYearsMin, 1, kLoanYearsMax, GameState.loanYears, "");
    // The picked terms are the game's: the window shows them again at its next opening.
    for (TGUIeSpinEdit* s : {spinedit_AmountOfLoan, spinedit_CreditingPeriod})
        s->SetValueChangeEvent([this](TGUIObject* Sender) {
            ChooseLoanTerms(ShownAmount(), ShownYears());
            RefreshData(Sender);
        });

    label_Installment = label(x + 274, y + 76, "", aLeft);
    label_SumOfRepayment = label(x + 274, y + 96, "", aLeft);
    label_NextInstallment = label(x + 274, y + 126, "", aLeft);
    label_EndOfInstallment = label(x + 274, y + 146, "", aLeft);
    label_ImmediateRepayment = label(x + 274, y + 166, "", aLeft);

    TGfxImage* buttons = Image("button_gui_Bank_buttons_60x40");
    const auto button = [&](float bx, float by, TGfxImage* image, std::int32_t pattern, const char* hint,
                            void (TGUIpBank::*release)(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                       TShiftState)) {
        auto* b = container->AddNew<TGUIeButton>(
            {.x = bx, .y = by, .image = image, .patternNormal = pattern, .hint = TranslatedName(hint)});
        b->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
        b->FMouseUpEvent = [this, release](TGUIObject* Sender, std::int32_t MX, std::int32_t MY, TMouseButton Button,
                                           TShiftState Shift) { (this->*release)(Sender, MX, MY, Button, Shift); };
        return b;
    };
    button_Accept =
        button(x + 138, y + 195, buttons, 0, "[GUI BANK BUTTON ACCEPT]", &TGUIpBank::AcceptButtonClickEvent);
    button_Repay = button(x + 320, y + 195, buttons, 4, "[GUI BANK BUTTON REPAY]", &TGUIpBank::RepayButtonClickEvent);
    closeButton =
        button(x + 471, y + 11, Image("button_close_16x16"), 0, "[GUI CLOSE]", &TGUIpBank::CloseButtonClickEvent);
    ChooseLoanTerms(ShownAmount(), ShownYears());
    RefreshData();
}

std::int32_t TGUIpBank::ShownAmount() const
{
    return static_cast<std::int32_t>(Round(static_cast<double>(spinedit_AmountOfLoan->Value())));
}

std::int32_t TGUIpBank::ShownYears() const
{
    return static_cast<std::int32_t>(Round(static_cast<double>(spinedit_CreditingPeriod->Value())));
}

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
            s->SetObjectEnabled(false);
            for (std::int32_t i = 0; i < 2; ++i)
                if (TGUIeButton* b = s->Button(i))
                    b->SetButtonEnabled(false);
        }
        label_Installment->setText(Money(GameState.loanInstalment) + perMonth);
        label_SumOfRepayment->setText(Money(GameState.loanTotalToRepay));
        const TDateTime next = IncMonth(GameState.loanStartDate, GameState.loanMonthsPaid + 1);
        const TDateTime end = IncMonth(GameState.loanStartDate, GameState.loanYears * 12);
        const std::string days = " " + TranslatedName("[DAYS]") + ")";
        label_NextInstallment->setText(ShortDate(next) + " (" + IntToStr(DaysBetween(today, next)) + days);
        label_EndOfInstallment->setText(ShortDate(end) + " (" + IntToStr(DaysBetween(today, end)) + days);
        label_ImmediateRepayment->setText(Money(ImmediateRepaymentPrice()));
        return;
    }
    const tLoanTerms terms = LoanTerms(ShownAmount(), years, GameState.difficulty);
    interest = terms.interest;
    button_Accept->SetButtonEnabled(true);
    button_Repay->SetButtonEnabled(false);
    label_Installment->setText(Money(terms.instalment) + perMonth);
    label_SumOfRepayment->setText(Money(terms.totalToRepay));
    label_NextInstallment->setText(ShortDate(IncMonth(today, 1)) + " (1 " + TranslatedName("[MONTH]") + ")");
    label_EndOfInstallment->setText(ShortDate(IncMonth(today, years * 12)) + " (" + IntToStr(years) + " " +
                                    TranslatedName(years == 1 ? "[YEAR]" : "[YEARS]") + ")");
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
        CloseGameWindow(mwBank);
        return;
    }
    TutorialUpdateArrowPos(tdwtBank, X(), Y(), false);
}

} // namespace quorvane
