/*
 * Drives the tutorial on a headless host and checks its step number, window, text and arrow, and
 * what the steps do to the game. A step is entered either by the Next button or by the event it
 * awaits, which goes through GameView().TutorialEvent; many tests use At to stand just before a
 * step and then send one of the two. The tutorial window, the HUD and GameState are globals of the
 * running game, so the fixture starts a whole game for its test and drops it afterwards. The
 * picture test has no such fixture: it starts its own game, posts clicks to the host and plays
 * frames.
 */
#include "game/HostRunFixture.h"
#include "game/SaveGameFixture.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/SafeFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeMessageBox.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/GameView.h"
#include "simulation/UContracts.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::fixtures {
namespace {

// A tutorial game on the headless host at 1100 x 768, its tutorial window at step 0.
class GUIpTutorial : public ProgramStateTest {
protected:
    void SetUp() override
    {
        ProgramStateTest::SetUp();
        LinkBuiltContent();
        game = std::make_unique<THeadlessGame>();
        tHeadlessGameSetup setup;
        setup.seed = 3;
        setup.tutorial = true;
        setup.screenWidth = 1100;
        setup.screenHeight = 768;
        // Summaries stay open, since the test of the last steps closes the monthly summary with
        // its own OK click.
        setup.closeSummaries = false;
        std::string error;
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can use
        // GUITutorial without asking again.
        ASSERT_TRUE(game->Start(setup, error)) << error;
        ASSERT_NE(GUITutorial, nullptr);
    }
    void TearDown() override
    {
        // The game goes first, while what the base fixture set up still stands. After a failed
        // SetUp the pointer may be null, which reset accepts.
        game.reset();
        ProgramStateTest::TearDown();
    }

    static TGUIpTutorial& Tutorial() { return *GUITutorial; }
    static void At(std::int32_t step)
    {
        // Sets the step without Next or an event, so everything before it is skipped; ShowWin then
        // brings the window and the arrow in line with it. To test entering step n, call At(n - 1)
        // and go on the regular way.
        Tutorial().FFuncIndex = step;
        Tutorial().ShowWin();
    }
    // A release as the root delivers it.
    static void Click(TGUIObject* button)
    {
        const TGUI::TEventScope scope(*GUIRoot);
        // The handler is called directly, with no hit test and no press before it, so a button
        // whose down state matters has to be set down first.
        button->FMouseUpEvent(button, 0, 0, platform::mbLeft, 0);
    }
    static void Next() { Click(Tutorial().buttonNext); }
    // The game reports the event as its objects do, through the view.
    static void Raise(tTutorialEvent event) { GameView().TutorialEvent(event); }

    static std::string Text() { return Tutorial().FTutorialLabel->OutText(); }
    // The number has three digits with leading zeros: step 11 gives [TUTORIAL TEXT 011].
    static std::string StepText(int step) { return TranslatedName(SafeFormat("[TUTORIAL TEXT %.3d]", step)); }

