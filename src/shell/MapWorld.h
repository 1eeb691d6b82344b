#pragma once

namespace quorvane {

// The map's model lists, the game state with map size 0 x 0, the ground (Tag 0) and object
// (Tag 1) sprite engines on the game's images and canvas, and the two level targets.
void CreateMapWorld();
// Frees what CreateMapWorld made: the cells, the game state with its engines and targets, the
// effect list.
void ReleaseMapWorld();

} // namespace quorvane
