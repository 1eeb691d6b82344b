/*
 * Shows one month's income, expense, balance and stars beside the month before, with advice below.
 * The constructor lays the window out and then fills it: RefreshData takes the figures from the
 * statistics, hands each pair to a row and turns the advice into translated lines. Those lines are
 * drawn only by the scroll bar's position handler, which rebuilds the visible ones from
 * AdviceList. Both buttons end in Close, which takes the window off the root, clears the global
 * pointer and puts the clock back before it tells the tutorial.
 */
#include "screens/UGUIpMonthlySummary.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpTutorial.h"
#include "screens/VerticalScrollBar.h"
#include "simulation/GameView.h"
#include "simulation/GameWorld.h"
#include "simulation/UStatistics.h"

#include <string>

namespace quorvane {

namespace {

// Each figure is rounded on its own, and the balance is taken from the rounded ones, so the rows
// add up on screen: income 100.4 and expense 50.6 show as 100 and 51 with a balance of 49,
// although 49.8 would round to 50.
std::int64_t Rounded(long double value)
{
    return Round(static_cast<double>(value));
}

// MonthlyAdvice gives at most three lines, so all of them fit without scrolling. With a step of 40
// they start at 9, 49 and 89 in a list 130 high.
constexpr std::int32_t kAdviceLinesShown = 3;
constexpr std::int32_t kAdviceLineStep = 40;

} // namespace

// The children are laid out for a row at the origin, and SetSizeAndPos moves it later. The figures
// are right-aligned, so the numbers of all rows end in the same two columns.
TDataPanel::TDataPanel() : TGUIeWindow({.width = 760, .height = 32, .frameless = true})
{
    const auto label = [this](float x, const char* text, tTextAlign align) {
        auto* l = container->AddNew<TGUIeLabel>({.x = x, .y = 6, .skin = 8, .text = text, .fontSize = 8});
        l->SetTextAlign(align);
        return l;
    };
    FTextLabel = label(5, " ", aLeft);
    FActData = label(420, "0", aRight);
    FLastData = label(690, "1", aRight);
    TGfxImage* change = GuiImage("icon_gui_monthlySummaryChange_32x32");
    FChangeImage = container->AddNew<TGUIeImage>({.x = 540, .image = change});
}

void TDataPanel::SetSizeAndPos(float setX, float setY, std::int32_t setWidth, std::int32_t setHeight)
{
    SetX(setX);
    SetY(setY);
    // CreateGUI passes 0 for both, which keeps the 760 by 32 of the constructor.
    if (setWidth > 0)
        SetWidth(setWidth);
    if (setHeight > 0)
        SetHeight(setHeight);
}

void TDataPanel::Show(const std::string& caption, std::int64_t actual, std::int64_t last)
{
    FTextLabel->setText(caption);
    FActData->setText(FormatThousands(actual));
    FLastData->setText(FormatThousands(last));
    // Only the direction counts, not whether it is good news: expenses going from 100 to 120 give
    // pattern 0 just as income would, and a balance going from -80 to -50 counts as a rise.
    FChangeImage->SetPattern(actual > last ? 0 : actual == last ? 1 : 2);
}

tMonthlyFigures MonthlyFigures(const TStatistics& statistics, TDateTime srcDate)
{
    // The index is looked up in the income list alone and used for the expense and star lists too,
    // so the three must hold the same months in the same places. The month before is at i + 1: the
    // lists run from new to old.
    const std::int32_t i = statistics.StatListIncome().GetIndexByDate(srcDate);
    // The lists read 0 past their last month, so a first month compares with nothing.
    tMonthlyFigures f;
    f.income = Rounded(statistics.GetFromIncomeList(0, i));
    f.lastIncome = Rounded(statistics.GetFromIncomeList(0, i + 1));
    f.expense = Rounded(statistics.GetFromExpenseList(0, i));
    f.lastExpense = Rounded(statistics.GetFromExpenseList(0, i + 1));
    f.stars = Rounded(statistics.GetFromOtherList(0, i));
    f.lastStars = Rounded(statistics.GetFromOtherList(0, i + 1));
    return f;
}

// The tests are independent, so several can apply: 4 stars, 3000 money and a balance of -500 give
// all three warnings. The limits themselves pass: 10 stars, 5000 money and a balance of 0 give OK
// alone. The money is whatever the caller passes, not a figure of the month.
std::vector<tMonthlyAdvice> MonthlyAdvice(const tMonthlyFigures& figures, std::int32_t money)
{
    std::vector<tMonthlyAdvice> advice;
    if (figures.stars < 10)
        advice.push_back(maFewStars);
    if (money < 5000)
        advice.push_back(maMoneyLow);
    // A month that lost money says so; only one that did not is praised.
    if (figures.Total() < 0)
        advice.push_back(maTotalLow);
    if (advice.empty())
        advice.push_back(maOK);
    return advice;
}

const char* AdviceKey(tMonthlyAdvice advice)
{
    switch (advice) {
    case maFewStars: return "[GUI MONTHLY SUMMARY ADVICE FEWSTARS]";
    case maMoneyLow: return "[GUI MONTHLY SUMMARY ADVICE MONEY LOW]";
    case maTotalLow: return "[GUI MONTHLY SUMMARY ADVICE TOTAL LOW]";
    case maOK: return "[GUI MONTHLY SUMMARY ADVICE OK]";
    }
    // Reached only by a value outside the four enumerators.
    return "";
}

const char* AdviceName(tMonthlyAdvice advice)
{
    switch (advice) {
    case maFewStars: return "FEWSTARS";
    case maMoneyLow: return "MONEY_LOW";
    case maTotalLow: return "TOTAL_LOW";
    case maOK: return "OK";
    }
    return "";
}

TGUIpMonthlySummary* OpenMonthlySummary()
{
    return dynamic_cast<TGUIpMonthlySummary*>(GUIMonthlySummary);
}

void CloseMonthlySummary()
{
    TGUIObject* window = GUIMonthlySummary;
    if (!window)
        return;
    if (GUIRoot)
        GUIRoot->Remove(window);
    // Cleared before the menu is refreshed, so that the column no longer finds a summary open and
    // can enable its buttons. It is cleared even when there is no root to remove the window from.
    GUIMonthlySummary = nullptr;
    GameView().RefreshHUDMenu();
    // The saved state is restored rather than true, so a game that was paused before the summary
    // stays paused.
    GameState.clockRunning = SavedClockRunning;
}

// The date has to be in place before CreateGUI, which ends by reading it in RefreshData.
TGUIpMonthlySummary::TGUIpMonthlySummary(TDateTime srcDate) : TGUIpGameWindow(mwMonthlySummary), FScrDate(srcDate)
{
    CreateGUI();
}

void TGUIpMonthlySummary::CreateGUI()
{
    CreatePanel("MonthlySummary");
    // The position is settled before any child is added, because the children are placed at screen
    // coordinates built from X() and Y().
    if (GUIRoot) {
        SetX(static_cast<float>((GUIRoot->ScreenWidth - Width()) / 2));
        SetY(static_cast<float>((GUIRoot->ScreenHeight - Height()) / 2));
    }
    const float x = X(), y = Y();
    const auto w = static_cast<float>(Width());
    auto* title = container->AddNew<TGUIeLabel>({.x = x + static_cast<float>(Round(w / 2)),
                                                 .y = y + 8,
                                                 .skin = 8,
                                                 .text = TranslatedName("[GUI MONTHLY SUMMARY]"),
                                                 .fontSize = 2});
    title->SetTextAlign(aCenter);

    // Both buttons get the same hint and the same handler: OK does nothing beyond closing.
    const auto button = [&](float bx, float by, TGfxImage* image, std::int32_t pattern) {
        auto* b = container->AddNew<TGUIeButton>(
            {.x = bx, .y = by, .image = image, .patternNormal = pattern, .hint = TranslatedName("[GUI CLOSE]")});
        b->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
        b->FMouseUpEvent = MemberClick(*this, &TGUIpMonthlySummary::CloseButtonClickEvent);
        return b;
    };
    closeButton = button(x + 743, y + 11, GuiImage("button_close_16x16"), 0);
    // The tick, as on the production window's Set: the cross stands for its Clear.
    okButton = button(x + static_cast<float>(Round(w / 2)) - 30, y + static_cast<float>(Height()) - 60,
                      GuiImage("button_gui_ok_no_60x40"), 0);

    // The table holds the addresses of the fields, so the loop fills the members themselves. Its
    // order is the order on screen, at 50, 90, 130 and 170 below the top.
    TDataPanel** rows[] = {&FIncomePanel, &FExpensePanel, &FTotalPanel, &FBonusStarPanel};
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        *rows[r] = container->AddNew<TDataPanel>();
        (*rows[r])->SetSizeAndPos(x + 35, y + 50 + 40 * static_cast<float>(r), 0, 0);
    }