    std::unique_ptr<THeadlessGame> game;
};

TEST_F(GUIpTutorial, ANewTutorialGameStartsAtTheFirstStepWithItsTextAndTitle)
{
    EXPECT_EQ(Tutorial().FuncIndex(), 0);
    EXPECT_TRUE(Tutorial().ObjectVisible());
    EXPECT_EQ(Text(), StepText(0));
    EXPECT_NE(Text(), "[TUTORIAL TEXT 000]") << "the pack has the text";
    // The title counts from one while the step counts from zero, so step 0 shows (1).
    EXPECT_EQ(Tutorial().FWinName->OutText(), TranslatedName("[TUTORIAL WIN NAME]") + " (1)");
    EXPECT_FALSE(Tutorial().BtnArrow()->ObjectVisible());
    // Centred, above the HUD and every business window, and the clock left running.
    EXPECT_EQ(Tutorial().X(), (1100 - Tutorial().Width()) / 2);
    EXPECT_EQ(Tutorial().Y(), (768 - Tutorial().Height()) / 2);
    EXPECT_EQ(Tutorial().Z(), kTutorialWindowZ);
    EXPECT_EQ(Tutorial().BtnArrow()->Z(), kTutorialArrowZ);
    EXPECT_TRUE(Tutorial().BtnArrow()->Flash());
    GameState.clockRunning = true;
    Next();
    EXPECT_TRUE(GameState.clockRunning) << "the tutorial never stops the clock";
    EXPECT_EQ(Tutorial().FuncIndex(), 1);
    EXPECT_EQ(Tutorial().FWinName->OutText(), TranslatedName("[TUTORIAL WIN NAME]") + " (2)");
}

TEST_F(GUIpTutorial, NextBeforeAnAwaitedStepHidesTheWindowUntilTheEventComes)
{
    At(10);
    // Step 11 awaits an event, so Next cannot enter it: the number stays at 10 and only the window
    // goes.
    Next();
    EXPECT_FALSE(Tutorial().ObjectVisible());
    EXPECT_EQ(Tutorial().FuncIndex(), 10);
    Raise(teBtnBuyTerritory); // early: step 11 awaits the land window
    EXPECT_EQ(Tutorial().FuncIndex(), 10);

    // The HUD's land button opens the land window, which enters step 11.
    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    TGUIeButton* land = column->GUILeftButtonsRentBuySellTerritory;
    // Click sends only the release, so the down state that a real press would leave is set by
    // hand.
    land->SetDown(true);
    Click(land);
    EXPECT_NE(MissionWindows[mwRentBuySellTerritory], nullptr);
    EXPECT_EQ(Tutorial().FuncIndex(), 11);
    EXPECT_TRUE(Tutorial().ObjectVisible());
    EXPECT_EQ(Text(), StepText(11));
    EXPECT_EQ(Tutorial().FWinName->OutText(), TranslatedName("[TUTORIAL WIN NAME]") + " (12)");

    // Step 17 awaits a vehicle ordered, step 18 the ploughing's end: a second order is ignored.
    At(16);
    Raise(teBtnBuyRentUseVehicle);
    EXPECT_EQ(Tutorial().FuncIndex(), 17);
    Raise(teBtnBuyRentUseVehicle);
    EXPECT_EQ(Tutorial().FuncIndex(), 17);
}

TEST_F(GUIpTutorial, ClosingLeavesTheStepAndTheArrowAndTheHUDButtonShowsItAgain)
{
    At(10);
    ASSERT_TRUE(Tutorial().BtnArrow()->ObjectVisible());
    // The button is found by its place among the children, so this index depends on the order in
    // which they are added.
    Click(Tutorial().container->GetItem(2)); // the close button
    EXPECT_FALSE(Tutorial().ObjectVisible());
    EXPECT_TRUE(Tutorial().BtnArrow()->ObjectVisible());

    // A new HUD leaves window and arrow alone.
    CreateGUIMission();
    EXPECT_FALSE(Tutorial().ObjectVisible());
    EXPECT_TRUE(Tutorial().BtnArrow()->ObjectVisible());

    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    // The HUD's button brings back the step that was left and does not start over.
    Click(column->GUILeftButtonsTutorial);
    EXPECT_TRUE(Tutorial().ObjectVisible());
    EXPECT_EQ(Tutorial().FuncIndex(), 10);
}

TEST_F(GUIpTutorial, EnteringAStepRunsItsAction)
{
    // 18 at the fastest speed slows the game down for the player to see the field.
    At(17);
    GameState.gameSpeed = kSpeedFastest;
    Raise(teVehiPlowingEnd);
    EXPECT_EQ(Tutorial().FuncIndex(), 18);
    EXPECT_EQ(GameState.gameSpeed, kSpeedNormal);

    // 84 offers one contract of 2 t of cabbage.
    const std::int32_t contracts = Contracts->Count();
    At(83);
    Raise(teWinContracts);
    ASSERT_EQ(Contracts->Count(), contracts + 1);
    const tContractProperties& offer = Contracts->GetItem(contracts)->properties;
    EXPECT_EQ(offer.contractedType.Str(), "[PRODUCT CABBAGE]");
    EXPECT_EQ(offer.contractedQuantity, 2);
    EXPECT_EQ(offer.status, csAvailable);

    // 86 puts 3 t of first-class cabbage costing 100 into storage.
    At(85);
    Raise(teBtnContractAvailable);
    std::vector<TStorageItem*> lots;
    StorageList->GetStorageItemsByData(FixedString("[PRODUCT CABBAGE]"), qFirstClass, false, lots, true);
    ASSERT_EQ(lots.size(), 1u);
    EXPECT_EQ(lots[0]->properties.quantity, 3);
    // The first cost is per tonne, about 33.33 here, so it is multiplied by the 3 t. The tolerance
    // takes up the rounding of 100 / 3.
    EXPECT_NEAR(static_cast<double>(lots[0]->properties.firstCost * lots[0]->properties.quantity), 100.0, 1e-9);
}

TEST_F(GUIpTutorial, TheLastStepsJumpAMonthShowTheSummaryAndEndInTheMainMenu)
{
    GameState.gameDate = EncodeDateTime(2015, 1, 30, 8, 0, 0, 0);
    At(104);
    Next(); // step 105 awaits the Next button itself
    EXPECT_EQ(Tutorial().FuncIndex(), 105);
    EXPECT_TRUE(Tutorial().ObjectVisible());
    // February 2015 has no 30th, so one month on from 30 January lands on the 28th, with the hour
    // kept.
    EXPECT_DOUBLE_EQ(GameState.gameDate, EncodeDateTime(2015, 2, 28, 8, 0, 0, 0));
    TGUIpMonthlySummary* summary = OpenMonthlySummary();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->FScrDate, 0) << "the summary of the month before the date";

