#pragma once

// The mouse tools of the map: dragging out a territory to rent or buy, dragging a road and
// positioning a building. Each works while its window is open (the territory window in buy
// mode, the farmers centre with a road or a building in PlayerCommand) and keeps its result in
// the tool flags of the game variables, which the frame's overlay draws. The geometry lives in
// plain functions of the cells.

#include "core/UGameVariables.h"
#include "simulation/TerritoryDeals.h"

#include <cstdint>
#include <string>

namespace quorvane {

// The corners of the drag on the map: where the left press was, and the cell under the mouse
// while the left button is held on the map ((-1, -1) until it moves).
extern tMapCoordinate DragStartCell;
extern tMapCoordinate DragCurrentCell;
// The mouse position at the last step of a right-button (or Ctrl) drag.
struct tScreenPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};
extern tScreenPoint RightDragLast;

// A road segment two cells wide from the press to the mouse, along the longer axis (along Y
// when both are as long), with ordered corners.
struct tRoadSegment {
    tMapCoordinate topLeft;
    tMapCoordinate bottomRight;
};
tRoadSegment RoadSegmentOf(const tMapCoordinate& start, const tMapCoordinate& end);
// Both cells beyond one end of the segment carry a road.
bool RoadSegmentConnected(const tRoadSegment& segment);
// Connected, and every cell free for a road.
bool RoadSegmentPlaceable(const tRoadSegment& segment);
// The cells charged for a segment from fromPos to toPos: its length along its longer axis.
std::int32_t RoadSegmentLength(const tMapCoordinate& fromPos, const tMapCoordinate& toPos);
// A building's footprint from fromPos to toPos: 1 placeable, 2 no road along it, 3 a cell taken.
std::uint8_t BuildingFootprintState(const tMapCoordinate& fromPos, const tMapCoordinate& toPos);

// The tools on a mouse move over the map, moved when the cell under the mouse changed; each is
// true when it is active and took the move.
bool DragTerritorySelection(bool moved);
bool DragRoadPlacement(bool moved);
bool DragBuildingPlacement(bool moved);

// The frame's step of a right-button (or Ctrl) drag: while the button is held and the mouse
// moved since RightDragLast, the view follows the drag unless the point it would bring to the
// screen's centre is off the map; RightDragLast follows the mouse either way.
void ScrollByRightDrag();

// Zoom 1, no cursor cell, the night and fast-forward music off, and whether "autosave.dat" is
// in the user folder: at start-up, before a new game and before a load.
void ResetViewState();

} // namespace quorvane
