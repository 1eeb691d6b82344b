/*
 * Fills the hooks through which the HUD builds its control bar and menu column and other units
 * reach them. Both are looked up in their HUD slots at each call, so no pointer is kept that could
 * outlive a HUD.
 */
#include "shell/HUDBarServices.h"

#include "gui/UGUIeButton.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpMission.h"
#include "screens/UGUIpMissionControl.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "simulation/UMissionData.h"

#include <memory>

namespace quorvane {

namespace {

TGUIpMissionControl* ControlBar()
{
    // The cast also gives null for an empty slot or a window of another type.
    return GUIMission ? dynamic_cast<TGUIpMissionControl*>(GUIMission->MissionGUIWindow[kHUDControlSlot]) : nullptr;
}

TGUIpMissionMenuItems* MenuColumn()
{
    return GUIMission ? dynamic_cast<TGUIpMissionMenuItems*>(GUIMission->MissionGUIWindow[kHUDMenuSlot]) : nullptr;
}

} // namespace

void ConnectHUDBarServices()
{
    HUDHooks.MakeWindow[kHUDControlSlot] = [] { return std::make_unique<TGUIpMissionControl>(); };
    HUDHooks.MakeWindow[kHUDMenuSlot] = [] { return std::make_unique<TGUIpMissionMenuItems>(); };
    MissionHooks.ShowSeason = [](std::uint8_t season) {
        if (TGUIpMissionControl* bar = ControlBar())
            bar->ShowSeason(season);
    };
    GameWindowHooks.ReleaseHUDMenuButton = [](tMissionWindow kind) {
        TGUIpMissionMenuItems* column = MenuColumn();
        if (!column)
            return;
        if (TGUIeButton* button = column->ButtonOf(kind))
            button->SetDown(false);
        // Runs even when the closed window has no button in the column.
        column->RefreshData();
    };
}

} // namespace quorvane
