/*
 * Checks the column of eight menu buttons on the mission screen: where the buttons stand, which
 * are enabled, and what a click does to the map views and the current command. Tests make a bare
 * column under the root, or the whole HUD when the wiring between game view, HUD and windows
 * matters. Open windows reach the buttons through RefreshData, while clicks go in as presses at
 * screen positions. Game state, mission data, the window makers and the game view are shared
 * globals, so tests set what they need first and undo the hooks they install.
 */
#include "game/WindowFixture.h"

#include "core/rtl/NumberFormat.h"
#include "gui/UGUIeButton.h"
#include "gui/UGUIeLabel.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMainMenu.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpTutorial.h"
#include "screens/ScreensView.h"
#include "simulation/GameView.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane::fixtures {
namespace {

class GUIpMissionMenuItems : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        // The last button's normal pattern is 32, so 36 patterns leave it a group of four like the
        // others.
        fixtures::AddPatternImage(*GameImages, "btn_main_110x55", 110, 55, 110, 55, 36);
    }

    // Every call adds another column to the root, so a test that needs one column keeps the
    // reference.
    TGUIpMissionMenuItems& Column() { return *screen->Root->AddNew<TGUIpMissionMenuItems>(); }
    // Aims five pixels inside the button's top left corner, so a button at (32, 150) is pressed at
    // (37, 155). Going by position tests the routing as well as the handler.
    void Click(const TGUIObject& button)
    {
        Press(int32_t(button.X()) + 5, int32_t(button.Y()) + 5);
        Release(int32_t(button.X()) + 5, int32_t(button.Y()) + 5);
    }
    // The flags come in container order, so index k here is the button at row k of the column.
    static std::vector<bool> Enabled(const TGUIpMissionMenuItems& column)
    {
        std::vector<bool> enabled;
        for (int32_t i = 0; i < column.container->Count(); ++i)
            enabled.push_back(column.container->GetItem(i)->ObjectEnabled());
        return enabled;
    }
};

TEST_F(GUIpMissionMenuItems, EightButtonsDownTheLeftEdge)
{
    TGUIpMissionMenuItems& column = Column();
    ASSERT_EQ(column.container->Count(), 8);
    // The patterns go up in fours, but 16 is left out between the fourth and fifth button, so they
    // can't be computed from k alone.
    const int32_t patterns[] = {0, 4, 8, 12, 20, 24, 28, 32};
    for (int32_t k = 0; k < 8; ++k) {
        const auto* button = static_cast<const TGUIeButton*>(column.container->GetItem(k));
        EXPECT_EQ(button->X(), 32.0f);
        // Rows are 68 apart: k = 3 gives 354 and the last button stands at 626.
        EXPECT_EQ(button->Y(), 150.0f + 68 * k);
        EXPECT_EQ(button->FPatternNormal, patterns[k]);
        EXPECT_EQ(button->Sticky(), k != 0 && k != 7) << k;
    }
    EXPECT_EQ(column.container->GetItem(5), column.GUILeftButtonsStatisticsAchivement);
}

TEST_F(GUIpMissionMenuItems, AnOpenWindowDisablesTheOthersButNotTheMainMenu)
{
    TGUIpMissionMenuItems& column = Column();
    EXPECT_EQ(Enabled(column), (std::vector<bool>(8, true)));
    Open(mwMarket);
    column.RefreshData();
    EXPECT_TRUE(column.GUILeftButtonsMarket->Down());
    // This button's normal pattern is 12, and its "on" picture lies two further, at 14.
    EXPECT_EQ(column.GUILeftButtonsMarket->Pattern(), 14) << "the open window's button shows itself on";
    EXPECT_EQ(Enabled(column), (std::vector<bool>{true, false, false, true, false, false, false, true}));
    Click(*column.GUILeftButtonsMainMenu);
    EXPECT_NE(dynamic_cast<TGUIpMainMenu*>(GUIMainMenu), nullptr) << "the main menu opens";
    // The menu is taken off the root by hand, so the global that names it has to be cleared too.
    GUIRoot->Remove(GUIMainMenu);
    GUIMainMenu = nullptr;

    CloseGameWindow(mwMarket);
    Open(mwMonthlySummary, "Market");
    column.RefreshData();
    // None of the six middle buttons belongs to this window, so only the first and last stay
    // enabled.
    EXPECT_EQ(Enabled(column), (std::vector<bool>{true, false, false, false, false, false, false, true}));
}

TEST_F(GUIpMissionMenuItems, TheTutorialButtonShowsOnlyInATutorialGame)
{
    for (const bool tutorial : {false, true}) {
        // The flag is set before the column is made, because no RefreshData follows that could
        // bring a later change to the button.
        GameState.tutorial = tutorial;
        TGUIpMissionMenuItems& column = Column();
        EXPECT_EQ(column.GUILeftButtonsTutorial->ObjectVisible(), tutorial);
        if (tutorial) {
            const int sounds = clickSounds;
            Click(*column.GUILeftButtonsTutorial);
            EXPECT_EQ(column.GUILeftButtonsTutorial->ClickSound, 2) << "its own click sound";
            EXPECT_EQ(clickSounds, sounds + 1);
        }
    }
}

