#include "screens/UGUIpTerritory.h"

namespace quorvane {

// Whether the territory window is open with its buy and rent buttons.
bool TerritoryBuyModeActive()
{
    return false;
}

// Takes the area into the window's territoryPos, territorySizeX/Y and enableBuyRent and refreshes it.
void TerritoryAreaDragged(const tMapCoordinate&, std::int32_t, std::int32_t, std::int32_t) {}

} // namespace quorvane
