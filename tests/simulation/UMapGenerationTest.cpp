#include "simulation/UMap.h"

#include "core/rtl/Random.h"
#include "simulation/UPlant.h"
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

    fixtures::TGlobalStateGuard guard_;
};

TEST_F(MapGenerationTrees, OneSeedGivesOneForest)
{
    RandSeed(2014);
    ScatterTrees();
    const auto first = Trees();
    // About one cell in a hundred.
    EXPECT_GT(first.size(), 60u);
    EXPECT_LT(first.size(), 140u);
    std::vector<bool> patternsSeen(9, false);
    for (int32_t i = 0; i < WildPlantList->Count(); ++i) {
        const TPlant& t = *WildPlantList->GetItem(i);
        EXPECT_EQ(t.properties.plantType, 0);
        EXPECT_EQ(t.ImageName(), kWildTreeImage);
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

} // namespace
} // namespace quorvane
