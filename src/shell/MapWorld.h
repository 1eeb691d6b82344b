#pragma once

#include <cstdint>

namespace quorvane {

namespace platform {
class TGfxCanvas;
class TGfxDevice;
} // namespace platform
class TGfxImages;

// The map's model lists (cells, effects, field and wild plants), the game state of the map size, the ground (Tag 0) and
// object (Tag 1) sprite engines on the images and canvas, and the two level targets sized to the screen.
void CreateMapWorld(platform::TGfxDevice* device, TGfxImages* images, platform::TGfxCanvas* canvas, int32_t sizeX = 0,
                    int32_t sizeY = 0);
// The same on the game's own device, images and canvas, with map size 0 x 0.
void CreateMapWorld();
// Frees what CreateMapWorld made: the cells, the game state with its engines and targets, the
// effect list and the plant lists.
void ReleaseMapWorld();

} // namespace quorvane
