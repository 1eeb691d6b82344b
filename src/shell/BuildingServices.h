#pragma once

namespace quorvane {

// Connects the building list to the running game: the clock's hourly production and daily
// running costs, and the starting buildings of a new game.
void ConnectBuildingServices();

} // namespace quorvane
