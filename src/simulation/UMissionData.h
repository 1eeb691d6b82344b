#pragma once

#include "core/GfxSprite.h"
#include "core/UGameVariables.h"
#include "platform/gfx/GfxRenderTargets.h"

#include <array>
#include <cstdint>
#include <memory>

namespace quorvane {

// The state of the running game that the map draws from: its size, the country, the display
// modes of the map layers, the two sprite engines of the map and their level render targets.
class TMissionData {
public:
    // The level target list is made on the device; the engines are put in by start-up.
    TMissionData(int32_t AMapSizeX, int32_t AMapSizeY, platform::TGfxDevice* Device = nullptr);
    ~TMissionData();
    TMissionData(const TMissionData&) = delete;
    TMissionData& operator=(const TMissionData&) = delete;

    tGameMainAreas GameMainArea() const { return FGameMainArea; }
    void SetGameMainArea(tGameMainAreas Value) { FGameMainArea = Value; }

    // Stores the size and makes GroundMap that many empty cells; then DeadAllSpriteEngine.
    void SetMapSize(int32_t X, int32_t Y);
    // Marks every effect of EffectList dead and empties the list.
    void DeadAllSpriteEngine();
    // False for direction 255 or a cell off the map; else the cell's passable flag.
    bool IsPassable(const tMapCoordinate& cell, uint8_t direction) const;
    // Redraws the ground layer when forceRefresh asks for it, and the object layer every frame.
    void RenderLevel();

    int32_t MapSizeX = 0;
    int32_t MapSizeY = 0;
    bool forceRefresh = false;
    int32_t GameCountryID = -1;
    bool showAnimatedLayerWithAlpha = false;
    int32_t targetAlphaOnAnimatedLayer = 255;
    int32_t minAlphaOnAnimatedLayer = 60;
    bool showSoilQuality = false;
    bool showOwnedTerritory = false;
    bool showBuildingAndTerritoryGui = true;
    bool colorTargetReached = false;
    // [0] the ground cells and way points (Tag 0), [1] every other map object (Tag 1).
    std::array<std::unique_ptr<TSpriteEngine>, 2> SpriteEngineOfLevel;
    // Level target 0 (X8R8G8B8, the ground) and 1 (A8R8G8B8, the objects).
    std::unique_ptr<platform::TGfxRenderTargets> GameTargetsOfLevel;

private:
    tGameMainAreas FGameMainArea = gmaInitializing;
};

extern TMissionData* MissionData;

} // namespace quorvane
