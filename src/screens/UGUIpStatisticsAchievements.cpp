/*
 * Shows monthly income and expense figures as a scrolling column of charts. A fixed table gives
 * each chart a statistics type and a way to combine the two lists, and StatisticsChartValues turns
 * one entry into a series of months. CreateGUI builds the panel, a window for the rows and a
 * scroll bar, then sets position 0, so the first rows are drawn by the same callback as later
 * scrolling. That callback rebuilds the rows when the position differs from shownPosition_.
 */
#include "screens/UGUIpStatisticsAchievements.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/SafeFormat.h"
#include "gui/GuiImage.h"
#include "gui/MemberClick.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeChart.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/VerticalScrollBar.h"
#include "simulation/GameWorld.h"
#include "simulation/UStatistics.h"

#include <algorithm>
#include <vector>

namespace quorvane {

namespace {

// What a chart shows of a month: one list's figure, or the difference of the two lists.
enum tChartValue : std::uint8_t { cvIncome, cvExpense, cvExpenseLessIncome, cvIncomeLessExpense };
struct tChartKind {
    tChartValue value;
    std::int32_t type;
};
// The index is the chart number, and the chart's title is looked up as index + 1, so the order
// here must match the translated names. Moving a row would put its figures under another title.
constexpr std::array<tChartKind, kStatisticsChartCount> kCharts{{
    {cvIncome, 0},
    {cvExpense, 0},
    {cvExpenseLessIncome, 4},
    {cvExpense, 5},
    {cvIncomeLessExpense, 3},
    {cvIncome, 9},
    {cvExpense, 2},
    {cvExpense, 6},
    {cvExpense, 7},
    {cvExpense, 8},
    {cvExpense, 10},
    {cvExpenseLessIncome, 11},
    {cvExpense, 12},
    {cvExpense, 13},
    {cvExpense, 14},
    {cvExpense, 15},
    {cvIncomeLessExpense, 16},
}};

// Differences may be negative: an expense of 200 against an income of 500 gives -300 for
// cvExpenseLessIncome and 300 for cvIncomeLessExpense.
long double MonthValue(const TStatistics& s, const tChartKind& chart, std::int32_t month)
{
    switch (chart.value) {
    case cvIncome: return s.GetFromIncomeList(chart.type, month);
    case cvExpense: return s.GetFromExpenseList(chart.type, month);
    case cvExpenseLessIncome: return s.GetFromExpenseList(chart.type, month) - s.GetFromIncomeList(chart.type, month);
    case cvIncomeLessExpense: return s.GetFromIncomeList(chart.type, month) - s.GetFromExpenseList(chart.type, month);
    }
    return 0;
}

// Distance between the tops of two rows. A chart starts 38 below the view's top and is 160 high,
// so the first ends at 198 and the next title starts at 203. A third row ends at 588, within the
// view's height of 600.
constexpr float kChartRowStep = 195;

} // namespace

// Fills the series from the back: month 0 goes into the last slot, month 1 into the one before.
// With three months recorded the last three slots hold figures and the earlier ones stay 0. A
// chart number outside the table gives all zeros instead of reading past it.
std::array<std::int32_t, kStatisticsMonths> StatisticsChartValues(const TStatistics& statistics, std::int32_t p)
{
    std::array<std::int32_t, kStatisticsMonths> values{};
    if (p < 0 || p >= kStatisticsChartCount)
        return values;
    const tChartKind& chart = kCharts[static_cast<std::size_t>(p)];
    const std::int32_t months = std::min(statistics.GetListCnt(), kStatisticsMonths);
    for (std::int32_t k = 0; k < months; ++k)
        values[static_cast<std::size_t>(kStatisticsMonths - 1 - k)] =
            static_cast<std::int32_t>(Round(static_cast<double>(MonthValue(statistics, chart, k))));
    return values;
}

TGUIpStatisticsAchievements* OpenStatisticsAchievements()
{
    return dynamic_cast<TGUIpStatisticsAchievements*>(GUIStatisticsAchievements);
}

TGUIpStatisticsAchievements::TGUIpStatisticsAchievements() : TGUIpGameWindow(mwStatisticsAchievements)
{
    CreateGUI();
}

void TGUIpStatisticsAchievements::CreateGUI()
{
    CreatePanel("Statistics");
    // A remembered place that would put part of the panel off the screen moves it just onto it.
    if (GUIRoot) {
        // The inner max keeps the upper bound from going below 0, which std::clamp does not allow.
        // On a screen 1024 wide, a panel of 800 may start at 224 at most, so a remembered 300
        // becomes 224; on a screen narrower than the panel it starts at 0.
        const float maxX = static_cast<float>(std::max(0, GUIRoot->ScreenWidth - Width()));
        const float maxY = static_cast<float>(std::max(0, GUIRoot->ScreenHeight - Height()));
        SetX(std::clamp(X(), 0.0f, maxX));
        SetY(std::clamp(Y(), 0.0f, maxY));
    }
    // Read after the clamping, since the children are placed from these coordinates and would
    // otherwise be laid out around the old position.
    const float x = X(), y = Y();
    auto* title = container->AddNew<TGUIeLabel>({.x = x + static_cast<float>(Round(Width() / 2.0)),
                                                 .y = y + 8,
                                                 .skin = 8,
                                                 .text = TranslatedName("[GUI MENU STATISTICS]")});
    title->SetTextAlign(aCenter);
    closeButton = container->AddNew<TGUIeButton>(
        {.x = x + 765, .y = y + 11, .image = GuiImage("button_close_16x16"), .hint = TranslatedName("[GUI CLOSE]")});
    closeButton->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
    closeButton->FMouseUpEvent = MemberClick(*this, &TGUIpStatisticsAchievements::CloseButtonClickEvent);

    chartGUI = container->AddNew<TGUIeWindow>(
        {.x = x + 15, .y = y + 40, .width = 750, .height = 600, .skin = 7, .frameless = true});
    // A second, transparent window over the first holds the rows alone, so scrolling can clear its
    // container without removing the background window.
    chartItemGUI = chartGUI->container->AddNew<TGUIeWindow>(
        {.x = x + 15, .y = y + 40, .width = 750, .height = 600, .skin = 7, .frameless = true, .noBackground = true});

    scrollBarForCharts = AddVerticalScrollBar(*container, {.x = chartGUI->X() + chartGUI->Width() - 30,
                                                           .y = chartGUI->Y() + 10,
                                                           .height = 580,
                                                           .trackMovesPositioner = false});
    scrollBarForCharts->SetMaxValue(kStatisticsChartCount);
    scrollBarForCharts->SetShowedItemsCount(kStatisticsChartsShown);
    // Attached after the first placing, so the charts are drawn once, at position 0.
    scrollBarForCharts->SetOnPositionChange(
        [this](TGUIObject* s, std::int32_t p, tValueDirection d) { ChartScrollPositionChange(s, p, d); });
    scrollBarForCharts->SetPosition(0);
}

// A report of the position already shown is ignored, which saves rebuilding the rows. The figures
// are read from Statistics as the rows are built, so rows already drawn keep their values until
// the position changes.
void TGUIpStatisticsAchievements::ChartScrollPositionChange(TGUIObject*, std::int32_t Position, tValueDirection)
{
    if (Position == shownPosition_)
        return;
    shownPosition_ = Position;
    chartItemGUI->container->Clear();
    const float x = chartGUI->X(), y = chartGUI->Y();
    for (std::int32_t p = Position; p <= Position + kStatisticsChartsShown - 1; ++p) {
        const auto r = static_cast<float>(p - Position);
        // Titles are numbered from 1 with two digits: chart 0 looks up "[STATISTICS GUI ITEM NAME
        // 01]".
        auto* title = chartItemGUI->container->AddNew<TGUIeFragmentedLabel>(
            {.x = x + 5,
             .y = y + 8 + kChartRowStep * r,
             .width = chartGUI->Width() - 10,
             .height = 40,
             .skin = 8,
             .text = TranslatedName(SafeFormat("[STATISTICS GUI ITEM NAME %.2d]", p + 1))});
        title->setTextDistance(0);
        // Without statistics the chart is still drawn, with 0 for each month.
        const std::array<std::int32_t, kStatisticsMonths> values =
            Statistics ? StatisticsChartValues(*Statistics, p) : std::array<std::int32_t, kStatisticsMonths>{};
        // The width leaves room for the scroll bar: 750 - 40 = 710 from an offset of 5 ends at
        // 715, and the bar starts at 720.
        chartItemGUI->container->AddNew<TGUIeChart>({.x = x + 5,
                                                     .y = y + 38 + kChartRowStep * r,
                                                     .width = chartGUI->Width() - 40,
                                                     .height = 160,
                                                     .skin = 8,
                                                     .data = std::vector<std::int32_t>(values.begin(), values.end()),
                                                     .fontNum = MainFontIndex});
    }
}

void TGUIpStatisticsAchievements::CloseButtonClickEvent(TGUIObject*, std::int32_t, std::int32_t, TMouseButton,
                                                        TShiftState)
{
    CloseGameWindow(mwStatisticsAchievements);
}

} // namespace quorvane
