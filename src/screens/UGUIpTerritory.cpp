/*
 * Hands an area dragged out on the map to the territory window, which takes it only while it is
 * open in buy mode.
 */
#include "screens/UGUIpTerritory.h"

#include "screens/UGUIpRentBuySellTerritory.h"

namespace quorvane {

bool TerritoryBuyModeActive()
{
    const TGUIpRentBuySellTerritory* window = OpenTerritoryWindow();
    return window && window->buyWindowsActivated;
}

void TerritoryAreaDragged(const tMapCoordinate& territoryPos, std::int32_t sizeX, std::int32_t sizeY,
                          std::int32_t enableBuyRent)
{
    TGUIpRentBuySellTerritory* window = OpenTerritoryWindow();
    if (!window || !window->buyWindowsActivated)
        return;
    window->territoryPos = territoryPos;
    window->territorySizeX = sizeX;
    window->territorySizeY = sizeY;
    window->enableBuyRent = static_cast<std::uint8_t>(enableBuyRent);
    // The refresh comes last, so it finds the new corner, size and state together.
    window->RefreshData();
}

} // namespace quorvane
