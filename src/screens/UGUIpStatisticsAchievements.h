#pragma once

// The statistics window: seventeen line charts of the last twelve months, three at a time, the
// oldest month at the left and the current one at the right. The charts follow the scroll bar
// only: the game's refreshes leave them as they are.

#include "gui/UGUIeScrollBar.h"
#include "screens/GameWindows.h"

#include <array>
#include <cstdint>

namespace quorvane {

class TGUIeButton;
class TStatistics;

inline constexpr std::int32_t kStatisticsChartCount = 17;
inline constexpr std::int32_t kStatisticsChartsShown = 3;
inline constexpr std::int32_t kStatisticsMonths = 12;

// The twelve months of the chart at scroll position p (0 the first chart): slot 11 - k holds
// the month k back, rounded; the months the statistics do not hold, and the positions past the
// last chart, are 0.
std::array<std::int32_t, kStatisticsMonths> StatisticsChartValues(const TStatistics& statistics, std::int32_t p);

class TGUIpStatisticsAchievements : public TGUIpGameWindow {
public:
    TGUIpStatisticsAchievements();

    void CreateGUI();

    // Draws the three charts from the position, when it is not the one shown already.
    void ChartScrollPositionChange(TGUIObject* Sender, std::int32_t Position, tValueDirection Direction);
    void CloseButtonClickEvent(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button,
                               TShiftState Shift);

    TGUIeWindow* chartGUI = nullptr;
    TGUIeWindow* chartItemGUI = nullptr;
    TGUIeScrollBar* scrollBarForCharts = nullptr;
    TGUIeButton* closeButton = nullptr;

private:
    std::int32_t shownPosition_ = -1;
};

// The open statistics window; nil when closed.
TGUIpStatisticsAchievements* OpenStatisticsAchievements();

} // namespace quorvane
