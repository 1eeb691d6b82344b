#include "shell/BuildingServices.h"

#include "core/UBuildings.h"
#include "shell/GameClock.h"
#include "simulation/UBuildings.h"
#include "simulation/UMarket.h"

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
    GameWork.DoFenceDegradations = [] {
        if (BuildingList)
            BuildingList->DoFenceDegradations();
    };
    GameWork.DoFoodInOccupiedPens = [] {
        if (BuildingList)
            BuildingList->DoFoodInOccupiedPens();
    };
    GameWork.GetYieldFromPens = [] {
        if (BuildingList)
            BuildingList->GetYieldFromPens();
    };
    GameWork.ProgressAnimalsAgeInPens = [] {
        if (BuildingList)
            BuildingList->ProgressAnimalsAgeInPens();
    };
    BuildingHooks.EmptyPen = [](TBuilding& pen) { pen.ClearPen(); };
    SetPenAnimalsFromLot = [](std::int32_t buildingID, long double lotQuantity) {
        if (TBuilding* pen = BuildingList ? BuildingList->GetItemByID(buildingID) : nullptr)
            pen->SetAnimalsFromLot(lotQuantity);
    };
    GameWork.AddStartingBuilding = [] {
        tBuildingData definition;
        if (!BuildingList || FindBuildingData(PlayerCommand.itemName.Str(), definition) < 0)
            return false;
        return BuildingList->AddNewBuilding(PlayerCommand, definition, otOwnBought) != nullptr;
    };
}

} // namespace quorvane
