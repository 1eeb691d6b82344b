#include "game/SaveGameFixture.h"

#include "gui/UGUI.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/UGUIpMission.h"
#include "shell/MapMouseTools.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane {
namespace {

// The whole game on the headless host, driven by the host's own input events.
using ScriptedInput = fixtures::SaveGameWorld;

TEST_F(ScriptedInput, ReachesTheRealHandlers)
{
    ASSERT_NE(GUIMission, nullptr);
    ASSERT_TRUE(GUIMission->baseGUI->ObjectVisible());
    platform::THeadlessHostWindow& host = game->Host();
    const auto run = [&] { host.RunPasses(4); };

    // A press on a field of the player opens its panel.
    TTerritory* field = TerritoryList->GetGround(0);
    const tMapCoordinate pos = field->properties.territoryPos;
    GroundAt(pos.X + 1, pos.Y + 1)->SetScreenCenteredThisObject();
    const auto sx = static_cast<int32_t>((MapToScreenX(pos.X + 1, pos.Y + 1) + 32 - MapScrollX) * MapZoom);
    const auto sy = static_cast<int32_t>((MapToScreenY(pos.X + 1, pos.Y + 1) + 16 - MapScrollY) * MapZoom);
    PanelJustOpened = false;
    host.PostMouseMove(sx, sy);
    host.PostMouseDown(platform::mbLeft, sx, sy);
    run();
    EXPECT_TRUE(PanelJustOpened);
    EXPECT_EQ(DragStartCell, (tMapCoordinate{pos.X + 1, pos.Y + 1, -1}));
    host.PostMouseUp(platform::mbLeft, sx, sy);
    run();
    EXPECT_FALSE(GUIRoot->MouseButtonLeftPressed);

    // One on the log's panel opens nothing and starts no drag.
    PanelJustOpened = false;
    DragStartCell = kNoCell;
    const TGUIpMissionLogMessages& log = *GUIMission->LogWindow();
    const auto lx = static_cast<int32_t>(log.X()) + 20;
    const auto ly = static_cast<int32_t>(log.Y()) + 150;
    host.PostMouseMove(lx, ly);
    host.PostMouseDown(platform::mbLeft, lx, ly);
    run();
    EXPECT_TRUE(GUIRoot->Clicked);
    EXPECT_FALSE(PanelJustOpened);
    EXPECT_EQ(DragStartCell, kNoCell);
    host.PostMouseMove(lx + 40, ly - 60);
    host.PostMouseUp(platform::mbLeft, lx + 40, ly - 60);
    run();
    EXPECT_EQ(DragCurrentCell, kNoCell);

    // The wheel zooms out and in again.
    const double zoom = MapZoom;
    host.PostMouseWheel(-120, sx, sy);
    run();
    EXPECT_LT(MapZoom, zoom);
    host.PostMouseWheel(120, sx, sy);
    run();
    EXPECT_DOUBLE_EQ(MapZoom, zoom);
}

} // namespace
} // namespace quorvane
