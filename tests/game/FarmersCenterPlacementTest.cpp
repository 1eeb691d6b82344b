/*
 * Drives road and garage placement from the farmers centre window and checks the question asked,
 * the price, the cells covered and the bookings. Each test starts with a new game, the window open
 * and the map centred on a place that suits a road with the garage below it. Pick stages an item,
 * Drag turns map cells into mouse events, and Yes or No answers the question in GUIConfirm. Steps
 * and checks meet in globals such as PlayerCommand and BuildingPlacementState, so their order
 * matters.
 */
#include "game/FarmersCentreFixture.h"

#include "core/UBuildings.h"
#include "screens/UGUIpMission.h"
#include "shell/MainFormInput.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quorvane::fixtures {
namespace {

class FarmersCenterPlacement : public FarmersCentreGame {
protected:
    void SetUp() override
    {
        FarmersCentreGame::SetUp();
        ASSERT_GE(FindBuildingData("[BUILDING GARAGE SMALL]", garage), 0);
        // FindRoadPlace tests a 3 x 5 area below the road, so with another size the place it finds
        // would not suit the garage.
        ASSERT_EQ(garage.widthOnMap, 3);
        ASSERT_EQ(garage.heightOnMap, 5);
        found = FindRoadPlace(start);
        ASSERT_TRUE(found) << "no place for the road";
        // ScreenX and ScreenY use the current scroll, so the place must be in view before its
        // cells become mouse points.
        GroundAt(start.X + 2, start.Y + 2)->SetScreenCenteredThisObject();
        fc = Open();
        ASSERT_NE(fc, nullptr);
    }

    tBuildingData garage;
    tMapCoordinate start;
    bool found = false;
    TGUIpFarmersCenter* fc = nullptr;
};

TEST_F(FarmersCenterPlacement, ARoadIsAskedForByItsLengthAndLaidOnYes)
{
    fc->button_MainCategory[0]->FMouseUpEvent(fc->button_MainCategory[0], 0, 0, platform::mbLeft, 0);
    Pick(fc, "[ROAD DIRT]", true);
    EXPECT_FALSE(fc->ObjectVisible());
    const tMapCoordinate end{start.X + 4, start.Y + 1, -1};
    Drag(start, end);
    ASSERT_NE(GUIConfirm, nullptr);
    EXPECT_EQ(GUIConfirm->ID2, 800);
    EXPECT_NE(GUIConfirm->outText().find(TranslatedName("[COST]") + "800"), std::string::npos);
    Yes();
    for (std::int32_t x = start.X; x <= end.X; ++x)
        for (std::int32_t y = start.Y; y <= end.Y; ++y)
            EXPECT_TRUE(IsRoadCell(x, y)) << x << ", " << y;
    EXPECT_EQ(GameState.money, 20000 - 800);
    EXPECT_EQ(Paid(17), 800);
    EXPECT_FALSE(fc->ObjectVisible());
    // The road tool stays in hand after Yes, so the drags below need no new Pick.
    EXPECT_EQ(PlayerCommand.itemType, mcRoad);

    // The next segment follows on; No forgets its cells.
    Drag({end.X + 1, start.Y, -1}, {end.X + 3, end.Y, -1});
    ASSERT_NE(GUIConfirm, nullptr);
    // Five columns cost 800, so 160 each; the three from end.X + 1 to end.X + 3 make 480.
    EXPECT_EQ(GUIConfirm->ID2, 3 * 160);
    No();
    EXPECT_EQ(PlayerCommand.fromPos, kNoCell);
    EXPECT_EQ(PlayerCommand.toPos, kNoCell);
    EXPECT_FALSE(IsRoadCell(end.X + 1, start.Y));

    // A release over the HUD still asks.
    const TGUIObject* column = GUIMission->MissionGUIWindow[kHUDMenuSlot];
    // Drag has already moved to the end cell; only the release falls on the HUD column.
    Drag({end.X + 1, start.Y, -1}, {end.X + 3, end.Y, -1}, static_cast<std::int32_t>(column->X()) + 40,
         static_cast<std::int32_t>(column->Y()) + 200);
    ASSERT_NE(GUIConfirm, nullptr);
    No();

    // One that meets no road says so.
    game->TakeLines();
    // From start this is columns +5 to +7 and rows +4 to +5, the very segment FindRoadPlace made
    // sure is unconnected.
    Drag({end.X + 1, end.Y + 3, -1}, {end.X + 3, end.Y + 4, -1});
    EXPECT_EQ(GUIConfirm, nullptr);
    EXPECT_EQ(game->TakeLines(), (std::vector<std::string>{
                                     "text paused " + TranslatedName("[ROAD END MUST BE CONNECTED TO ANOTHER ROAD]")}));
}

TEST_F(FarmersCenterPlacement, AGarageStandsWhereARoadServesIt)
{
    const tMapCoordinate at{start.X, start.Y + 2, -1};
    auto category = [this](tFarmersCenterMainCategory c) {
        fc->button_MainCategory[c - 1]->FMouseUpEvent(fc->button_MainCategory[c - 1], 0, 0, platform::mbLeft, 0);
    };
    category(mcBuildings);
    Pick(fc, "[BUILDING GARAGE SMALL]", false);
    // No road along it yet: nothing to ask.
    MoveTo(at.X, at.Y);
    EXPECT_EQ(BuildingPlacementState, 2);
    Drag(at, at);
    EXPECT_EQ(GUIConfirm, nullptr);

    category(mcRoad);
    Pick(fc, "[ROAD DIRT]", true);
    Drag(start, {start.X + 4, start.Y + 1, -1});
    Yes();
    category(mcBuildings);
    Pick(fc, "[BUILDING GARAGE SMALL]", false);
    MoveTo(at.X + 1, at.Y);
    MoveTo(at.X, at.Y);
    // The same cell gave 2 before the road ran along it.
    EXPECT_EQ(BuildingPlacementState, 1);
    // The count before the purchase is also the new building's index afterwards.
    const std::int32_t buildings = BuildingList->Count();
    Drag(at, at);
    ASSERT_NE(GUIConfirm, nullptr);
    EXPECT_EQ(GUIConfirm->ID2, 8000);
    Yes();
    ASSERT_EQ(BuildingList->Count(), buildings + 1);
    for (std::int32_t x = at.X; x < at.X + 3; ++x)
        for (std::int32_t y = at.Y; y < at.Y + 5; ++y)
            EXPECT_EQ(BuildingList->GetIDFromCoordinate(x, y), BuildingList->GetItem(buildings)->buildingProperties.ID);
    EXPECT_EQ(GameState.money, 20000 - 800 - 8000);
    EXPECT_EQ(Paid(12), 8000);
    // Unlike a road, a placed garage ends the tool and brings the window back.
    EXPECT_TRUE(fc->ObjectVisible());
    EXPECT_EQ(PlayerCommand.itemType, mcNone);
    EXPECT_EQ(BuildingPlacementState, 0);
}

} // namespace
} // namespace quorvane::fixtures
