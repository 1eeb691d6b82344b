/*
 * Checks what market deals do to lots, money, income statistics and the herd of a pen. The tests
 * put lots into StorageList with Lot, write bookings or contracted items straight into them, call
 * a deal and compare its tMarketDeal result with the state left behind. Prices sit in the market
 * entries, so these have to be generated before the first lot is made. A lot that a sale may
 * remove is followed by its ID, not by a reference.
 */
#include "simulation/MarketDeals.h"

#include "simulation/UAnimals.h"
#include "simulation/UBuildings.h"
#include "simulation/UMarket.h"
#include "simulation/UStatistics.h"
#include "simulation/UStorage.h"

#include "BuildingFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvane {
namespace {

// A lot of the player's at the day's sell price of its market entry.
TStorageItem& Lot(const std::string& shortName, long double quantity, std::int32_t price,
                  tQuality quality = qFirstClass, std::int32_t building = -1)
{
    const std::int32_t id = StorageList->AddProductToStorage("[PRODUCT " + shortName + "]", quantity, quantity, quality,
                                                             false, building, false);
    TStorageItem* lot = nullptr;
    StorageList->GetStorageItemByID(id, lot);
    // The price goes to the market entry found for the lot, not to the lot itself, so lots sharing
    // an entry share the last price given.
    Market->GetMarketItemFromStorageItem(lot)->properties.sellPrice = price;
    return *lot;
}

// Gives null once the lot is gone, which is how the tests see that a sale removed it.
TStorageItem* LotOfId(std::int32_t id)
{
    TStorageItem* lot = nullptr;
    StorageList->GetStorageItemByID(id, lot);
    return lot;
}

void AddItem(TStorageItem& lot, long double quantity, long double price)
{
    lot.contractedItems.Add(std::make_unique<TContractedItem>(TContractedItem{quantity, price}));
}

class MarketDeals : public fixtures::SimulationTest {
protected:
    void SetUp() override
    {
        SimulationTest::SetUp();
        AddProduct("CABBAGE", 1, 1);
        AddProduct("WHEAT", 0, 3);
        AddProduct("APPLE", 1, 0);
        // Entries are made from the products known at this moment; one added later would have no
        // entry for Lot to price.
        Market->GenerateMarketItemsFromProducts();
        Statistics->Clear();
        GameState.money = 1000;
    }
};

TEST_F(MarketDeals, TheBookedGoodsSellForTheRoundedSumOfTheirBookings)
{
    // The priced lots bring 2.5 x 100 = 250, 0.5 x 33 = 16.5 and 1 x 19 = 19. Rounding each to
    // even would give 250 + 16 + 19 = 285, so these amounts tell a rounded sum from a sum of
    // rounded parts.
    TStorageItem& cabbage = Lot("CABBAGE", 5, 100);
    cabbage.properties.bookedQuantity = 2.5L;
    TStorageItem& wheat = Lot("WHEAT", 1, 33);
    wheat.properties.bookedQuantity = 0.5L;
    // What is left is kept to 1/10000 t.
    TStorageItem& third = Lot("WHEAT", 1, 0, qSecondClass);
    third.properties.bookedQuantity = 1 / 3.0L;
    // Sold out, a lot goes unless contracted items wait on it.
    TStorageItem& promised = Lot("CABBAGE", 1, 19, qSecondClass);
    promised.properties.bookedQuantity = 1;
    AddItem(promised, 1, 10);
    // Lot needs a market entry to price, so the product is renamed to one without an entry only
    // afterwards.
    const std::int32_t unpricedID = Lot("APPLE", 2, 0).properties.FID;
    LotOfId(unpricedID)->properties.itemName = FixedString("[PRODUCT NONE]");
    LotOfId(unpricedID)->properties.bookedQuantity = 2;

    EXPECT_EQ(BookedSaleValue(*StorageList), 250 + 16.5 + 19) << "the lot without a market entry adds nothing";
    ASSERT_EQ(SellBookedGoods(*StorageList), tMarketDeal::done);
    EXPECT_EQ(GameState.money, 1000 + 286) << "the sum, 285.5, rounds to the even 286";
    EXPECT_EQ(Statistics->GetFromIncomeList(3, 0), 286) << "booked as market income";
    EXPECT_EQ(cabbage.properties.quantity, 2.5L);
    EXPECT_EQ(wheat.properties.quantity, 0.5L);
    EXPECT_EQ(third.properties.quantity, 6667 / 10000.0L);
    EXPECT_EQ(promised.properties.quantity, 0);
    EXPECT_EQ(LotOfId(unpricedID), nullptr) << "sold out for nothing";
    // Of five lots only the unpriced one is gone; the promised lot stays at quantity 0.
    EXPECT_EQ(StorageList->Count(), 4);
    for (std::int32_t i = 0; i < StorageList->Count(); ++i)
        EXPECT_EQ(StorageList->GetItem(i)->properties.bookedQuantity, 0);
    // One event for the whole call, however many lots were sold.
    EXPECT_EQ(view.tutorialEvents, std::vector<tTutorialEvent>{teBtnMarketSell});
    EXPECT_TRUE(view.log.empty());
}

TEST_F(MarketDeals, BookingsBecomeContractedSalesOnlyWhileTheHelperIsHired)
{
    TStorageItem& cabbage = Lot("CABBAGE", 10, 100);
    cabbage.properties.bookedContractedQuantity = 4;
    cabbage.properties.bookedContractedPrice = 130;
    // The refusal has to come before any change: the booking stays and no item appears.
    EXPECT_EQ(ConcludeBookedSales(*StorageList), tMarketDeal::noHelper);
    EXPECT_EQ(cabbage.contractedItems.Count(), 0);
    EXPECT_EQ(cabbage.properties.bookedContractedQuantity, 4);
    EXPECT_EQ(DismissMarketHelper(), tMarketDeal::noHelper);
    EXPECT_TRUE(view.tutorialEvents.empty());

    ASSERT_EQ(HireMarketHelper(), tMarketDeal::done);
    EXPECT_TRUE(GameState.marketHelper);
    EXPECT_EQ(HireMarketHelper(), tMarketDeal::helperHired);
    // Taken while the 4 t are still booked. The same value is expected after the conclusion, so a
    // booking and a contracted item must reduce the free quantity alike.
    const long double free = cabbage.GetFreeQuantity();
    ASSERT_EQ(ConcludeBookedSales(*StorageList), tMarketDeal::done);
    ASSERT_EQ(cabbage.contractedItems.Count(), 1);
    EXPECT_EQ(cabbage.contractedItems.GetItem(0)->contractedQuantity, 4);
    EXPECT_EQ(cabbage.contractedItems.GetItem(0)->contractedPrice, 130);
    EXPECT_EQ(cabbage.properties.bookedContractedQuantity, 0);
    EXPECT_EQ(cabbage.properties.bookedContractedPrice, 130) << "the booked price stays";
    EXPECT_EQ(cabbage.GetFreeQuantity(), free) << "the booking became the contracted item";
    EXPECT_EQ(GameState.money, 1000) << "the helper is free and a conclusion pays nothing";

    // Dismissed, the helper leaves the contracted item in its lot.
    ASSERT_EQ(DismissMarketHelper(), tMarketDeal::done);
    EXPECT_FALSE(GameState.marketHelper);
    EXPECT_EQ(cabbage.contractedItems.Count(), 1);
    // Refused calls raise no event, so the second hiring is missing here. Hiring and dismissing
    // share one event.
    EXPECT_EQ(view.tutorialEvents,
              (std::vector<tTutorialEvent>{teBtnMarketHelper, teBtnMarketConcSell, teBtnMarketHelper}));
    EXPECT_TRUE(view.log.empty());
}

TEST_F(MarketDeals, AContractedItemSoldAtOnceFetchesTheDaysPriceForWhatTheLotHolds)
{
    TStorageItem& cabbage = Lot("CABBAGE", 10, 90);
    AddItem(cabbage, 4, 120);
    AddItem(cabbage, 2, 100);
    TStorageItem& wheat = Lot("WHEAT", 3, 90);
    AddItem(wheat, 4, 100);
    const std::int32_t cabbageID = cabbage.properties.FID;
    const std::int32_t wheatID = wheat.properties.FID;

    // An unknown lot, an index below the first item and the index just past the last (two items,
    // so 2).
    for (const auto& [lotID, item] :
         {std::pair{cabbageID + 1000, 0}, std::pair{cabbageID, -1}, std::pair{cabbageID, 2}}) {
        SCOPED_TRACE(testing::Message() << "lot " << lotID << " item " << item);
        EXPECT_EQ(SellContractedItemNow(*StorageList, lotID, item), tMarketDeal::gone);
        EXPECT_EQ(TerminateContractedItem(*StorageList, lotID, item), tMarketDeal::gone);
    }
    EXPECT_EQ(GameState.money, 1000);
    EXPECT_EQ(cabbage.contractedItems.Count(), 2);

    // The full price of the day, whatever was contracted, and the item goes.
    ASSERT_EQ(SellContractedItemNow(*StorageList, cabbageID, 0), tMarketDeal::done);
    // 4 t at the day's 90 bring 360; the contracted 120 would have brought 480.
    EXPECT_EQ(GameState.money, 1360);
    EXPECT_EQ(Statistics->GetFromIncomeList(3, 0), 360);
    EXPECT_EQ(cabbage.properties.quantity, 6);
    ASSERT_EQ(cabbage.contractedItems.Count(), 1);
    EXPECT_EQ(cabbage.contractedItems.GetItem(0)->contractedQuantity, 2);

    // The 3 t the lot holds of the 4 t contracted: the item keeps the rest, the lot stays.
    ASSERT_EQ(SellContractedItemNow(*StorageList, wheatID, 0), tMarketDeal::done);
    // 3 t x 90 = 270 on top of 1360.
    EXPECT_EQ(GameState.money, 1630);
    EXPECT_EQ(wheat.properties.quantity, 0);
    ASSERT_EQ(LotOfId(wheatID), &wheat);
    ASSERT_EQ(wheat.contractedItems.Count(), 1);
    EXPECT_EQ(wheat.contractedItems.GetItem(0)->contractedQuantity, 1);

    ASSERT_EQ(TerminateContractedItem(*StorageList, cabbageID, 0), tMarketDeal::done);
    EXPECT_EQ(cabbage.contractedItems.Count(), 0);
    EXPECT_EQ(cabbage.properties.quantity, 6) << "the goods are free again";
    // The wheat reference is read next, so the empty lot has to outlive its last contracted item.
    ASSERT_EQ(TerminateContractedItems(*StorageList), tMarketDeal::done);
    EXPECT_EQ(wheat.contractedItems.Count(), 0);
    EXPECT_EQ(GameState.money, 1630);
    EXPECT_TRUE(view.tutorialEvents.empty());
    EXPECT_TRUE(view.log.empty());
}

// A pen of 20 cows of 500 kg and its 10 t lot.
class MarketDealsOnAPen : public fixtures::BuildingWorld {
protected:
    void SetUp() override
    {
        BuildingWorld::SetUp();
        AnimalList = std::make_unique<TAnimalList>();
        MediaFiles.emplace_back().MediaFileName = "Animals.asvf";
        tAnimalData& cow = AddAnimal("COW");
        cow.mediaFileID = 1;
        cow.size = 5;
        AddProduct("COW", 3, 5);
        Market->GenerateMarketItemsFromProducts();
        pen = PlaceAt("PEN", 20, 20);
        ASSERT_NE(pen, nullptr);
        tAnimalProperties& herd = pen->buildingProperties.animalProperties;
        herd.animalName = FixedString("[ANIMAL COW]");
        herd.animalNameShort = FixedString("COW");
        // 20 animals of 500 kg weigh the 10 t of the lot, so 0.5 t sold stands for one cow.
        herd.FActualNumberOfAnimals = 20;
        herd.FWeight = 500;
        herd.FEvolveState = 1;
        // The building ID ties the lot to the pen whose animals its sales take.
        lotID = Lot("COW", 10, 1000, qFirstClass, pen->buildingProperties.ID).properties.FID;
    }
    void TearDown() override
    {
        // The base goes first, so the animal list still exists while it tears its world down.
        BuildingWorld::TearDown();
        AnimalList.reset();
    }

