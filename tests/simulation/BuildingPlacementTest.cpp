/*
 * Checks what placing a building does to the world around it: the cells it claims, the ground
 * drawn under it, the trees it clears, the capacity and lists of its side, and its images, panels
 * and fence. Most tests place by the far corner and then read the cells and the global lists.
 * Ground, roads, territories and trees are prepared before the placement, because that is when
 * they are looked at. Town buildings go through AddTownBuilding and follow cell rules of their
 * own.
 */
#include "simulation/GameClock.h"
#include "simulation/BuildingFixture.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quorvane::fixtures {
namespace {

class BuildingPlacement : public BuildingWorld {};

struct tPlacementCase {
    const char* building;
    std::int32_t x, y; // the far corner
};

TEST_F(BuildingPlacement, FootprintRunsFromTheMapPositionTowardsSmallerCells)
{
    // All five stay on the map together, so their footprints must not overlap; the count at the
    // end relies on it.
    for (const tPlacementCase& c :
         {tPlacementCase{"SILO", 10, 8}, tPlacementCase{"GARAGE", 20, 12}, tPlacementCase{"PEN", 12, 25},
          tPlacementCase{"GREENHOUSE", 25, 25}, tPlacementCase{"JUICE", 5, 20}}) {
        SCOPED_TRACE(c.building);
        TBuilding* b = PlaceAt(c.building, c.x, c.y);
        ASSERT_NE(b, nullptr);
        const std::int32_t id = b->buildingProperties.ID;
        const std::int32_t w = Definition(c.building).widthOnMap;
        const std::int32_t h = Definition(c.building).heightOnMap;
        EXPECT_EQ(b->baseProperties.mapPos, (tMapCoordinate{c.x, c.y, -1}));
        // The four corners of the footprint. For the silo these are (10, 8), (7, 6), (7, 8) and
        // (10, 6).
        for (auto [x, y] : {std::pair{c.x, c.y}, {c.x - w + 1, c.y - h + 1}, {c.x - w + 1, c.y}, {c.x, c.y - h + 1}}) {
            EXPECT_EQ(BuildingList->GetIDFromCoordinate(x, y), id) << x << "," << y;
            // The list's search and the mark on the cell are separate answers and have to agree.
            EXPECT_EQ(GroundAt(x, y)->properties.assignedToBuilding, id);
        }
        // One step beyond each side, for the silo (11, 8), (10, 9), (6, 8) and (10, 5), so a
        // footprint one cell too large shows up.
        for (auto [x, y] : {std::pair{c.x + 1, c.y}, {c.x, c.y + 1}, {c.x - w, c.y}, {c.x, c.y - h}})
            EXPECT_EQ(BuildingList->GetIDFromCoordinate(x, y), -1) << x << "," << y;
    }
    EXPECT_EQ(BuildingList->Count(), 5);
}

TEST_F(BuildingPlacement, StorageAndGarageAddTheirCapacityToTheirSide)
{
    PlaceAt("SILO", 10, 8);
    PlaceAt("SILO", 20, 8, otAIBought);
    PlaceAt("GARAGE", 10, 20);
    // Two silos stand, but each side counts only its own 200.
    EXPECT_EQ(StorageList->StorageCapacity[0], 200);
    EXPECT_EQ(StorageListAI->StorageCapacity[0], 200);
    EXPECT_EQ(StorageList->StorageCapacity[1], 0);
    EXPECT_EQ(VehicleList->properties.garageCapacityForLand, 4);
    EXPECT_EQ(VehicleList->properties.garageCapacityForAir, 0);
    EXPECT_EQ(VehicleListAI->properties.garageCapacityForLand, 0);
}

TEST_F(BuildingPlacement, NamesTheImageAfterTheSideAndDrawsAPattern)
{
    GameState.playerColour = 0;
    GameState.aiColour = 2;
    TBuilding* mine = PlaceAt("SILO", 10, 8);
    BuildingDataList.back()->imgName = "silo_?_?";
    TBuilding* theirs = PlaceAt("SILO", 20, 8, otAIRented);
    // The question mark in the definition's image name is replaced by the colour of the owner's
    // side: here 0 gives g, and 2 gives b below.
    EXPECT_EQ(mine->ImageName(), "Buildings.asvfsilo_g_192x128");
    EXPECT_EQ(theirs->ImageName(), "Buildings.asvfsilo_b_192x128");
    // The picture was registered with two patterns and either may be drawn, so only the range is
    // checked.
    EXPECT_LT(mine->PatternIndex(), 2);
    EXPECT_EQ(mine->buildingProperties.name.Str(), "[BUILDING STORAGE ID]1");
    EXPECT_EQ(mine->buildingProperties.buildingDataItemName.Str(), "[BUILDING SILO]");
    EXPECT_EQ(mine->storageListBuf, StorageList.get());
    EXPECT_EQ(theirs->storageListBuf, StorageListAI.get());
}

TEST_F(BuildingPlacement, PenHasItsFencePlacesAndNumber)
{
    Dictionary("[ANIMAL PEN] Pen\n");
    TBuilding* first = PlaceAt("PEN", 12, 25);
    TBuilding* second = PlaceAt("PEN", 25, 25);
    EXPECT_EQ(first->buildingProperties.animalProperties.penName.Str(), "Pen 1");
    EXPECT_EQ(second->buildingProperties.animalProperties.penName.Str(), "Pen 2");
    // The counter already holds the number that the next pen will get.
    EXPECT_EQ(BuildingList->PenID, 3);

    const tAnimalProperties& pen = first->buildingProperties.animalProperties;
    // A new pen starts outside the stages 0 to 2 that the panel tests give their herds.
    EXPECT_EQ(pen.FEvolveState, 255);
    EXPECT_EQ(pen.foodAndWaterBuffer, 14);
    EXPECT_TRUE(pen.FIsOrganic);
    EXPECT_EQ(static_cast<double>(pen.FFenceQuality), 100.0);
    EXPECT_TRUE(pen.isIllRead);
    EXPECT_EQ(pen.animalSizeType, 2);

    ASSERT_NE(first->fenceImage, nullptr);
    EXPECT_EQ(first->fenceImage->ImageName(), "Buildings.asvfpen_fence_224x140");
    EXPECT_EQ(first->fenceImage->PatternIndex(), 0);
    EXPECT_EQ(first->fenceImage->baseProperties.mapPos, (tMapCoordinate{12, 25, -1}));
    EXPECT_EQ(first->fenceImage->baseProperties.offsetX, 160 - 224);
    // The pen covers 7 to 12 by 22 to 25. The places fill columns 11 and 10 over the rows 24 down
    // to 22, leaving out the far row and column, and their order counts too.
    const std::vector<tMapCoordinate> places{{11, 24, -1}, {11, 23, -1}, {11, 22, -1},
                                             {10, 24, -1}, {10, 23, -1}, {10, 22, -1}};
    EXPECT_EQ(first->animalPosList, places);
    EXPECT_EQ(first->animalPosList[0].D, -1);

    // The ground area leaves out the three columns the fence stands on.
    EXPECT_EQ(GroundAt(7, 22)->ImageName(), "Map.asvfground_building_64x32");
    EXPECT_EQ(GroundAt(9, 25)->ImageName(), "Map.asvfground_building_64x32");
    // Columns 7 to 9 get the building ground, while 10 to 12 keep the old one.
    EXPECT_EQ(GroundAt(10, 25)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(12, 25)->ImageName(), "Map.asvfground_mature_64x32");
}

TEST_F(BuildingPlacement, GreenhouseMakesItsTerritoryAndHidesItsPanels)
{
    TBuilding* b = PlaceAt("GREENHOUSE", 25, 20);
    ASSERT_EQ(TerritoryList->Count(), 1);
    const tTerritoryProperties& t = TerritoryList->GetGround(0)->properties;
    // The territory starts at the near corner: 25 - 4 + 1 = 22 and 20 - 4 + 1 = 17.
    EXPECT_EQ(t.territoryPos, (tMapCoordinate{22, 17, -1}));
    EXPECT_EQ(t.territoryWidth, 4);
    EXPECT_EQ(t.territoryHeight, 4);
    EXPECT_EQ(t.territoryOwner(), otOwnBought);
    EXPECT_TRUE(t.isGreenhouse);
    EXPECT_EQ(t.assignedToBuilding, b->buildingProperties.ID);
    EXPECT_FALSE(b->baseGUI->ObjectVisible());
    EXPECT_FALSE(b->controlGUI->ObjectVisible());
    // Its cells belong to a territory, so they keep their ground instead of getting the
    // building's.
    EXPECT_EQ(GroundAt(22, 17)->ImageName(), "Map.asvfground_mature_64x32");
}

TEST_F(BuildingPlacement, BuildingGroundOnlyWhereNoTerritoryOrRoadIs)
{
    // This cell and the road's lie inside the silo's 7 to 10 by 6 to 8. Both have to be there
    // before the silo is placed.
    TerritoryList->AddNewTerritory({9, 7, 0}, 1, 1, 0, otOwnRented);
    GroundAt(10, 8)->properties.assignedToRoad = roPlayer;
    PlaceAt("SILO", 10, 8);
    EXPECT_EQ(GroundAt(7, 6)->ImageName(), "Map.asvfground_building_64x32");
    EXPECT_EQ(GroundAt(9, 7)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(10, 8)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_TRUE(MissionData->forceRefresh);
}

TEST_F(BuildingPlacement, PlayersBuildingShowsItsBasePanelOnly)
{
    TBuilding* mine = PlaceAt("SILO", 10, 8);
    TBuilding* theirs = PlaceAt("SILO", 20, 8, otAIBought);
    EXPECT_TRUE(mine->baseGUI->ObjectVisible());
    EXPECT_FALSE(mine->controlGUI->ObjectVisible());
    EXPECT_FALSE(theirs->baseGUI->ObjectVisible());
    EXPECT_FALSE(mine->acquiredStars->ObjectVisible());
    EXPECT_EQ(mine->animatedStar->IDStr, "BUILDING");
    EXPECT_EQ(mine->animatedStar->ID, mine->buildingProperties.ID);
    // The star stands at (-40, 16) in its window, which follows the building on the map.
    EXPECT_EQ(mine->animatedStar->X() - mine->acquiredStars->X(), -40.0f);
    EXPECT_EQ(mine->animatedStar->Y() - mine->acquiredStars->Y(), 16.0f);
    // With no stars the window stays hidden; the setter shows it at once, without a refresh.
    mine->buildingProperties.SetCollectedStars(2);
    EXPECT_TRUE(mine->acquiredStars->ObjectVisible());
}

TEST_F(BuildingPlacement, WildPlantsClearedOnTheRectangleGrownByOneCell)
{
    // The silo stands on 7..10 x 6..8.
    const std::vector<std::pair<std::int32_t, std::int32_t>> cleared{{6, 5}, {11, 9}, {8, 7}, {6, 9}, {11, 5}};
    // Grown by one cell the rectangle is 6 to 11 by 5 to 9. The first list holds its corners and a
    // cell inside, this one cells just beyond its edges.
    const std::vector<std::pair<std::int32_t, std::int32_t>> kept{{5, 5}, {12, 9}, {8, 4}, {8, 10}};
    for (const auto& cells : {cleared, kept})
        for (auto [x, y] : cells)
            WildTree(x, y);
    PlaceAt("SILO", 10, 8);
    for (auto [x, y] : cleared)
        EXPECT_EQ(WildPlantAt(x, y), nullptr) << x << "," << y;
    for (auto [x, y] : kept)
        EXPECT_NE(WildPlantAt(x, y), nullptr) << x << "," << y;
    // Of the nine trees five are gone from the list as well, not only from the map.
    EXPECT_EQ(WildPlantList->Count(), 4);
}

TEST_F(BuildingPlacement, AHouseClearsTheTreesOfItsGround)
{
    WildTree(7, 8);
    WildTree(7, 7);
    AddTownBuilding(10, 10, "residentials_200x200", 4, 3, 0, 0, 0);
    EXPECT_EQ(WildPlantAt(7, 8), nullptr);
    // The house claims this cell too, but its ground begins one row further on, and the clearing
    // follows the ground.
    EXPECT_NE(WildPlantAt(7, 7), nullptr);
}

TEST_F(BuildingPlacement, HostileDefinitionAssignsNoCellOffTheMap)
{
    tBuildingData& huge = Define("HUGE", sbBuildings_Storage, 1000000, 0, 5);
    huge.storageType = 1;
    // The rectangle reaches far beyond the map on three sides, so the cells have to be limited to
    // the map before they are marked.
    TBuilding* b = Place("HUGE", {-500000, -3, -1}, {kMapSize + 500000, 2, -1});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GroundAt(0, 0)->properties.assignedToBuilding, b->buildingProperties.ID);
    // The mark follows the rectangle of the command, this search the size in the definition, so
    // the two differ here.
    EXPECT_EQ(BuildingList->GetIDFromCoordinate(0, 0), -1); // height 0 covers nothing
    Define("FLAT", sbBuildings_Storage, 0, 0, 5);
    // With no width or height the near corner (4, 4) lies past the far one (3, 3); the building is
    // still created.
    EXPECT_NE(PlaceAt("FLAT", 3, 3), nullptr);
}

TEST_F(BuildingPlacement, TownBuildingsKeepTheirCellRules)
{
    fixtures::AddPatternImage(*GameImages, "Map.asvfresidentials_200x200", 200, 200, 200, 200, 8);
    fixtures::AddPatternImage(*GameImages, "Map.asvfground_for_trees_SPR_72x44", 72, 44, 72, 44, 1);
    TBuilding* house = AddTownBuilding(10, 10, "residentials_200x200", 4, 3, 5, 0, 0);
    ASSERT_NE(house, nullptr);
    EXPECT_EQ(house->PatternIndex(), 5);
    EXPECT_EQ(house->baseProperties.offsetZ, -350);
    EXPECT_EQ(house->buildingProperties.BuildingOwner(), otNobody);
    const std::int32_t id = house->buildingProperties.ID;
    EXPECT_EQ(GroundAt(7, 7)->properties.assignedToBuilding, id); // 4 x 4 whatever the size
    // The special ground starts at row 8, although the house claims row 7 as well.
    EXPECT_EQ(GroundAt(7, 8)->ImageName(), "Map.asvfground_for_trees_SPR_72x44");
    EXPECT_EQ(GroundAt(7, 7)->ImageName(), "Map.asvfground_mature_64x32");

    TBuilding* market = AddTownBuilding(20, 20, "cityMarket_288x176", 5, 4, 0, 0, 0);
    const std::int32_t marketID = market->buildingProperties.ID;
    EXPECT_EQ(GroundAt(24, 23)->properties.assignedToBuilding, marketID); // towards larger cells
    // A market running towards smaller cells, as the house does, would have claimed this one.
    EXPECT_EQ(GroundAt(19, 19)->properties.assignedToBuilding, -1);
}

TEST_F(BuildingPlacement, ThePictureSpansTheFootprintFromItsLeftCell)
{
    // The first definition added is the silo, and it has to be changed before the placement reads
    // it.
    tBuildingData& silo = *BuildingDataList.front();
    silo.offsetX = 5;
    silo.offsetY = -7;
    TBuilding* b = PlaceAt("SILO", 10, 8); // 4 cells wide, 192 x 128
    // The leftmost cell lies 3 cells from the map position, each shifting the picture by half a
    // tile of 64: 5 - 96 = -91.
    EXPECT_EQ(b->baseProperties.offsetX, 5 - 3 * 32);
    // The picture's lower edge meets that of the 32 high tile: -7 + 32 - 128 = -103.
    EXPECT_EQ(b->baseProperties.offsetY, -7 + 32 - 128);

    fixtures::AddPatternImage(*GameImages, "Map.asvfcityMarket_288x176", 288, 176, 288, 176, 1);
    TBuilding* market = AddTownBuilding(20, 20, "cityMarket_288x176", 5, 4, 0, 10, 20);
    // The same rule for a town building 5 cells wide: 10 - 128 = -118 across and 20 + 32 - 176 =
    // -124 down.
    EXPECT_EQ(market->baseProperties.offsetX, 10 - 4 * 32);
    EXPECT_EQ(market->baseProperties.offsetY, 20 + 32 - 176);
}

TEST_F(BuildingPlacement, AStartingBuildingIsGivenNotBought)
{
    PlayerCommand.selectedItemCost1 = 17001; // left over from the last purchase
    PlayerCommand.itemName = "[BUILDING SILO]";
    PlayerCommand.fromPos = {7, 6, -1};
    PlayerCommand.toPos = {10, 8, -1};
    EXPECT_TRUE(AddStartingBuilding(PlayerCommand));
    const TBuilding* silo = BuildingList->GetItem(0);
    ASSERT_NE(silo, nullptr);
    // The cost left in the command must not become the price, or the building could later be sold
    // for money never spent.
    EXPECT_EQ(silo->buildingProperties.priceOfBought, 0);
    EXPECT_EQ(silo->buildingProperties.BuildingOwner(), otOwnBought);
}

TEST_F(BuildingPlacement, GetItemByIDFindsTheLastMatch)
{
    TBuilding* first = PlaceAt("SILO", 10, 8);
    TBuilding* second = PlaceAt("SILO", 20, 8);
    // Two buildings share an ID from here on; the search has to return the one added later.
    second->buildingProperties.ID = first->buildingProperties.ID;
    EXPECT_EQ(BuildingList->GetItemByID(first->buildingProperties.ID), second);
    EXPECT_EQ(BuildingList->GetItemByID(99), nullptr);
}

} // namespace
} // namespace quorvane::fixtures
