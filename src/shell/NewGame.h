#pragma once

namespace quorvane {

// A fresh game for the country, difficulty and mode already in GameState and the game state's
// GameCountryID: 1 March 2014, the country's weather, the map, the market and the farm.
void StartNewGame();
// The player's garage, warehouses and silo of a new campaign or tutorial game.
void PlaceStartingBuildings();
// Enough depth passes of the GUI root to put every element in order.
void SortGUIObjects();

} // namespace quorvane
