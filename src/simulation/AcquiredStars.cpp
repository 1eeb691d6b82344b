/*
 * Keeps the star window of a panel in step with its collected stars and pays them out when the
 * star is pressed.
 */
#include "simulation/AcquiredStars.h"

#include "gui/UGUIeWindow.h"
#include "simulation/UBuildings.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UTerritory.h"

namespace quorvane {

bool StoreCollectedStars(std::int32_t& collected, std::int32_t count, TGUIeWindow* starWindow)
{
    // Only a change between none and some counts: going from 2 to 5 returns false, from 2 to 0
    // true.
    const bool wasShown = collected > 0;
    collected = count;
    if (starWindow)
        starWindow->SetObjectVisible(count > 0);
    return wasShown != (count > 0);
}

void AcquiredStarImageClick(TGUIObject* Sender, std::int32_t, std::int32_t, TMouseButton, TShiftState)
{
    if (!Sender)
        return;
    if (Sender->IDStr == "TERRITORY") {
        TTerritory* territory = TerritoryList ? TerritoryList->GetItemByID(Sender->ID) : nullptr;
        if (!territory || territory->properties.CollectedStars() <= 0)
            return;
        // Booked before the count is cleared, since the amount is read from that same count; a
        // second press then finds 0 and stops above.
        ChangeStars(territory->properties.CollectedStars(), 1);
        territory->properties.SetCollectedStars(0);
    } else if (Sender->IDStr == "BUILDING") {
        TBuilding* building = BuildingList ? BuildingList->GetItemByID(Sender->ID) : nullptr;
        if (!building || building->buildingProperties.CollectedStars() <= 0)
            return;
        ChangeStars(building->buildingProperties.CollectedStars(), 1);
        building->buildingProperties.SetCollectedStars(0);
    }
}

} // namespace quorvane
