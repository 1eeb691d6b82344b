#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/UGameVariables.h"
#include "core/rtl/FileUtils.h" // ListFiles and ListSubFolders belong to these utilities too

namespace quorvane {

// The letter of a farm colour in image names: 0 "g", 1 "r", 2 "b", 3 "y". With the
// flag the player's colour, without it the computer farmer's; any other colour value
// leaves the text as it was. Callers pass true for the owners otOwnRented and otOwnBought.
void GetColourLetter(bool playerSide, std::string& letter);

float PointDistance(float x1, float y1, float x2, float y2);
// The distance of the two cells (X and Y), rounded to the nearest integer, halves to even.
std::int32_t CellDistance(const tMapCoordinate& a, const tMapCoordinate& b);

bool HasEnoughMoney(std::int32_t amount);
bool AIHasEnoughMoney(std::int32_t amount);
bool HasEnoughStars(std::int32_t amount);

// 0.8 at difficulty 0, 1.2 at difficulty 2, else 1.0 (the first two as single-precision values).
long double GetDifficultyFactor();

// A random colour of 0..3 other than the given one: the Random(3)-th of the others in increasing order.
std::uint8_t PickOtherColour(std::uint8_t colour);

// "SMALL" 0, "MEDIUM" 1, "LARGE" 2, exactly as written; anything else -1.
std::int32_t ParseSizeType(std::string_view text);

// Every item's unlocked flag of the catalogues read here := the flag, or where the flag is false
// the item's definition (vehicles, buildings, animals, fertilizers, sprays, farm workers and
// plants, in this order; products have no such flag). The road catalogue lives with the map: a
// new game resets it too through ResetUnlockedFlags (simulation/UGameProcedures.h).
void ResetCatalogueUnlockedFlags(bool unlockAll);

// Links the product chains after every catalogue is read: each plant's and animal's product
// takes it as raw material, and every product made from another inherits the raw material
// with one more processing step and its loss multiplied in. Gives the number of chain names
// that no product has.
int32_t BuildProductChains();

} // namespace quorvane
