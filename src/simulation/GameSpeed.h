#pragma once

// The one rule behind the four speed buttons and the keys 1 to 4.

#include <cstdint>

namespace quorvane {

// Nothing changes the speed while the market or the monthly summary is open, nor once the game
// has ended (its end window open, or the game marked ended).
bool GameSpeedLocked();
// kSpeedPause forces the day-and-night tint and turns the clock on or off; kSpeedNormal,
// kSpeedFast and kSpeedFastest set the speed; the fastest speed with the clock running makes
// every vehicle of both farmers finish its work at once. The HUD then refreshes. False, with
// nothing changed, when locked.
bool ChangeGameSpeed(std::uint8_t speed);

} // namespace quorvane
