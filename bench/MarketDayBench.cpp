// The market's share of the daily work: new prices for every entry, the contracted sales of
// the player's lots and the monthly statistics, on a full catalogue.

#include "core/UGameVariables.h"
#include "core/rtl/Random.h"
#include "simulation/UMarket.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace quorvane;

// Times the market's daily work as three calls in a fixed order: new prices, the pass over
// contracted items, then the statistics. The fill function rebuilds the global product list,
// market, statistics and storages, and the benchmark checks two counts before it times anything.
// The timed passes share that state with no reset between them, so each starts from what the one
// before left.
constexpr int kProducts = 72;
constexpr int kLots = 100;
constexpr int kWaitingPerLot = 3;

void FillCatalogueAndStorage()
{
    // The library may call the benchmark several times in a run; without this a second fill would
    // leave 144 products instead of 72.
    ProductDataList.clear();
    for (int i = 0; i < kProducts; ++i) {
        auto product = std::make_unique<tProductData>();
        product->productNameShort = "GOODS " + std::to_string(i);
        product->productName = "[PRODUCT GOODS " + std::to_string(i) + "]";
        product->storageType = static_cast<std::uint8_t>(i % 3);
        product->productType = static_cast<std::uint8_t>(i % 7);
        product->basePrice = 100 + i;
        product->changeRate = 1;
        ProductDataList.push_back(std::move(product));
    }
    // Seeded before the market is generated, so that random draws made from here on repeat from
    // fill to fill.
    RandSeed(1);
    GameState.gameDate = EncodeDate(2015, 3, 1);
    GameState.marketHelper = true;
    Statistics = std::make_unique<TStatistics>();
    Market = std::make_unique<TMarket>();
    Market->GenerateMarketItemsFromProducts();
    StorageList = std::make_unique<TStorageList>();
    StorageListAI = std::make_unique<TStorageList>();
    for (int i = 0; i < kLots; ++i) {
        // Lots 0 to 71 take each product once at quality 0, lots 72 to 99 the first 28 products
        // again at quality 1, so no pair of product and quality comes twice.
        StorageList->AddProductToStorage(ProductDataList[i % kProducts]->productName, 500, 50,
                                         static_cast<tQuality>(i / kProducts), false, -1, false);
    }
    // Every item asks more than the market will pay, so each day finds them all waiting.
    for (std::int32_t i = 0; i < StorageList->Count(); ++i) {
        for (int k = 0; k < kWaitingPerLot; ++k) {
            StorageList->GetItem(i)->contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{5, 1e9L}));
        }
    }
}

void BM_MarketDailyWork(benchmark::State& state)
{
    FillCatalogueAndStorage();
    if (Market->Count() != kProducts * 10 || StorageList->Count() != kLots) {
        state.SkipWithError("the catalogue or the storage was not filled as intended");
        return;
    }
    for (auto _ : state) {
        Market->GenerateNewPricesForMarket();
        Market->SellContractualItemOnMarket();
        Statistics->UpdateOtherStatisticData();
        benchmark::ClobberMemory();
    }
    state.counters["entries"] = Market->Count();
    state.counters["waiting"] = kLots * kWaitingPerLot;
}
BENCHMARK(BM_MarketDailyWork)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
