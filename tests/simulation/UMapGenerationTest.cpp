/*
 * Checks the two generators that fill a map, ScatterTrees for wild trees and GenerateStartingCity
 * for roads, houses, water tower and market. Both draw on the shared random sequence, so a test
 * that compares two runs sets RandSeed before each. Results are read from global state:
 * WildPlantList, BuildingList, the cells' properties and CityMarketBuilding. The tree fixture sets
 * a map size without placing cells, while the town fixture places them because roads and plots are
 * recorded there.
 */
#include "simulation/UMap.h"

#include "core/rtl/Random.h"
#include "simulation/UBuildings.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "support/ProgramState.h"

#include "MapFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace quorvane {
namespace {

class MapGenerationTrees : public fixtures::MapWorld {
protected:
    void SetUp() override
    {
        fixtures::MapWorld::SetUp();
        // The picture size fixes the base offsets of a tree: (64 - 200) / 2 = -68 across and 32 -
        // 200 = -168 down. The 9 patterns are the pictures it can get.
        fixtures::AddPatternImage(Images(), kWildTreeImage, 200, 200, 200, 200, 9);
        MissionData->SetMapSize(100, 100);
    }

    // Each tree's cell, picture and offsets, in list order.
    static std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> Trees()
    {
        std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> trees;
        for (int32_t i = 0; i < WildPlantList->Count(); ++i) {
            const TPlant& t = *WildPlantList->GetItem(i);
            trees.emplace_back(t.baseProperties.mapPos.X, t.baseProperties.mapPos.Y, t.PatternIndex(),
                               t.baseProperties.offsetX, t.baseProperties.offsetY);
        }
        return trees;
    }

    // A member and not a local, so that it lives from before SetUp until after TearDown.
    fixtures::TGlobalStateGuard guard_;
};

TEST_F(MapGenerationTrees, OneSeedGivesOneForest)
{
    RandSeed(2014);
    ScatterTrees();
    const auto first = Trees();
    // About one cell in a hundred.
    EXPECT_GT(first.size(), 60u);
    // 10000 cells lead to about 100 trees, and the bounds leave 40 either way.
    EXPECT_LT(first.size(), 140u);
    std::vector<bool> patternsSeen(9, false);
    for (int32_t i = 0; i < WildPlantList->Count(); ++i) {
        const TPlant& t = *WildPlantList->GetItem(i);
        EXPECT_EQ(t.properties.plantType, 0);
        EXPECT_EQ(t.ImageName(), kWildTreeImage);
        // A wild tree has to be found through WildPlantAt and must not show up in PlantAt.
        EXPECT_EQ(WildPlantAt(t.properties.mapX, t.properties.mapY), &t);
        EXPECT_EQ(PlantAt(t.properties.mapX, t.properties.mapY), nullptr);
        // Centred on the cell and standing on its bottom, then Random(11) - 5 either way.
        EXPECT_GE(t.baseProperties.offsetX, -68 - 5);
        EXPECT_LE(t.baseProperties.offsetX, -68 + 5);
        EXPECT_GE(t.baseProperties.offsetY, -168 - 5);
        EXPECT_LE(t.baseProperties.offsetY, -168 + 5);
        patternsSeen[static_cast<size_t>(t.PatternIndex())] = true;
    }
    EXPECT_EQ(std::count(patternsSeen.begin(), patternsSeen.end(), true), 9) << "every picture is used";
    EXPECT_EQ(PlantList->Count(), 0);

    // The forest is emptied and the seed set again; if either step were left out, the second list
    // would not match the first.
    WildPlantList->Clear();
    RandSeed(2014);
    ScatterTrees();
    EXPECT_EQ(Trees(), first);
}

TEST_F(MapGenerationTrees, ATreeIsPlacedWhateverStandsOnItsCell)
{
    // Every cell is a road: the trees stand there all the same.
    MakeMap(100, 100);
    for (TMapElementClass* cell : GroundList->Items())
        static_cast<TGround*>(cell)->properties.assignedToRoad = roGenerated;
    RandSeed(2014);
    ScatterTrees();
    EXPECT_GT(WildPlantList->Count(), 60);
}

// The town round (9, 75) on a map of 40 x 110 placed cells.
class MapGenerationTown : public fixtures::MapWorld {
protected:
    void SetUp() override
    {
        fixtures::MapWorld::SetUp();
        fixtures::AddPatternImage(Images(), "Map.asvfresidentials_200x200", 200, 200, 200, 200, 24);
        fixtures::AddPatternImage(Images(), "Map.asvfwater_tower", 128, 200, 128, 200, 1);
        fixtures::AddPatternImage(Images(), "Map.asvfcityMarket_288x176", 288, 176, 288, 176, 1);
        fixtures::AddPatternImage(Images(), "Map.asvfroad_tarmac_64x32", 64, 32, 64, 32, 16);
        MakeMap(40, 110);
        InitRoadData();
    }
    static TPlant* Tree(int32_t x, int32_t y)
    {
        auto* tree = TSprite::AddNew<TPlant>(MissionData->SpriteEngineOfLevel[1].get(), false);
        // The cell is set before AddObjectToMap, which derives position and offsets from it.
        tree->baseProperties.mapPos = {x, y, -1};
        tree->properties.plantType = 0;
        tree->AddObjectToMap(true, true);
        WildPlantList->Add(tree);
        return tree;
    }

