/*
 * Checks what a sale requires and gives back, what the player's buildings cost each day, and which
 * road cell a garage uses. A sale is refused while the storage room or garage slots that the
 * building provides are not all free, or when its definition cannot be found. Otherwise the
 * capacity goes, half the price is paid and the ground is released. The sold building leaves the
 * list at once, but its object lives until FreeDeadSprites, so a test may read it up to that call.
 */
#include "simulation/BuildingFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quorvane::fixtures {
namespace {

class BuildingSale : public BuildingWorld {
protected:
    void SetUp() override
    {
        BuildingWorld::SetUp();
        AddProduct("WHEAT", 0, 3);
    }
    void StoreWheat(long double tonnes)
    {
        StorageList->AddProductToStorage("[PRODUCT WHEAT]", 0, tonnes, qFirstClass, false, -1, false);
    }
    bool Standing(const TBuilding* b) const
    {
        // Compares addresses without reading through b, so it can be asked about a building that
        // has been sold.
        for (std::int32_t i = 0; i < BuildingList->Count(); ++i)
            if (BuildingList->GetItem(i) == b)
                return true;
        return false;
    }
};

TEST_F(BuildingSale, StorageNeedsItsWholeCapacityFreeOnItsSide)
{
    TBuilding* first = PlaceAt("SILO", 10, 8, otOwnBought, 17001);
    PlaceAt("SILO", 20, 8, otOwnBought, 17001);
    StoreWheat(250);
    const std::int32_t money = GameState.money;
    // Two silos give 400 t of room and 250 t are stored, so 150 t are free, less than the 200 t
    // that would go with this silo.
    EXPECT_FALSE(first->SellBuilding());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], "[GUI BUILDING CAN'T SELL STORAGE BUILDING BECAUSE OF PRODUCTS]");
    EXPECT_EQ(StorageList->StorageCapacity[0], 400);
    EXPECT_EQ(GameState.money, money);
    EXPECT_TRUE(Standing(first));
}

TEST_F(BuildingSale, AnEmptyLastSiloSellsForHalfItsPrice)
{
    TBuilding* silo = PlaceAt("SILO", 10, 8, otOwnBought, 17001);
    ASSERT_EQ(GroundAt(8, 7)->ImageName(), "Map.asvfground_building_64x32");
    const std::int32_t money = GameState.money;
    EXPECT_TRUE(silo->SellBuilding());
    EXPECT_EQ(StorageList->StorageCapacity[0], 0);
    // Half of 17001 in whole numbers is 8500; the odd unit is dropped.
    EXPECT_EQ(GameState.money, money + 8500);
    EXPECT_FALSE(Standing(silo));
    EXPECT_EQ(BuildingList->GetIDFromCoordinate(8, 7), -1);
    const TGround& cell = *GroundAt(8, 7);
    EXPECT_EQ(cell.ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(cell.properties.assignedToBuilding, -1);
    EXPECT_EQ(cell.baseProperties.offsetX, -4);
    EXPECT_EQ(cell.baseProperties.offsetY, -6);
    EXPECT_EQ(cell.properties.baseImgName.Str(), "Map.asvfground_mature_64x32");
    EXPECT_TRUE(windows.empty());
}

TEST_F(BuildingSale, ComputerFarmersRefusalShowsNoWindow)
{
    TBuilding* silo = PlaceAt("SILO", 10, 8, otAIBought);
    // One tonne is enough to block the sale, because the silo's whole capacity has to be free.
    StorageListAI->AddProductToStorage("[PRODUCT WHEAT]", 0, 1, qFirstClass, false, -1, false);
    EXPECT_FALSE(silo->SellBuilding());
    EXPECT_TRUE(windows.empty());
}

TEST_F(BuildingSale, GarageNeedsItsSlotsFree)
{
    TBuilding* garage = PlaceAt("GARAGE", 20, 12);
    ASSERT_EQ(VehicleList->properties.garageCapacityForLand, 4);
    // Two of the garage's four slots stand for vehicles parked in it.
    VehicleList->properties.garageCapacityForLand = 2;
    // The number counts free slots. With 2 free the garage cannot give up its 4; with all 4 free
    // the sale takes the number to 0.
    EXPECT_FALSE(garage->SellBuilding());
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0], "[GUI BUILDING CAN'T SELL GARAGE BECAUSE THE SLOT REQUIREMENT]");
    EXPECT_EQ(VehicleList->properties.garageCapacityForLand, 2);
    VehicleList->properties.garageCapacityForLand = 4;
    EXPECT_TRUE(garage->SellBuilding());
    EXPECT_EQ(VehicleList->properties.garageCapacityForLand, 0);
}

TEST_F(BuildingSale, APenSaleEmptiesTheHerd)
{
    TBuilding* pen = PlaceAt("PEN", 12, 25);
    pen->buildingProperties.animalProperties.FActualNumberOfAnimals = 5;
    EXPECT_TRUE(pen->SellBuilding());
    // The pen is still readable here, as its object is freed only by the call below.
    EXPECT_EQ(pen->buildingProperties.animalProperties.FActualNumberOfAnimals, 0);
    FreeDeadSprites();
}