    // Step 106 is entered by closing the summary, not by Next.
    Click(summary->okButton);
    EXPECT_EQ(OpenMonthlySummary(), nullptr);
    EXPECT_EQ(Tutorial().FuncIndex(), 106);

    // Cleared first, so that a true value in the saved file can only come from the tutorial's end.
    GameSettings.tutorialDone = false;
    Next();
    EXPECT_EQ(Tutorial().FuncIndex(), 107);
    EXPECT_NE(GUIMainMenu, nullptr);
    EXPECT_FALSE(GameExists);
    EXPECT_TRUE(GameState.tutorial) << "the flag stays until the next game";
    // Cleared again in memory, so the true value checked below has to come out of the file.
    GameSettings.tutorialDone = false;
    LoadSettingsFile(UserDataFolder + "settings.dat");
    EXPECT_TRUE(GameSettings.tutorialDone);
}

TEST_F(GUIpTutorial, ASettingsFileThatCannotBeWrittenStillEndsTheTutorial)
{
    // A directory under the file's name makes the writing fail. A settings file already there has
    // to go first, as create_directory cannot take its place.
    const std::filesystem::path settings = UserDataFolder + "settings.dat";
    std::filesystem::remove(settings);
    std::filesystem::create_directory(settings);
    GameSettings.tutorialDone = false;
    At(106);
    Next();
    EXPECT_EQ(Tutorial().FuncIndex(), 107);
    // The flag is set in memory even though it could not be saved, so the failure does not hold
    // the player in the tutorial.
    EXPECT_TRUE(GameSettings.tutorialDone);
    EXPECT_FALSE(GameExists);
    ASSERT_NE(GUIMainMenu, nullptr);
    EXPECT_NE(GUIMenuMessageBox, nullptr) << "the player hears of it";
    EXPECT_TRUE(std::filesystem::is_directory(settings));
    for (const auto& entry : std::filesystem::directory_iterator(UserDataFolder))
        EXPECT_EQ(entry.path().filename().string().find("settings.dat.tmp"), std::string::npos)
            << "no half-written file stays: " << entry.path();
}

