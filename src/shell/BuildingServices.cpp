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
        return BuildingList->AddNewBuilding(PlayerCommand, definition, otOwnBought) != nullptr;
    };
}

} // namespace quorvane
