/*
 * Builds, empties, swaps and frees the objects that make up one running game. They fall into two
 * groups: the lists made by Create, which outlive a map, and the map's own objects made by
 * CreateMap. Create releases everything first, the map included, so CreateMap has to come after
 * it.
 */
#include "simulation/GameWorld.h"

#include "core/GfxSprite.h"
#include "simulation/UAI.h"
#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <utility>

namespace quorvane {

TGameWorld GameWorld;

TGameWorld::TGameWorld() = default;

TGameWorld::~TGameWorld()
{
    // Without this call the members would go in reverse order of declaration, not in the order
    // that ReleaseMap needs.
    Release();
}

void TGameWorld::Create()
{
    Release();
    Statistics = std::make_unique<TStatistics>();
    AchievementList = std::make_unique<TContracts>(false);
    Contracts = std::make_unique<TContracts>(true);
    Market = std::make_unique<TMarket>();
    StorageList = std::make_unique<TStorageList>();
    StorageListAI = std::make_unique<TStorageList>();
    TerritoryList = std::make_unique<TTerritoryList>();
    AnimalList = std::make_unique<TAnimalList>();
    VehicleList = std::make_unique<TVehicleList>();
    VehicleListAI = std::make_unique<TVehicleList>();
    BuildingList = std::make_unique<TBuildingList>();
    AI = std::make_unique<TAI>();
}

void TGameWorld::CreateMap(platform::TGfxDevice* device, TGfxImages* images, platform::TGfxCanvas* canvas,
                           int32_t sizeX, int32_t sizeY)
{
    // This also empties both vehicle lists, though the lists themselves stay, so vehicles for the
    // new map may only be added after this call.
    ReleaseMap();
    EffectList = std::make_unique<TEffectList>();
    GroundList = std::make_unique<TGroundList>();
    PlantList = std::make_unique<TPlantList>(true);
    WildPlantList = std::make_unique<TPlantList>(true);
    MissionData = std::make_unique<TMissionData>(sizeX, sizeY, device);
    // The tag equals the engine's index in SpriteEngineOfLevel: tag 0 goes to slot 0 and tag 1 to
    // slot 1.
    for (int32_t tag = 0; tag < 2; ++tag) {
        auto engine = std::make_unique<TSpriteEngine>(nullptr);
        engine->SetTag(tag);
        engine->SetImages(images);
        engine->SetCanvas(canvas);
        MissionData->SpriteEngineOfLevel[static_cast<size_t>(tag)] = std::move(engine);
    }
}

void TGameWorld::ReleaseMap()
{
    GroundList.reset();
    // The vehicles go before the engines, so that their trips and rotors are still there to free.
    for (TVehicleList* list : {VehicleList.get(), VehicleListAI.get()})
        if (list)
            list->Clear();
    // The engines are reached through MissionData, so Dead has to run before the reset below. The
    // checks let this run with no map, as on the first Create.
    if (MissionData)
        for (auto& engine : MissionData->SpriteEngineOfLevel)
            if (engine)
                engine->Dead();
    // The engines free every map object left, effects included; those leave EffectList.
    MissionData.reset();
    PlantList.reset();
    WildPlantList.reset();
    EffectList.reset();
}

// Empties the lists in place, so the objects keep their addresses. Market, contracts,
// achievements, AI, log messages, effects and MissionData are left as they are.
void TGameWorld::ClearForNewGame()
{
    if (GroundList)
        GroundList->Clear();
    if (BuildingList)
        BuildingList->Clear();
    if (TerritoryList)
        TerritoryList->Clear();
    for (TVehicleList* list : {VehicleList.get(), VehicleListAI.get()})
        if (list)
            list->Clear();
    if (PlantList)
        PlantList->Clear();
    if (WildPlantList)
        WildPlantList->Clear();
    if (AnimalList)
        AnimalList->Clear();
    if (StorageList)
        StorageList->Clear();
    if (StorageListAI)
        StorageListAI->Clear();
    if (Statistics)
        Statistics->Clear();
}

void TGameWorld::Release()
{
    // The map goes first because its release still uses the vehicle lists. The resets below then
    // run in the exact reverse of Create; on an empty world they do nothing, so a repeated call is
    // harmless.
    ReleaseMap();
    LogMessages.clear();
    AI.reset();
    BuildingList.reset();
    VehicleListAI.reset();
    VehicleList.reset();
    AnimalList.reset();
    TerritoryList.reset();
    StorageListAI.reset();
    StorageList.reset();
    Market.reset();
    Contracts.reset();
    AchievementList.reset();
    Statistics.reset();
}

// Only ownership changes hands: the objects behind the pointers are neither copied nor moved, so a
// raw pointer to one stays valid but now belongs to the other world. A member added to the class
// needs a line here, or it would stay behind with the wrong game.
void TGameWorld::Swap(TGameWorld& other) noexcept
{
    using std::swap;
    swap(Statistics, other.Statistics);
    swap(AchievementList, other.AchievementList);
    swap(Contracts, other.Contracts);
    swap(Market, other.Market);
    swap(StorageList, other.StorageList);
    swap(StorageListAI, other.StorageListAI);
    swap(TerritoryList, other.TerritoryList);
    swap(AnimalList, other.AnimalList);
    swap(VehicleList, other.VehicleList);
    swap(VehicleListAI, other.VehicleListAI);
    swap(BuildingList, other.BuildingList);
    swap(AI, other.AI);
    swap(LogMessages, other.LogMessages);
    swap(EffectList, other.EffectList);
    swap(PlantList, other.PlantList);
    swap(WildPlantList, other.WildPlantList);
    swap(MissionData, other.MissionData);
    swap(GroundList, other.GroundList);
}

} // namespace quorvane
