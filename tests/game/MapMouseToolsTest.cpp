/*
 * Checks the map's mouse tools at two levels: the cell rules for roads, footprints and dragged
 * areas are called directly, while the tools themselves are driven by mouse events. In the driven
 * tests a command is chosen first, then the mouse is pressed or moved, and the outcome is read
 * from program globals such as PlayerCommand and the scroll position. Each result therefore
 * depends on the order of the events before it.
 */
#include "game/InputFixture.h"

#include "core/rtl/FileUtils.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace quorvane::fixtures {
namespace {

class MapMouseTools : public InputWorld {};

TEST_F(MapMouseTools, ARoadRunsTwoCellsWideAlongTheLongerAxis)
{
    struct TCase {
        tMapCoordinate start, end, topLeft, bottomRight;
        int32_t length;
    };
    // The second lane is the start cell's X or Y plus one, whichever way the drag drifts. Dragging
    // from (10, 10) to (7, 16) goes 3 left and 6 down, so it runs along Y over X 10 to 11 and Y 10
    // to 16, not over X 9 to 10.
    const TCase cases[] = {
        {{10, 10, -1}, {14, 11, -1}, {10, 10, -1}, {14, 11, -1}, 5},
        // Exactly diagonal: along Y.
        {{10, 10, -1}, {12, 12, -1}, {10, 10, -1}, {11, 12, -1}, 3},
        {{10, 10, -1}, {7, 16, -1}, {10, 10, -1}, {11, 16, -1}, 7},
        {{10, 10, -1}, {4, 9, -1}, {4, 10, -1}, {10, 11, -1}, 7},
        // A click is a 2 x 1 segment, charged as 2.
        {{10, 10, -1}, {10, 10, -1}, {10, 10, -1}, {11, 10, -1}, 2},
    };
    for (const TCase& c : cases) {
        const tRoadSegment segment = RoadSegmentOf(c.start, c.end);
        EXPECT_EQ(segment.topLeft, c.topLeft) << c.end.X << "," << c.end.Y;
        EXPECT_EQ(segment.bottomRight, c.bottomRight) << c.end.X << "," << c.end.Y;
        // The length counts both end cells: X 10 to 14 gives 5.
        EXPECT_EQ(RoadSegmentLength(segment.topLeft, segment.bottomRight), c.length) << c.end.X << "," << c.end.Y;
    }
}

TEST_F(MapMouseTools, ASegmentIsConnectedWhenBothCellsBeyondOneEndCarryRoad)
{
    struct TCase {
        tRoadSegment segment;
        std::vector<tMapCoordinate> roads;
        bool connected;
    };
    // This one covers X 10 to 11 and Y 10 to 12, so its ends are met from rows 9 and 13. The other
    // covers X 10 to 14 and Y 10 to 11 and is met from columns 9 and 15. One road cell at each end
    // does not connect, nor does a pair along the side.
    const tRoadSegment alongY{{10, 10, -1}, {11, 12, -1}};
    const tRoadSegment alongX{{10, 10, -1}, {14, 11, -1}};
    const TCase cases[] = {
        {alongY, {}, false},
        {alongY, {{10, 9, 0}, {11, 9, 0}}, true},
        {alongY, {{10, 13, 0}, {11, 13, 0}}, true},
        {alongY, {{10, 9, 0}, {11, 13, 0}}, false},
        {alongY, {{9, 10, 0}, {9, 11, 0}}, false},
        {alongX, {{9, 10, 0}, {9, 11, 0}}, true},
        {alongX, {{15, 10, 0}, {15, 11, 0}}, true},
        {alongX, {{15, 10, 0}}, false},
    };
    for (const TCase& c : cases) {
        // Roads from the previous case would connect this one, so the whole map is cleared first.
        for (int32_t x = 0; x < kMapSize; ++x)
            for (int32_t y = 0; y < kMapSize; ++y)
                GroundAt(x, y)->properties.assignedToRoad = roNone;
        for (const tMapCoordinate& cell : c.roads)
            Road(cell.X, cell.Y);
        // The pointer difference prints the index of the failing case.
        EXPECT_EQ(RoadSegmentConnected(c.segment), c.connected) << &c - cases;
        // No cell under the segments is taken here, so placeable and connected agree.
        EXPECT_EQ(RoadSegmentPlaceable(c.segment), c.connected) << &c - cases;
    }
    // Connected over a taken cell: not placeable.
    Road(9, 10);
    Road(9, 11);
    // This cell lies inside the segment, whose left end the two road cells above have just
    // connected.
    GroundAt(12, 10)->properties.assignedToTerritory = 3;
    EXPECT_TRUE(RoadSegmentConnected(alongX));
    EXPECT_FALSE(RoadSegmentPlaceable(alongX));
}

TEST_F(MapMouseTools, AFootprintAndADraggedAreaNeedFreeCellsAndARoad)
{
    const tMapCoordinate from{10, 10, -1}, to{12, 12, -1};
    bool free = false;
    // Here 2 means free cells without a road, 1 free cells beside a road and 3 a taken cell. The
    // area check below answers the same three situations with 4, 0 and 1, and reports free cells
    // separately through its last argument.
    EXPECT_EQ(BuildingFootprintState(from, to), 2);
    EXPECT_EQ(TerritoryAreaState(from, to, free), 4);
    EXPECT_TRUE(free);
    Road(13, 11);
    EXPECT_EQ(BuildingFootprintState(from, to), 1);
    EXPECT_EQ(TerritoryAreaState(from, to, free), 0);
    // A corner cell of the 3 x 3 area is taken; this outweighs the road that still touches it.
    GroundAt(11, 12)->properties.assignedToBuilding = 4;
    EXPECT_EQ(BuildingFootprintState(from, to), 3);
    EXPECT_EQ(TerritoryAreaState(from, to, free), 1);
    EXPECT_FALSE(free);
}

TEST_F(MapMouseTools, TheRoadToolWorksOnlyWhileTheFarmersCentrePlacesARoad)
{
    Road(10, 9);
    Road(11, 9);
    PlayerCommand.Reset();
    PressAt(10, 10);
    MoveTo(11, 13);
    EXPECT_FALSE(RoadToolActive);
    EXPECT_EQ(PlayerCommand.fromPos, kNoCell);
    // Ends the first press, so that the next one starts a new drag with the road command chosen.
    MainFormMouseUp(platform::mbLeft, 0, 0, 0);

    Placing(mcRoad, "[ROAD DIRT]");
    PressAt(10, 10);
    // One cell across and three down runs along Y, and both cells above the segment, (10, 9) and
    // (11, 9), are road.
    MoveTo(11, 13);
    EXPECT_TRUE(RoadToolActive);
    EXPECT_TRUE(RoadEndConnected);
    EXPECT_TRUE(RoadPlacementOk);
    EXPECT_EQ(PlayerCommand.fromPos, (tMapCoordinate{10, 10, -1}));
    EXPECT_EQ(PlayerCommand.toPos, (tMapCoordinate{11, 13, -1}));
    // The preview shows from the move after the first segment.
    EXPECT_FALSE(RoadPreviewValid);
    // Four across and one down turns the segment along X. The same road cells now lie beside it
    // instead of beyond an end, so it is no longer connected.
    MoveTo(14, 11);
    EXPECT_TRUE(RoadPreviewValid);
    EXPECT_FALSE(RoadEndConnected);
    EXPECT_FALSE(RoadPlacementOk);
}

TEST_F(MapMouseTools, ABuildingFootprintFollowsTheMouseWithoutAButton)
{
    Placing(mcBuildings, "[BUILDING SILO]");
    MoveTo(8, 8);
    EXPECT_EQ(PlayerCommand.fromPos, (tMapCoordinate{8, 8, -1}));
    // The silo's footprint is 4 x 3 cells with the mouse cell as its top left: 8 + 4 - 1 = 11 and
    // 8 + 3 - 1 = 10.
    EXPECT_EQ(PlayerCommand.toPos, (tMapCoordinate{11, 10, -1}));
    EXPECT_EQ(BuildingPlacementState, 2);
    EXPECT_EQ(CursorCellX, 8);
    Road(12, 9);
    // The footprint now covers Y 9 to 11, and the road at (12, 9) touches its right side.
    MoveTo(8, 9);
    EXPECT_TRUE(BuildingPreviewValid);
    EXPECT_EQ(PlayerCommand.toPos, (tMapCoordinate{11, 11, -1}));
    EXPECT_EQ(BuildingPlacementState, 1);
}

// Until the territory window is open in buy mode a left drag over bare ground selects no area
// and leaves the move to the hover; the drag still follows the mouse over the area it spans.
TEST_F(MapMouseTools, ADragOutsideTheTerritoryBuyModeSelectsNoArea)
{
    Road(16, 5);
    PressAt(12, 8);
    MoveTo(15, 5);
    EXPECT_FALSE(TerritoryDragValid);
    EXPECT_EQ((std::pair{DragStartCell.X, DragStartCell.Y}), (std::pair{12, 8}));
    EXPECT_EQ((std::pair{DragCurrentCell.X, DragCurrentCell.Y}), (std::pair{15, 5}));
    // The drag went up and to the right, so the copies are sorted into corners (12, 5) and (15,
    // 8), a 4 x 4 area. The drag globals keep their direction.
    tMapCoordinate tl = DragStartCell, br = DragCurrentCell;
    NormalizeMapRect(tl, br);
    EXPECT_EQ((std::pair{tl.X, tl.Y}), (std::pair{12, 5}));
    EXPECT_EQ((std::pair{br.X - tl.X + 1, br.Y - tl.Y + 1}), (std::pair{4, 4}));
    bool free = false;
    EXPECT_EQ(TerritoryAreaState(tl, br, free), 0);
    EXPECT_TRUE(free);
    // The area itself would be allowed, being free and beside the road at (16, 5); only the
    // missing buy mode refuses it.
    EXPECT_FALSE(DragTerritorySelection(true));
    MainFormMouseUp(platform::mbLeft, 0, ScreenX(15, 5), ScreenY(15, 5));
    // Without the button the drag no longer follows the mouse.
    MoveTo(18, 2);
    EXPECT_EQ(DragCurrentCell.X, 15);
    EXPECT_FALSE(DragTerritorySelection(true));
}

TEST_F(MapMouseTools, ARightOrCtrlDragMovesTheViewAgainstTheDrag)
{
    SetZoom(0.5);
    // Starting well inside the map keeps the scroll from being refused at the edge.
    GroundAt(15, 15)->SetScreenCenteredThisObject();
    for (const auto& [button, shift] :
         {std::pair{platform::mbRight, TShiftState{0}}, {platform::mbLeft, platform::ssCtrl}}) {
        const int32_t scrollX = MapScrollX, scrollY = MapScrollY;
        MainFormMouseMove(500, 400);
        MainFormMouseDown(button, shift, 500, 400);
        EXPECT_TRUE(screen->Root->MouseButtonRightPressed);
        MainFormMouseMove(510, 396);
        ScrollByRightDrag();
        // The mouse moved by (10, -4). Divided by the zoom of 0.5 that is (20, -8) on the map, and
        // the view goes the opposite way.
        EXPECT_EQ(MapScrollX, scrollX - 20);
        EXPECT_EQ(MapScrollY, scrollY + 8);
        EXPECT_EQ(RightDragLast.x, 510);
        EXPECT_EQ(RightDragLast.y, 396);
        // No move since the last step: nothing.
        ScrollByRightDrag();
        EXPECT_EQ(MapScrollX, scrollX - 20);
        MainFormMouseUp(button, shift, 510, 396);
        EXPECT_FALSE(screen->Root->MouseButtonRightPressed);
    }
}

TEST_F(MapMouseTools, ADragThatWouldBringTheMapOffTheCentreDoesNotScroll)
{
    GroundAt(0, 0)->SetScreenCenteredThisObject();
    const int32_t scrollX = MapScrollX, scrollY = MapScrollY;
    MainFormMouseMove(500, 400);
    MainFormMouseDown(platform::mbRight, 0, 500, 400);
    MainFormMouseMove(700, 600);
    const float pointX = float(screen->Root->ScreenWidth / 2 + 500 - 700);
    const float pointY = float(screen->Root->ScreenHeight / 2 + 400 - 600);
    // Makes sure the drag really would put a point left of the map at the centre; otherwise the
    // checks below would prove nothing.
    ASSERT_LT(ScreenToMapX(pointX, pointY), 0);
    ScrollByRightDrag();
    EXPECT_EQ(MapScrollX, scrollX);
    EXPECT_EQ(MapScrollY, scrollY);
    // The refused movement is still used up, so it does not pile up and jump the view on a later
    // step.
    EXPECT_EQ(RightDragLast.x, 700);
    EXPECT_EQ(RightDragLast.y, 600);
}

TEST_F(MapMouseTools, ResetViewStateStartsTheViewAfresh)
{
    const fixtures::TempFolder folder("view-state");
    // File names are appended directly to this folder, so it needs the closing slash.
    UserDataFolder = folder.path.string() + "/";
    MapZoom = 0.6;
    CursorCellX = 4;
    CursorCellY = 5;
    NightMusicFlag = true;
    FastForwardMusicFlag = true;
    ResetViewState();
    EXPECT_EQ(MapZoom, 1.0);
    EXPECT_EQ(CursorCellX, -1);
    EXPECT_EQ(CursorCellY, -1);
    EXPECT_FALSE(NightMusicFlag);
    EXPECT_FALSE(FastForwardMusicFlag);
    EXPECT_FALSE(AutosaveExists);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // reset looks for it.
    std::ofstream(folder.path / "autosave.dat") << "x";
    ResetViewState();
    EXPECT_TRUE(AutosaveExists);
}

} // namespace
} // namespace quorvane::fixtures
