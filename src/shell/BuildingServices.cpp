#include "shell/BuildingServices.h"

#include "core/UBuildings.h"
#include "shell/GameClock.h"
#include "simulation/UBuildings.h"

namespace quorvane {

void ConnectBuildingServices()
{
    GameWork.DoProductions = [] {
        if (BuildingList)
            BuildingList->DoProductions();
    };
    GameWork.DoRunningCost = [] {
        if (BuildingList)
            BuildingList->DoRunningCost();
    };
    GameWork.AddStartingBuilding = [] {
        tBuildingData definition;
        if (!BuildingList || FindBuildingData(PlayerCommand.itemName.Str(), definition) < 0)
            return false;
        // The farm comes with them: nothing was paid, so a sale refunds nothing and the panel
        // keeps them from being sold at all, whatever price the last purchase left behind.
        tCommand command = PlayerCommand;
        command.selectedItemCost1 = 0;
        return BuildingList->AddNewBuilding(command, definition, otOwnBought) != nullptr;
    };
}

} // namespace quorvane
