#pragma once

// The monthly summary: on the first day of every month the last month's income, expenses,
// balance and stars against the month before, with a short list of advice. It is centred on
// the screen every time and remembers no position.

#include "core/rtl/DateUtils.h"
#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

class TGUIeButton;
class TGUIeImage;
class TGUIeLabel;
class TStatistics;

// One row of the summary: its caption, this month's figure, the month before's and whether it
// rose (pattern 0), stayed (1) or fell (2).
class TDataPanel : public TGUIeWindow {
public:
    TDataPanel();

    // Moves the row; the width and the height change only when above 0.
    void SetSizeAndPos(float setX, float setY, std::int32_t setWidth, std::int32_t setHeight);
    // The caption and the two figures, and the change image that compares them.
    void Show(const std::string& caption, std::int64_t actual, std::int64_t last);

    TGUIeLabel* FTextLabel = nullptr;
    TGUIeLabel* FActData = nullptr;
    TGUIeLabel* FLastData = nullptr;
    TGUIeImage* FChangeImage = nullptr;
};

// A month's figures, rounded, and the month before's (0 where the statistics hold none).
struct tMonthlyFigures {
    std::int64_t income = 0, lastIncome = 0;
    std::int64_t expense = 0, lastExpense = 0;
    std::int64_t stars = 0, lastStars = 0;
    std::int64_t Total() const { return income - expense; }
    std::int64_t LastTotal() const { return lastIncome - lastExpense; }
};
// The figures of the month of srcDate; a date of no month held (0 among them) gives the current one.
tMonthlyFigures MonthlyFigures(const TStatistics& statistics, TDateTime srcDate);

enum tMonthlyAdvice : std::uint8_t { maFewStars, maMoneyLow, maTotalLow, maOK };
// The advice for the month, in the order shown: few stars (fewer than 10), money low (below
// 5000), a month that lost money (spent more than it earned), else OK alone.
std::vector<tMonthlyAdvice> MonthlyAdvice(const tMonthlyFigures& figures, std::int32_t money);
// The advice's text key, and a short name for the lines of a headless game.
const char* AdviceKey(tMonthlyAdvice advice);
const char* AdviceName(tMonthlyAdvice advice);

class TGUIpMonthlySummary : public TGUIpGameWindow {
public:
    explicit TGUIpMonthlySummary(TDateTime srcDate = 0);

    void CreateGUI();
    void RefreshData();
    // Appends the text to the advice and lets the scroll bar reach it.
    void PutAdvice(const std::string& newText);

    void AdviceScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection Direction);
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);
    // The player's close (its close button and OK): the close steps, then the tutorial's event.
    // Frees the window: nothing of it may be touched after the call.
    void Close();

    const tMonthlyFigures& Figures() const { return figures_; }
    const std::vector<tMonthlyAdvice>& Advice() const { return advice_; }

    TDateTime FScrDate = 0;
    TDataPanel* FIncomePanel = nullptr;
    TDataPanel* FExpensePanel = nullptr;
    TDataPanel* FTotalPanel = nullptr;
    TDataPanel* FBonusStarPanel = nullptr;
    TGUIeScrollBar* FScrollBarForAdvice = nullptr;
    TGUIeWindow* FAdviceGUI = nullptr;
    TGUIeWindow* FAdviceItemsGUI = nullptr;
    TGUIeButton* closeButton = nullptr;
    TGUIeButton* okButton = nullptr;
    std::vector<std::string> AdviceList;

private:
    tMonthlyFigures figures_;
    std::vector<tMonthlyAdvice> advice_;
};

// The open monthly summary; nil when closed.
TGUIpMonthlySummary* OpenMonthlySummary();
// Its close steps without the tutorial's event: the open window goes, the HUD's column shows it
// and the clock is put back as the summary found it. Nothing when none is open.
void CloseMonthlySummary();

} // namespace quorvane