    std::int32_t Animals() const { return pen->buildingProperties.animalProperties.ActualNumberOfAnimals(); }

    TBuilding* pen = nullptr;
    std::int32_t lotID = -1;
};

TEST_F(MarketDealsOnAPen, SoldAnimalsLeaveThePenAndTheLastTakeTheLotAlong)
{
    // 1.5 t at 0.5 t a cow takes 3 animals, from 20 to 17.
    LotOfId(lotID)->properties.bookedQuantity = 1.5L;
    ASSERT_EQ(SellBookedGoods(*StorageList), tMarketDeal::done);
    EXPECT_EQ(Animals(), 17);
    EXPECT_EQ(LotOfId(lotID)->properties.quantity, 8.5L);

    // 2 t are 4 cows, from 17 to 13, paid at the day's 1000 and not at the contracted 900.
    AddItem(*LotOfId(lotID), 2, 900);
    ASSERT_EQ(SellContractedItemNow(*StorageList, lotID, 0), tMarketDeal::done);
    EXPECT_EQ(Animals(), 13);
    EXPECT_EQ(GameState.money, 100000 + 1500 + 2000);

    // 6.5 t are the remaining 13 cows, and no contracted item is left to hold the empty lot.
    LotOfId(lotID)->properties.bookedQuantity = 6.5L;
    ASSERT_EQ(SellBookedGoods(*StorageList), tMarketDeal::done);
    EXPECT_EQ(Animals(), 0);
    EXPECT_EQ(LotOfId(lotID), nullptr);
    // The contracted item sold between the two booked sales adds no event.
    EXPECT_EQ(linesView.tutorialEvents, (std::vector<tTutorialEvent>{teBtnMarketSell, teBtnMarketSell}));
}

} // namespace
} // namespace quorvane