    fixtures::TGlobalStateGuard guard_;
};

TEST_F(MapGenerationTown, LaysTheRoadsHousesTowerAndMarket)
{
    RandSeed(3);
    // The town is laid out relative to (9, 75). The road along x = 10 starts at y = 75 - 4 = 71,
    // which is why the cell at y = 70 must have none.
    GenerateStartingCity(9, 75);
    // The three tarmac roads of the player's side.
    for (const auto& [x, y] : {std::pair{10, 71}, std::pair{10, 94}, std::pair{12, 78}, std::pair{35, 78},
                               std::pair{2, 95}, std::pair{11, 95}})
        ASSERT_EQ(GroundAt(x, y)->properties.roadType, rtTarmac) << x << "," << y;
    EXPECT_EQ(GroundAt(10, 95)->properties.roadType, rtTarmac);
    EXPECT_EQ(GroundAt(9, 70)->properties.roadType, rtNone);
    EXPECT_EQ(GroundAt(10, 70)->properties.roadType, rtNone);

    // Eleven houses come first, then the tower at index 11 and the market at 12. The order
    // matters, because a later building takes over the plot cells it shares with an earlier one.
    // The test stops here if the count is wrong, before any index is used.
    ASSERT_EQ(BuildingList->Count(), 13);
    const int patterns[] = {1, 9, 7, 13, 17, 19, 6, 19, 15, 16, 10};
    for (int i = 0; i < 11; ++i) {
        const TBuilding& house = *BuildingList->GetItem(i);
        EXPECT_EQ(house.ImageName(), "Map.asvfresidentials_200x200");
        EXPECT_EQ(house.PatternIndex(), patterns[i]);
        EXPECT_EQ(house.buildingProperties.BuildingOwner(), otNobody);
    }
    EXPECT_EQ(BuildingList->GetItem(0)->baseProperties.mapPos, (tMapCoordinate{14, 77, -1}));
    const TBuilding& tower = *BuildingList->GetItem(11);
    EXPECT_EQ(tower.ImageName(), "Map.asvfwater_tower");
    EXPECT_EQ(tower.baseProperties.mapPos, (tMapCoordinate{3, 93, -1}));
    ASSERT_NE(CityMarketBuilding, nullptr);
    EXPECT_EQ(CityMarketBuilding, BuildingList->GetItem(12));
    EXPECT_EQ(CityMarketBuilding->ImageName(), "Map.asvfcityMarket_288x176");
    EXPECT_EQ(CityMarketBuilding->baseProperties.mapPos, (tMapCoordinate{9, 75, -1}));
    // A house's plot is its building's where no later building takes it.
    EXPECT_EQ(GroundAt(12, 74)->properties.assignedToBuilding, BuildingList->GetItem(0)->buildingProperties.ID);
    EXPECT_EQ(GroundAt(3, 94)->properties.assignedToBuilding, tower.buildingProperties.ID);
    // The market stands at (9, 75) and owns (12, 76), so its plot reaches forward from mapPos,
    // whereas house 0 at (14, 77) owns (12, 74) and reaches back.
    EXPECT_EQ(GroundAt(12, 76)->properties.assignedToBuilding, CityMarketBuilding->buildingProperties.ID);
}

TEST_F(MapGenerationTown, RoadsAndHousesClearTreesTowerAndMarketDoNot)
{
    Tree(13, 76); // a house's plot
    Tree(10, 80); // the first road
    Tree(9, 76);  // the market's cells
    Tree(3, 93);  // the water tower's
    GenerateStartingCity(9, 75);
    // Dead() clears away sprites marked for removal, so trees taken out by the generator have left
    // the grid and the list before the look-ups.
    MissionData->SpriteEngineOfLevel[1]->Dead();
    EXPECT_EQ(WildPlantAt(13, 76), nullptr);
    EXPECT_EQ(WildPlantAt(10, 80), nullptr);
    EXPECT_NE(WildPlantAt(9, 76), nullptr);
    EXPECT_NE(WildPlantAt(3, 93), nullptr);
    EXPECT_EQ(WildPlantList->Count(), 2);
}

TEST_F(MapGenerationTown, OneSeedGivesOneTown)
{
    const auto offsets = [] {
        std::vector<std::pair<int32_t, int32_t>> o;
        for (int32_t i = 0; i < BuildingList->Count(); ++i)
            o.emplace_back(BuildingList->GetItem(i)->baseProperties.offsetX,
                           BuildingList->GetItem(i)->baseProperties.offsetY);
        return o;
    };
    RandSeed(11);
    GenerateStartingCity(9, 75);
    const auto first = offsets();
    BuildingList->Clear();
    MissionData->SpriteEngineOfLevel[1]->Dead();
    // The cells still carry the first run's roads and plots. Their properties go back to the
    // defaults so that the second run starts from the same ground as the first.
    for (TMapElementClass* cell : GroundList->Items())
        static_cast<TGround*>(cell)->properties = tGroundProperties{};
    RandSeed(11);
    GenerateStartingCity(9, 75);
    EXPECT_EQ(offsets(), first);
}

} // namespace
} // namespace quorvane
