#pragma once

#include "screens/NewGameChoice.h"

#include <string>

namespace quorvane {

// Puts the choice into GameState as the play button does and starts the game. The tutorial
// plays in its own country at the easiest difficulty in the first colour. False, with nothing
// changed and the reason in error, for an unknown country or a difficulty outside 0..2.
bool StartChosenGame(const tNewGameChoice& choice, std::string& error);

// A fresh game for the country, difficulty and mode already in GameState and the game state's
// GameCountryID: 1 March 2014, the country's weather, the map, the market and the farm.
void StartNewGame();
// The player's garage, warehouses and silo of a new campaign or tutorial game.
void PlaceStartingBuildings();
// Enough depth passes of the GUI root to put every element in order.
void SortGUIObjects();

} // namespace quorvane
