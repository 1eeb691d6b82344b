/*
 * Routes the window's keyboard and mouse input to the GUI root first and then to the map or the
 * running mission. A press records in the root whether the GUI took it (Clicked) and which buttons
 * are down; later moves and the release read those flags to decide whether a map drag is going on.
 * On the map, a press resets the drag state, moves advance a territory, road or building drag, and
 * the release asks to confirm the purchase. Because handlers can free the GUI root or the mission,
 * both are tested again along the way.
 */
#include "shell/MainFormInput.h"

#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/UTranslate.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUI.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpFarmersCenter.h"
#include "screens/UGUIpMainMenu.h"
#include "shell/MapMouseTools.h"
#include "simulation/GameSpeed.h"
#include "simulation/UBuildings.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"
#include "simulation/UTerritory.h"

#include <cmath>

namespace quorvane {

namespace {

using namespace platform;

bool InMission()
{
    return MissionData && MissionData->GameMainArea() == gmaMission;
}

// The cell under the mouse, held to the map.
tMapCoordinate MouseCell(bool storeAsCursor)
{
    // Works from MouseX and MouseY, which the move handler stores, and not from the coordinates
    // that come with a press.
    std::int32_t cellX = 0, cellY = 0, rawX = 0, rawY = 0;
    ScreenToMapPos(static_cast<float>(MouseX), static_cast<float>(MouseY), cellX, cellY, rawX, rawY, storeAsCursor);
    return {cellX, cellY, -1};
}

// Gives -1 when the list does not exist yet, so callers only test for an id of 0 or more; 0 is a
// valid id.
std::int32_t TerritoryAt(const tMapCoordinate& cell)
{
    return TerritoryList ? TerritoryList->GetIDFromCoordinate(cell.X, cell.Y) : -1;
}
std::int32_t BuildingAt(const tMapCoordinate& cell)
{
    return BuildingList ? BuildingList->GetIDFromCoordinate(cell.X, cell.Y) : -1;
}

std::int32_t ScrollStep()
{
    // The step grows as the view zooms out: 50 at zoom 2, 100 at zoom 1, 200 at zoom 0.5.
    return static_cast<std::int32_t>(Round(100.0 / MapZoom));
}

void Scroll(std::int32_t dx, std::int32_t dy)
{
    SetCameraPosition(static_cast<float>(MapScrollX + dx), static_cast<float>(MapScrollY + dy));
}

// The keys 1 to 4 are the four speed buttons, in their order on the bar.
constexpr std::uint8_t kSpeedOfKey[] = {kSpeedPause, kSpeedNormal, kSpeedFast, kSpeedFastest};

void GameViewKey(TVirtualKey key)
{
    // Reached only in a mission, so MissionData is not null for Escape. A character event arrives
    // with key 0 and ends in the default case.
    switch (key) {
    case VK_ESCAPE: MissionData->CreateGUIMainMenu(); break;
    case VK_LEFT:
    case VK_A: Scroll(-ScrollStep(), 0); break;
    case VK_UP:
    case VK_W: Scroll(0, -ScrollStep()); break;
    case VK_RIGHT:
    case VK_D: Scroll(ScrollStep(), 0); break;
    case VK_DOWN:
    case VK_S: Scroll(0, ScrollStep()); break;
    // The table is indexed by the distance from VK_1, so VK_3 gives index 2, kSpeedFast. A further
    // key here needs an entry in the table too.
    case VK_1:
    case VK_2:
    case VK_3:
    case VK_4:
        // Also while the speed buttons are disabled for want of money.
        ChangeGameSpeed(kSpeedOfKey[key - VK_1]);
        break;
    default: break;
    }
}

// The map's part of a press no GUI element took.
void MapPress(TMouseButton button)
{
    if (!MissionData)
        return;
    // Runs before the button test, so a right or middle press stores the cursor cell as well.
    const tMapCoordinate cell = MouseCell(true);
    if (button != mbLeft)
        return;
    if (InMission()) {
        DragStartCell = cell;
        // With no current cell, the next move counts as a change of cell even when the mouse is
        // still over the pressed one.
        DragCurrentCell = kNoCell;
        TerritoryDragValid = false;
        RoadPreviewValid = false;
        BuildingPreviewValid = false;
        // A road is placed only by the drag that follows this press, never by an earlier one.
        RoadToolActive = false;
        RoadPlacementOk = false;
    }
    // A territory wins over a building on the same cell. A press on neither unpins the panel, and
    // hovering shows panels again.
    if (const std::int32_t territory = TerritoryAt(cell); territory >= 0) {
        TerritoryList->ShowControlPanel(territory);
        PanelJustOpened = true;
    } else if (const std::int32_t building = BuildingAt(cell); building >= 0) {
        BuildingList->ShowControlPanel(building);
        PanelJustOpened = true;
    } else {
        PanelPinned = false;
    }
}

void ConfirmPurchase(tFarmersCenterMainCategory category, std::int32_t quantity, std::int32_t cost)
{
    auto* farmersCenter = dynamic_cast<TGUIpFarmersCenter*>(GUIFarmersCenter);
    if (!farmersCenter || !GUIRoot)
        return;
    // The release comes outside the root's events: a window the purchase frees goes at the end.
    TGUI::TEventScope scope(*GUIRoot);
    farmersCenter->CreateConfirmWindow(ctBuy, category, PlayerCommand.itemName.Str(), cost, quantity);
}

// The end of a road or building placement on the left release.
void MapRelease()
{
    if (RoadToolActive) {
        // A road that starts and ends without any length asks for no purchase.
        if (RoadPlacementOk && GUIFarmersCenter) {
            const std::int32_t length = RoadSegmentLength(PlayerCommand.fromPos, PlayerCommand.toPos);
            if (length > 0)
                ConfirmPurchase(mcRoad, length, GetRoadValue(PlayerCommand.itemName.Str(), 1));
        }
        // Only a loose end gets a message; a placement refused for another reason ends silently.
        // Without a translation the key itself is shown.
        if (!RoadPlacementOk && !RoadEndConnected) {
            const std::string key = "[ROAD END MUST BE CONNECTED TO ANOTHER ROAD]";
            MissionData->CreateTextWindow(Translate ? Translate->GetTR(key) : key, true, true);
        }
    }
    if (BuildingPlacementState == 1 && GUIFarmersCenter)
        ConfirmPurchase(mcBuildings, 1, GetBuildingDataValue(PlayerCommand.itemName.Str(), 1));
}

} // namespace

void MainFormKeyDown(TVirtualKey key, TShiftState shift, char16_t character)
{
    if (!MissionData)
        return;
    // The GUI gets the key without reporting whether it used it, so in a mission the same key also
    // reaches the view below.
    if (GUIRoot) {
        GUIRoot->KeyDown(key, shift);
        if (key == 0)
            GUIRoot->KeyPress(character);
    }
    if (InMission()) {
        GameViewKey(key);
    } else if (key == VK_ESCAPE && GUIMainMenu && GameExists && !GUIMenuMessageBox) {
        // A question of the menu stays until it is answered.
        TGUIpMainMenu::LeaveByEscape();
    }
}

void MainFormKeyUp(TVirtualKey key, TShiftState shift)
{
    if (MissionData && GUIRoot)
        GUIRoot->KeyUp(key, shift);
}

void MainFormMouseDown(TMouseButton button, TShiftState shift, float x, float y)
{
    // The flag stays set while a press is being handled, so a second press arriving from inside a
    // handler is dropped.
    if (!GUIRoot || GUIRoot->SingleClickHandle)
        return;
    TGUI& root = *GUIRoot;
    root.SingleClickHandle = true;
    // Kept for the release, which adds ssDouble to its own shift state from it.
    root.DoubleClickHandle = (shift & ssDouble) != 0;
    root.KeyboardShiftState = shift;
    if (button == mbLeft)
        root.MouseButtonLeftPressed = true;
    else if (button == mbRight)
        root.MouseButtonRightPressed = true;
    else if (button == mbMiddle)
        root.MouseButtonMiddlePressed = true;
    if (button == mbRight || (shift & ssCtrl) != 0)
        RightDragLast = {MouseX, MouseY};
    // Ctrl with any button scrolls as the right button does.
    if ((shift & ssCtrl) != 0) {
        root.MouseButtonLeftPressed = false;
        root.MouseButtonRightPressed = true;
    }
    // Clicked keeps the outcome beyond this call: true means the GUI owns the press, so neither
    // the moves nor the release treat it as a map drag.
    if (root.MouseDown(static_cast<std::int32_t>(Round(x)), static_cast<std::int32_t>(Round(y)), button, shift)) {
        root.Clicked = true;
    } else {
        MapPress(button);
        root.Clicked = false;
    }
    // The root may have gone with the press (a handler that ended the game's GUI).
    if (GUIRoot)
        GUIRoot->SingleClickHandle = false;
}

void MainFormMouseMove(float x, float y)
{
    if (!GUIRoot)
        return;
    MouseX = static_cast<std::int32_t>(Round(x));
    MouseY = static_cast<std::int32_t>(Round(y));
    GUIRoot->MouseMove(MouseX, MouseY);
    if (GUIMainMenu || !MissionData)
        return;
    const tMapCoordinate cell = MouseCell(false);
    // Must be worked out before DragCurrentCell takes the new cell, or no move would ever look
    // like a change.
    const bool moved = cell.X != DragCurrentCell.X || cell.Y != DragCurrentCell.Y;
    if (GUIRoot->MouseButtonLeftPressed && !GUIRoot->Clicked)
        DragCurrentCell = cell;
    // The first drag that reports true ends the move, so the later ones and the hover panels are
    // skipped.
    if (DragTerritorySelection(moved) || DragRoadPlacement(moved) || DragBuildingPlacement(moved))
        return;
    // A pinned panel stops hovering from changing panels. The first move after the press that
    // opened it still passes once, then the block below pins it.
    if (!PanelPinned || PanelJustOpened) {
        if (TerritoryList) {
            TerritoryList->FadePanels();
            TerritoryList->CreateTerritoryBorder(TerritoryAt(cell), false);
        }
        if (BuildingList) {
            BuildingList->FadePanels();
            BuildingList->ShowPanel(BuildingAt(cell), false);
        }
    }
    if (PanelJustOpened) {
        PanelPinned = true;
        PanelJustOpened = false;
    }
}

void MainFormMouseUp(TMouseButton button, TShiftState shift, float x, float y)
{
    if (!GUIRoot)
        return;
    if (GUIRoot->DoubleClickHandle)
        shift |= ssDouble;
    // Has to come before the root's MouseUp and the clearing of the button flags, since it depends
    // on the left button still being marked as pressed. A Ctrl press has cleared that mark, so it
    // buys nothing.
    if (!GUIRoot->Clicked && InMission() && button == mbLeft && GUIRoot->MouseButtonLeftPressed &&
        (shift & (ssCtrl | ssCommand)) == 0)
        MapRelease();
    // The map's release may have freed the root, and so may the root's own MouseUp below.
    if (!GUIRoot)
        return;
    GUIRoot->MouseUp(static_cast<std::int32_t>(Round(x)), static_cast<std::int32_t>(Round(y)), button, shift);
    if (GUIRoot) {
        GUIRoot->MouseButtonLeftPressed = false;
        GUIRoot->MouseButtonRightPressed = false;
    }
}

void MainFormMouseWheel(TShiftState, std::int32_t wheelDelta, std::int32_t x, std::int32_t y, bool& handled)
{
    if (handled || !MissionData)
        return;
    handled = GUIRoot && GUIRoot->MouseWheel(x, y, wheelDelta);
    if (handled)
        return;
    // Only the sign counts: -120 and -240 both zoom out once, and 0 changes nothing yet is still
    // reported as handled.
    if (wheelDelta < 0)
        ZoomOut();
    else if (wheelDelta > 0)
        ZoomIn();
    handled = true;
}

} // namespace quorvane
