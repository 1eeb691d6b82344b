/*
 * Opens and closes the game's windows on a test screen and checks what they leave behind there, in
 * the remembered positions and in the game clock. The tests work through shared globals: opening a
 * window fills a pointer such as GUIBank or GUITextWindow and may stop GameState.clockRunning, and
 * closing it clears the pointer and may give the clock back. Button tests send mouse events at
 * screen coordinates, so a button must be shown and placed before it is clicked.
 */
#include "game/WindowFixture.h"

#include "gui/UGUIeHint.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/UBuildings.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::fixtures {
namespace {

using GameWindows = WindowWorld;

TEST_F(GameWindows, ABusinessWindowReopensWhereItWasLeft)
{
    TPanelWindow* bank = Open(mwBank);
    EXPECT_EQ(bank->X(), 160.0f);
    EXPECT_EQ(bank->Y(), 140.0f);
    EXPECT_EQ(bank->Width(), 500) << "the window takes its panel's size";
    EXPECT_EQ(bank->Height(), 300);
    EXPECT_EQ(bank->Z(), kGameWindowZ);
    EXPECT_EQ(bank->skinNum, 255);
    EXPECT_TRUE(bank->Fframeless && bank->noBG);
    ASSERT_EQ(bank->container->Count(), 1);
    EXPECT_EQ(bank->container->GetItem(0)->X(), 160.0f) << "the panel lies at the window's place";

    bank->SetX(300.6f);
    bank->SetY(200.4f);
    CloseGameWindow(mwBank);
    EXPECT_EQ(GUIBank, nullptr);
    EXPECT_EQ(screen->Root->IndexOf(bank), -1);
    // Positions are kept as whole numbers, rounded to the nearest: 300.6 becomes 301 and 200.4
    // becomes 200. Cutting off the fraction would give 300 for the first.
    EXPECT_EQ(*RememberedPosition(mwBank), (tWindowPosition{301, 200}));
    EXPECT_EQ(*RememberedPosition(mwMarket), (tWindowPosition{160, 140})) << "each kind keeps its own";

    TPanelWindow* again = Open(mwBank);
    EXPECT_EQ(again->X(), 301.0f);
    EXPECT_EQ(again->Y(), 200.0f);
}

TEST_F(GameWindows, AWindowClosedByItsOwnButtonGoesAfterTheEvent)
{
    TPanelWindow* bank = Open(mwBank);
    auto* close = bank->container->AddNew<TGUIeButton>(
        {.x = bank->X() + 471, .y = bank->Y() + 11, .image = Image("gui_buttons_48x32")});
    close->FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::ButtonDown);
    // The handler closes the window that holds the button while the button's own mouse-up is still
    // being handled, so the button has to outlive this call.
    close->FMouseUpEvent = [](TGUIObject*, int32_t, int32_t, TMouseButton, TShiftState) { CloseGameWindow(mwBank); };
    const int32_t x = int32_t(close->X()) + 5;
    const int32_t y = int32_t(close->Y()) + 5;
    Press(x, y);
    screen->Advance(600);
    Release(x, y);
    // By the time one more mouse event has passed through the root, the window must be out of it.
    screen->Root->MouseMove(x, y);
    EXPECT_EQ(GUIBank, nullptr);
    EXPECT_EQ(screen->Root->Count(), 0);
    EXPECT_EQ(*RememberedPosition(mwBank), (tWindowPosition{160, 140}));
}

TEST_F(GameWindows, TheMonthlySummaryAndTheGameEndOpenAtTheCornerAndAreNeverRemembered)
{
    for (const tMissionWindow kind : {mwMonthlySummary, mwGameEnd}) {
        TPanelWindow* window = Open(kind);
        EXPECT_EQ(window->X(), 0.0f);
        EXPECT_EQ(window->Y(), 0.0f);
        window->SetX(250.0f);
        CloseGameWindow(kind);
        EXPECT_EQ(RememberedPosition(kind), nullptr);
        // Compares the whole table with a fresh one, so a position written under some other kind
        // would show up too.
        EXPECT_EQ(WindowPositions, decltype(WindowPositions){});
    }
}