TEST_F(BuildingSale, ABuildingWhoseDefinitionIsGoneCannotBeSold)
{
    TBuilding* silo = PlaceAt("SILO", 10, 8, otOwnBought, 17001);
    // No definition has this name, so the sale has to stop before it changes the money, the
    // capacity or the list.
    silo->buildingProperties.buildingDataItemName = "[BUILDING GONE]";
    const std::int32_t money = GameState.money;
    EXPECT_FALSE(silo->SellBuilding());
    EXPECT_EQ(GameState.money, money);
    EXPECT_EQ(StorageList->StorageCapacity[0], 200);
    EXPECT_TRUE(Standing(silo));
}

TEST_F(BuildingSale, ASoldBuildingLeavesNoStarWindow)
{
    TBuilding* silo = PlaceAt("SILO", 10, 8);
    silo->buildingProperties.SetCollectedStars(2);
    // Both pointers are copied while the silo exists, since it is gone after FreeDeadSprites. From
    // then on they serve only to be looked for among the root's children.
    const TGUIObject* star = silo->acquiredStars;
    const TGUIObject* base = silo->baseGUI;
    ASSERT_TRUE(InRoot(star));
    ASSERT_TRUE(silo->SellBuilding());
    FreeDeadSprites();
    EXPECT_FALSE(InRoot(star));
    EXPECT_FALSE(InRoot(base));
    EXPECT_EQ(gui->Count(), 0);
}

TEST_F(BuildingSale, DestroyKillsTheFence)
{
    TBuilding* pen = PlaceAt("PEN", 12, 25);
    TSpriteEngine& engine = *MissionData->SpriteEngineOfLevel[1];
    // Counted with the pen standing, so the difference covers the pen's own sprite and the fence
    // that has to go with it.
    const std::int32_t before = engine.Count();
    ASSERT_TRUE(pen->SellBuilding());
    FreeDeadSprites();
    EXPECT_EQ(engine.Count(), before - 2) << "the pen and its fence";
}

class BuildingRunningCost : public BuildingWorld {};

TEST_F(BuildingRunningCost, PlayersBuildingsPayTheirDailyCost)
{
    TBuilding* silo = PlaceAt("SILO", 10, 8);
    silo->buildingProperties.runningCostActive = 50;
    TBuilding* running = PlaceAt("JUICE", 5, 20, otOwnRented);
    running->buildingProperties.productionPlantProperties.FActive = true;
    PlaceAt("JUICE", 20, 20); // idle: 40
    PlaceAt("JUICE", 25, 25, otAIBought);
    // Neither this building nor the computer farmer's plant above may show up in the player's
    // bill.
    AddTownBuilding(3, 3, "water_tower", 2, 2, 0, 0, 0)->buildingProperties.runningCostActive = 1000;

    GameState.money = 10000;
    BuildingList->DoRunningCost();
    EXPECT_EQ(GameState.money, 10000 - 50 - 300 - 40);

    // The running plant's 300 are refused; the others pay.
    GameState.money = 345;
    // The buildings pay in the order of the list, each from what is left. 345 would cover the 300
    // at first, but the silo takes 50 and leaves 295, so the running plant is refused. The idle
    // one still pays its 40, which leaves 255.
    BuildingList->DoRunningCost();
    EXPECT_EQ(GameState.money, 345 - 50 - 40);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(windows.empty());
}

class BuildingDropPoint : public BuildingWorld {
protected:
    void Road(std::int32_t x, std::int32_t y) { GroundAt(x, y)->properties.assignedToRoad = roPlayer; }
};

// The cells that count are the rows y 7 and 13 and the columns x 17 and 21. In a row the lower x
// wins, and above goes before below. A road found beside the garage replaces one from the rows: in
// "both", (17, 9) is taken over (18, 13).
TEST_F(BuildingDropPoint, RowsFirstThenColumnsReplaceThem)
{
    // The garage covers x 18..20, y 8..12.
    struct tCase {
        const char* what;
        std::vector<std::pair<std::int32_t, std::int32_t>> roads;
        tMapCoordinate expected;
    };
    const std::vector<tCase> cases{
        {"none", {}, kNoCell},
        {"below", {{19, 13}, {20, 13}}, {19, 13, -1}},
        {"above before below in a column", {{18, 13}, {18, 7}}, {18, 7, -1}},
        {"beside", {{21, 10}}, {21, 10, -1}},
        {"both", {{18, 13}, {21, 11}, {17, 9}}, {17, 9, -1}},
        {"corners do not count", {{17, 7}, {21, 13}}, kNoCell},
    };
    TBuilding* garage = PlaceAt("GARAGE", 20, 12);
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The map is shared by all cases, so the roads of the one before have to be cleared first.
        for (std::int32_t x = 0; x < kMapSize; ++x)
            for (std::int32_t y = 0; y < kMapSize; ++y)
                GroundAt(x, y)->properties.assignedToRoad = roNone;
        for (auto [x, y] : c.roads)
            Road(x, y);
        const tMapCoordinate drop = garage->GetDropPointForGarage();
        EXPECT_EQ(drop, c.expected);
        EXPECT_EQ(drop.D, -1);
    }
}

TEST_F(BuildingDropPoint, AGarageAtTheMapEdgeLooksOnlyAtCellsOnTheMap)
{
    // The cells to the right of and below this garage would have the coordinate kMapSize, one past
    // the last cell, and the search has to pass them over.
    TBuilding* garage = PlaceAt("GARAGE", kMapSize - 1, kMapSize - 1);
    EXPECT_EQ(garage->GetDropPointForGarage(), kNoCell);
}

} // namespace
} // namespace quorvane::fixtures
