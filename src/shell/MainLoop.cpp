/*
 * Drives the game from one call per frame to the finished picture. RunFrame connects the graphics,
 * lets the timer run, brings the map layers and open windows up to date, fills the GUI and HUD
 * targets and then renders the scene. ProcessGameTick moves the world and the clock, while
 * RenderFrame puts the prepared targets on the screen from back to front. The order matters,
 * because a target has to be filled before the scene draws it. What is shown follows shared state:
 * MissionData, the window pointers and the preview flags of the map tools.
 */
#include "shell/MainLoop.h"

#include "core/UGameVariables.h"
#include "core/GfxImages.h"
#include "core/GfxSpriteUtils.h"
#include "core/USoundMusic.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUI.h"
#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxEvents.h"
#include "platform/gfx/GfxRenderTargets.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpBank.h"
#include "screens/UGUIpMission.h"
#include "simulation/GameClock.h"
#include "shell/GfxTimer.h"
#include "shell/MapMouseTools.h"
#include "shell/UMain.h"
#include "simulation/UBuildings.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"
#include "simulation/UTod.h"
#include "simulation/UVehicles.h"

#include <algorithm>

namespace quorvane {

namespace {

// A render target drawn over the whole screen in white with the alpha.
void DrawTargetOverScreen(platform::TGfxRenderTargetTexture* target, uint32_t alpha = 255)
{
    if (!target || !GameCanvas)
        return;
    GameCanvas->UseTexture(target, platform::QuadBounds(0.0f, 0.0f, 1.0f, 1.0f));
    // The cap keeps the alpha inside its byte: 256 shifted left by 24 would drop out of the 32
    // bits and leave 0, so the layer would vanish instead of staying opaque.
    GameCanvas->TexMap(
        platform::QuadBounds(0.0f, 0.0f, static_cast<float>(DisplaySize.x), static_cast<float>(DisplaySize.y)),
        platform::Colors4((std::min<uint32_t>(alpha, 255) << 24) | 0xFFFFFF), platform::beNormal);
}

void DrawScreenTarget(int32_t index)
{
    DrawTargetOverScreen(GameRenderTargets ? GameRenderTargets->GetTexture(index) : nullptr);
}

void DrawGuiLayer()
{
    DrawScreenTarget(kGUIRenderTarget);
}
void DrawHudLayer()
{
    DrawScreenTarget(kHUDRenderTarget);
}

bool InMission()
{
    return MissionData && MissionData->GameMainArea() == gmaMission;
}

// The fade of the object layer and one step of the ground tint by the view mode.
void StepMapLayers()
{
    TMissionData& mission = *MissionData;
    if (mission.showAnimatedLayerWithAlpha) {
        // The fade moves by 5 a frame, so going from 255 to a minimum of 100 takes 31 frames. A
        // value off that grid can pass its end by up to 4, such as 252 to 257; DrawLevelLayers
        // clamps it.
        if (mission.targetAlphaOnAnimatedLayer > mission.minAlphaOnAnimatedLayer)
            mission.targetAlphaOnAnimatedLayer -= 5;
    } else if (mission.targetAlphaOnAnimatedLayer < 255) {
        mission.targetAlphaOnAnimatedLayer += 5;
    }
    uint8_t mode = 0;
    uint8_t v = 255;
    // Soil quality wins when both views are switched on.
    if (mission.showSoilQuality) {
        mode = 1;
    } else if (mission.showOwnedTerritory) {
        mode = 2;
        v = 65;
    }
    // Once colorTargetReached is set the tint stands still, so a new view mode shows only after
    // the flag is cleared.
    if (!mission.colorTargetReached)
        UpdateGroundTint(mode, v, 255, 255, 255, v, 255);
}

// One cell image of 64 x 32 at the cell's place on the screen, scaled by the zoom.
void DrawCellImage(const TGfxImage* image, int32_t pattern, int32_t x, int32_t y, uint32_t colour,
                   platform::TBlendingEffect effect)
{
    // The scroll is in unzoomed map pixels and is taken off before scaling: a cell at 640 with the
    // scroll at 600 and a zoom of 0.5 lands at screen x 20.
    const auto z = static_cast<float>(MapZoom);
    DrawPatternScaled(GameCanvas.get(), image, pattern, static_cast<float>(MapToScreenX(x, y) - MapScrollX) * z,
                      static_cast<float>(MapToScreenY(x, y) - MapScrollY) * z, z, z, false, false, false,
                      platform::Colors4(colour), effect);
}

template <class Fn>
void ForEachCellOf(tMapCoordinate first, tMapCoordinate second, Fn&& fn)
{
    // The corners are copies, so ordering them here leaves the caller's drag as it was. Both end
    // cells are visited: X from 3 to 5 gives three columns.
    NormalizeMapRect(first, second);
    for (int32_t x = first.X; x <= second.X; ++x)
        for (int32_t y = first.Y; y <= second.Y; ++y)
            fn(x, y);
}

} // namespace

void DrawLevelLayers()
{
    if (!MissionData)
        return;
    platform::TGfxRenderTargets* targets = MissionData->GameTargetsOfLevel.get();
    DrawTargetOverScreen(targets->GetTexture(0));
    DrawTargetOverScreen(targets->GetTexture(1),
                         static_cast<uint32_t>(std::clamp(MissionData->targetAlphaOnAnimatedLayer, 0, 255)));
}

void DrawHudOverlay()
{
    if (!MissionData || !GameImages)
        return;
    const TGfxImage* marker = GameImages->GetImage("Map.asvfmarker_64x32");
    constexpr uint32_t kMarkerColour = 0xF0FFFFFF;
    // At most one preview is drawn, tried in the order territory, road, building; the plain cursor
    // marker appears only when none of them is valid.
    if (TerritoryDragValid) {
        ForEachCellOf(DragStartCell, DragCurrentCell, [marker](int32_t x, int32_t y) {
            DrawCellImage(marker, IsFreeToBuildAt(x, y, false) ? 0 : 1, x, y, kMarkerColour, platform::beNormal);
        });
    } else if (RoadPreviewValid) {
        const TGfxImage* road = GameImages->GetImage(CountryArchiveName() + PlayerCommand.roadImageName);
        ForEachCellOf(PlayerCommand.fromPos, PlayerCommand.toPos, [marker, road](int32_t x, int32_t y) {
            if (IsFreeToBuildRoadAt(x, y))
                DrawCellImage(road, 0, x, y, kMarkerColour, platform::beNormal);
            else
                DrawCellImage(marker, 1, x, y, kMarkerColour, platform::beNormal);
        });
    } else if (BuildingPreviewValid) {
        ForEachCellOf(PlayerCommand.fromPos, PlayerCommand.toPos, [marker](int32_t x, int32_t y) {
            int32_t pattern = 0;
            // State 2 concerns the footprint as a whole, so all its cells take pattern 1. In state
            // 3 each cell is tested again to show which ones are in the way.
            if (BuildingPlacementState == 2)
                pattern = 1;
            else if (BuildingPlacementState == 3)
                pattern = IsFreeToBuildAt(x, y, false) ? 0 : 1;
            DrawCellImage(marker, pattern, x, y, kMarkerColour, platform::beNormal);
        });
    } else {
        int32_t cellX = 0, cellY = 0, rawX = 0, rawY = 0;
        ScreenToMapPos(static_cast<float>(MouseX), static_cast<float>(MouseY), cellX, cellY, rawX, rawY, false);
        DrawCellImage(marker, 0, cellX, cellY, 0xAAFFFFFF, platform::beSrcColor);
    }
}

int FrameLimitForGameSpeed(int gameSpeed)
{
    switch (gameSpeed) {
    case 1: return 35;
    case 10: return 45;
    default: return 60;
    }
}

void RunFrame()
{
    // Without a connected device the whole frame is dropped, the timer's processing included, so
    // no game tick runs from it either.
    if (!platform::GfxConnect() || !GameDevice || !GameDevice->Connect())
        return;
    ShowMainWindowOnce();
    MainTimer.Process();

    if (MissionData) {
        StepMapLayers();
        // Window positions and contents are brought up to date before GUIRoot->Render below,
        // otherwise the GUI target would hold the state of the frame before.
        if (!GUIMainMenu) {
            ScrollByRightDrag();
            if (GUIMission)
                GUIMission->RefreshData();
            if (TerritoryList)
                TerritoryList->RefreshGUIPositions();
            if (BuildingList)
                BuildingList->RefreshGUIPositions();
            if (TGUIpBank* bank = OpenBank(); bank && bank->doGUIRefresh)
                bank->RefreshData();
        }
        if (InMission())
            MissionData->RenderLevel();
        MissionData->RefreshProductionGUI();
    }

    platform::TGfxDevice& device = *GameDevice;
    if (GameRenderTargets) {
        if (GUIRoot)
            GUIRoot->Render(&device, GameRenderTargets->GetTexture(kGUIRenderTarget));
        // The medal layer shares the GUI target and comes after the GUI root, so that the popup
        // lies over the windows.
        device.RenderTo(0, false, GameRenderTargets->GetTexture(kGUIRenderTarget),
                        [] { MainEvents.RenderLayerMedalGot(); });
        device.RenderTo(0, true, GameRenderTargets->GetTexture(kHUDRenderTarget), [] { MainEvents.RenderLayerHud(); });
    }
    device.Render(0xFF000000, [] { MainEvents.RenderEvent(); });
    // Cleared last, so that a request for a forced refresh lasts through all the drawing above.
    if (MissionData)
        MissionData->forceRefresh = false;
}

void ProcessGameTick()
{
    const int limit = FrameLimitForGameSpeed(GameState.gameSpeed);
    if (MainTimer.MaxFPS() != limit)
        MainTimer.SetMaxFPS(limit);
    // The main menu, a stopped clock, a confirmation or a message box holds the world still.
    // Objects, clock and music checks pause together, so they stay in step.
    if (!GUIMainMenu && GameState.clockRunning && !GUIConfirm && !GUIMenuMessageBox) {
        if (MissionData && MissionData->SpriteEngineOfLevel[1])
            MissionData->SpriteEngineOfLevel[1]->Move(GameState.gameSpeed);
        AdvanceGameClock();
        CheckNightMusic();
        CheckFastForwardMusic();
    }
    // Stands outside the pause test, so the HUD control window goes on refreshing while the clock
    // is stopped.
    if (GUIMission && GUIMission->MissionGUIWindow[kHUDControlSlot])
        GUIMission->MissionGUIWindow[kHUDControlSlot]->doGUIRefresh = true;
}

void RenderFrame()
{
    if (InMission()) {
        // The computer farmer's machines are heard at half the player's volume.
        if (VehicleList)
            VehicleList->SetNewSoundVolumes(1.0f);
        if (VehicleListAI)
            VehicleListAI->SetNewSoundVolumes(0.5f);
        // Later layers cover earlier ones: the HUD markers lie on the map and the GUI over both.
        // Outside a mission only the GUI is drawn.
        DrawLevelLayers();
        UpdateDayNightTint(false);
        DrawHudLayer();
    }
    DrawGuiLayer();
}

} // namespace quorvane