TEST_F(GameWindows, APausingWindowPutsTheClockBackAsItFoundIt)
{
    // Both states are tried, because a close that simply started the clock would pass with the
    // running one alone.
    for (const bool running : {true, false}) {
        GameState.clockRunning = running;
        Open(mwMarket);
        EXPECT_FALSE(GameState.clockRunning);
        CloseGameWindow(mwMarket);
        EXPECT_EQ(GameState.clockRunning, running);
    }

    // One saved flag: the second window saves the clock the first one stopped.
    GameState.clockRunning = true;
    Open(mwMarket);
    Open(mwProduction);
    CloseGameWindow(mwProduction);
    CloseGameWindow(mwMarket);
    // The market saved true and stopped the clock, then production saved false over it. Both
    // closings therefore give back false, and the clock stays stopped.
    EXPECT_FALSE(GameState.clockRunning);
}

TEST_F(GameWindows, TheWeatherForecastLeavesTheClockAloneOpenAndClosed)
{
    SavedClockRunning = false;
    GameState.clockRunning = true;
    Open(mwWeatherForecast);
    EXPECT_TRUE(GameState.clockRunning);
    CloseGameWindow(mwWeatherForecast);
    EXPECT_TRUE(GameState.clockRunning) << "a stale saved flag does not stop the game";
}

TEST_F(GameWindows, TheGameEndSavesNothingAndLaysABlockerThatGoesWithIt)
{
    // The flag and the clock start out different, so if opening saved the clock, the flag would
    // turn true and the check below would see it.
    SavedClockRunning = false;
    GameState.clockRunning = true;
    TPanelWindow* end = Open(mwGameEnd);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_FALSE(SavedClockRunning);
    TGUIeWindow* block = end->ClickBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Z(), kGameEndBlockZ);
    EXPECT_EQ(block->skinNum, 10);
    EXPECT_EQ(block->Width(), kScreenWidth);
    EXPECT_EQ(screen->Root->Count(), 2);
    // Takes the window out directly, without CloseGameWindow. The blocker is a second child of the
    // root, hence the count of 2, and must leave along with its window.
    screen->Root->Remove(end);
    EXPECT_EQ(screen->Root->Count(), 0);
}

TEST_F(GameWindows, TheTutorialEventsKeepTheirNumbers)
{
    EXPECT_EQ(teBtnMarketContracted, kTutorialEventCount - 1);
    // Pinning a number in the middle of the list shows an event added or removed before it, which
    // would shift the ones that follow.
    EXPECT_EQ(teWinWeather, 55);
    EXPECT_EQ(TutorialArrowKindOf(mwMarket), tdwtMarket);
    EXPECT_EQ(TutorialArrowKindOf(mwStatisticsAchievements), tdwtNone);
}

// The OK of a text window, pressed on the screen.
void PressOK(GuiScene& screen)
{
    auto* box = dynamic_cast<TGUIeMessageBox*>(GUITextWindow);
    // A failed ASSERT returns from this helper only; the test that called it carries on.
    ASSERT_NE(box, nullptr);
    const TGUIeButton* ok = box->buttons[0];
    screen.Click(static_cast<int32_t>(ok->X()) + 5, static_cast<int32_t>(ok->Y()) + 5);
    EXPECT_EQ(GUITextWindow, nullptr);
}

TEST_F(GameWindows, ATextWindowsOKGivesBackTheClockItFoundUnlessItKeepsTheGamePaused)
{
    for (const bool running : {false, true})
        for (const bool keepPaused : {false, true}) {
            SCOPED_TRACE(testing::Message() << "running " << running << ", kept paused " << keepPaused);
            GameState.clockRunning = running;
            MissionData->CreateTextWindow("[A MESSAGE]", keepPaused, true);
            EXPECT_FALSE(GameState.clockRunning);
            EXPECT_TRUE(MissionData->isTutorialGUIVisible);
            PressOK(*screen);
            // Of the four cases only one ends with a running clock: it ran before and the message
            // does not keep the game paused.
            EXPECT_EQ(GameState.clockRunning, running && !keepPaused);
            EXPECT_FALSE(MissionData->isTutorialGUIVisible);
            EXPECT_EQ(screen->Root->Count(), 0) << "the box and its blocker are gone";
        }
}

