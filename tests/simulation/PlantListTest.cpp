/*
 * Checks the bookkeeping around plants: the field list and the wild list, the grid that belongs to
 * each, and the sprite engine that owns the objects. A plant is made by AddNew, placed by
 * AddObjectToMap and looked up by cell through PlantAt or WildPlantAt. Removing it empties the
 * cell first and frees the object later, while Clear on a list does both at once.
 */
#include "simulation/PlantFixture.h"
#include "simulation/URoad.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <tuple>

namespace quorvane::fixtures {
namespace {

using PlantLists = PlantWorld;

TEST_F(PlantLists, RemovingWildPlantsCoversNegativeExtentsAndSkipsCellsOffTheMap)
{
    TPlant* a = WildTree(2, 2);
    TPlant* b = WildTree(3, 2);
    WildTree(4, 4);
    WildTree(0, 0);
    ASSERT_EQ(WildPlantList->Count(), 4);
    // From x 3 two cells towards smaller x, one cell along y.
    RemoveWildPlantsInArea(3, 2, -2, 1);
    EXPECT_EQ(WildPlantAt(2, 2), nullptr);
    EXPECT_EQ(WildPlantAt(3, 2), nullptr);
    EXPECT_TRUE(a->Deaded());
    EXPECT_TRUE(b->Deaded());
    EXPECT_NE(WildPlantAt(4, 4), nullptr);
    EXPECT_EQ(WildPlantList->Count(), 2);
    // The first area runs from -1 to 1 and reaches the tree at (0, 0); the second runs from 25
    // down to 4 and reaches the one at (4, 4). Both start off the map, so those cells have to be
    // skipped without ending the walk.
    RemoveWildPlantsInArea(-1, -1, 3, 3);
    RemoveWildPlantsInArea(25, 25, -22, -22);
    EXPECT_EQ(WildPlantAt(0, 0), nullptr);
    EXPECT_EQ(WildPlantList->Count(), 0);
    FreeDead();
    EXPECT_EQ(Objects().Count(), 0);
}

TEST_F(PlantLists, AFieldPlantOrARoadTakesTheWildTreesPlace)
{
    WildTree(4, 4);
    WildTree(10, 10);
    WildTree(11, 11);
    auto* crop = TSprite::AddNew<TPlant>(&Objects(), true);
    crop->baseProperties.mapPos = {4, 4, 0};
    // Placing the crop is what evicts the wild tree; nothing here removes it explicitly.
    crop->AddObjectToMap(true, true);
    EXPECT_EQ(WildPlantAt(4, 4), nullptr);
    EXPECT_EQ(PlantAt(4, 4), crop);
    EXPECT_EQ(PlantList->Count(), 1);

    InitRoadData();
    ASSERT_TRUE(BuildRoad(8, 10, 2, 6, RoadDataList[0], false, false));
    EXPECT_EQ(WildPlantAt(10, 10), nullptr);
    EXPECT_EQ(WildPlantAt(11, 11), nullptr);
    EXPECT_EQ(WildPlantList->Count(), 0);
    // The catalogue is global, so it is emptied again for the tests that follow.
    RoadDataList.clear();
}

TEST_F(PlantLists, EveryPlantTakesItsIDFromTheFieldList)
{
    // Wild and field plants draw from one counter, which keeps IDs unique across both lists.
    // Drawing an ID does not put a plant in the list: with false passed to AddNew the count stays
    // 0.
    PlantList->ID = 40;
    TPlant* wild = WildTree(1, 1);
    auto* crop = TSprite::AddNew<TPlant>(&Objects(), false);
    EXPECT_EQ(wild->properties.ID, 40);
    EXPECT_EQ(crop->properties.ID, 41);
    EXPECT_EQ(PlantList->ID, 42);
    EXPECT_EQ(crop->properties.plantType, 255);
    EXPECT_EQ(crop->properties.growState, gs_None);
    EXPECT_EQ(crop->properties.assignedToTerritory, -1);
    EXPECT_EQ(PlantList->Count(), 0);
}

TEST_F(PlantLists, RemoveIDMarksThePlantDeadAndClearsItsCell)
{
    auto* crop = TSprite::AddNew<TPlant>(&Objects(), true);
    crop->baseProperties.mapPos = {3, 5, 0};
    crop->AddObjectToMap(true, true);
    // Neither -1, the value for "no plant", nor an ID that is not in use may touch the living
    // crop.
    PlantList->RemoveID(-1);
    PlantList->RemoveID(12345);
    EXPECT_FALSE(crop->Deaded());
    PlantList->RemoveID(crop->properties.ID);
    EXPECT_TRUE(crop->Deaded());
    EXPECT_EQ(PlantAt(3, 5), nullptr);
    // A dead plant can still be found by ID until the engine frees it, so a caller has to check
    // Deaded() as well.
    EXPECT_EQ(PlantList->GetPlantFromID(crop->properties.ID), crop);
    FreeDead();
    EXPECT_EQ(PlantList->Count(), 0);
}

TEST_F(PlantLists, ClearingEitherListResetsTheAdviceAndKeepsTheUnlockedFlags)
{
    tPlantData& wheat = Wheat();
    for (TPlantList* list : {PlantList.get(), WildPlantList.get()}) {
        wheat.properties.preferredType = aMostly;
        wheat.properties.preferredGeneratedOn = 42000;
        wheat.properties.prefferedGainPercent = 80;
        wheat.properties.prefferedQuality = 70;
        wheat.properties.warningForValue.fill(3);
        wheat.properties.unlocked = true;
        TPlant* tree = WildTree(6, 6);
        // WildTree puts the tree in the wild list; this moves it to the list under test, so that
        // each round clears a list that holds a plant.
        tree->SetinList(&list->Items());
        list->Clear();
        EXPECT_EQ(list->Count(), 0);
        // No FreeDead is needed here, since Clear leaves no object behind in the engine.
        EXPECT_EQ(Objects().Count(), 0);
        EXPECT_EQ(WildPlantAt(6, 6), nullptr);
        EXPECT_EQ(wheat.properties.preferredType, aLess);
        EXPECT_EQ(wheat.properties.preferredGeneratedOn, -657434.0);
        EXPECT_EQ(wheat.properties.prefferedGainPercent, 0);
        EXPECT_EQ(wheat.properties.prefferedQuality, 0);
        EXPECT_EQ(wheat.properties.warningForValue[5], 0);
        EXPECT_TRUE(wheat.properties.unlocked);
    }
}

TEST_F(PlantLists, PlacingAPlantAddsItsDefinitionsOffsets)
{
    tPlantData& wheat = Wheat();
    wheat.offsetX = 3;
    wheat.offsetY = -5;
    // The 64 x 48 picture alone gives 0 and 32 - 48 = -16. The definition adds 3 and -5, which
    // makes 3 and -21; an unknown name adds nothing.
    for (const auto& [name, x, y] : {std::tuple{wheat.plantName, 3, -21}, {FixedString("[PLANT NOTHING]"), 0, -16}}) {
        auto* crop = TSprite::AddNew<TPlant>(&Objects(), true);
        crop->SetImageName("Plants.asvfwheat_0_64x48");
        crop->properties.plantName = name;
        crop->baseProperties.mapPos = {5, 5, 0};
        crop->AddObjectToMap(true, true);
        EXPECT_EQ(crop->baseProperties.offsetX, x) << name.Str();
        EXPECT_EQ(crop->baseProperties.offsetY, y) << name.Str();
        EXPECT_EQ(crop->properties.mapX, 5);
        EXPECT_EQ(crop->properties.mapY, 5);
    }
}

TEST_F(PlantLists, TheMapSizeSizesBothGrids)
{
    MissionData->SetMapSize(7, 3);
    EXPECT_EQ(PlantGrid.size(), 7u);
    EXPECT_EQ(WildPlantGrid[6].size(), 3u);
    // With 3 rows the last valid y is 2, so y 3 and x -1 must answer null instead of indexing
    // outside the grid.
    EXPECT_EQ(PlantAt(6, 3), nullptr);
    EXPECT_EQ(WildPlantAt(-1, 0), nullptr);
}

} // namespace
} // namespace quorvane::fixtures
