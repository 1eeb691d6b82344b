/*
 * Lays road segments on a small test map and reads the result back from the ground cells, which
 * pins down the rules for lanes, junctions, occupied cells and map edges. BuildRoad gets a start
 * cell, a direction, a length, the road data and two flags; the tests then check cells through At,
 * count them with RoadCells, or compare RoadState snapshots from before and after. A test with
 * several layouts calls TearDown and SetUp itself before each one, because roads left by the last
 * case could cause junctions or refusals. The first and last tests cover the road catalogue and
 * the storing of its unlocked flags.
 */
#include "simulation/RoadFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using fixtures::RoadWorld;

// The catalogue starts with dirt unlocked and tarmac locked. Names are matched with their case, so
// "[road dirt]" finds no road and its value is 0.
TEST_F(RoadWorld, CatalogueAndValues)
{
    ASSERT_EQ(RoadDataList.size(), 2u);
    EXPECT_EQ(dirt.roadType, rtDirt);
    EXPECT_TRUE(dirt.unlocked && dirt.unlockedOriginal);
    EXPECT_FALSE(tarmac.unlocked || tarmac.unlockedOriginal);
    EXPECT_EQ(tarmac.iconPattern, 1);

    struct {
        const char* name;
        uint8_t selector;
        int32_t value;
    } const cases[] = {{"[ROAD TARMAC]", 3, 240}, {"[ROAD DIRT]", 3, 128},   {"[ROAD DIRT]", 2, 0},
                       {"[ROAD DIRT]", 0, 4},     {"[ROAD TARMAC]", 1, 300}, {"[road dirt]", 1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(GetRoadValue(c.name, c.selector), c.value) << c.name << " " << int(c.selector);

    // The output starts with another road's data: a hit returns the list index and overwrites it,
    // a miss returns -1 and empties it, so a caller that ignores the result cannot go on with the
    // previous road.
    tRoadData found = tarmac;
    EXPECT_EQ(GetRoadDataByName("[ROAD DIRT]", found), 0);
    EXPECT_EQ(GetRoadDataByName("nothing", found), -1);
    EXPECT_TRUE(found.roadName.Str().empty());

    // A type without a name leaves the caller's string as it was, unlike GetRoadDataByName, which
    // clears its output on a miss.
    std::string text = "kept";
    GetRoadTypeName(rtNone, text);
    EXPECT_EQ(text, "kept");
    GetRoadTypeName(rtTarmac, text);
    EXPECT_EQ(text, "[ROAD TARMAC]");

    // A second initialisation must not append to the list, or lookups would meet duplicate names.
    InitRoadData();
    EXPECT_EQ(RoadDataList.size(), 2u);
}

// From the start cell, direction 0 runs towards -X, 1 towards -Y, 2 towards +X and 3 towards +Y,
// and the start cell counts in the length. Length 6 from (15, 10) in direction 0 covers x 15 down
// to 10, the same cells as direction 2 from (10, 10).
TEST_F(RoadWorld, DirectionsCoverTheirCells)
{
    struct {
        int32_t x, y;
        uint8_t direction;
        int32_t x1, y1, x2, y2; // the first-lane cells run from (x1, y1) to (x2, y2)
    } const cases[] = {{10, 10, 2, 10, 10, 15, 10},
                       {15, 10, 0, 10, 10, 15, 10},
                       {10, 10, 3, 10, 10, 10, 15},
                       {10, 15, 1, 10, 10, 10, 15}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(BuildRoad(c.x, c.y, c.direction, 6, dirt, false, false));
        EXPECT_EQ(RoadCells(), 12) << int(c.direction);
        // Even directions lie along X. The second lane is at y + 1, or at x + 1 for a road along
        // Y, whichever way the segment was drawn.
        const bool alongX = c.direction % 2 == 0;
        for (int32_t x = c.x1; x <= c.x2; ++x)
            for (int32_t y = c.y1; y <= c.y2; ++y) {
                EXPECT_EQ(At(x, y).properties.laneType, lane1) << int(c.direction) << " " << x << "," << y;
                const TGround& second = alongX ? At(x, y + 1) : At(x + 1, y);
                EXPECT_EQ(second.properties.laneType, lane2);
                EXPECT_EQ(second.properties.assignedToRoad, roGenerated);
            }
    }

    TearDown();
    SetUp();
    // A length of 0 or an unknown direction counts as success with nothing laid, not as a refusal.
    // The stored start is set to a real cell first, so the -1 below shows that the zero-length
    // call reset it.
    PlayerCommand.fromPos = {3, 3, 0};
    EXPECT_TRUE(BuildRoad(10, 10, 2, 0, dirt, false, false));
    EXPECT_EQ(RoadCells(), 0);
    EXPECT_EQ(PlayerCommand.fromPos.X, -1);
    EXPECT_TRUE(BuildRoad(10, 10, 7, 4, dirt, false, false));
    EXPECT_EQ(RoadCells(), 0);
}

TEST_F(RoadWorld, LoneSegmentAlongX)
{
    ASSERT_TRUE(BuildRoad(10, 10, 2, 6, tarmac, false, false));
    for (int32_t x = 10; x <= 15; ++x) {
        const TGround& first = At(x, 10);
        const TGround& second = At(x, 11);
        EXPECT_EQ(first.properties.laneType, lane1);
        EXPECT_EQ(second.properties.laneType, lane2);
        EXPECT_EQ(first.properties.roadType, rtTarmac);
        // The pattern alternates with the parity of x: 18 at x 10, 2 at x 11, 18 at x 12. Lane 2
        // takes the same pattern mirrored on both axes, so one image serves both lanes.
        const int32_t pattern = x % 2 == 0 ? 18 : 2;
        EXPECT_EQ(first.PatternIndex(), pattern) << x;
        EXPECT_EQ(second.properties.baseImgPatternIdx, pattern) << x;
        EXPECT_EQ(first.ImageName(), "road_tarmac_64x32");
        EXPECT_EQ(first.properties.baseImgName.Str(), "road_tarmac_64x32");
        EXPECT_FALSE(first.MirrorX());
        EXPECT_TRUE(second.MirrorX() && second.MirrorY());
        EXPECT_EQ(first.baseProperties.offsetZ, 200);
        // Lane 1 is driven towards -X (or over to lane 2), lane 2 towards +X (or over to lane 1).
        EXPECT_EQ(first.properties.passable, (std::array<bool, 4>{true, false, false, true})) << x;
        // The flags are indexed by direction number, 0 for -X, 1 for -Y, 2 for +X and 3 for +Y.
        // Lane 2 lies at y 11, so its flag 1 leads back to lane 1 and its flag 2 drives on.
        EXPECT_EQ(second.properties.passable, (std::array<bool, 4>{false, true, true, false})) << x;
    }
}

// An L, a T and a cross: where the second segment meets the first, 2 x 2 blocks of crossroad
// cells with junction patterns, no longer mirrored.
TEST_F(RoadWorld, JunctionsMakeCrossroadBlocks)
{
    // The first road fills x 10 to 15 at y 10 and 11. L and T start beside it at y 12 and still
    // turn its cells into a junction; the cross starts at y 5 and runs through both lanes to y 16.
    struct {
        const char* name;
        int32_t x, y;
        uint8_t direction;
        int32_t length;
        std::vector<int32_t> blockX; // left x of each 2 x 2 crossroad block at y 10
    } const cases[] = {
        {"L", 14, 12, 3, 5, {14}},
        {"T", 12, 12, 3, 5, {12}},
        {"cross", 12, 5, 3, 12, {12}},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
        ASSERT_TRUE(BuildRoad(c.x, c.y, c.direction, c.length, dirt, false, false)) << c.name;
        int32_t crossroads = 0;
        // The whole map is counted, so a crossroad cell outside the expected block fails the case
        // too.
        for (int32_t x = 0; x < 30; ++x)
            for (int32_t y = 0; y < 30; ++y)
                crossroads += At(x, y).properties.laneType == crossroad ? 1 : 0;
        EXPECT_EQ(crossroads, 4 * static_cast<int32_t>(c.blockX.size())) << c.name;
        for (int32_t bx : c.blockX)
            for (int32_t dx = 0; dx < 2; ++dx)
                for (int32_t dy = 0; dy < 2; ++dy) {
                    const TGround& cell = At(bx + dx, 10 + dy);
                    EXPECT_EQ(cell.properties.laneType, crossroad) << c.name << " " << bx + dx << "," << 10 + dy;
                    EXPECT_FALSE(cell.MirrorX());
                    const int32_t pattern = cell.PatternIndex();
                    // The straight patterns along X, 2 and 18, are outside this range, so a cell
                    // that kept its old image is caught.
                    EXPECT_TRUE(pattern == 0 || (pattern >= 3 && pattern <= 10)) << c.name << " " << pattern;
                    // Every corner of a block has its way on round the block.
                    int32_t exits = 0;
                    for (bool open : cell.properties.passable)
                        exits += open ? 1 : 0;
                    EXPECT_GE(exits, 1) << c.name;
                }
    }
}

// The player may lay dirt over dirt, but not over tarmac or a computer farmer's cell; the computer
// may do both. Fields and buildings stop either of them.
TEST_F(RoadWorld, WhoMayLayOverWhat)
{
    enum tCellUse { cuDirt, cuTarmac, cuTerritory, cuBuilding, cuComputerFarmer };
    struct {
        tCellUse use;
        bool player, computer;
    } const cases[] = {{cuDirt, true, true},
                       {cuTarmac, false, true},
                       {cuTerritory, false, false},
                       {cuBuilding, false, false},
                       {cuComputerFarmer, false, true}};
    for (const auto& c : cases) {
        for (const bool isAI : {false, true}) {
            TearDown();
            SetUp();
            // This road fills columns 12 and 13 from y 5 to 7, so its far end lies under the new
            // segment, which runs from x 10 to 13 at y 7.
            if (c.use == cuDirt || c.use == cuTarmac) {
                ASSERT_TRUE(BuildRoad(12, 5, 3, 3, c.use == cuDirt ? dirt : tarmac, false, false));
            }
            // The taken cell lies under the new segment's last first-lane cell.
            TGround& taken = At(13, 7);
            // Id 0 is a real owner here, so a check for non-zero ids would wrongly treat these
            // cells as free.
            if (c.use == cuTerritory)
                taken.properties.assignedToTerritory = 0;
            else if (c.use == cuBuilding)
                taken.properties.assignedToBuilding = 0;
            else if (c.use == cuComputerFarmer)
                taken.properties.assignedToAI = 0;
            // Taken after the cell is marked, so a difference can come from the next BuildRoad
            // alone. Because the obstacle is at x 13, code that wrote cells while still checking
            // would already have changed x 10 to 12.
            const std::vector<int32_t> before = RoadState();
            const bool allowed = isAI ? c.computer : c.player;
            EXPECT_EQ(BuildRoad(10, 7, 2, 4, dirt, false, isAI), allowed) << c.use << " " << isAI;
            if (!allowed) {
                EXPECT_EQ(RoadState(), before) << c.use << " " << isAI;
            } else {
                EXPECT_EQ(At(10, 7).properties.laneType, lane1);
                // When the computer lays over tarmac, the new road type must replace the old one
                // in the shared cell.
                EXPECT_EQ(At(13, 7).properties.roadType, rtDirt);
            }
        }
    }
}

TEST_F(RoadWorld, RefusedSegmentsChangeNoCell)
{
    const std::vector<int32_t> before = RoadState();
    // Each refused segment starts on the map and leaves it: x reaches 30, the second lane falls on
    // y 30, x runs down to -2, y runs down to -2. The whole segment has to be checked before the
    // first write.
    EXPECT_FALSE(BuildRoad(26, 10, 2, 5, dirt, false, false));
    EXPECT_FALSE(BuildRoad(10, 29, 2, 2, dirt, false, false));
    EXPECT_FALSE(BuildRoad(2, 10, 0, 5, dirt, false, false));
    EXPECT_FALSE(BuildRoad(10, 2, 1, 5, dirt, false, false));
    // This segment fits, but with the fifth argument true the call reports success and leaves the
    // cells alone.
    EXPECT_TRUE(BuildRoad(10, 10, 2, 3, dirt, true, false));
    EXPECT_EQ(RoadState(), before);
}

// The counts match a comparison of signed differences: X when dx is greater than dy, otherwise Y,
// with the chosen difference plus 1 as length. (14, 12) gives dx 4 and dy 2, so 5 steps and 10
// cells; (5, 10) gives dx -5 and dy 0, so Y with one step and 2 cells. A tie goes to Y.
TEST_F(RoadWorld, BuildRoadBetweenPicksTheAxis)
{
    struct {
        tMapCoordinate to;
        int32_t cells; // road cells laid
        bool alongX;
    } const cases[] = {{{14, 12, 0}, 10, true},
                       {{12, 14, 0}, 10, false},
                       {{10, 10, 0}, 2, false},
                       {{5, 10, 0}, 2, false},
                       {{10, 5, 0}, 2, true}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(BuildRoadBetween({10, 10, 0}, c.to, dirt, false));
        EXPECT_EQ(RoadCells(), c.cells) << c.to.X << "," << c.to.Y;
        EXPECT_EQ(At(10, 10).properties.laneType, lane1);
        // The side of the second lane shows the axis even for a single step, where the first lane
        // is the same one cell either way.
        EXPECT_EQ(c.alongX ? At(10, 11).properties.laneType : At(11, 10).properties.laneType, lane2)
            << c.to.X << "," << c.to.Y;
    }
}

TEST_F(RoadWorld, MissingRoadImageStillLaysTheRoad)
{
    tRoadData missing = dirt;
    // No image has this name. Lane, owner and passable flags must still be written, while image,
    // pattern and width stay those of the ground.
    missing.imageName = "road_missing_64x32";
    TGround& cell = At(11, 10);
    const int32_t pattern = cell.PatternIndex();
    ASSERT_TRUE(BuildRoad(10, 10, 2, 4, missing, false, false));
    EXPECT_EQ(cell.properties.laneType, lane1);
    EXPECT_EQ(cell.properties.assignedToRoad, roGenerated);
    EXPECT_EQ(cell.ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(cell.PatternIndex(), pattern);
    EXPECT_EQ(cell.Width(), 64);
    EXPECT_EQ(cell.properties.passable, (std::array<bool, 4>{true, false, false, true}));
}

// The flags are stored as one byte per road in list order without a count, so the stored form
// depends on the size and order of the catalogue.
TEST_F(RoadWorld, UnlockedFlagsTakeTwoBytes)
{
    RoadDataList[1].unlocked = true;
    TMemoryStream stream;
    SaveRoadUnlockedFlags(stream);
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{1, 1}));

    InitRoadData();
    stream.SetPosition(0);
    LoadRoadUnlockedFlags(stream);
    EXPECT_TRUE(RoadDataList[1].unlocked);

    // One byte is too short for two roads. Its 0 must not reach the first road, so flags may be
    // applied only once both are read; otherwise a failed load would leave a half-changed
    // catalogue.
    TMemoryStream shortStream(std::vector<uint8_t>{0});
    EXPECT_THROW(LoadRoadUnlockedFlags(shortStream), EStreamError);
    EXPECT_TRUE(RoadDataList[0].unlocked);
}

} // namespace
} // namespace quorvane
