#pragma once

// The window world in the game view, centred on cell (15, 15) at zoom 1, noting the questions
// a release raised.

#include "game/WindowFixture.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpFarmersCenter.h"
#include "shell/MainFormInput.h"
#include "shell/MapMouseTools.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvane::fixtures {

class InputWorld : public WindowWorld {
protected:
    void SetUp() override
    {
        WindowWorld::SetUp();
        MissionData->SetGameMainArea(gmaMission);
        InitRoadData();
        MapZoom = 1.0;
        GroundAt(15, 15)->SetScreenCenteredThisObject();
        GameState.money = 1000000;
    }
    void TearDown() override
    {
        MissionWindows = {};
        RoadDataList.clear();
        WindowWorld::TearDown();
    }

    // The screen point in the middle of the cell.
    static float ScreenX(int32_t x, int32_t y)
    {
        return static_cast<float>((MapToScreenX(x, y) + 32 - MapScrollX) * MapZoom);
    }
    static float ScreenY(int32_t x, int32_t y)
    {
        return static_cast<float>((MapToScreenY(x, y) + 16 - MapScrollY) * MapZoom);
    }

    void MoveTo(int32_t x, int32_t y) { MainFormMouseMove(ScreenX(x, y), ScreenY(x, y)); }
    void PressAt(int32_t x, int32_t y, TMouseButton button = platform::mbLeft, TShiftState shift = 0)
    {
        MoveTo(x, y);
        MainFormMouseDown(button, shift, ScreenX(x, y), ScreenY(x, y));
    }
    // A question the release raised is noted (category, total, item) and taken away unanswered.
    void ReleaseAt(int32_t x, int32_t y, TMouseButton button = platform::mbLeft, TShiftState shift = 0)
    {
        MainFormMouseUp(button, shift, ScreenX(x, y), ScreenY(x, y));
        if (TGUIpConfirm* confirm = GUIConfirm) {
            calls.push_back(fmt::format("confirm {} {} {}", confirm->ID, confirm->ID2, confirm->IDStr));
            GUIConfirm = nullptr;
            screen->Root->Remove(confirm);
        }
    }
    void Road(int32_t x, int32_t y) { GroundAt(x, y)->properties.assignedToRoad = roPlayer; }

    // The farmers centre open in free shopping and hidden, placing the item of the category.
    void Placing(tFarmersCenterMainCategory category, const std::string& item)
    {
        if (!MissionWindows[mwFarmersCenter])
            MissionWindows[mwFarmersCenter] =
                screen->Root->AddNew<TGUIpFarmersCenter>(mcNone, sbAll, false, false, 1, fccNone);
        MissionWindows[mwFarmersCenter]->SetObjectVisible(false);
        PlayerCommand.Reset();
        PlayerCommand.itemType = category;
        PlayerCommand.itemName = item;
    }

    std::vector<std::string> calls;
};

} // namespace quorvane::fixtures
