#pragma once

namespace quorvane {

// Connects the territory list to the running game: the clock's territory passes, the calendar,
// weather, log and text windows a territory asks the game state for, and the forecast's
// frost and heat warnings over the player's fields.
void ConnectTerritoryServices();

} // namespace quorvane