TEST_F(GameWindows, ThePlayersPauseOutlastsTheFarmhousesCannotBeSold)
{
    fixtures::AddPatternImage(*GameImages, "gui_panel_building_130x76", 130, 76, 130, 76, 2);
    fixtures::AddPatternImage(*GameImages, "button_gui_Territory_30x30", 30, 30, 30, 30, 36);
    TBuilding* farmhouse = PlaceAt("SILO", 5, 5);
    BuildingList->ShowControlPanel(farmhouse->buildingProperties.ID);
    TGUIeButton* sell = farmhouse->buttonSellBuilding;
    ASSERT_TRUE(sell && sell->ObjectVisible());

    GameState.clockRunning = false;
    screen->Click(static_cast<int32_t>(sell->X()) + 5, static_cast<int32_t>(sell->Y()) + 5);
    // The click on the sell button is refused with a message, and this must be the only text
    // window so far.
    ASSERT_EQ(windows, std::vector<std::string>{"[GUI BUILDING CAN'T SELL BASE BUILDING]"});
    PressOK(*screen);
    EXPECT_FALSE(GameState.clockRunning) << "the player had paused";

    // Over a pausing window the OK leaves the clock to that window, which gives back the running one.
    GameState.clockRunning = true;
    Open(mwBank);
    screen->Click(static_cast<int32_t>(sell->X()) + 5, static_cast<int32_t>(sell->Y()) + 5);
    PressOK(*screen);
    EXPECT_FALSE(GameState.clockRunning) << "the bank is still open";
    CloseGameWindow(mwBank);
    // The message box opened while the bank had the clock stopped. What the box found then must
    // not replace the true that the bank saved, or this closing would leave the game paused.
    EXPECT_TRUE(GameState.clockRunning);
}

TEST_F(GameWindows, AFieldPanelsHintNeverShowsThroughAWindowOverIt)
{
    fixtures::AddPatternImage(*GameImages, "gui_panel_territory_130x76", 130, 76, 130, 76, 2);
    fixtures::AddPatternImage(*GameImages, "button_gui_Territory_30x30", 30, 30, 30, 30, 40);
    fixtures::AddPatternImage(*GameImages, "button_gui_TerritoryWarn_18x18", 18, 18, 18, 18, 20);
    TGUIHintOnTimer hints;
    // The timer runs on the screen's queue every 500 ms, so each Advance(500) below is long enough
    // for a tick. The hints object is declared first and so outlives the timer whose callback
    // refers to it.
    platform::TWindowTimer timer{500, true, screen->Queue};
    timer.OnTimer = [&hints](platform::TWindowTimer& sender) { hints.OnTimer(sender); };
    TTerritory& field = Field(5, 5, 4, 4);
    TerritoryList->ShowControlPanel(field.properties.ID);
    const TGUIeButton* sell = field.buttonTerritorySell;
    ASSERT_TRUE(sell && sell->ObjectVisible() && !sell->HintText.empty());
    const int32_t x = static_cast<int32_t>(sell->X()) + 5, y = static_cast<int32_t>(sell->Y()) + 5;
    screen->Root->MouseMove(x, y);
    screen->Advance(500);
    ASSERT_NE(GUIHint, nullptr);
    EXPECT_EQ(GUIHint->MessageLabel()->OutText(), sell->HintText);

    // A window opened over the button: its empty spot shows nothing, at once and at the next tick.
    TPanelWindow* bank = Open(mwBank);
    // Moves the window instead of the mouse: the pointer stays where it was and now lies 20 pixels
    // right and 40 down from the window's corner, over the bank and no longer over the sell
    // button.
    bank->SetX(static_cast<float>(x - 20));
    bank->SetY(static_cast<float>(y - 40));
    screen->Frame();
    EXPECT_EQ(GUIHint, nullptr);
    screen->Advance(500);
    EXPECT_EQ(GUIHint, nullptr);
    CloseGameWindow(mwBank);
    screen->Advance(500);
    EXPECT_NE(GUIHint, nullptr) << "the window gone, the button's hint is back";
}

} // namespace
} // namespace quorvane::fixtures
