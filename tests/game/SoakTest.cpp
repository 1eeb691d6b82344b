#include "game/SaveGameFixture.h"

#include "core/rtl/DateUtils.h"
#include "screens/GameWindows.h"
#include "shell/HeadlessGame.h"
#include "shell/Soak.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using Soak = fixtures::ProgramStateTest;

// A game that ends is closed by its end window, and the next one comes through the main menu's
// pages with the mid-game player on it from its first day; the old game's lists are gone.
TEST_F(Soak, ABankruptGameIsFollowedByANewOneFromTheMenu)
{
    fixtures::LinkBuiltContent();
    THeadlessGame game;
    TSoak soak(game);
    std::string error;
    ASSERT_TRUE(soak.Start(3, error)) << error;
    for (int day = 0; day < 20; ++day)
        ASSERT_TRUE(soak.PlayDay(error)) << error;
    ASSERT_GT(TerritoryList->Count(), 0);
    ASSERT_GT(VehicleList->Count(), 0);
    // Broke with the loan already taken: the day's check ends the game.
    GameState.loanTaken = true;
    GameState.money = -100000000;
    for (int day = 0; day < 5 && soak.Games().size() == 1; ++day)
        ASSERT_TRUE(soak.PlayDay(error)) << error;
    ASSERT_EQ(soak.Games().size(), 2u);
    EXPECT_TRUE(soak.Games().front().bankrupt);
    EXPECT_GT(soak.Games().front().peakKb, 0);
    EXPECT_EQ(GUIGameEnd, nullptr);
    EXPECT_EQ(GUIMainMenu, nullptr);
    EXPECT_TRUE(GameExists);
    EXPECT_FALSE(GameState.gameEnded);
    EXPECT_FALSE(GameState.loanTaken);
    EXPECT_EQ(DateOf(GameState.gameDate), EncodeDate(2014, 3, 1));
    EXPECT_EQ(GameState.countryID.Str(), "AUSTRALIA");
    EXPECT_EQ(GameState.difficulty, 1);
    // The new game's player takes its own fields and fleet.
    EXPECT_EQ(VehicleList->Count(), 0);
    for (int day = 0; day < 20; ++day)
        ASSERT_TRUE(soak.PlayDay(error)) << error;
    EXPECT_GT(TerritoryList->GetCntByOwner(false), 0);
    EXPECT_GT(VehicleList->Count(), 0);
    EXPECT_GT(GameState.money, 0);
}

// A year ends every 365.25 days over all the games; its line names the game and the game's year.
TEST_F(Soak, AYearLineSaysWhatTheGameHolds)
{
    fixtures::LinkBuiltContent();
    THeadlessGame game;
    TSoak soak(game);
    std::string error;
    ASSERT_TRUE(soak.Start(5, error)) << error;
    const int days = fixtures::kSanitized ? 60 : 366;
    for (int day = 0; day < days; ++day)
        ASSERT_TRUE(soak.PlayDay(error)) << error;
    const std::vector<tSoakYear>& years = soak.Years();
    if (fixtures::kSanitized) {
        EXPECT_TRUE(years.empty());
        return;
    }
    ASSERT_EQ(years.size(), 1u);
    const tSoakYear& y = years.front();
    EXPECT_EQ(y.year, 1);
    EXPECT_EQ(y.game, 1);
    EXPECT_EQ(y.gameYear, 1);
    EXPECT_EQ(DateOf(y.date), EncodeDate(2015, 3, 1)) << "365 days after 1 March 2014";
    EXPECT_GT(y.rssKb, 0);
    EXPECT_EQ(y.territories, TerritoryList->Count());
    EXPECT_EQ(y.statisticsMonths, 13);
    const std::string line = SoakYearLine(y);
    EXPECT_EQ(line.rfind("year 1 game=1 game_year=1 date=2015-03-01 rss_kb=", 0), 0u) << line;
    EXPECT_NE(line.find(" statistics=13"), std::string::npos) << line;
    EXPECT_EQ(soak.Games().front().rssKbByYear.size(), 1u);
}

} // namespace
} // namespace quorvane
