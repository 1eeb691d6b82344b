#include "shell/FarmerServices.h"

#include "simulation/UAI.h"
#include "simulation/UVehicles.h"

namespace quorvane {

void ConnectFarmerServices()
{
    // The farmer's vehicles are made in the player's list, as every vehicle is, then moved to its own.
    AIHooks.AddAIVehicle = [](const tCommand& command, const tVehicleData& vehicleItem) {
        if (!VehicleList || !VehicleListAI)
            return;
        const std::int32_t id = VehicleList->AddNewVehicle(command, vehicleItem, otAIBought);
        if (TVehicle* vehicle = VehicleList->GetItemByID(id))
            VehicleListAI->Add(vehicle);
    };
    AIHooks.UseFreeVehicle = [](tFarmersCenterCommand farmersCenterCommand, const tCommand& command,
                                const tVehicleData& vehicleItem) {
        if (!VehicleListAI)
            return ecOther;
        tFarmersCenterCommandParams params;
        params.command = farmersCenterCommand;
        return VehicleListAI->UseFreeVehicle(params, command, vehicleItem, otAIBought);
    };
}

} // namespace quorvane
