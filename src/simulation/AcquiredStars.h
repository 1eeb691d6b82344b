#pragma once

// The star a territory's or a building's panel shows while it has collected stars.

#include "gui/UGUI.h"

#include <cstdint>

namespace quorvane {

// A press on a panel's star (IDStr "BUILDING" or "TERRITORY", ID the object's ID): the collected
// stars are booked to the player and the count goes back to 0.
void AcquiredStarImageClick(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);

} // namespace quorvane