    FAdviceGUI = container->AddNew<TGUIeWindow>(
        {.x = x + 35, .y = y + 300, .width = 700, .height = 130, .skin = GUINoSkin, .frameless = true});
    // The lines get a window of their own inside the frame, so the handler can clear them all
    // without touching anything else.
    FAdviceItemsGUI = FAdviceGUI->container->AddNew<TGUIeWindow>(
        {.x = x + 35, .y = y + 300, .width = 683, .height = 130, .skin = 7, .frameless = true});
    FScrollBarForAdvice =
        AddVerticalScrollBar(*container, {.x = x + 715, .y = y + 300, .height = 130, .trackMovesPositioner = false});
    FScrollBarForAdvice->SetMaxValue(0);
    FScrollBarForAdvice->SetShowedItemsCount(kAdviceLinesShown);
    FScrollBarForAdvice->SetPosition(0);
    // Connected after the bar's starting values, which therefore draw nothing, and before
    // RefreshData, whose advice needs the handler to appear.
    FScrollBarForAdvice->SetOnPositionChange(
        [this](TGUIObject* s, std::int32_t p, tValueDirection d) { AdviceScrollPositionChange(s, p, d); });
    RefreshData();
}

void TGUIpMonthlySummary::RefreshData()
{
    // Without statistics all figures are 0, which still yields the few-stars advice.
    figures_ = Statistics ? MonthlyFigures(*Statistics, FScrDate) : tMonthlyFigures{};
    const tMonthlyFigures& f = figures_;
    FIncomePanel->Show(TranslatedName("[GUI MONTHLY SUMMARY INCOME]"), f.income, f.lastIncome);
    FExpensePanel->Show(TranslatedName("[GUI MONTHLY SUMMARY EXPENSE]"), f.expense, f.lastExpense);
    FTotalPanel->Show(TranslatedName("[GUI MONTHLY SUMMARY TOTAL]"), f.Total(), f.LastTotal());
    FBonusStarPanel->Show(TranslatedName("[GUI MONTHLY SUMMARY BONUS STAR]"), f.stars, f.lastStars);
    // PutAdvice only appends, so a second refresh would double the lines without this.
    AdviceList.clear();
    advice_ = MonthlyAdvice(f, GameState.money);
    for (const tMonthlyAdvice advice : advice_)
        PutAdvice(TranslatedName(AdviceKey(advice)));
}

