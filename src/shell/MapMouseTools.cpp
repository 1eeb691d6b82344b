/*
 * Turns mouse drags on the map into a territory selection, a road segment, a building footprint or
 * a scrolled view. The three placement tools first check that their window and mode are active,
 * then write their result to PlayerCommand, the territory window or the preview flags. Cheap flags
 * are renewed on each call, while the costly cell checks wait until the caller reports a new cell
 * through moved. The tools share DragStartCell, so only one of them can use it at a time.
 */
#include "shell/MapMouseTools.h"

#include "core/UBuildings.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUI.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpTerritory.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"

#include <cstdlib>

namespace quorvane {

tMapCoordinate DragStartCell = kNoCell;
tMapCoordinate DragCurrentCell = kNoCell;
tScreenPoint RightDragLast;

namespace {

bool IsSet(const tMapCoordinate& cell)
{
    return cell.X != -1 && cell.Y != -1;
}

// The left button is held on the map: no GUI element took the press.
bool LeftDragOnMap()
{
    return GUIRoot && GUIRoot->MouseButtonLeftPressed && !GUIRoot->Clicked;
}

bool FarmersCenterPlacing(tFarmersCenterMainCategory category)
{
    return GUIFarmersCenter && PlayerCommand.itemType == category;
}

} // namespace

// The shorter axis is replaced by a width of two, the second row or column lying on the positive
// side of the start. From (10,10) to (14,11) the result is (10,10)-(14,11); from (10,10) to (9,6)
// it is (10,6)-(11,10).
tRoadSegment RoadSegmentOf(const tMapCoordinate& start, const tMapCoordinate& end)
{
    tMapCoordinate first{start.X, start.Y, -1};
    tMapCoordinate second{end.X, end.Y, -1};
    if (std::abs(second.Y - first.Y) >= std::abs(second.X - first.X))
        second.X = first.X + 1;
    else
        second.Y = first.Y + 1;
    NormalizeMapRect(first, second);
    return {first, second};
}

bool RoadSegmentConnected(const tRoadSegment& segment)
{
    const tMapCoordinate& tl = segment.topLeft;
    const tMapCoordinate& br = segment.bottomRight;
    // A difference of 1 in X means the segment runs along Y, so the cells above and below it
    // count. For (10,6)-(11,10) these are (10,5) and (11,5), or (10,11) and (11,11). A 2 x 2
    // segment is tested this way too.
    if (br.X - tl.X == 1)
        return (IsRoadAt(tl.X, tl.Y - 1) && IsRoadAt(br.X, tl.Y - 1)) ||
               (IsRoadAt(tl.X, br.Y + 1) && IsRoadAt(br.X, br.Y + 1));
    return (IsRoadAt(tl.X - 1, tl.Y) && IsRoadAt(tl.X - 1, br.Y)) ||
           (IsRoadAt(br.X + 1, tl.Y) && IsRoadAt(br.X + 1, br.Y));
}

bool RoadSegmentPlaceable(const tRoadSegment& segment)
{
    if (!RoadSegmentConnected(segment))
        return false;
    for (std::int32_t x = segment.topLeft.X; x <= segment.bottomRight.X; ++x)
        for (std::int32_t y = segment.topLeft.Y; y <= segment.bottomRight.Y; ++y)
            if (!IsFreeToBuildRoadAt(x, y))
                return false;
    return true;
}

std::int32_t RoadSegmentLength(const tMapCoordinate& fromPos, const tMapCoordinate& toPos)
{
    // Needs ordered corners, as swapped ones give negative differences. The segment
    // (10,10)-(14,11) covers ten cells but counts as 5, because its width is left out.
    if (toPos.Y - fromPos.Y < toPos.X - fromPos.X)
        return toPos.X - fromPos.X + 1;
    return toPos.Y - fromPos.Y + 1;
}

std::uint8_t BuildingFootprintState(const tMapCoordinate& fromPos, const tMapCoordinate& toPos)
{
    // The road is tested first, so a footprint that has no road and is also blocked reports 2, not
    // 3.
    if (!IsRoadAlongArea(fromPos.X, fromPos.Y, toPos.X - fromPos.X + 1, toPos.Y - fromPos.Y + 1))
        return 2;
    for (std::int32_t x = fromPos.X; x <= toPos.X; ++x)
        for (std::int32_t y = fromPos.Y; y <= toPos.Y; ++y)
            if (!IsFreeToBuildAt(x, y, false))
                return 3;
    return 1;
}

bool DragTerritorySelection(bool moved)
{
    if (!LeftDragOnMap() || !TerritoryBuyModeActive())
        return false;
    tMapCoordinate tl = DragStartCell;
    tMapCoordinate br = DragCurrentCell;
    NormalizeMapRect(tl, br);
    // A drag that has not left its first cell is no selection yet, so a plain click shows no
    // preview.
    TerritoryDragValid = tl != br && br.X != -1 && br.Y != -1;
    if (moved) {
        const std::int32_t enableBuyRent = TerritoryAreaState(tl, br, AreaFree);
        TerritoryAreaDragged({tl.X, tl.Y, -1}, br.X - tl.X + 1, br.Y - tl.Y + 1, enableBuyRent);
    }
    return true;
}

bool DragRoadPlacement(bool moved)
{
    // Cleared before the tests, so the flag falls back by itself as soon as the button is released
    // or the window closes and this is called again.
    RoadToolActive = false;
    if (!LeftDragOnMap() || !FarmersCenterPlacing(mcRoad))
        return false;
    RoadToolActive = true;
    const tRoadSegment segment = RoadSegmentOf(DragStartCell, DragCurrentCell);
    // Reads the corner stored by an earlier call, since toPos is written only further down when
    // the cell changed.
    RoadPreviewValid = IsSet(PlayerCommand.toPos);
    if (moved) {
        // Kept apart from RoadPlacementOk, so that an unconnected end can be told from a blocked
        // cell.
        RoadEndConnected = RoadSegmentConnected(segment);
        RoadPlacementOk = RoadEndConnected && RoadSegmentPlaceable(segment);
        PlayerCommand.fromPos = {segment.topLeft.X, segment.topLeft.Y, -1};
        PlayerCommand.toPos = {segment.bottomRight.X, segment.bottomRight.Y, -1};
    }
    return true;
}

bool DragBuildingPlacement(bool moved)
{
    if (!FarmersCenterPlacing(mcBuildings))
        return false;
    BuildingPreviewValid = IsSet(PlayerCommand.fromPos);
    // An open confirmation freezes the footprint where it was chosen; the move still counts as
    // taken.
    if (GUIConfirm)
        return true;
    tBuildingData building;
    if (FindBuildingData(PlayerCommand.itemName.Str(), building) >= 0) {
        std::int32_t cellX = 0, cellY = 0, rawX = 0, rawY = 0;
        ScreenToMapPos(static_cast<float>(MouseX), static_cast<float>(MouseY), cellX, cellY, rawX, rawY, true);
        const tMapCoordinate cell{cellX, cellY, -1};
        // No button is held here: DragStartCell serves as the last cell the footprint was put on.
        // Both corners are inclusive, so a width of 3 at cell 10 ends at 12.
        if (cell != DragStartCell) {
            DragStartCell = cell;
            PlayerCommand.fromPos = cell;
            PlayerCommand.toPos = {cellX + building.widthOnMap - 1, cellY + building.heightOnMap - 1, -1};
        }
    }
    if (moved)
        BuildingPlacementState = BuildingFootprintState(PlayerCommand.fromPos, PlayerCommand.toPos);
    return true;
}

void ScrollByRightDrag()
{
    if (!GUIRoot || !GUIRoot->MouseButtonRightPressed || !MissionData)
        return;
    const tScreenPoint last = RightDragLast;
    if (MouseX == last.x && MouseY == last.y)
        return;
    // The map point that would come to the centre: on a screen 1920 wide, a drag from x 500 to 520
    // gives 960 - 20 = 940. At zoom 2 those 20 pixels scroll the map by 10.
    const auto pointX = static_cast<float>(GUIRoot->ScreenWidth / 2 + last.x - MouseX);
    const auto pointY = static_cast<float>(GUIRoot->ScreenHeight / 2 + last.y - MouseY);
    const std::int32_t cellX = ScreenToMapX(pointX, pointY);
    const std::int32_t cellY = ScreenToMapY(pointX, pointY);
    if (cellX >= 0 && cellX < MissionData->MapSizeX && cellY >= 0 && cellY < MissionData->MapSizeY)
        SetCameraPosition(static_cast<float>(MapScrollX - Round((MouseX - last.x) / MapZoom)),
                          static_cast<float>(MapScrollY - Round((MouseY - last.y) / MapZoom)));
    // Updated even when the move was refused; otherwise the blocked distance would pile up and the
    // view would jump later.
    RightDragLast = {MouseX, MouseY};
}

void ResetViewState()
{
    MapZoom = 1.0;
    CursorCellX = -1;
    CursorCellY = -1;
    NightMusicFlag = false;
    FastForwardMusicFlag = false;
    AutosaveExists = FileExists(UserDataFolder + "autosave.dat");
}

} // namespace quorvane
