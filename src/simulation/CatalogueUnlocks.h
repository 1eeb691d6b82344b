#pragma once

// Unlocking the farmers centre's entries: which flag an entry of a category has and the stars
// its unlock costs. The farmers centre's Unlock and the mid-game's player unlock through it.

#include "core/UGameVariables.h"

#include <cstdint>
#include <string>

namespace quorvane {

// The stars an unlock spends at the game's difficulty; the vehicle and road cards show them.
std::int32_t FactorStars(std::int32_t starToUnlock);

// The unlocked flag of the entry of the category by its name key (a plant's in its properties)
// and the stars its card asks (vehicles and roads by the difficulty's factor); nil when the
// catalogue has no such entry.
bool* UnlockedFlag(tFarmersCenterMainCategory category, const std::string& name, std::int32_t& stars);

// Whether an unlock costs the player its stars or comes with the game, as a scenario's capital
// does.
enum class tUnlockStars : std::uint8_t { spent, given };
enum class tUnlock : std::uint8_t { done, unknown, noStars };

// Unlocks the entry; its stars, when spent, go first, and nothing changes when the entry is
// unknown or the stars fall short.
tUnlock UnlockEntry(tFarmersCenterMainCategory category, const std::string& name, tUnlockStars payment);

} // namespace quorvane
