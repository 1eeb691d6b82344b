/*
 * Covers the window that ends a game, from what brings it up to what it leaves behind. Running out
 * of money or reaching the end of the calendar leads to it, and GameState.gameEnded decides which
 * picture and text it shows. The window stops the clock and lays a blocker over the screen, so
 * both must go together. Its close button leads to the main menu, while CloseOldGameWindows
 * removes it for another game without doing so.
 */
#include "game/WindowFixture.h"

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "gui/UGUIeLabel.h"
#include "screens/UGUIpGameEnd.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpStatisticsAchievements.h"
#include "simulation/GameClock.h"
#include "simulation/GameSpeed.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

namespace quorvane::fixtures {
namespace {

class GUIpGameEnd : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        // The panel is registered at 700 by 500, the size from which the tests work out its
        // centred position.
        screen->AddImage("gui_panel_GameEnd", 700, 500, 700, 500, 1);
        screen->AddImage("icon_gui_endscreen_128x128", 128, 128, 128, 128, 2);
        // The rates are written with the global decimal separator, so it is set to a comma for the
        // expected texts and put back in TearDown.
        separator_ = std::exchange(FormatSettings.DecimalSeparator, ",");
        GameState.gameDate = EncodeDate(2020, 5, 3) + 0.5;
        GameState.gameEnded = false;
        GameExists = true;
        Statistics = std::make_unique<TStatistics>();
    }
    void TearDown() override
    {
        FormatSettings.DecimalSeparator = separator_;
        WindowWorld::TearDown();
    }

    // Tells whether the daily step of that name would run now, without running it. A step with no
    // condition of its own counts as due, and an unknown name gives false.
    static bool StepDue(const char* name)
    {
        const auto step = std::find_if(kDailyWork.begin(), kDailyWork.end(),
                                       [name](const tClockStep& s) { return std::string(s.name) == name; });
        tClockWork work{*MissionData};
        return step != kDailyWork.end() && (!step->due || step->due(work));
    }

    std::string separator_;
};

TEST_F(GUIpGameEnd, ARateTemplateTakesItsFirstRealPlaceholderAndNothingElse)
{
    // The value replaces the first placeholder that stands for a real number; %s and %d are left
    // as they are and %% becomes a single percent sign. %.1f gives one decimal, while %f and %n
    // give two. A text without a usable placeholder gets the value added at its end with one
    // decimal, so the share is never lost.
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"Your farm holds %.1f%% of the land.", "Your farm holds 4,0% of the land."},
        {"%s %d %n %", "%s %d 4,00 %"},
        {"no placeholder", "no placeholder 4,0"},
        {"%d%% and %f", "%d% and 4,00"},
        {"%", "% 4,0"},
        {"%.", "%. 4,0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TerritoryRateText(c.pattern, 4.0), c.text) << c.pattern;
}

TEST_F(GUIpGameEnd, ItShowsWhyTheGameEndedAndTheSharesOfTheMap)
{
    // 36 of the 900 cells: 4 in a hundred; the computer farmer holds 9.
    TerritoryList->AddNewTerritory({2, 2, 0}, 6, 6, 0, otOwnRented);
    TerritoryList->AddNewTerritory({20, 20, 0}, 3, 3, 0, otAIBought);
    const std::string shares = " <br> <br> " +
                               TerritoryRateText(TranslatedName("[GUI GAME END PLAYER TERRITORY RATE]"), 4.0) +
                               " <br> " + TerritoryRateText(TranslatedName("[GUI GAME END AI TERRITORY RATE]"), 1.0);
    // The expected text is built with the same function the window uses, so this makes sure that
    // the figure is really in it.
    EXPECT_NE(shares.find("4,0"), std::string::npos);
    for (const bool bankrupt : {true, false}) {
        SCOPED_TRACE(bankrupt ? "bankrupt" : "end of time");
        // The flag is set before the window is created, because it selects both the picture and
        // the text.
        GameState.gameEnded = bankrupt;
        GameState.clockRunning = true;
        SavedClockRunning = true;
        MissionData->CreateGUIGameEnd();
        TGUIpGameEnd* end = OpenGameEnd();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(end->endImage->Pattern(), bankrupt ? 0 : 1);
        EXPECT_EQ(end->FTextLabel->OutText(),
                  TranslatedName(bankrupt ? "[GUI GAME END TEXT BANKRUPT]" : "[GUI GAME END TEXT END OF TIME]") +
                      shares);
        EXPECT_EQ(end->X(), (kScreenWidth - 700) / 2);
        EXPECT_EQ(end->Y(), (kScreenHeight - 500) / 2);
        EXPECT_FALSE(GameState.clockRunning);
        EXPECT_TRUE(SavedClockRunning) << "the end saves no clock";
        // The window is removed so that the second pass builds its own with the other reason.
        RemoveGameEnd();
    }
}

