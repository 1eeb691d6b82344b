#pragma once

// The star a territory's or a building's panel shows while it has collected stars.

#include "gui/UGUI.h"

#include <cstdint>

namespace quorvane {

class TGUIeWindow;

// Stores a panel's collected stars and shows its star window (when there is one) exactly while
// some wait. True when that changed whether the star shows, so that the panel is refreshed.
bool StoreCollectedStars(std::int32_t& collected, std::int32_t count, TGUIeWindow* starWindow);

// A press on a panel's star (IDStr "BUILDING" or "TERRITORY", ID the object's ID): the collected
// stars are booked to the player and the count goes back to 0. A star with none waiting books
// nothing and plays no sound.
void AcquiredStarImageClick(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);

} // namespace quorvane
