#pragma once

// The game's windows by name, opened over the running game as their openers open them, for the
// tools and tests that look at each window in turn: the farmers centre (on a category), the
// territory window, the control panels of a field and a building, the market, the contracts (on a tab), the production,
// the bank, the weather forecast, the statistics, the monthly summary, the game end, a text window, a confirmation and
// the main menu (its load page over the running game, saved into a slot when no slot holds one).

#include <string>
#include <vector>

namespace quorvane {

// Every name OpenNamedWindow takes, in the order a look over them all goes.
const std::vector<std::string>& NamedWindows();

// Opens the window of the name; false with the reason for an unknown name or a window the
// game cannot show now (no field for the territory window, no production building).
bool OpenNamedWindow(const std::string& name, std::string& error);

} // namespace quorvane
