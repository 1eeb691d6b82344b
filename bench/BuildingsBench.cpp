// The buildings' hour: DoProductions over 60 buildings of the player, 30 silos and 30 plants
// that run a round every hour, each with a raw lot of its own that never runs out, all making
// the same product into one lot whose market price is computed after every round.

#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Random.h"
#include "simulation/UBuildings.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace quorvane;

// Half the number of buildings: the world places 2 * kPlants of them, a silo and a plant in turn.
constexpr int kPlants = 30;
constexpr int kMapSize = 100;

// The record lives on the heap and the list holds only the pointer, so the returned reference
// outlasts later additions and ends when the list is cleared.
tProductData& AddProduct(const std::string& shortName, std::uint8_t storageType)
{
    auto product = std::make_unique<tProductData>();
    product->productNameShort = shortName;
    product->productName = "[PRODUCT " + shortName + "]";
    product->storageType = storageType;
    product->productType = 6;
    product->basePrice = 500;
    product->changeRate = 1;
    ProductDataList.push_back(std::move(product));
    return *ProductDataList.back();
}

// Fills the game's global lists on construction and empties them on destruction, so only one such
// world may exist at a time.
struct BuildingWorld {
    BuildingWorld()
    {
        RandSeed(1);
        // The half added to the date is half a day, which makes it noon.
        GameState.gameDate = EncodeDate(2015, 4, 1) + 0.5;
        Statistics = std::make_unique<TStatistics>();
        Market = std::make_unique<TMarket>();
        StorageList = std::make_unique<TStorageList>();
        StorageListAI = std::make_unique<TStorageList>();
        MissionData = std::make_unique<TMissionData>(0, 0);
        MissionData->SpriteEngineOfLevel[1] = std::make_unique<TSpriteEngine>(nullptr);
        MissionData->SetMapSize(kMapSize, kMapSize);
        BuildingList = std::make_unique<TBuildingList>();
        // RAW0 to RAW29 and then JUICE are added before the market makes its items from the
        // product list; a product added after that call would not be among them.
        for (int i = 0; i < kPlants; ++i)
            AddProduct("RAW" + std::to_string(i), 0);
        AddProduct("JUICE", 1);
        Market->GenerateMarketItemsFromProducts();
        StorageList->StorageCapacity = {2000000000, 2000000000, 0};

        tBuildingData silo;
        silo.buildingType = sbBuildings_Storage;
        silo.storageType = 0;
        silo.widthOnMap = silo.heightOnMap = 3;
        silo.capacity = 100;
        tBuildingData plant;
        plant.buildingType = sbBuildings_Production;
        plant.widthOnMap = plant.heightOnMap = 3;
        plant.processingTime = 0;
        for (int i = 0; i < 2 * kPlants; ++i) {
            tCommand command;
            // Ten buildings to a row, each 3 x 3 cells with one free cell between neighbours. For
            // i = 23 the column is 3 and the row 2, so it covers (12, 8) to (14, 10); the last
            // one, i = 59, ends at (38, 22), well inside the map of 100 x 100.
            command.fromPos = {(i % 10) * 4, (i / 10) * 4, -1};
            command.toPos = {(i % 10) * 4 + 2, (i / 10) * 4 + 2, -1};
            const bool isPlant = i % 2 == 1;
            TBuilding* b = BuildingList->AddNewBuilding(command, isPlant ? plant : silo, otOwnBought);
            if (!isPlant)
                continue;
            tProductionPlantProperties& p = b->buildingProperties.productionPlantProperties;
            // Plants have odd i, so i / 2 numbers them without gaps: i = 1 takes RAW0 and i = 59
            // takes RAW29. The returned ID ties the plant to its own lot.
            p.rawMaterialStorageItemID = StorageList->AddProductToStorage("[PRODUCT RAW" + std::to_string(i / 2) + "]",
                                                                          1e9L, 1e9L, qFirstClass, false, -1, false);
            p.productName = "[PRODUCT JUICE]";
            p.productQuality = qFirstClass;
            p.changeRate = 0.8L;
            p.FActive = true;
        }
    }

    ~BuildingWorld()
    {
        // The buildings go first, while the mission data, storage and market they were set up with
        // still exist.
        BuildingList->Clear();
        MissionData.reset();
        BuildingList.reset();
        ProductDataList.clear();
        StorageList.reset();
        StorageListAI.reset();
        Market.reset();
        Statistics.reset();
    }
};

void BM_DoProductions(benchmark::State& state)
{
    // Built outside the timed loop and not reset between iterations, so each call carries on from
    // the stock and production the last one left.
    BuildingWorld world;
    TBuildingList& list = *BuildingList;
    for (auto _ : state)
        list.DoProductions();
    benchmark::DoNotOptimize(list.GetItem(1)->buildingProperties.productionPlantProperties.producedQuantity);
}
BENCHMARK(BM_DoProductions)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
