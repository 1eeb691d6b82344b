/*
 * Plays one long shopping trip through the farmers centre, mostly by clicks posted to the headless
 * host. It goes from opening the window through advice, a road and a garage to a field's plough
 * order, and ends at the close box. Money and the clock carry over from step to step, so each
 * expected sum includes all earlier purchases. Pictures are saved along the way, two of them in
 * the middle of a placement.
 */
#include "game/FarmersCentreFixture.h"

#include "gui/UGUIeButton.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quorvane::fixtures {
namespace {

class FarmersCenterWalk : public FarmersCentreWalkGame {
protected:
    // A left click on the element as the player gives it, through the host's events.
    void Click(const TGUIObject* element)
    {
        ASSERT_NE(element, nullptr);
        // Eight pixels in from the top left corner, where the fixture's own version takes the
        // middle and first asserts that the element shows.
        const auto x = static_cast<std::int32_t>(element->X()) + 8;
        const auto y = static_cast<std::int32_t>(element->Y()) + 8;
        // Reaches the fixture's overload for a screen point; without the using-declaration below,
        // the Click declared here would hide it.
        Click(x, y);
    }
    using FarmersCentreWalkGame::Click;
};

TEST_F(FarmersCenterWalk, ThePlayerShopsAndOrdersThroughTheWindow)
{
    ASSERT_TRUE(GameState.clockRunning);
    Click(HUDButton());
    TGUIpFarmersCenter* fc = Window();
    ASSERT_NE(fc, nullptr);
    EXPECT_FALSE(GameState.clockRunning);

    Click(fc->button_MainCategory[mcVehicles - 1]);
    EXPECT_EQ(fc->farmersCenterCommand.selected_MainCategory, mcVehicles);
    Click(fc->container_SubCategory->container->GetItem(1));
    EXPECT_EQ(fc->farmersCenterCommand.selected_SubCategory, sbVehicles_Plough);
    EXPECT_TRUE(game->SaveView(Shot("farmers-centre-window.png"), 30, 30, 1.0));

    // Advice, asked for and confirmed.
    Click(fc->button_MainCategory[mcPlants - 1]);
    Click(fc->farmersCenterHelperPersonAcceptButton);
    ASSERT_NE(GUIConfirm, nullptr);
    // Button 0 is Yes and button 1 is No, as the fixture's Yes and No use them.
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(GUIConfirm, nullptr);
    // The advice costs 500 of the 20000 the game starts with.
    EXPECT_EQ(GameState.money, 19500);
    EXPECT_FALSE(fc->farmersCenterHelperPersonAcceptButton->ButtonEnabled());

    // A road dragged out on the map while the window waits hidden, then a garage beside it.
    tMapCoordinate start;
    ASSERT_TRUE(FindRoadPlace(start));
    const tMapCoordinate end{start.X + 4, start.Y + 1, -1};
    Click(fc->button_MainCategory[mcRoad - 1]);
    // Pick hands the placement handler a card of its own, so the road's card need not be scrolled
    // into view.
    Pick(fc, "[ROAD DIRT]", true);
    EXPECT_FALSE(fc->ObjectVisible());
    EXPECT_TRUE(HUDButton()->Flash());
    // Centre first: the mouse points below are worked out from the scroll at the time of each
    // call.
    GroundAt(start.X + 2, start.Y + 2)->SetScreenCenteredThisObject();
    MoveTo(start.X, start.Y);
    // Drag's steps are written out here so that the placement state and the picture can be taken
    // while the button is still held.
    MainFormMouseDown(platform::mbLeft, 0, static_cast<float>(ScreenX(start.X, start.Y)),
                      static_cast<float>(ScreenY(start.X, start.Y)));
    MoveTo(end.X - 1, end.Y);
    MoveTo(end.X, end.Y);
    EXPECT_TRUE(RoadPlacementOk);
    EXPECT_TRUE(game->SaveView(Shot("farmers-centre-road.png"), start.X + 2, start.Y + 2, 1.0));
    MainFormMouseUp(platform::mbLeft, 0, static_cast<float>(ScreenX(end.X, end.Y)),
                    static_cast<float>(ScreenY(end.X, end.Y)));
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    EXPECT_EQ(GameState.money, 19500 - 800);
    EXPECT_TRUE(IsRoadCell(end.X, end.Y));

    Click(HUDButton());
    EXPECT_TRUE(fc->ObjectVisible()) << "the HUD button brings the hidden window back";
    // Calling the window back also puts the road tool away, which a finished road alone does not
    // do.
    EXPECT_EQ(PlayerCommand.itemType, mcNone);
    Click(fc->button_MainCategory[mcBuildings - 1]);
    Pick(fc, "[BUILDING GARAGE SMALL]", false);
    GroundAt(start.X + 2, start.Y + 2)->SetScreenCenteredThisObject();
    MoveTo(start.X + 1, start.Y + 2);
    MoveTo(start.X, start.Y + 2);
    EXPECT_EQ(BuildingPlacementState, 1);
    EXPECT_TRUE(game->SaveView(Shot("farmers-centre-garage.png"), start.X + 2, start.Y + 2, 1.0));
    // From and to are the same cell, so this drag amounts to a click on the garage's top left
    // cell.
    Drag({start.X, start.Y + 2, -1}, {start.X, start.Y + 2, -1});
    ASSERT_NE(GUIConfirm, nullptr);
    Click(GUIConfirm->buttons[0]);
    // 19500 less 800 for the road and 8000 for the garage leaves 10700.
    EXPECT_EQ(GameState.money, 19500 - 800 - 8000);
    EXPECT_TRUE(fc->ObjectVisible());

    // Opened as a field's plough button does, the HUD button leaves the command and the field.
    fc->CloseWindow();
    TTerritory& field = Field(4, 5);
    // The quantity 20 is the field's area, 4 x 5 cells.
    fc = Open(FieldJob(mcVehicles, sbVehicles_Plough, 20, fccPlough, true), field.properties.ID);
    ASSERT_NE(fc, nullptr);
    Click(HUDButton());
    // The same window must still be there: over a field's job the HUD button neither closes it nor
    // opens another.
    EXPECT_EQ(Window(), fc);
    EXPECT_EQ(fc->farmersCenterCommand.command, fccPlough);
    EXPECT_EQ(PlayerCommand.selectedTerritoryID, field.properties.ID);
    EXPECT_TRUE(HUDButton()->Down());

    // The close box puts the clock back.
    Click(static_cast<std::int32_t>(fc->X() + fc->Width()) - 22, static_cast<std::int32_t>(fc->Y()) + 17);
    // The window is gone from here on, so fc must not be used any more.
    EXPECT_EQ(GUIFarmersCenter, nullptr);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_FALSE(HUDButton()->Down());
}

} // namespace
} // namespace quorvane::fixtures
