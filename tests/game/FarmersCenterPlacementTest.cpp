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

// A dirt road of five cells along X off a road of the map, and below it the place of a small
// garage (3 x 5) that only that road would serve.
class FarmersCenterPlacement : public FarmersCentreGame {
protected:
    void SetUp() override
    {
        FarmersCentreGame::SetUp();
        ASSERT_GE(FindBuildingData("[BUILDING GARAGE SMALL]", garage), 0);
        ASSERT_EQ(garage.widthOnMap, 3);
        ASSERT_EQ(garage.heightOnMap, 5);
        for (std::int32_t y = 3; y + 9 < MissionData->MapSizeY && !found; ++y)
            for (std::int32_t x = 3; x + 8 < MissionData->MapSizeX && !found; ++x) {
                const tRoadSegment road = RoadSegmentOf({x, y, -1}, {x + 4, y + 1, -1});
                bool nextFree = true;
                for (std::int32_t i = x + 5; i <= x + 7; ++i)
                    nextFree = nextFree && IsFreeToBuildRoadAt(i, y) && IsFreeToBuildRoadAt(i, y + 1);
                found = RoadSegmentPlaceable(road) && nextFree &&
                        !RoadSegmentConnected(RoadSegmentOf({x + 5, y + 4, -1}, {x + 7, y + 5, -1})) &&
                        BuildingFootprintState({x, y + 2, -1}, {x + 2, y + 6, -1}) == 2;
                if (found)
                    start = {x, y, -1};
            }
        ASSERT_TRUE(found) << "no place for the road";
        GroundAt(start.X + 2, start.Y + 2)->SetScreenCenteredThisObject();
        fc = Open();
        ASSERT_NE(fc, nullptr);
    }

    static std::int32_t ScreenX(std::int32_t x, std::int32_t y)
    {
        return static_cast<std::int32_t>((MapToScreenX(x, y) + 32 - MapScrollX) * MapZoom);
    }
    static std::int32_t ScreenY(std::int32_t x, std::int32_t y)
    {
        return static_cast<std::int32_t>((MapToScreenY(x, y) + 16 - MapScrollY) * MapZoom);
    }
    static void MoveTo(std::int32_t x, std::int32_t y)
    {
        MainFormMouseMove(static_cast<float>(ScreenX(x, y)), static_cast<float>(ScreenY(x, y)));
    }
    // A left drag over the map, released at the end cell or at the screen point given.
    static void Drag(const tMapCoordinate& from, const tMapCoordinate& to, std::int32_t releaseX = -1,
                     std::int32_t releaseY = -1)
    {
        MoveTo(from.X, from.Y);
        MainFormMouseDown(platform::mbLeft, 0, static_cast<float>(ScreenX(from.X, from.Y)),
                          static_cast<float>(ScreenY(from.X, from.Y)));
        MoveTo(to.X, to.Y);
        if (releaseX < 0) {
            releaseX = ScreenX(to.X, to.Y);
            releaseY = ScreenY(to.X, to.Y);
        }
        MainFormMouseUp(platform::mbLeft, 0, static_cast<float>(releaseX), static_cast<float>(releaseY));
    }
    void Pick(const std::string& item, bool road)
    {
        auto card = std::make_unique<TGUIeButton>(TGUIeButton::tOptions{});
        card->IDStr = item;
        if (road)
            fc->PickRoadForPlacement(card.get(), 0, 0, platform::mbLeft, 0);
        else
            fc->PickBuildingForPlacement(card.get(), 0, 0, platform::mbLeft, 0);
    }
    void No()
    {
        TGUIpConfirm* confirm = GUIConfirm;
        ASSERT_NE(confirm, nullptr);
        TGUI::TEventScope scope(*GUIRoot);
        confirm->NoButtonClick(confirm->buttons[1], 0, 0, platform::mbLeft, 0);
    }

    tBuildingData garage;
    tMapCoordinate start;
    bool found = false;
    TGUIpFarmersCenter* fc = nullptr;
};

TEST_F(FarmersCenterPlacement, ARoadIsAskedForByItsLengthAndLaidOnYes)
{
    fc->button_MainCategory[0]->FMouseUpEvent(fc->button_MainCategory[0], 0, 0, platform::mbLeft, 0);
    Pick("[ROAD DIRT]", true);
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
    EXPECT_EQ(PlayerCommand.itemType, mcRoad);

    // The next segment follows on; No forgets its cells.
    Drag({end.X + 1, start.Y, -1}, {end.X + 3, end.Y, -1});
    ASSERT_NE(GUIConfirm, nullptr);
    EXPECT_EQ(GUIConfirm->ID2, 3 * 160);
    No();
    EXPECT_EQ(PlayerCommand.fromPos, kNoCell);
    EXPECT_EQ(PlayerCommand.toPos, kNoCell);
    EXPECT_FALSE(IsRoadCell(end.X + 1, start.Y));

    // A release over the HUD still asks.
    const TGUIObject* column = GUIMission->MissionGUIWindow[kHUDMenuSlot];
    Drag({end.X + 1, start.Y, -1}, {end.X + 3, end.Y, -1}, static_cast<std::int32_t>(column->X()) + 40,
         static_cast<std::int32_t>(column->Y()) + 200);
    ASSERT_NE(GUIConfirm, nullptr);
    No();

    // One that meets no road says so.
    game->TakeLines();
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
    Pick("[BUILDING GARAGE SMALL]", false);
    // No road along it yet: nothing to ask.
    MoveTo(at.X, at.Y);
    EXPECT_EQ(BuildingPlacementState, 2);
    Drag(at, at);
    EXPECT_EQ(GUIConfirm, nullptr);

    category(mcRoad);
    Pick("[ROAD DIRT]", true);
    Drag(start, {start.X + 4, start.Y + 1, -1});
    Yes();
    category(mcBuildings);
    Pick("[BUILDING GARAGE SMALL]", false);
    MoveTo(at.X + 1, at.Y);
    MoveTo(at.X, at.Y);
    EXPECT_EQ(BuildingPlacementState, 1);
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
    EXPECT_TRUE(fc->ObjectVisible());
    EXPECT_EQ(PlayerCommand.itemType, mcNone);
    EXPECT_EQ(BuildingPlacementState, 0);
}

} // namespace
} // namespace quorvane::fixtures
