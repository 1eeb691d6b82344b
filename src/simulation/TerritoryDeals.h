#pragma once

// The player's deals on land: renting or buying a marked-out area, buying out a rented field,
// ending a rent and selling a bought field. Each books what it costs, changes the territory
// list, counts towards the land achievement and writes its log line, so that the territory
// window, the mid-game scenario and the scenario tool take land the same way.

#include "core/UGameVariables.h"

#include <cstdint>

namespace quorvane {

class TTerritory;

// The smallest field is 3 x 3 cells, the largest 200 cells.
inline constexpr std::int32_t kMinTerritorySide = 3;
inline constexpr std::int32_t kMaxTerritoryCells = 200;
bool TerritorySizeAllowed(std::int32_t width, std::int32_t height);

// A marked-out area from tl to br: 0 free with a road along it, 4 free without one, 1 not free;
// free is every cell free to build on for the player.
std::int32_t TerritoryAreaState(const tMapCoordinate& topLeft, const tMapCoordinate& bottomRight, bool& free);
// The area at pos, width x height, may be taken now: an allowed size, free, a road along it.
bool TerritoryAreaTakeable(const tMapCoordinate& pos, std::int32_t width, std::int32_t height);

// How a deal went.
enum class tLandDeal : std::uint8_t {
    done,
    notClear, // a crop stands on the field
    busy,     // a vehicle works the field
    refused,  // the money does not cover the price, or the field is not the player's of that kind
};

// Rents the area at the daily rent: nothing is booked now, the clock books the rent each day.
// The new field, logged under its ID.
TTerritory* RentLand(const tMapCoordinate& pos, std::int32_t width, std::int32_t height, std::int32_t rent);
// Buys the area: the price is paid first (land, type 4) and a refused payment takes nothing.
// The new field, logged under its ID, or nil.
TTerritory* BuyLand(const tMapCoordinate& pos, std::int32_t width, std::int32_t height, std::int32_t price);
// A rented field becomes the player's own at the price, once the price is paid.
tLandDeal BuyOutLand(TTerritory& territory, std::int32_t price);
// Gives a rented field back: its cells are free again and the territory goes (nil after).
tLandDeal EndRent(TTerritory*& territory);
// Sells a bought field for the price: its cells are free again, the greenhouse on it is sold
// and the territory goes (nil after).
tLandDeal SellLand(TTerritory*& territory, std::int32_t price);

} // namespace quorvane
