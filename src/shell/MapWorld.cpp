#include "shell/MapWorld.h"

#include "core/GfxImages.h"
#include "shell/UMain.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"

#include <memory>

namespace quorvane {

void CreateMapWorld()
{
    ReleaseMapWorld();
    EffectList = new TEffectList();
    GroundList = new TGroundList();
    MissionData = new TMissionData(0, 0, GameDevice);
    for (int32_t tag = 0; tag < 2; ++tag) {
        auto engine = std::make_unique<TSpriteEngine>(nullptr);
        engine->SetTag(tag);
        engine->SetImages(GameImages);
        engine->SetCanvas(GameCanvas);
        MissionData->SpriteEngineOfLevel[static_cast<size_t>(tag)] = std::move(engine);
    }
    SizeLevelToScreen();
}

void ReleaseMapWorld()
{
    delete GroundList;
    GroundList = nullptr;
    // The engines free every map object left, effects included; those leave EffectList.
    delete MissionData;
    MissionData = nullptr;
    delete EffectList;
    EffectList = nullptr;
}

} // namespace quorvane