// The windows these buttons open come later: each click sounds and calls its opener, and the
// button is up again at once, as no window opened.
TEST_F(GUIpMissionMenuItems, TheLandButtonTurnsTheOwnedLandViewOnAndTheSoilViewOff)
{
    TGUIpMissionMenuItems& column = Column();
    // Both views start on: the click must leave the land view on rather than toggle it, and must
    // turn the soil view off.
    MissionData->showSoilQuality = true;
    MissionData->showOwnedTerritory = true;
    int opened = 0;
    // Stands in for the real window maker. It counts the calls and returns null, so no window
    // opens.
    MissionWindowMakers[mwRentBuySellTerritory] = [&opened](const tWindowArguments&) -> TGUIObject* {
        ++opened;
        return nullptr;
    };
    Click(*column.GUILeftButtonsRentBuySellTerritory);
    // The maker holds a reference to the local counter, so it must leave the table before this
    // test returns.
    MissionWindowMakers[mwRentBuySellTerritory] = nullptr;
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(MissionData->showOwnedTerritory);
    EXPECT_FALSE(MissionData->showSoilQuality);
    EXPECT_TRUE(MissionData->showAnimatedLayerWithAlpha);
}

TEST_F(GUIpMissionMenuItems, ABusinessWindowClearsTheMapViewsAndTheirTint)
{
    TGUIpMissionMenuItems& column = Column();
    MissionData->showOwnedTerritory = true;
    MissionData->showAnimatedLayerWithAlpha = true;
    MissionData->colorTargetReached = true;
    Click(*column.GUILeftButtonsBank);
    EXPECT_FALSE(MissionData->showOwnedTerritory);
    EXPECT_FALSE(MissionData->showAnimatedLayerWithAlpha);
    EXPECT_FALSE(MissionData->colorTargetReached) << "the owned-land tint must fade out again";
}

TEST_F(GUIpMissionMenuItems, AShownFarmersCentreKeepsItsCommandAndAHiddenOneStartsAfresh)
{
    TGUIpMissionMenuItems& column = Column();
    TPanelWindow* centre = Open(mwFarmersCenter);
    column.RefreshData();
    EXPECT_TRUE(column.GUILeftButtonsFarmersCenter->Down());
    EXPECT_FALSE(column.GUILeftButtonsFarmersCenter->Flash());
    EXPECT_EQ(Enabled(column), (std::vector<bool>{true, true, false, false, false, false, false, true}));

    // Values other than the fresh -1 and 0, so that a reset by the click would show.
    PlayerCommand.selectedTerritoryID = 5;
    PlayerCommand.selectedItemCost1 = 120;
    Click(*column.GUILeftButtonsFarmersCenter);
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, 5);
    EXPECT_EQ(PlayerCommand.selectedItemCost1, 120);
    EXPECT_TRUE(column.GUILeftButtonsFarmersCenter->Down()) << "still open";

    // During a placement the window is hidden and its button flashes.
    centre->SetObjectVisible(false);
    column.RefreshData();
    EXPECT_TRUE(column.GUILeftButtonsFarmersCenter->Flash());
    Click(*column.GUILeftButtonsFarmersCenter);
    // With the window hidden, the same click drops the old command: 5 goes back to -1 and 120 to
    // 0.
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, -1);
    EXPECT_EQ(PlayerCommand.selectedItemCost1, 0);
}

// A HUD shown for a new game, or again after the menu, fills its boxes on its first frame,
// before the clock has ticked.
TEST_F(GUIpMissionMenuItems, AShownHUDFillsItsBoxesAtOnce)
{
    InstallScreensView();
    CreateGUIMission();
    auto* bar = dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    ASSERT_TRUE(bar);
    GameState.money = 1234;
    MissionData->SetGameMainArea(gmaMission);
    GUIMission->RefreshData();
    EXPECT_EQ(bar->GUIMoney->OutText(), FormatThousands(1234));
    GameState.money = 4321;
    // Leaving for the menu and coming back must fill the boxes again. The money changed in
    // between, so a box left as it was would still show 1234.
    MissionData->SetGameMainArea(gmaMainMenu);
    MissionData->SetGameMainArea(gmaMission);
    GUIMission->RefreshData();
    EXPECT_EQ(bar->GUIMoney->OutText(), FormatThousands(4321));
    SetGameView(nullptr);
}

// The game's own wiring: the HUD makes both windows, a new
// season shows on the weather button and a closing window releases its menu button.
TEST_F(GUIpMissionMenuItems, TheHUDCarriesTheBarAndTheColumn)
{
    InstallScreensView();
    CreateGUIMission();
    auto* bar = dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]);
    auto* column = dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]);
    ASSERT_TRUE(bar && column);
    GUIMission->RefreshScreenPos();
    EXPECT_EQ(bar->GUIMoney->X(), 5 + 100.0f) << "the bar sits across the middle of the screen";

    MissionData->GameCountryID = -1;
    // Each entry gets the same season, so the expected pattern does not depend on which entry is
    // read.
    MissionData->properties.climateProperties.seasonsInMonths.fill(2);
    MissionData->SetSeason(10, false);
    EXPECT_EQ(bar->GUIWeather->Pattern(), 8);

    Open(mwContracts);
    column->RefreshData();
    EXPECT_TRUE(column->GUILeftButtonsContracts->Down());
    EXPECT_FALSE(column->GUILeftButtonsBank->ObjectEnabled());
    CloseGameWindow(mwContracts);
    // No RefreshData comes between the close and these checks: closing the window must itself
    // release the button and enable the others.
    EXPECT_FALSE(column->GUILeftButtonsContracts->Down());
    EXPECT_TRUE(column->GUILeftButtonsBank->ObjectEnabled());

    ReleaseGUIMission();
    SetGameView(nullptr);
}

} // namespace
} // namespace quorvane::fixtures
