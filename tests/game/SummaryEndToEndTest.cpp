// The monthly summary, the statistics and the game end through the real program on the headless
// host, by input through the host only: a campaign at speed 20 until 1 April shows March's
// summary centred over the map; after its OK the HUD's statistics button shows the charts with
// April at the right and March beside it, scrolled to the last chart and closed. A bankrupt
// game's end window then leads to the main menu. The frames are kept as pictures in the build
// folder.

#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "game/HostRunFixture.h"
#include "gui/UGUIeChart.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeScrollBar.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpGameEnd.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "simulation/GameWorld.h"
#include "simulation/UStatistics.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorvane {
namespace {

using SummaryEndToEnd = fixtures::ProgramStateTest;

using fixtures::PlayFrames;

void ClickAt(platform::THeadlessHostWindow& host, const TGUIObject* element)
{
    if (fixtures::PostClick(host, element))
        PlayFrames(host);
}

TGUIpMissionMenuItems& MenuColumn()
{
    return *dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
}

std::vector<const TGUIeChart*> Charts(const TGUIpStatisticsAchievements& w)
{
    std::vector<const TGUIeChart*> charts;
    for (std::int32_t i = 0; i < w.chartItemGUI->container->Count(); ++i)
        if (auto* chart = dynamic_cast<const TGUIeChart*>(w.chartItemGUI->container->GetItem(i)))
            charts.push_back(chart);
    return charts;
}

TEST_F(SummaryEndToEnd, MarchsSummaryTheChartsAndABankruptEnd)
{
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(fixtures::StartWithPictures(
        game, {.seed = 5, .screenWidth = 1100, .screenHeight = 768, .closeSummaries = false}, error))
        << error;
    platform::THeadlessHostWindow& host = game.Host();
    PlayFrames(host);

    for (int i = 0; i < 60000 && !GUIMonthlySummary; ++i)
        game.Tick();
    TGUIpMonthlySummary* summary = OpenMonthlySummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(DateOf(GameState.gameDate), EncodeDate(2014, 4, 1));
    EXPECT_EQ(HourOf(GameState.gameDate), 12);
    EXPECT_FALSE(GameState.clockRunning);
    PlayFrames(host);
    EXPECT_EQ(summary->X(), (1100 - summary->Width()) / 2);
    EXPECT_EQ(summary->Y(), (768 - summary->Height()) / 2);
    EXPECT_EQ(summary->FIncomePanel->FActData->OutText(),
              std::to_string(Round(static_cast<double>(Statistics->GetFromIncomeList(0, 1)))))
        << "March";
    EXPECT_EQ(summary->FIncomePanel->FLastData->OutText(), "0");
    // The first month, of rent and running costs without a sale, lost money: it is not praised.
    EXPECT_LT(std::stoll(summary->FTotalPanel->FActData->OutText()), 0);
    EXPECT_EQ(summary->Advice(), std::vector<tMonthlyAdvice>{maTotalLow});
    fixtures::Screenshot("monthly-summary.png");

    ClickAt(host, summary->okButton);
    EXPECT_EQ(GUIMonthlySummary, nullptr);
    EXPECT_TRUE(GameState.clockRunning);

    // A month with land sold shows below the line of chart 03.
    Statistics->AddToIncomeList(4, 8500);
    ClickAt(host, MenuColumn().GUILeftButtonsStatisticsAchivement);
    TGUIpStatisticsAchievements* statistics = OpenStatisticsAchievements();
    ASSERT_NE(statistics, nullptr);
    EXPECT_GE(statistics->Y(), 0);
    EXPECT_LE(statistics->Y() + statistics->Height(), 768) << "on the screen";
    std::vector<const TGUIeChart*> charts = Charts(*statistics);
    ASSERT_EQ(charts.size(), 3u);
    EXPECT_EQ(charts[0]->chartData[11], Round(static_cast<double>(Statistics->GetFromIncomeList(0, 0)))) << "April";
    EXPECT_EQ(charts[0]->chartData[10], Round(static_cast<double>(Statistics->GetFromIncomeList(0, 1)))) << "March";
    EXPECT_EQ(charts[0]->chartData[9], 0);
    EXPECT_LT(charts[2]->chartData[11], 0);
    PlayFrames(host);
    fixtures::Screenshot("statistics.png");

    for (int i = 0; i < 16; ++i)
        ClickAt(host, statistics->scrollBarForCharts->IncrementButton());
    EXPECT_EQ(statistics->scrollBarForCharts->Position(), 14);
    ASSERT_EQ(Charts(*statistics).size(), 3u);
    EXPECT_EQ(Charts(*statistics)[2]->chartData, std::vector<std::int32_t>(12, 0));
    ClickAt(host, statistics->closeButton);
    EXPECT_EQ(GUIStatisticsAchievements, nullptr);
    EXPECT_FALSE(MenuColumn().GUILeftButtonsStatisticsAchivement->Down());

    // Broke with a loan running: the next day ends the game.
    GameState.loanTaken = true;
    GameState.money = 0;
    for (int i = 0; i < 40000 && !GUIGameEnd; ++i)
        game.Tick();
    TGUIpGameEnd* end = OpenGameEnd();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->endImage->Pattern(), 0);
    EXPECT_TRUE(game.GameEndShown());
    const std::vector<std::string> lines = game.TakeLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.starts_with("gameend reason=bankrupt player="); }));
    PlayFrames(host);
    fixtures::Screenshot("game-end.png");
    ClickAt(host, MenuColumn().GUILeftButtonsStatisticsAchivement);
    EXPECT_EQ(GUIStatisticsAchievements, nullptr) << "the blocker takes the click";
    ClickAt(host, end->closeButton);
    EXPECT_EQ(GUIGameEnd, nullptr);
    EXPECT_NE(GUIMainMenu, nullptr);
    EXPECT_FALSE(GameExists);
}

} // namespace
} // namespace quorvane
