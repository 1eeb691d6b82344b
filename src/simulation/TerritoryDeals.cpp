/*
 * Takes land for the player by rent or purchase and gives it back, with the money, the log and the
 * achievement progress that go with it. TerritoryAreaTakeable joins the size test and the area
 * test; RentLand and BuyLand do not repeat them, so a caller has to test the area first. Both
 * create the territory through TakeLand. EndRent and SellLand make all their checks before the
 * first change, so a refused deal leaves the land as it was.
 */
#include "simulation/TerritoryDeals.h"

#include "core/DefinitionRecords.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UTerritory.h"

#include <string>

namespace quorvane {

namespace {

constexpr std::uint8_t kPay = 0;
constexpr std::uint8_t kReceive = 1;
constexpr std::uint8_t kLandBooking = 4;

void Log(const char* key, tObjectType objectType, std::int32_t objectID)
{
    AddLogMessage(lmtInfo, TranslatedName(key), objectType, objectID);
}

// Moves no money: the price is only stored with the territory. The log entry comes after the
// creation because it needs the new ID.
TTerritory* TakeLand(const tMapCoordinate& pos, std::int32_t width, std::int32_t height, std::int32_t price,
                     tOwnerType owner, const char* logKey)
{
    if (!TerritoryList)
        return nullptr;
    TTerritory* territory = TerritoryList->AddNewTerritory(pos, width, height, price, owner);
    AddAchievementProgress(actTerritory, 1);
    Log(logKey, otTerritory, territory->properties.ID);
    return territory;
}

} // namespace

bool TerritorySizeAllowed(std::int32_t width, std::int32_t height)
{
    // Multiplied in 64 bits, as sides such as 70000 x 70000 would overflow an Int32.
    return width >= kMinTerritorySide && height >= kMinTerritorySide &&
           static_cast<std::int64_t>(width) * height <= kMaxTerritoryCells;
}

// Returns 1 when a cell is taken, 4 when the area is free but has no road along it, and 0 when it
// can be used. Both corners belong to the area, and the search stops at the first taken cell.
std::int32_t TerritoryAreaState(const tMapCoordinate& topLeft, const tMapCoordinate& bottomRight, bool& free)
{
    free = true;
    for (std::int32_t x = topLeft.X; x <= bottomRight.X && free; ++x)
        for (std::int32_t y = topLeft.Y; y <= bottomRight.Y && free; ++y)
            free = IsFreeToBuildAt(x, y, false);
    if (!free)
        return 1;
    // The corners are inclusive, hence the + 1: from 10 to 14 is a width of 5.
    const bool road =
        IsRoadAlongArea(topLeft.X, topLeft.Y, bottomRight.X - topLeft.X + 1, bottomRight.Y - topLeft.Y + 1);
    return road ? 0 : 4;
}

bool TerritoryAreaTakeable(const tMapCoordinate& pos, std::int32_t width, std::int32_t height)
{
    if (!TerritorySizeAllowed(width, height))
        return false;
    bool free = false;
    // The opposite of that + 1: position 10 with width 5 ends at cell 14.
    return TerritoryAreaState(pos, {pos.X + width - 1, pos.Y + height - 1, -1}, free) == 0;
}

// Nothing is paid here; the rent is kept as the territory's price.
TTerritory* RentLand(const tMapCoordinate& pos, std::int32_t width, std::int32_t height, std::int32_t rent)
{
    return TakeLand(pos, width, height, rent, otOwnRented, "[LOG TEXT TERRITORY RENT]");
}

TTerritory* BuyLand(const tMapCoordinate& pos, std::int32_t width, std::int32_t height, std::int32_t price)
{
    // The list is tested before the payment, so no money is spent when there is nowhere to put the
    // land.
    if (!TerritoryList || !ChangeMoney(price, kPay, kLandBooking, false))
        return nullptr;
    return TakeLand(pos, width, height, price, otOwnBought, "[LOG TEXT TERRITORY BUY]");
}

tLandDeal BuyOutLand(TTerritory& territory, std::int32_t price)
{
    tTerritoryProperties& p = territory.properties;
    // The payment is the last condition: it is tried only for rented land, and once it succeeds
    // nothing can refuse the deal.
    if (p.territoryOwner() != otOwnRented || !ChangeMoney(price, kPay, kLandBooking, false))
        return tLandDeal::refused;
    // The territory stays the same object with its ID and crop; only the owner and the price
    // change.
    p.SetTerritoryOwner(otOwnBought);
    p.price = price;
    Log("[LOG TEXT TERRITORY SELL]", otNone, -1);
    return tLandDeal::done;
}

tLandDeal EndRent(TTerritory*& territory)
{
    if (!territory || !TerritoryList || territory->properties.territoryOwner() != otOwnRented)
        return tLandDeal::refused;
    // A field that still has a plant cannot be given back; SellLand keeps the same rule.
    if (!territory->properties.plantName.Empty())
        return tLandDeal::notClear;
    // A vehicle at work drives the field's route to its end.
    if (territory->properties.isBusy)
        return tLandDeal::busy;
    Log("[LOG TEXT TERRITORY RENT TERMINATE]", otNone, -1);
    // Works on the territory itself, so it has to run before the removal.
    territory->InitializeGroundForTerritory(true);
    TerritoryList->RemoveTerritory(territory);
    return tLandDeal::done;
}

tLandDeal SellLand(TTerritory*& territory, std::int32_t price)
{
    if (!territory || !TerritoryList || territory->properties.territoryOwner() != otOwnBought)
        return tLandDeal::refused;
    if (!territory->properties.plantName.Empty())
        return tLandDeal::notClear;
    if (territory->properties.isBusy)
        return tLandDeal::busy;
    Log("[LOG TEXT TERRITORY SELL]", otNone, -1);
    // Copied first, so that finding the greenhouse does not depend on what the ground reset leaves
    // in the properties.
    const std::int32_t buildingID = territory->properties.assignedToBuilding;
    territory->InitializeGroundForTerritory(true);
    // Land without a matching building skips this; otherwise the building is sold while its
    // territory is still in the list.
    if (TBuilding* greenhouse = BuildingList ? BuildingList->GetItemByID(buildingID) : nullptr)
        greenhouse->SellBuilding();
    TerritoryList->RemoveTerritory(territory);
    // Booked last, after the land has left the list; the price is the caller's and is not checked
    // here.
    ChangeMoney(price, kReceive, kLandBooking, false);
    return tLandDeal::done;
}

} // namespace quorvane
