#include "simulation/TerritoryFixture.h"
#include "simulation/UAstar.h"
#include "simulation/URoad.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace quorvane {
namespace {

class WorkRoute : public fixtures::TerritoryWorld {
protected:
    void TearDown() override
    {
        RoadDataList.clear();
        TerritoryWorld::TearDown();
    }

    // The cells of the drive from the field's start to its end, relative to the field.
    static std::vector<std::array<int32_t, 2>> Drive(const TTerritory& t, tFarmersCenterCommand command)
    {
        const tMapCoordinate& corner = t.properties.territoryPos;
        auto list = FindWayPath(t.GetStarterPosForVehicle(), t.GetEndPosForVehicle(command), false);
        std::vector<std::array<int32_t, 2>> cells;
        for (int32_t i = 0; i < list->Count(); ++i) {
            const tMapCoordinate& pos = list->Items(i)->baseProperties.mapPos;
            cells.push_back({pos.X - corner.X, pos.Y - corner.Y});
        }
        return cells;
    }

    using tCells = std::vector<std::array<int32_t, 2>>;
};

TEST_F(WorkRoute, SerpentineRunsDownAndUpTheColumns)
{
    // A new field has its lanes from the start.
    TTerritory& t = Field(2, 2, 3, 3);
    EXPECT_EQ(Drive(t, fccPlough), (tCells{{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}));

    TTerritory& wide = Field(2, 10, 8, 3);
    wide.GeneratePathwayForVehicles(false);
    const tMapCoordinate end = wide.GetEndPosForVehicle(fccPlough);
    EXPECT_EQ(end.X, 9);
    EXPECT_EQ(end.Y, 10);
    EXPECT_EQ(Drive(wide, fccPlough).size(), 24u);

    // One column runs down, and its last cell passes out of the field towards X + 1.
    TTerritory& single = Field(15, 2, 1, 1);
    single.GeneratePathwayForVehicles(false);
    EXPECT_EQ(GroundAt(15, 2)->properties.passable, (std::array<bool, 4>{false, false, true, false}));
    const tMapCoordinate last = single.GetEndPosForVehicle(fccPlough);
    EXPECT_EQ(last.X, 15);
    EXPECT_EQ(last.Y, 2);
}

TEST_F(WorkRoute, TreeLanesKeepOffTheTrees)
{
    const tPlantData& tree = Crop("[PLANT APPLE]", {0, 0, 5, 5, 5, 5, 5, 5}, 1);
    TTerritory& t = Field(2, 2, 7, 4);
    t.properties.plantName = tree.plantName;
    t.GeneratePathwayForVehicles(true);
    const tCells drive = Drive(t, fccSpray1_stage2);
    ASSERT_EQ(drive.size(), 15u);
    EXPECT_EQ(drive.back(), (std::array<int32_t, 2>{6, 0}));
    for (const auto& cell : drive) {
        EXPECT_NE(cell[1], 3) << cell[0];
        EXPECT_FALSE(cell[0] % 2 == 1 && cell[1] % 2 == 1) << cell[0] << "," << cell[1];
    }
    // Sowing and picking by hand run the serpentine, and a tree field is ploughed that way too.
    const tMapCoordinate sowEnd = t.GetEndPosForVehicle(fccSow_stage2);
    EXPECT_EQ(sowEnd.X, 8);
    EXPECT_EQ(sowEnd.Y, 5);
    t.GeneratePathwayForVehicles(false);
    EXPECT_EQ(Drive(t, fccHarvestManual).size(), 28u);
}

TEST_F(WorkRoute, EndsByPlantKind)
{
    const tPlantData& animal = Crop("[PLANT GRASS]", {0, 0, 5, 5, 5, 5, 5, 5}, 4);
    TTerritory& t = Field(2, 2, 4, 3);
    t.properties.plantName = animal.plantName;
    const tMapCoordinate none = t.GetEndPosForVehicle(fccHarvestMechanical);
    EXPECT_EQ(none.X, -1);
    // Jobs that look no plant up end where the serpentine does.
    const tMapCoordinate plough = t.GetEndPosForVehicle(fccPlough);
    EXPECT_EQ(plough.X, 5);
    EXPECT_EQ(plough.Y, 2);
    // No lanes at all for such a crop's jobs among the plants.
    t.GeneratePathwayForVehicles(true);
    for (int32_t x = 2; x < 6; ++x)
        for (int32_t y = 2; y < 5; ++y)
            EXPECT_EQ(GroundAt(x, y)->properties.passable, (std::array<bool, 4>{}));
}

TEST_F(WorkRoute, EntryPrefersARoadBesideTheField)
{
    InitRoadData();
    TTerritory& t = Field(5, 5, 4, 4);
    EXPECT_EQ(t.GetEntryPointForVehicle().X, -1);
    ASSERT_TRUE(BuildRoad(3, 3, 2, 6, RoadDataList[0], false, false)); // lane 2 along y 4, above
    const tMapCoordinate above = t.GetEntryPointForVehicle();
    EXPECT_EQ(above.X, 5);
    EXPECT_EQ(above.Y, 4);
    ASSERT_TRUE(BuildRoad(9, 1, 3, 12, RoadDataList[0], false, false)); // lanes at x 9 and 10, right
    const tMapCoordinate beside = t.GetEntryPointForVehicle();
    EXPECT_EQ(beside.X, 9);
    EXPECT_EQ(beside.Y, 5);
}

} // namespace
} // namespace quorvane
