/*
 * Tests the market: filling it with entries from the product catalogue, the prices those entries
 * carry, the contracted sales made through them, and the saved form of the section. The fixture
 * builds a small catalogue, and a test that needs entries calls GenerateMarketItemsFromProducts
 * before it looks them up. Market, StorageList, GameState and the definition lists are shared
 * globals, so what one step sets is what the next call reads. Lots and entries meet by product
 * name, quality and the organic flag; a sale takes its price from the entry and its quantity from
 * the lot.
 */
#include "simulation/UMarket.h"

#include "core/rtl/MathUtils.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/Random.h"
#include "core/rtl/Streams.h"
#include "simulation/SimulationFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// SetUp adds definitions only. The market and the storage stay empty until a test fills them,
// which is why the counts below can be exact.
class MarketTest : public fixtures::SimulationTest {
protected:
    // A plant and its product, a processed product of it, a base-priced product and an animal's.
    void SetUp() override
    {
        SimulationTest::SetUp();
        tPlantData& plant = AddPlant("CABBAGE", 8);
        // The four phases add up to 100, the 100 in the 0.05*100 of the price cases below.
        plant.growPhase[5] = 10;
        plant.growPhase[6] = 20;
        plant.growPhase[7] = 30;
        plant.growPhase[8] = 40;
        tProductData& cabbage = AddProduct("CABBAGE", 2, 4);
        cabbage.rawMaterialName = "[PLANT CABBAGE]";
        cabbage.processingLostMultiplierSum = 1;
        tProductData& kraut = AddProduct("SAUERKRAUT", 1, 6);
        kraut.rawMaterialName = "[PLANT CABBAGE]";
        kraut.processingLostMultiplierSum = 0.5L;
        kraut.cntOfProcessing = 1;
        // Enters the price of fresh goods as 1/0.8 = 1.25.
        kraut.changeRate = 0.8L;
        // No raw material is named, so the price starts from the 300 given here.
        AddProduct("HONEY", 1, 6, 300);
        tAnimalData& pig = AddAnimal("PIG");
        pig.matureStart = 10;
        pig.matureEnd = 150;
        pig.matureWeightEnd = 112;
        pig.feedingCost = 0.3L;
        tProductData& pork = AddProduct("PIG", 3, 5);
        pork.rawMaterialName = "[ANIMAL PIG]";
        pork.processingLostMultiplierSum = 1;
    }

    // Finds an entry through a probe lot that holds just the three properties set here. The
    // reference leads into Market, so a test can write prices through it, but it must not be used
    // after the market is cleared or replaced.
    TMarketItem& Entry(const char* name, tQuality quality, bool organic = false)
    {
        TStorageItem probe;
        probe.properties.itemName = name;
        probe.properties.quality = quality;
        probe.properties.isOrganic = organic;
        TMarketItem* entry = Market->GetMarketItemFromStorageItem(&probe);
        EXPECT_NE(entry, nullptr) << name;
        return *entry;
    }
    // Stores a lot and returns it. The search goes by name alone and the last match wins, so with
    // two lots of one product the later one in the list is returned. A lot kept in a pen gives its
    // building instead of -1.
    TStorageItem& Lot(const char* name, long double quantity, tQuality quality = qFirstClass, bool organic = false,
                      std::int32_t building = -1)
    {
        StorageList->AddProductToStorage(name, 10 * quantity, quantity, quality, organic, building, false);
        TStorageItem* lot = nullptr;
        for (std::int32_t i = 0; i < StorageList->Count(); ++i)
            if (StorageList->GetItem(i)->properties.itemName == FixedString(name))
                lot = StorageList->GetItem(i);
        return *lot;
    }
};

// Writes the market by itself, so that two markets can be compared byte by byte.
std::vector<std::uint8_t> Saved(const TMarket& market)
{
    TMemoryStream out;
    market.ToStream(out);
    return out.TakeBytes();
}

