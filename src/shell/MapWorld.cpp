/*
 * Creates and frees the map world through GameWorld. SizeLevelToScreen has to follow CreateMap,
 * because the level targets it fits to the screen are made there.
 */
#include "shell/MapWorld.h"

#include "core/GfxImages.h"
#include "shell/UMain.h"
#include "simulation/GameWorld.h"
#include "simulation/UMap.h"

namespace quorvane {

void CreateMapWorld(platform::TGfxDevice* device, TGfxImages* images, platform::TGfxCanvas* canvas, int32_t sizeX,
                    int32_t sizeY)
{
    GameWorld.CreateMap(device, images, canvas, sizeX, sizeY);
    SizeLevelToScreen();
}

void CreateMapWorld()
{
    CreateMapWorld(GameDevice.get(), GameImages.get(), GameCanvas.get());
}

void ReleaseMapWorld()
{
    GameWorld.ReleaseMap();
}

} // namespace quorvane