void TGUIpMonthlySummary::PutAdvice(const std::string& newText)
{
    AdviceList.push_back(newText);
    FScrollBarForAdvice->SetMaxValue(static_cast<std::int32_t>(AdviceList.size()));
}

void TGUIpMonthlySummary::AdviceScrollPositionChange(TGUIObject*, std::int32_t Position, tValueDirection)
{
    FAdviceItemsGUI->container->Clear();
    const float x = FAdviceItemsGUI->X(), y = FAdviceItemsGUI->Y();
    TGfxImage* info = GuiImage("icon_gui_monthlySummaryInfo_32x32");
    for (std::int32_t k = 0; k < kAdviceLinesShown; ++k) {
        const std::size_t line = static_cast<std::size_t>(Position + k);
        if (Position + k < 0 || line >= AdviceList.size())
            break;
        const float ly = y + 9 + static_cast<float>(kAdviceLineStep * k);
        FAdviceItemsGUI->container->AddNew<TGUIeImage>(
            {.x = x + 9, .y = ly, .image = info, .fixWidth = 32, .fixHeight = 32});
        auto* text = FAdviceItemsGUI->container->AddNew<TGUIeFragmentedLabel>({.x = x + 49,
                                                                               .y = ly,
                                                                               .width = FAdviceItemsGUI->Width() - 49,
                                                                               .height = FAdviceItemsGUI->Height(),
                                                                               .skin = 8,
                                                                               .text = AdviceList[line]});
        text->setTextDistance(0);
    }
}

void TGUIpMonthlySummary::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    Close();
}

void TGUIpMonthlySummary::Close()
{
    // The close frees the window: nothing of it is read after.
    CloseMonthlySummary();
    TutorialEvent(teBtnMonthlyClose);
}

} // namespace quorvane
