#include "simulation/UMissionData.h"

#include "platform/gfx/GfxCanvas.h"
#include "platform/gfx/GfxDevice.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"

#include <algorithm>

namespace quorvane {

TMissionData* MissionData = nullptr;

TMissionData::TMissionData(int32_t AMapSizeX, int32_t AMapSizeY, platform::TGfxDevice* Device)
    : GameTargetsOfLevel(std::make_unique<platform::TGfxRenderTargets>(Device))
{
    SetMapSize(AMapSizeX, AMapSizeY);
}

TMissionData::~TMissionData()
{
    if (MissionData == this)
        MissionData = nullptr;
}

void TMissionData::SetMapSize(int32_t X, int32_t Y)
{
    MapSizeX = X;
    MapSizeY = Y;
    const auto columns = static_cast<size_t>(std::max(X, 0));
    const auto rows = static_cast<size_t>(std::max(Y, 0));
    GroundMap.assign(columns, std::vector<TGround*>(rows, nullptr));
    DeadAllSpriteEngine();
}

void TMissionData::DeadAllSpriteEngine()
{
    if (!EffectList)
        return;
    // Dead only marks: the effects stay in their engine until its next Dead pass.
    for (TEffect* effect : EffectList->Items())
        effect->Dead();
    EffectList->Clear();
}

bool TMissionData::IsPassable(const tMapCoordinate& cell, uint8_t direction) const
{
    if (direction > 3)
        return false;
    const TGround* ground = GroundAt(cell.X, cell.Y);
    return ground && ground->properties.passable[direction];
}

void TMissionData::RenderLevel()
{
    TSpriteEngine* ground = SpriteEngineOfLevel[0].get();
    TSpriteEngine* objects = SpriteEngineOfLevel[1].get();
    platform::TGfxRenderTargetTexture* groundTarget = GameTargetsOfLevel->GetTexture(0);
    platform::TGfxRenderTargetTexture* objectTarget = GameTargetsOfLevel->GetTexture(1);
    if (ground)
        ground->Dead();
    if (forceRefresh && ground && groundTarget && groundTarget->Device()) {
        platform::TGfxCanvas* canvas = ground->Canvas();
        groundTarget->Device()->RenderTo(0, true, groundTarget, [ground, canvas] {
            if (canvas)
                canvas->FillRect(0.0f, 0.0f, static_cast<float>(DisplaySize.x), static_cast<float>(DisplaySize.y),
                                 0xFF000000, platform::beNormal);
            ground->Draw();
        });
        forceRefresh = false;
    }
    if (objects)
        objects->Dead();
    if (objectTarget && objectTarget->Device()) {
        objectTarget->Device()->RenderTo(0, true, objectTarget, [objects] {
            if (objects && objects->Count() > 0)
                objects->Draw();
        });
    }
}

} // namespace quorvane
