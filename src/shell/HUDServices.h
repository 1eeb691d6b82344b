#pragma once

namespace quorvane {

// Connects the HUD to the running game: made hidden for every new game and shown with it, hidden
// while the main menu is open, the simulation's log lines, and refreshed after a load.
void ConnectHUDServices();

} // namespace quorvane
