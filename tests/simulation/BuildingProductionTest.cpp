/*
 * Runs a production plant hour by hour against a small storage and checks what its rounds take,
 * make, log and count. The fixture places one juice plant, SetUpRound gives it a lot of apples and
 * a setting, and RunRounds calls DoProductions until the wanted number of rounds has come. The
 * tests then read the lot, the juice and the plant's flags straight from the simulation's own
 * objects. A lot that a round uses up can be deleted, so a test that goes that far keeps the lot's
 * ID and looks it up again.
 */
#include "simulation/GameClock.h"
#include "simulation/BuildingFixture.h"

#include <gtest/gtest.h>

namespace quorvane::fixtures {
namespace {

class Production : public BuildingWorld {
protected:
    void SetUp() override
    {
        BuildingWorld::SetUp();
        AddProduct("APPLES", 0, 1);
        AddProduct("JUICE", 1, 6);
        // The middle entry is the room for juice, which NoRoomForTheProductIsLoggedOnce cuts down
        // to 1.
        StorageList->StorageCapacity = {200, 100, 0};
        GameState.gameDate = EncodeDateTime(2015, 1, 31, 8, 0, 0, 0);
        plant = PlaceAt("JUICE", 5, 20);
    }

    // A raw lot of apples costing 100 a tonne, set as the plant's raw material for juice.
    TStorageItem& SetUpRound(long double tonnes, long double changeRate = 0.8L)
    {
        // The price is that of the whole lot, so 10 t are entered at 1000. The -1 stands where the
        // pig test passes the ID of its pen.
        const std::int32_t id =
            StorageList->AddProductToStorage("[PRODUCT APPLES]", 100 * tonnes, tonnes, qFirstClass, false, -1, false);
        TStorageItem* lot = nullptr;
        // The lookup hands out the storage's own item, so a test that writes to the returned lot
        // changes what the next round finds.
        StorageList->GetStorageItemByID(id, lot);
        EXPECT_NE(lot, nullptr) << "a lot of its own";
        tProductionPlantProperties& p = Plant();
        p.rawMaterialStorageItemID = id;
        p.productName = "[PRODUCT JUICE]";
        // Juice() asks for this quality as well as the name, so the two must change together.
        p.productQuality = qSecondClass;
        p.changeRate = changeRate;
        p.FActive = true;
        return *lot;
    }

    tProductionPlantProperties& Plant() { return plant->buildingProperties.productionPlantProperties; }

    // The juice in the storage.
    long double Juice() const
    {
        std::vector<TStorageItem*> lots;
        StorageList->GetStorageItemsByData(FixedString("[PRODUCT JUICE]"), qSecondClass, false, lots, true);
        long double sum = 0;
        for (const TStorageItem* lot : lots)
            sum += lot->properties.quantity;
        return sum;
    }

    // Rounds until the plant has run n of them (at most 20 hours a round).
    void RunRounds(std::int32_t n)
    {
        // Taken from the starting n, because n itself counts down. The bound ends the loop even if
        // the plant's time left never reaches 0.
        const std::int32_t limit = 20 * n;
        for (std::int32_t hours = 0; hours < limit && n > 0; ++hours) {
            // The call that finds the time left at 0 is the one that runs a round, so the value
            // has to be read before the call. From 2, the calls see 2, 1 and 0, and the third one
            // counts. A round in which the plant makes nothing counts too.
            const std::int32_t before = Plant().processingTimeLeft;
            BuildingList->DoProductions();
            if (before == 0)
                --n;
        }
    }

