#include "simulation/AcquiredStars.h"

#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UTerritory.h"

namespace quorvane {

void AcquiredStarImageClick(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    if (Sender->IDStr == "TERRITORY") {
        TTerritory* territory = TerritoryList ? TerritoryList->GetItemByID(Sender->ID) : nullptr;
        if (!territory)
            return;
        ChangeStars(territory->properties.CollectedStars(), 1);
        territory->properties.SetCollectedStars(0);
    } else if (Sender->IDStr == "BUILDING") {
        TBuilding* building = BuildingList ? BuildingList->GetItemByID(Sender->ID) : nullptr;
        if (!building)
            return;
        ChangeStars(building->buildingProperties.CollectedStars(), 1);
        building->buildingProperties.SetCollectedStars(0);
    }
}

} // namespace quorvane