TEST_F(GUIpTutorial, OutsideATutorialGameEventsDoNothing)
{
    At(10);
    // Only the flag is turned off; the window and its step stay as they are, so the flag alone has
    // to stop the event.
    GameState.tutorial = false;
    Raise(teWinBuyTerritory);
    EXPECT_EQ(Tutorial().FuncIndex(), 10);
    GameState.tutorial = true;
    Raise(teNone);
    EXPECT_EQ(Tutorial().FuncIndex(), 10) << "no event enters a step of the Next button";

    // A tutorial left at the market's step, then a campaign: its market shows no arrow.
    At(50);
    tNewGameChoice campaign;
    campaign.country = "AUSTRALIA";
    std::string error;
    ASSERT_TRUE(StartChosenGame(campaign, error)) << error;
    // The tutorial window outlives the change of game and keeps step 50. It is hidden, not gone,
    // which is why the checks below can still read it.
    EXPECT_FALSE(Tutorial().ObjectVisible());
    EXPECT_FALSE(Tutorial().BtnArrow()->ObjectVisible());
    // In a tutorial game, opening the market at step 50 brings up the arrow, as the arrow test
    // checks. In a campaign the same call must leave it hidden.
    MissionData->CreateGUIMarket();
    ASSERT_NE(GUIMarket, nullptr);
    EXPECT_FALSE(Tutorial().BtnArrow()->ObjectVisible());
    Raise(teBtnMarketSell);
    EXPECT_EQ(Tutorial().FuncIndex(), 50);
}