TEST_F(MarketTest, EveryProductGetsTenEntriesInQualityOrderWithPricesNearItsBasePrice)
{
    Market->GenerateMarketItemsFromProducts();
    ASSERT_EQ(Market->Count(), 40);
    std::set<std::int32_t> ids;
    for (std::int32_t i = 0; i < Market->Count(); ++i) {
        const tMarketItemProperties& p = Market->GetItem(i)->properties;
        SCOPED_TRACE(i);
        // The index tells what the entry is: 27 is product 2, quality 7 / 2 = 3 and, being odd,
        // organic. Five qualities, each plain and then organic, make the ten.
        EXPECT_EQ(p.itemName.Str(), ProductDataList[static_cast<std::size_t>(i / 10)]->productName);
        EXPECT_EQ(p.quality, (i % 10) / 2);
        EXPECT_EQ(p.isOrganic, i % 2 == 1);
        EXPECT_GE(p.quantity, 45.0f);
        EXPECT_LE(p.quantity, 244.9f + 1e-4f);
        EXPECT_EQ(p.sellPrice, Market->CalculateBasePrice(p.itemName, p.quality, p.isOrganic));
        bool inBand = false;
        // The r that was drawn is not known here, so all ten are tried. The factor runs from 1.05
        // down to 0.96; a sell price of 36 allows buy prices from 35 to 38.
        for (int r = 0; r < 10; ++r)
            inBand = inBand || p.buyPrice == Round((1 + (5 - r) / 100.0L) * p.sellPrice);
        EXPECT_TRUE(inBand) << p.sellPrice << " " << p.buyPrice;
        EXPECT_EQ(p.averagePrice, Round((p.sellPrice + p.buyPrice) / 2.0));
        EXPECT_EQ(p.bookedQuantity, 0);
        EXPECT_TRUE(p.isVisible);
        // insert reports false for a value already in the set, so an id given twice fails here.
        EXPECT_TRUE(ids.insert(p.itemID).second);
    }
    // A second call adds nothing for products that are there.
    Market->GenerateMarketItemsFromProducts();
    EXPECT_EQ(Market->Count(), 40);
}

TEST_F(MarketTest, BasePricesFollowTheRawMaterialOfTheChain)
{
    struct Case {
        const char* name;
        tQuality quality;
        bool organic;
        std::int32_t price;
    };
    // Difficulty 1 adds 1 to every multiplier.
    for (const Case& c : {
             // Prices are rounded to whole numbers: 5.75 * 3.7 = 21.275 gives 21, 5.75 * 4.3 =
             // 24.725 gives 25, and (10 + 3) * 3 is 39 as it stands. GOLD is not in the catalogue
             // and gets 0.
             Case{"[PRODUCT CABBAGE]", qThirdClass, true, 21},      // (4/8*1.5 + 0.05*100) * 3.7
             Case{"[PRODUCT SAUERKRAUT]", qFourthClass, false, 25}, // (0.75 + 5) * (1.1 + 2 + 0.2 + 1)
             Case{"[PRODUCT HONEY]", qFirstClass, false, 36},       // 300/20 * 2.4
             Case{"[PRODUCT PIG]", qFifthClass, false, 39},         // (8*140/112 + Round(150/14*0.3)) * 3
             Case{"[PRODUCT GOLD]", qFirstClass, false, 0},
         }) {
        EXPECT_EQ(Market->CalculateBasePrice(c.name, c.quality, c.organic), c.price) << c.name;
    }
    // A heavy animal's base is raised to 5; a definition without yield or weight adds no base.
    AnimalDataList[0]->matureWeightEnd = 1000;
    // The weight term is now 8 * 140 / 1000 = 1.12, under that floor.
    EXPECT_EQ(Market->CalculateBasePrice("[PRODUCT PIG]", qFifthClass, false), 24); // (5 + 3) * 3
    AnimalDataList[0]->matureWeightEnd = 0;
    // The weight is a divisor, so 0 needs a case of its own; the feeding share of 3 is left, times
    // 3.
    EXPECT_EQ(Market->CalculateBasePrice("[PRODUCT PIG]", qFifthClass, false), 9);
    PlantDataList[0]->yieldAmount = 0;
    EXPECT_EQ(Market->CalculateBasePrice("[PRODUCT CABBAGE]", qThirdClass, true), 18); // 18.5, halves to even
}

