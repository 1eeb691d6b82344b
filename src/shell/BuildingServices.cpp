/*
 * Binds the lot-based animal setter to the building list; without a list or a matching building
 * the call does nothing.
 */
#include "shell/BuildingServices.h"

#include "simulation/UBuildings.h"
#include "simulation/UMarket.h"

namespace quorvane {

void ConnectBuildingServices()
{
    SetPenAnimalsFromLot = [](std::int32_t buildingID, long double lotQuantity) {
        if (TBuilding* pen = BuildingList ? BuildingList->GetItemByID(buildingID) : nullptr)
            pen->SetAnimalsFromLot(lotQuantity);
    };
}

} // namespace quorvane
