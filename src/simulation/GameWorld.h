#pragma once

// The one owner of a running game's lists. The start-up creates them (Create, after the
// catalogues they refer to), a new game empties them (ClearForNewGame), a load reads into them
// through the save table of ULoadSave.cpp, and ReleaseContent frees them (Release), so that a
// second start-up in the same process begins from nothing. The map part (effects, cells, plant
// lists and the game state with its two sprite engines, which own every object on the map) is
// made with the map size and the screen's graphics (CreateMap) and freed first.
//
// Every list keeps its name as a reference into GameWorld, so code reads `Market->...` as ever.
// A new list is a member below with its reference, and its line in Create and Release.

#include "simulation/ULogMessages.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

namespace platform {
class TGfxCanvas;
class TGfxDevice;
} // namespace platform
class TAI;
class TAnimalList;
class TBuildingList;
class TContracts;
class TEffectList;
class TGfxImages;
class TGroundList;
class TMarket;
class TMissionData;
class TPlantList;
class TStatistics;
class TStorageList;
class TTerritoryList;
class TVehicleList;

class TGameWorld {
public:
    TGameWorld();
    ~TGameWorld();
    TGameWorld(const TGameWorld&) = delete;
    TGameWorld& operator=(const TGameWorld&) = delete;

    // Every list but the map part, empty; what was there is freed first.
    void Create();
    // The map part on the graphics, with a game state of sizeX x sizeY; the old map part goes first.
    void CreateMap(platform::TGfxDevice* device, TGfxImages* images, platform::TGfxCanvas* canvas, int32_t sizeX,
                   int32_t sizeY);
    // Frees the map part: the cells, the vehicles' map objects, the game state with its engines
    // (and every map object left), the plant lists, the effect list.
    void ReleaseMap();
    // Empties the lists a new game begins without: cells, buildings, territories, both fleets,
    // plants, animals, both storages and the statistics.
    void ClearForNewGame();
    // Frees everything, the map part first.
    void Release();
    // Trades every list with the other world; for the tests' fresh worlds.
    void Swap(TGameWorld& other) noexcept;

    // In the order they are made; they go in the reverse order.
    std::unique_ptr<TStatistics> Statistics;
    std::unique_ptr<TContracts> AchievementList;
    std::unique_ptr<TContracts> Contracts;
    std::unique_ptr<TMarket> Market;
    std::unique_ptr<TStorageList> StorageList;
    std::unique_ptr<TStorageList> StorageListAI;
    std::unique_ptr<TTerritoryList> TerritoryList;
    std::unique_ptr<TAnimalList> AnimalList;
    std::unique_ptr<TVehicleList> VehicleList;
    std::unique_ptr<TVehicleList> VehicleListAI;
    std::unique_ptr<TBuildingList> BuildingList;
    std::unique_ptr<TAI> AI;
    std::vector<tLogMessage> LogMessages;
    // The map part.
    std::unique_ptr<TEffectList> EffectList;
    std::unique_ptr<TPlantList> PlantList;
    std::unique_ptr<TPlantList> WildPlantList;
    std::unique_ptr<TMissionData> MissionData;
    std::unique_ptr<TGroundList> GroundList;
};

// The running game's world; its lists are empty until the start-up creates them.
extern TGameWorld GameWorld;

// The game's statistics for the monthly summary and the charts.
inline std::unique_ptr<TStatistics>& Statistics = GameWorld.Statistics;
// Contracts owns every contract and achievement and is saved; a new game empties it and makes
// the achievements, a load replaces it. AchievementList refers to its 24 achievements in row
// order and is rebuilt with it, never saved.
inline std::unique_ptr<TContracts>& AchievementList = GameWorld.AchievementList;
inline std::unique_ptr<TContracts>& Contracts = GameWorld.Contracts;
// A new game clears the market and fills it again.
inline std::unique_ptr<TMarket>& Market = GameWorld.Market;
// The player's and the computer farmer's storage.
inline std::unique_ptr<TStorageList>& StorageList = GameWorld.StorageList;
inline std::unique_ptr<TStorageList>& StorageListAI = GameWorld.StorageListAI;
inline std::unique_ptr<TTerritoryList>& TerritoryList = GameWorld.TerritoryList;
inline std::unique_ptr<TAnimalList>& AnimalList = GameWorld.AnimalList;
// The player's and the computer farmer's vehicles. Every vehicle takes its ID from VehicleList's
// counter.
inline std::unique_ptr<TVehicleList>& VehicleList = GameWorld.VehicleList;
inline std::unique_ptr<TVehicleList>& VehicleListAI = GameWorld.VehicleListAI;
inline std::unique_ptr<TBuildingList>& BuildingList = GameWorld.BuildingList;
// The computer farmer; made anew by every new game and load.
inline std::unique_ptr<TAI>& AI = GameWorld.AI;
// Every message of the running game, oldest first; written only through simulation/ULogMessages.h:
// emptied for a new HUD (CreateGUIMission), filled by AddLogMessage and by a load. There is no
// limit on its length.
inline std::vector<tLogMessage>& LogMessages = GameWorld.LogMessages;
// The effects on the map; their engine owns them.
inline std::unique_ptr<TEffectList>& EffectList = GameWorld.EffectList;
// Both freeing their plants when cleared. PlantList holds the field plants and hands out every
// plant's ID, WildPlantList the trees and wild plants.
inline std::unique_ptr<TPlantList>& PlantList = GameWorld.PlantList;
inline std::unique_ptr<TPlantList>& WildPlantList = GameWorld.WildPlantList;
// The game state of the map, with the ground (Tag 0) and object (Tag 1) sprite engines.
inline std::unique_ptr<TMissionData>& MissionData = GameWorld.MissionData;
inline std::unique_ptr<TGroundList>& GroundList = GameWorld.GroundList;

} // namespace quorvane