TEST_F(MarketTest, FreshGoodsSetTheEntrysThreePricesFromTheirCost)
{
    Market->GenerateMarketItemsFromProducts();
    TStorageItem& kraut = Lot("[PRODUCT SAUERKRAUT]", 2, qSecondClass, true);
    kraut.properties.firstCost = 40;
    Market->CalculateMarketPrice(&kraut);
    // 40 * (1 + 1/0.8 + 0.2 + 1/4 + 0.2)
    const tMarketItemProperties& k = Entry("[PRODUCT SAUERKRAUT]", qSecondClass, true).properties;
    // The terms add up to 2.9, and 40 * 2.9 = 116 goes into all three prices, whatever the entry
    // held before.
    EXPECT_EQ(k.sellPrice, 116);
    EXPECT_EQ(k.averagePrice, 116);
    EXPECT_EQ(k.buyPrice, 116);

    // A raw lot: (4/8*1.3 + 10) * (1 + 0.24 + 0.9 + 1/4), and a chance term while the
    // computer farmer has no goods of that kind.
    TStorageItem& cabbage = Lot("[PRODUCT CABBAGE]", 3);
    // Finds out the chance term in advance. Seeding with 7 again makes the call get the same r,
    // provided this is the first number it draws.
    RandSeed(7);
    const int r = Random(10);
    RandSeed(7);
    Market->CalculateMarketPrice(&cabbage);
    EXPECT_EQ(Entry("[PRODUCT CABBAGE]", qFirstClass).properties.sellPrice, Round(10.65L * (2.39L + r / 100.0L)));
    // With goods of that kind in the computer farmer's storage the chance term drops out: 10.65 *
    // 2.39 = 25.4535.
    StorageListAI->AddProductToStorage("[PRODUCT CABBAGE]", 1, 1, qFirstClass, false, -1, false);
    Market->CalculateMarketPrice(&cabbage);
    EXPECT_EQ(Entry("[PRODUCT CABBAGE]", qFirstClass).properties.sellPrice, 25); // 25.45

    // Nil, a lot of no entry and a product no longer in the catalogue change nothing.
    Market->CalculateMarketPrice(nullptr);
    TStorageItem stranger;
    stranger.properties.itemName = "[PRODUCT GOLD]";
    Market->CalculateMarketPrice(&stranger);
    // An id that no lot has gives 0. The id of a known lot leads through its entry to the sell
    // price set above.
    EXPECT_EQ(Market->GetMarketPriceForItem(itStorageItem, 999, mpSell), 0);
    EXPECT_EQ(Market->GetMarketPriceForItem(itStorageItem, cabbage.properties.FID, mpSell), 25);
}

TEST_F(MarketTest, DailyPricesStayWithinTheBandAroundTheAverage)
{
    auto item = Market->NewItem();
    tMarketItemProperties& p = item->properties;
    // p stays valid after the move: ownership goes to the market, while the item itself stays
    // where it is in memory.
    Market->Add(std::move(item));
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        RandSeed(seed);
        p.averagePrice = 100;
        // 79 and 121 lie just outside 80 to 120, the 20 percent either side of the average, so
        // each call has to bring the price back in. The seeds try thirty different runs of chance.
        p.buyPrice = 79;
        Market->GenerateNewPricesForMarket();
        EXPECT_GE(p.buyPrice, 80);
        EXPECT_LE(p.buyPrice, 81);
        EXPECT_EQ(p.sellPrice, Round(0.8 * p.buyPrice));
        p.buyPrice = 121;
        Market->GenerateNewPricesForMarket();
        EXPECT_LE(p.buyPrice, 120);
        EXPECT_GE(p.buyPrice, 117);
    }
}

TEST_F(MarketTest, ContractedItemsSellOnceThePriceIsReachedAndNeverMoreThanTheLotHolds)
{
    struct Case {
        bool helper;
        std::int32_t sellPrice;
        long double lotQuantity;
        std::int32_t income;
        long double lotAfter;
        std::vector<long double> itemsAfter;
    };
    // A sale pays 98 percent of quantity times market price: 10 * 50 * 0.98 = 490 and, with only 6
    // in the lot, 6 * 50 * 0.98 = 294, which leaves 4 still contracted. At 49 the price of 50 is
    // not reached, and without the helper nothing sells even at 80.
    for (const Case& c : {Case{true, 49, 10, 0, 10, {10}}, Case{true, 50, 10, 490, 0, {}},
                          Case{false, 80, 10, 0, 10, {10}}, Case{true, 50, 6, 294, 0, {4}}}) {
        SCOPED_TRACE(::testing::Message() << c.helper << " " << c.sellPrice << " " << double(c.lotQuantity));
        // Both lists are emptied for each case, since a sold-out lot stays in storage and would be
        // counted with the next one.
        Market->Clear();
        StorageList->Clear();
        Market->GenerateMarketItemsFromProducts();
        GameState.marketHelper = c.helper;
        GameState.money = 1000;
        TStorageItem& lot = Lot("[PRODUCT HONEY]", c.lotQuantity);
        // The lot owns its contracted items; this one is for 10 units once the price is at least
        // 50.
        lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{10, 50}));
        Entry("[PRODUCT HONEY]", qFirstClass).properties.sellPrice = c.sellPrice;

        Market->SellContractualItemOnMarket();
        EXPECT_EQ(GameState.money, 1000 + c.income);
        ASSERT_EQ(StorageList->Count(), 1); // a lot sold down to 0 stays
        EXPECT_EQ(lot.properties.quantity, c.lotAfter);
        ASSERT_EQ(lot.contractedItems.Count(), static_cast<std::int32_t>(c.itemsAfter.size()));
        for (std::size_t i = 0; i < c.itemsAfter.size(); ++i)
            EXPECT_EQ(lot.contractedItems.GetItem(static_cast<std::int32_t>(i))->contractedQuantity, c.itemsAfter[i]);
        // The sale's money is not booked as income.
        EXPECT_EQ(Statistics->GetFromIncomeList(0, 0), 0);
    }
}

