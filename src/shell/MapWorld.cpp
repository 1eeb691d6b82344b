#include "shell/MapWorld.h"

#include "core/GfxImages.h"
#include "shell/UMain.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UVehicles.h"

#include <memory>

namespace quorvane {

void CreateMapWorld(platform::TGfxDevice* device, TGfxImages* images, platform::TGfxCanvas* canvas, int32_t sizeX,
                    int32_t sizeY)
{
    ReleaseMapWorld();
    EffectList = new TEffectList();
    GroundList = new TGroundList();
    PlantList = std::make_unique<TPlantList>(true);
    WildPlantList = std::make_unique<TPlantList>(true);
    MissionData = new TMissionData(sizeX, sizeY, device);
    for (int32_t tag = 0; tag < 2; ++tag) {
        auto engine = std::make_unique<TSpriteEngine>(nullptr);
        engine->SetTag(tag);
        engine->SetImages(images);
        engine->SetCanvas(canvas);
        MissionData->SpriteEngineOfLevel[static_cast<size_t>(tag)] = std::move(engine);
    }
    SizeLevelToScreen();
}

void CreateMapWorld()
{
    CreateMapWorld(GameDevice.get(), GameImages.get(), GameCanvas.get());
}

void ReleaseMapWorld()
{
    delete GroundList;
    GroundList = nullptr;
    // The vehicles go before the engines, so that their trips and rotors are still there to free.
    for (TVehicleList* list : {VehicleList.get(), VehicleListAI.get()})
        if (list)
            list->Clear();
    if (MissionData)
        for (auto& engine : MissionData->SpriteEngineOfLevel)
            if (engine)
                engine->Dead();
    // The engines free every map object left, effects included; those leave EffectList.
    delete MissionData;
    MissionData = nullptr;
    PlantList.reset();
    WildPlantList.reset();
    delete EffectList;
    EffectList = nullptr;
}

} // namespace quorvane
