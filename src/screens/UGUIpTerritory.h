#pragma once

#include "core/UGameVariables.h"

#include <cstdint>

namespace quorvane {

// The territory window in buy mode, the one that takes an area dragged out on the map.
bool TerritoryBuyModeActive();
// The area dragged out for the territory window: its corner, size and whether it may be bought
// or rented (0 free with a road along it, 4 free without one, 1 not free); the window refreshes.
void TerritoryAreaDragged(const tMapCoordinate& territoryPos, std::int32_t sizeX, std::int32_t sizeY,
                          std::int32_t enableBuyRent);

} // namespace quorvane
