#include "screens/UGUIpBank.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/USoundMusic.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeSpinEdit.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/UGameProcedures.h"

#include <cmath>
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

void LogInfo(const std::string& text)
{
    if (GUIMission)
        GUIMission->AddGUILogMessage(lmtInfo, text.substr(0, 255), otNone, -1);
}

} // namespace

tLoanTerms LoanTerms(std::int32_t amount, std::int32_t years, std::uint8_t difficulty)
{
    const std::int32_t surcharge = DifficultyPresets[difficulty <= 2 ? difficulty : 0].loanInterestPercent;
    tLoanTerms terms;
    terms.interest = (20.0 - std::pow(static_cast<double>(years), 1.3)) / 100.0 + 1.0 + surcharge / 100.0;
    const double owed = ((terms.interest - 1.0) * years + 1.0) * amount;
    terms.totalToRepay = static_cast<std::int32_t>(Round(owed));
    terms.instalment = years > 0 ? static_cast<std::int32_t>(Round(owed / (years * 12.0))) : 0;
    return terms;
}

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
    for (TGUIeSpinEdit* s : {spinedit_AmountOfLoan, spinedit_CreditingPeriod})
        s->SetValueChangeEvent([this](TGUIObject* Sender) { RefreshData(Sender); });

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
    RefreshData();
}

void TGUIpBank::RefreshData(TGUIObject*)
{
    doGUIRefresh = false;
    TutorialUpdateArrowPos(tdwtBank, X(), Y(), true);
    const auto amount = static_cast<std::int32_t>(Round(static_cast<double>(spinedit_AmountOfLoan->Value())));
    const auto years = static_cast<std::int32_t>(Round(static_cast<double>(spinedit_CreditingPeriod->Value())));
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
        const std::int64_t outstanding = std::int64_t{GameState.loanTotalToRepay} -
                                         std::int64_t{GameState.loanInstalment} * GameState.loanMonthsPaid;
        label_ImmediateRepayment->setText(Money(Round(static_cast<double>(outstanding) * 0.95)));
        return;
    }
    GameState.loanAmount = amount;
    GameState.loanYears = years;
    const tLoanTerms terms = LoanTerms(amount, years, GameState.difficulty);
    interest = terms.interest;
    GameState.loanTotalToRepay = terms.totalToRepay;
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
    // One loan at a time: a second payout would wipe out the debt that runs.
    if (GameState.loanTaken)
        return;
    const auto amount = static_cast<std::int32_t>(Round(static_cast<double>(spinedit_AmountOfLoan->Value())));
    const auto years = static_cast<std::int32_t>(Round(static_cast<double>(spinedit_CreditingPeriod->Value())));
    const tLoanTerms terms = LoanTerms(amount, years, GameState.difficulty);
    GameState.loanAmount = amount;
    GameState.loanTotalToRepay = terms.totalToRepay;
    GameState.loanInstalment = terms.instalment;
    GameState.loanYears = years;
    GameState.loanStartDate = GameState.gameDate;
    GameState.loanMonthsPaid = 0;
    GameState.loanInterest = terms.interest;
    GameState.loanTaken = true;
    ChangeMoney(amount, 1, 1, false);
    PlaySoundEffect("GUI/Bank.wav", 0.0f, 1.0f);
    RefreshData();
    // The close frees the window: what follows reads nothing of it.
    CloseButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);
    TutorialEvent(teBtnAcceptLoan);
    // The text names the loan; the amount follows it as a word of its own.
    LogInfo(TranslatedName("[LOG TEXT ACCEPT LOAN]") + " " + Money(amount));
}

void TGUIpBank::RepayButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!GameState.loanTaken)
        return;
    const std::int64_t outstanding =
        std::int64_t{GameState.loanTotalToRepay} - std::int64_t{GameState.loanInstalment} * GameState.loanMonthsPaid;
    const auto price = static_cast<std::int32_t>(Round(static_cast<double>(outstanding) * 0.95));
    // A refused payment leaves the loan running.
    if (!ChangeMoney(price, 0, 1, false))
        return;
    PlaySoundEffect("GUI/Bank.wav", 0.0f, 1.0f);
    GameState.loanAmount = kLoanAmountMin;
    GameState.loanTotalToRepay = 0;
    GameState.loanInstalment = 0;
    GameState.loanYears = kLoanYearsMin;
    GameState.loanStartDate = 0;
    GameState.loanMonthsPaid = 0;
    GameState.loanInterest = 1.0;
    GameState.loanTaken = false;
    CloseButtonClickEvent(nullptr, 0, 0, platform::mbLeft, 0);
    LogInfo(TranslatedName("[LOG TEXT REPAID LOAN]"));
}

void TGUIpBank::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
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
