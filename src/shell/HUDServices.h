#pragma once

namespace quorvane {

// Connects the HUD to the running game: made hidden for every new game and shown with it, hidden
// while the main menu is open, the simulation's log lines, and the log's section of a saved game,
// which a load fills with or without a HUD.
void ConnectHUDServices();

} // namespace quorvane