    TBuilding* plant = nullptr;
};

// Placed at 8:00 with two hours to wait, the plant is seen at 2, 1 and 0 at 9, 10 and 11, so the
// first round falls at 11 and the next ones three hours apart. Four rounds take 4 of the 10 t and
// make 4 x 0.8 = 3.2 t.
TEST_F(Production, RoundsComeEveryProcessingTimePlusOneHoursFromPlacement)
{
    TStorageItem& apples = SetUpRound(10);
    std::vector<std::int32_t> roundHours;
    for (std::int32_t hour = 9; hour <= 20; ++hour) {
        const long double before = apples.properties.quantity;
        BuildingList->DoProductions();
        if (apples.properties.quantity != before)
            roundHours.push_back(hour);
    }
    EXPECT_EQ(roundHours, (std::vector<std::int32_t>{11, 14, 17, 20}));
    EXPECT_EQ(static_cast<double>(apples.properties.quantity), 6.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(Juice()), 3.2);
    EXPECT_DOUBLE_EQ(static_cast<double>(Plant().producedQuantity), 3.2);
}

TEST_F(Production, TheClockRunsTheRoundsOnTheHour)
{
    MissionData->dailyClimate.clear();
    TStorageItem& apples = SetUpRound(10);
    GameState.gameSpeed = 10;
    NewDayUpdatePending = NewDayMinTempPending = false;
    // The loop stops as soon as the hour reads 11, so 9 t left means that the round ran within the
    // same clock step that reached 11.
    while (HourOf(GameState.gameDate) < 11)
        AdvanceGameClock();
    EXPECT_EQ(static_cast<double>(apples.properties.quantity), 9.0);
}

TEST_F(Production, AnUsedUpLotIsDeletedAndTheNextRoundForgetsTheSetting)
{
    // Only the ID is kept: the tenth round deletes the lot, and a reference to it would dangle.
    const std::int32_t id = SetUpRound(10).properties.FID;
    RunRounds(10);
    TStorageItem* lot = nullptr;
    EXPECT_EQ(StorageList->GetStorageItemByID(id, lot), -1);
    EXPECT_DOUBLE_EQ(static_cast<double>(Juice()), 8.0);
    // The tenth round leaves the setting pointing at the deleted lot. The eleventh finds nothing
    // under that ID and clears the setting without a log entry, unlike a lot that is merely too
    // small.
    RunRounds(1);
    EXPECT_EQ(Plant().rawMaterialStorageItemID, -1);
    EXPECT_TRUE(Plant().productName.Empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(Production, LackOfRawMaterialIsLoggedOnceUntilARoundSucceeds)
{
    // The odd half tonne keeps the lot alive: ten rounds leave 0.5 t, too little for the 1 t a
    // round needs. With a round 10 t the lot would be gone and the setting cleared instead.
    TStorageItem& apples = SetUpRound(10.5L);
    RunRounds(10);
    EXPECT_DOUBLE_EQ(static_cast<double>(apples.properties.quantity), 0.5);
    RunRounds(3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0],
              "[PRODUCTION LACK OF RAW MATERIAL]: [PRODUCT APPLES] #" + std::to_string(plant->buildingProperties.ID));
    EXPECT_FALSE(Plant().FActive);
    EXPECT_TRUE(Plant().isLackOfRawMaterial);
    EXPECT_FALSE(Plant().isLackOfRawMaterialRead);

    // Two tonnes are enough for a round again, and the plant switches itself back on because
    // isAutoActivate is set.
    apples.properties.quantity = 2;
    RunRounds(1);
    EXPECT_TRUE(Plant().FActive) << "auto-activate";
    EXPECT_FALSE(Plant().isLackOfRawMaterial);
    EXPECT_TRUE(Plant().isLackOfRawMaterialRead);
    apples.properties.quantity = 0.5;
    RunRounds(1);
    EXPECT_EQ(log.size(), 2u) << "a new lack after a good round is logged again";
}

TEST_F(Production, NoRoomForTheProductIsLoggedOnce)
{
    StorageList->StorageCapacity[1] = 1;
    // At a rate of 2 a round would make 2 t of juice where only 1 t fits. The apples must then
    // stay untouched.
    TStorageItem& apples = SetUpRound(10, 2);
    RunRounds(3);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("[PRODUCTION NO FREE STORAGE SPACE FOR PRODUCT]: [PRODUCT JUICE]", 0), 0u);
    EXPECT_TRUE(Plant().isNoFreeStorageSpace);
    EXPECT_EQ(static_cast<double>(apples.properties.quantity), 10.0);
}

TEST_F(Production, FiftyRoundsGiveOneStar)
{
    // 60 t outlast the 50 rounds, and at 0.5 they make 25 t of juice, well within the room of 100,
    // so nothing interrupts the count.
    SetUpRound(60, 0.5L);
    RunRounds(49);
    EXPECT_EQ(plant->buildingProperties.CollectedStars(), 0);
    EXPECT_EQ(plant->buildingProperties.starDividerCnt, 49);
    RunRounds(1);
    EXPECT_EQ(plant->buildingProperties.CollectedStars(), 1);
    EXPECT_EQ(plant->buildingProperties.starDividerCnt, 0);
    EXPECT_TRUE(plant->acquiredStars->ObjectVisible());
}

TEST_F(Production, AnIdlePlantWithoutAutoActivateCountsStarsButMakesNothing)
{
    TStorageItem& apples = SetUpRound(10);
    Plant().FActive = false;
    // With this left on, the plant would start itself again, since its raw material is there.
    Plant().isAutoActivate = false;
    RunRounds(2);
    EXPECT_EQ(plant->buildingProperties.starDividerCnt, 2);
    EXPECT_EQ(static_cast<double>(apples.properties.quantity), 10.0);
    EXPECT_EQ(static_cast<double>(Juice()), 0.0);
}

TEST_F(Production, ContractedTonnesAreNotRawMaterialButMarketBookingsAre)
{
    TStorageItem& promised = SetUpRound(3);
    auto contract = std::make_unique<TContractedItem>();
    // 3 t less 2.5 t under contract leaves 0.5 t, short of the 1 t for a round.
    contract->contractedQuantity = 2.5L;
    promised.contractedItems.Add(std::move(contract));
    RunRounds(1);
    EXPECT_EQ(static_cast<double>(promised.properties.quantity), 3.0);
    EXPECT_TRUE(Plant().isLackOfRawMaterial);

    StorageList->DeleteStorageItemByID(promised.properties.FID);
    // Besides the new lot this sets FActive again, which the failed round before may have cleared.
    TStorageItem& booked = SetUpRound(3);
    booked.properties.bookedQuantity = 2.5L;
    RunRounds(1);
    EXPECT_EQ(static_cast<double>(booked.properties.quantity), 2.0);
}

TEST_F(Production, ALotWithContractedItemsIsNeverDeleted)
{
    TStorageItem& lot = SetUpRound(1);
    auto contract = std::make_unique<TContractedItem>();
    // A contract for nothing leaves the whole tonne usable, so the round takes the lot to 0. The
    // entry alone keeps it from being deleted.
    contract->contractedQuantity = 0;
    lot.contractedItems.Add(std::move(contract));
    const std::int32_t id = lot.properties.FID;
    RunRounds(1);
    TStorageItem* found = nullptr;
    EXPECT_NE(StorageList->GetStorageItemByID(id, found), -1);
    EXPECT_EQ(static_cast<double>(found->properties.quantity), 0.0);
}

TEST_F(Production, WithoutAMarketEntryTheProductKeepsTheRawCost)
{
    SetUpRound(10);
    RunRounds(1);
    std::vector<TStorageItem*> lots;
    StorageList->GetStorageItemsByData(FixedString("[PRODUCT JUICE]"), qSecondClass, false, lots, true);
    ASSERT_EQ(lots.size(), 1u);
    // 1 t at 100 a tonne makes 0.8 t costing 80.
    EXPECT_DOUBLE_EQ(static_cast<double>(lots[0]->properties.firstCost), 100.0);
}

TEST_F(Production, QuantitiesAreRoundedToTheThousandthHalvesToEven)
{
    // 1 t x 0.0625 is 62.5 thousandths, a tie that goes to the even 62 and not to 63. Both 0.0625
    // and 1.0625 are exact in binary, so the ties are real ones.
    TStorageItem& apples = SetUpRound(10, 0.0625L);
    RunRounds(1);
    EXPECT_DOUBLE_EQ(static_cast<double>(Juice()), 0.062);
    apples.properties.quantity = 1.0625L;
    RunRounds(1);
    EXPECT_DOUBLE_EQ(static_cast<double>(apples.properties.quantity), 0.062);
}

TEST_F(Production, LivingAnimalsAreUsedByThePensWeight)
{
    AddProduct("PIG", 3, 5);
    AddAnimal("PIG").processingQuantityPerRound = 4;
    TBuilding* pen = PlaceAt("PEN", 20, 10);
    const tAnimalData& pig = AddAnimal("PIG");
    pen->buildingProperties.animalProperties.animalName = pig.animalName;
    pen->buildingProperties.animalProperties.FWeight = 250;
    // The count does not match the lot, whose 5 t are 20 animals of 250 kg. The 16 at the end
    // therefore come from the 4 t left divided by 0.25 t, not from taking 4 off the old count.
    pen->buildingProperties.animalProperties.FActualNumberOfAnimals = 2;
    const std::int32_t penID = pen->buildingProperties.ID;
    const std::int32_t id = StorageList->AddProductToStorage("[PRODUCT PIG]", 500, 5, qFirstClass, false, penID, false);
    SetUpRound(1);
    // Has to follow SetUpRound, which enters its own apple lot as the raw material.
    Plant().rawMaterialStorageItemID = id;
    RunRounds(1);
    TStorageItem* pigs = nullptr;
    StorageList->GetStorageItemByID(id, pigs);
    ASSERT_NE(pigs, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double>(pigs->properties.quantity), 4.0) << "4 x 250 kg";
    EXPECT_EQ(pen->buildingProperties.animalProperties.FActualNumberOfAnimals, 16) << "the pen's herd follows its lot";
}

} // namespace
} // namespace quorvane::fixtures