TEST_F(GUIpTutorial, TheArrowPointsWhereItsStepSays)
{
    TGUIeButton& arrow = *Tutorial().BtnArrow();
    ASSERT_EQ(arrow.PatternWidth(), 70);
    ASSERT_EQ(arrow.PatternHeight(), 55);
    TGUIpMissionWindow* bar = GUIMission->MissionGUIWindow[kHUDControlSlot];
    TGUIpMissionWindow* log = GUIMission->LogWindow();
    TGUIObject* market = nullptr;
    float marketX = 0, marketY = 0;
    struct Case {
        const char* what;
        std::function<void()> act;
        bool visible;
        // These are functions and not numbers, since the market's place is known only once act has
        // opened it. They are called after act.
        std::function<float()> x, y;
        // In radians, by quarter turns; 3.14 is the arrow turned to the left.
        float angle;
    };
    const auto at = [](float v) { return [v] { return v; }; };
    // The cases run in order and lean on each other: a window opened in one is moved or closed in
    // a later one. With the bar at (5, 20), the arrow at (290, 99) lies 285 right of and 79 below
    // the bar's corner; with the log at (212, 588), (527, 518) lies 315 right of and 70 above the
    // log's. Closing a window hides the arrow but leaves its place, so (250, 527) is expected
    // three times running.
    const Case cases[] = {
        {"step 10, the land button", [] { At(10); }, true, at(145), at(290), 3.14f},
        {"step 4, the stores on the control bar at (5, 20)",
         [bar] {
             bar->SetX(5);
             bar->SetY(20);
             At(4);
         },
         true, at(290), at(99), 4.71f},
        {"step 8, the log at (212, 588)",
         [log] {
             log->SetX(212);
             log->SetY(588);
             At(8);
         },
         true, at(527), at(518), 1.57f},
        {"step 25, the farmers centre at (160, 140)",
         [] {
             MissionData->CreateGUIFarmersCenter(nullptr, -1, -1, "");
             ASSERT_NE(GUIFarmersCenter, nullptr);
             GUIFarmersCenter->SetX(160);
             GUIFarmersCenter->SetY(140);
             At(25);
         },
         true, at(250), at(527), 0.0f},
        {"the farmers centre closed", [] { CloseGameWindow(mwFarmersCenter); }, false, at(250), at(527), 0.0f},
        {"step 50 with the market closed: the arrow stays", [] { At(50); }, false, at(250), at(527), 0.0f},
        {"the market opens",
         [&] {
             MissionData->CreateGUIMarket();
             market = GUIMarket;
             ASSERT_NE(market, nullptr);
             // The place is kept at opening, so the later cases can still use it once the window
             // has been dragged or closed. The drag by 40 takes the arrow from marketX + 180 to
             // marketX + 220, where it stays after the close.
             marketX = market->X();
             marketY = market->Y();
         },
         true, [&] { return marketX + 180; }, [&] { return marketY + 45 - 25; }, 3.14f},
        {"the market dragged by (40, 30)",
         [&] {
             // The drag takes hold 300 right of and 5 below the market's corner. The root gets the
             // mouse calls directly, so its pressed flag is set by hand.
             const auto x = static_cast<std::int32_t>(market->X()) + 300;
             const auto y = static_cast<std::int32_t>(market->Y()) + 5;
             GUIRoot->MouseButtonLeftPressed = true;
             GUIRoot->MouseDown(x, y, platform::mbLeft, 0);
             GUIRoot->MouseMove(x + 40, y + 30);
             GUIRoot->MouseUp(x + 40, y + 30, platform::mbLeft, 0);
             EXPECT_EQ(market->X(), marketX + 40);
         },
         true, [&] { return marketX + 40 + 180; }, [&] { return marketY + 30 + 20; }, 3.14f},
        {"the market closed", [] { CloseGameWindow(mwMarket); }, false, [&] { return marketX + 220; },
         [&] { return marketY + 50; }, 3.14f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(arrow.ObjectVisible(), c.visible);
        EXPECT_EQ(arrow.X(), c.x());
        EXPECT_EQ(arrow.Y(), c.y());
        EXPECT_FLOAT_EQ(arrow.Angle(), c.angle);
    }
}

using GUIpTutorialPicture = ProgramStateTest;

// The player presses Next through the first ten steps on the headless host; the tenth points at
// the land button, and the frame is kept as a picture.
TEST_F(GUIpTutorialPicture, StepTenPointsAtTheLandButton)
{
    // The game is local, since this suite's fixture is ProgramStateTest alone and starts none.
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(StartWithPictures(game, {.seed = 3, .tutorial = true, .screenWidth = 1100, .screenHeight = 768}, error))
        << error;
    platform::THeadlessHostWindow& host = game.Host();
    PlayFrames(host);
    ASSERT_NE(GUITutorial, nullptr);
    // Ten presses lead from step 0 to step 10, as none of the steps entered here awaits an event.
    // Each posted click gets a frame to be handled in before the next one is posted.
    for (int step = 0; step < 10; ++step)
        if (PostClick(host, GUITutorial->buttonNext))
            PlayFrames(host, 1);
    ASSERT_EQ(GUITutorial->FuncIndex(), 10);
    ASSERT_TRUE(GUITutorial->ObjectVisible());

    const TGUIeButton& arrow = *GUITutorial->BtnArrow();
    ASSERT_TRUE(arrow.ObjectVisible());
    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_NE(column, nullptr);
    const TGUIeButton& land = *column->GUILeftButtonsRentBuySellTerritory;
    // The point of the arrow, turned to the left, is at its left edge's middle.
    const float tipX = arrow.X(), tipY = arrow.Y() + arrow.PatternHeight() / 2.0f;
    EXPECT_GE(tipX, land.X());
    EXPECT_LE(tipX, land.X() + land.Width() + 10) << "at the land button's right side";
    EXPECT_GE(tipY, land.Y());
    EXPECT_LE(tipY, land.Y() + land.Height());
    // The fatal checks above leave the test first, so no picture is taken at a wrong step or
    // without the arrow.
    EXPECT_TRUE(game.SaveView(PicturePath("tutorial-step-10.png"), 13, 92, 1.0));
}

} // namespace
} // namespace quorvane::fixtures