TEST_F(GUIpGameEnd, ItsBlockerTakesEveryClickAndClosingLeadsToTheMainMenu)
{
    int pressed = 0;
    // The button covers 20 to 68 across and 20 to 52 down, so the press at (30, 30) would hit it
    // if the blocker were not in between.
    auto* hud = screen->Root->AddNew<TGUIeButton>({.x = 20, .y = 20, .image = Image("gui_buttons_48x32")});
    hud->FMouseUpEvent = [&pressed](TGUIObject*, std::int32_t, std::int32_t, TMouseButton, TShiftState) { ++pressed; };
    GameState.gameEnded = true;
    GameState.gameSpeed = kSpeedNormal;
    MissionData->CreateGUIGameEnd();
    TGUIpGameEnd* end = OpenGameEnd();
    ASSERT_NE(end, nullptr);
    TGUIeWindow* block = end->ClickBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Z(), kGameEndBlockZ);
    EXPECT_EQ(block->HintText, " ");
    Press(30, 30);
    Release(30, 30);
    EXPECT_EQ(pressed, 0) << "the HUD under it hears nothing";

    // The keys and the pause button change nothing, and the clock stays stopped.
    for (const std::uint8_t speed : {kSpeedPause, kSpeedFast, kSpeedFastest})
        EXPECT_FALSE(ChangeGameSpeed(speed));
    EXPECT_FALSE(GameState.clockRunning);
    EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);

    Click(end->closeButton);
    EXPECT_EQ(GUIGameEnd, nullptr);
    EXPECT_EQ(screen->Root->IndexOf(block), -1) << "the blocker goes with it";
    EXPECT_FALSE(GameExists);
    EXPECT_NE(GUIMainMenu, nullptr);
    EXPECT_FALSE(GameState.clockRunning);
}

TEST_F(GUIpGameEnd, TheClockEndsABankruptGameAtTheNextTickAndTheCalendarOnItsSecondDayOf2064)
{
    // A due instalment the money does not cover, with a loan running.
    GameState.loanTaken = true;
    GameState.loanStartDate = EncodeDate(2020, 4, 3);
    GameState.loanInstalment = 5000;
    GameState.loanYears = 1;
    GameState.money = 3000;
    // 3000 does not cover the instalment of 5000, so the payment fails. It does not open the
    // window itself; that is left to the next tick of the clock.
    EXPECT_FALSE(PayBankInstalment());
    EXPECT_EQ(GUIGameEnd, nullptr);
    AdvanceGameClock();
    ASSERT_NE(OpenGameEnd(), nullptr);
    EXPECT_EQ(OpenGameEnd()->endImage->Pattern(), 0);
    RemoveGameEnd();

    // The flag is cleared so that the two checks below depend on the date alone.
    GameState.gameEnded = false;
    // Noon on 1 January 2064 is still inside the game; a day later the step is due.
    GameState.gameDate = EncodeDate(2064, 1, 1) + 0.5;
    EXPECT_FALSE(StepDue("endOfTime"));
    GameState.gameDate = EncodeDate(2064, 1, 2) + 0.5;
    EXPECT_TRUE(StepDue("endOfTime"));
}

TEST_F(GUIpGameEnd, ANewOrLoadedGameRemovesTheEndItsBlockerTheSummaryAndTheStatistics)
{
    screen->AddImage("gui_panel_MonthlySummary", 770, 500, 770, 500, 1);
    screen->AddImage("gui_panel_Statistics", 780, 655, 780, 655, 1);
    GameState.clockRunning = true;
    MissionData->CreateGUIMonthlySummary(0);
    MissionData->CreateGUIStatisticsAchievements();
    GameState.gameEnded = true;
    MissionData->CreateGUIGameEnd();
    ASSERT_NE(OpenGameEnd(), nullptr);
    TGUIeWindow* block = OpenGameEnd()->ClickBlock();
    // All the windows have to be open before the count is taken, or the difference below would not
    // measure their removal.
    ASSERT_NE(OpenMonthlySummary(), nullptr);
    ASSERT_NE(OpenStatisticsAchievements(), nullptr);
    const std::int32_t before = screen->Root->Count();

    CloseOldGameWindows();
    EXPECT_EQ(GUIGameEnd, nullptr);
    EXPECT_EQ(GUIMonthlySummary, nullptr);
    EXPECT_EQ(GUIStatisticsAchievements, nullptr);
    EXPECT_EQ(screen->Root->IndexOf(block), -1);
    // Four objects leave the root: the end window, its blocker, the summary and the statistics.
    EXPECT_EQ(screen->Root->Count(), before - 4);
    EXPECT_EQ(GUIMainMenu, nullptr) << "a load leads to no menu";
    // Unlike the close button, this path keeps the game marked as existing, since another one
    // takes its place.
    EXPECT_TRUE(GameExists);
}

} // namespace
} // namespace quorvane::fixtures