TEST_F(MarketTest, ASaleWritesItsLogLineAndHandsAPensLotBackToThePen)
{
    // Each line is a key in brackets followed by the text shown for it. The country set below
    // picks the currency key.
    Dictionary("[PRODUCT PIG] Pigs\n[LOG MESSAGE CONTRACTUAL QUANTITY] Quantity: \n"
               "[LOG MESSAGE CONTRACTUAL INCOME] Income: \n[SHORT UNIT WEIGHT TONNE] t\n[GUI CURRENCY DE] EUR\n");
    GameState.countryID = "DE";
    GameState.marketHelper = true;
    GameState.money = 0;
    Market->GenerateMarketItemsFromProducts();
    TStorageItem& lot = Lot("[PRODUCT PIG]", 1.5L, qFirstClass, false, 7);
    lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{0.5L, 10}));
    lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{1, 10}));
    // The market price is paid, not the 10 the items wait for: 1 * 1000 * 0.98 = 980 and 0.5 *
    // 1000 * 0.98 = 490.
    Entry("[PRODUCT PIG]", qFirstClass).properties.sellPrice = 1000;
    Market->SellContractualItemOnMarket();
    // The items go from the last to the first.
    ASSERT_EQ(view.log.size(), 2u);
    for (const auto& line : view.log) {
        EXPECT_EQ(line.type, lmtInfo);
        EXPECT_EQ(line.objectType, otNone);
        EXPECT_EQ(line.objectID, -1) << "the line refers to nothing";
    }
    // The first line belongs to the item added second, the one of quantity 1.
    EXPECT_EQ(view.log[0].text,
              "Item sold on contractual market: Pigs, Quantity: " + FormatNumber(1, 1) + "t Income: 980EUR");
    EXPECT_EQ(lot.properties.quantity, 0) << "the pen's lot is sold out";
    EXPECT_EQ(GameState.money, 980 + 490);
}

TEST_F(MarketTest, OpeningTheWindowClearsBookingsAndPricesContractedBookings)
{
    Market->GenerateMarketItemsFromProducts();
    TStorageItem& lot = Lot("[PRODUCT HONEY]", 5);
    lot.properties.bookedQuantity = 2;
    lot.properties.bookedContractedQuantity = 1;
    Entry("[PRODUCT HONEY]", qFirstClass).properties.sellPrice = 44;
    // This entry is of another product than the lot, so entries have to be cleared whether or not
    // goods are in storage.
    Market->GetItem(3)->properties.bookedQuantity = 9;
    Market->ClearBookedQuantityInItems();
    EXPECT_EQ(Market->GetItem(3)->properties.bookedQuantity, 0);
    EXPECT_EQ(lot.properties.bookedQuantity, 0);
    EXPECT_EQ(lot.properties.bookedContractedQuantity, 0);
    // This price is not zeroed but set to the entry's current sell price.
    EXPECT_EQ(lot.properties.bookedContractedPrice, 44);

    const TMarketItem& entry = Entry("[PRODUCT HONEY]", qFirstClass);
    EXPECT_EQ(Market->GetStorageItemFromMarketItem(&entry, *StorageList, -1), &lot);
    // The last argument is the building the lot must belong to, and this lot was stored with -1.
    EXPECT_EQ(Market->GetStorageItemFromMarketItem(&entry, *StorageList, 3), nullptr);
    lot.properties.isHidden = true;
    EXPECT_EQ(Market->GetStorageItemFromMarketItem(&entry, *StorageList, -1), nullptr);
    EXPECT_EQ(Market->GetMarketItemByID(entry.properties.itemID), &entry);
    // A name alone finds the first of the product's ten entries, which is the lowest quality.
    EXPECT_EQ(Market->GetMarketItemFromProductName("[PRODUCT HONEY]")->properties.quality, qFifthClass);
    EXPECT_FALSE(Market->IsProductInMarket("[PRODUCT GOLD]"));
}

