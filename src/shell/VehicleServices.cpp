/*
 * Installs the two callbacks through which the buildings change and query garage space, each
 * finding its fleet by the owner and reading the list at call time, not at installation.
 */
#include "shell/VehicleServices.h"

#include "simulation/UBuildings.h"
#include "simulation/UVehicles.h"

namespace quorvane {

namespace {

// The player's owners keep their vehicles in VehicleList, the computer farmer's in VehicleListAI.
TVehicleList* FleetOf(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought ? VehicleList.get() : VehicleListAI.get();
}

} // namespace

void ConnectVehicleServices()
{
    BuildingHooks.ChangeGarageCapacity = [](tOwnerType owner, tGarageType garageType, std::int32_t capacity) {
        TVehicleList* fleet = FleetOf(owner);
        // A fleet that does not exist yet drops the change.
        if (!fleet)
            return;
        if (garageType == gtGround)
            fleet->properties.garageCapacityForLand += capacity;
        else if (garageType == gtAir)
            fleet->properties.garageCapacityForAir += capacity;
    };
    BuildingHooks.GetFreeGarageSlot = [](tOwnerType owner, tGarageType garageType) {
        const TVehicleList* fleet = FleetOf(owner);
        // Without a fleet there is no free slot.
        return fleet ? fleet->GetFreeGarageSlot(garageType) : 0;
    };
}

} // namespace quorvane
