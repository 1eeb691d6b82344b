#pragma once

namespace quorvane {

// Connects the computer farmer to the running game: a new farmer for every new game, its
// set-up in a campaign and its hourly check.
void ConnectFarmerServices();

} // namespace quorvane