TEST_F(MarketTest, TheSectionRoundTripsAndALoadAddsNewProductsWithFreshIds)
{
    Market->GenerateMarketItemsFromProducts();
    const std::vector<std::uint8_t> bytes = Saved(*Market);
    // A 4 byte count, then 285 bytes for each entry.
    ASSERT_EQ(bytes.size(), 4u + 40 * 285);

    Market = std::make_unique<TMarket>();
    TMemoryStream in;
    in.Assign(bytes);
    EXPECT_EQ(Market->FromStream(in), 40);
    EXPECT_EQ(Saved(*Market), bytes);

    // A product that came with newer content than the save.
    AddProduct("MILK", 2, 6, 90);
    Market = std::make_unique<TMarket>();
    TMemoryStream again;
    again.Assign(bytes);
    // The result counts the entries read. The ten for MILK are added afterwards and show only in
    // Count.
    EXPECT_EQ(Market->FromStream(again), 40);
    ASSERT_EQ(Market->Count(), 50);
    std::set<std::int32_t> ids;
    for (std::int32_t i = 0; i < Market->Count(); ++i)
        EXPECT_TRUE(ids.insert(Market->GetItem(i)->properties.itemID).second) << i;
    EXPECT_EQ(Market->GetItem(40)->properties.itemName.Str(), "[PRODUCT MILK]");
    // New ids have to start after the loaded ones, or an id would be given twice.
    EXPECT_GT(Market->GetItem(40)->properties.itemID, 40);
    EXPECT_EQ(Market->IDcounter, 50);
}

TEST_F(MarketTest, TheEntryRecordKeepsItsLayout)
{
    tMarketItemProperties p;
    p.itemID = 9;
    p.itemName = "X";
    p.storageType = 2;
    p.productType = 6;
    p.quantity = 1;
    p.quality = qSecondClass;
    p.isOrganic = true;
    p.sellPrice = 11;
    p.buyPrice = 12;
    p.averagePrice = 13;
    TMemoryStream out;
    WriteRecord(out, p);
    const std::vector<std::uint8_t> b = out.TakeBytes();
    ASSERT_EQ(b.size(), 285u);
    // The id is at 0, the 256 bytes of the name at 4 with its text from 5, the quantity at 262,
    // the booking at 266 and the three prices from 272. Numbers go low byte first, so a small one
    // shows in its first byte.
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(b[5], 'X');
    EXPECT_EQ(b[260], 2);
    EXPECT_EQ(b[261], 6);
    // 1.0f is 0x3F800000, and its top byte comes last.
    EXPECT_EQ(b[265], 0x3F); // 1.0f
    EXPECT_EQ(b[270], 3);
    EXPECT_EQ(b[271], 1);
    EXPECT_EQ(b[272], 11);
    EXPECT_EQ(b[276], 12);
    EXPECT_EQ(b[280], 13);
    // Not set above: a new record is visible from the start.
    EXPECT_EQ(b[284], 1);
}

TEST_F(MarketTest, ADamagedSectionFailsAndLeavesTheMarketEmpty)
{
    Market->GenerateMarketItemsFromProducts();
    const std::vector<std::uint8_t> good = Saved(*Market);
    constexpr std::size_t kEntry = 4;
    // Overwrites bytes in a copy of the good section. The length stays right, so a failure can
    // only come from the patched value.
    auto patched = [&](std::size_t at, std::vector<std::uint8_t> data) {
        std::vector<std::uint8_t> b = good;
        std::copy(data.begin(), data.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Values are low byte first: FF FF FF 7F is the largest 32 bit integer, and an id counter
    // could not go past it. 0x7FC00000 is a NaN and 0x7F800000 is infinity. Quality runs from 0 to
    // 4, so 5 is the first value outside.
    std::vector<Case> cases = {
        {"huge count", patched(0, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"largest id", patched(kEntry, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative id", patched(kEntry, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"negative count", patched(0, {0, 0, 0, 0x80})},
        {"storage type 4", patched(kEntry + 260, {4})},
        {"product type 9", patched(kEntry + 261, {9})},
        {"NaN quantity", patched(kEntry + 262, {0, 0, 0xC0, 0x7F})},
        {"infinite booking", patched(kEntry + 266, {0, 0, 0x80, 0x7F})},
        {"quality 5", patched(kEntry + 270, {5})},
        {"organic 2", patched(kEntry + 271, {2})},
        {"visible 3", patched(kEntry + 284, {3})},
    };
    // The cuts leave nothing, part of the count, part of the first entry, and everything but the
    // last byte.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{200}, good.size() - 1})
        cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + cut)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TMarket market;
        TMemoryStream in;
        in.Assign(c.bytes);
        EXPECT_THROW(market.FromStream(in), EStreamError);
        EXPECT_EQ(market.Count(), 0);
    }
}

} // namespace
} // namespace quorvane
