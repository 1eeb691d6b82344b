/*
 * Checks ground cells: who may build on them, which directions their lanes open, how ids find
 * them, and how the section is saved and read back. A placed cell is held in three places at once,
 * the ground list, the map grid and the ground's sprite engine, so tests that remove or reload
 * cells look through GroundList, GroundAt and Ground() to see that they agree. Reading a damaged
 * section has to leave all three empty and put the id counter back.
 */
#include "simulation/UGround.h"

#include "simulation/MapFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace quorvane {
namespace {

using GroundCells = fixtures::MapWorld;

// Wraps four flags so that an array can stand inside EXPECT_EQ, where the commas of a braced list
// would split the macro's arguments. In the lane and crossroad cases index 0 leads to x - 1, 1 to
// y - 1, 2 to x + 1 and 3 to y + 1.
std::array<bool, 4> Flags(bool d0, bool d1, bool d2, bool d3)
{
    return {d0, d1, d2, d3};
}

TEST_F(GroundCells, NewCellHasNothingOnIt)
{
    MissionData->SetMapSize(2, 2);
    const TGround& cell = *PlaceCell(1, 0);
    EXPECT_EQ(GroundList->Count(), 1);
    EXPECT_EQ(GroundAt(1, 0), &cell);
    EXPECT_EQ(cell.properties.assignedToTerritory, -1);
    EXPECT_EQ(cell.properties.assignedToAI, -1);
    EXPECT_EQ(cell.properties.assignedToRoad, roNone);
    EXPECT_EQ(cell.properties.baseImgName.Str(), "Map.asvfground_mature_64x32");
    EXPECT_TRUE(MissionData->forceRefresh);
    EXPECT_TRUE(cell.IsFreeToBuild(false));
}

TEST_F(GroundCells, FreeToBuildDependsOnWhoBuilds)
{
    MissionData->SetMapSize(1, 1);
    TGround& cell = *PlaceCell(0, 0);
    cell.properties.assignedToAI = 1;
    EXPECT_FALSE(cell.IsFreeToBuild(false));
    EXPECT_TRUE(cell.IsFreeToBuild(true));
    // The AI claim is lifted first so that the next answers depend on the road type alone. Dirt
    // still accepts a road when the argument is false; tarmac then refuses it and needs true.
    cell.properties.assignedToAI = -1;
    cell.properties.roadType = rtDirt;
    EXPECT_TRUE(cell.IsFreeToBuildForRoad(false));
    cell.properties.roadType = rtTarmac;
    EXPECT_FALSE(cell.IsFreeToBuildForRoad(false));
    EXPECT_TRUE(cell.IsFreeToBuildForRoad(true));
}

// The side on which the partner lane lies decides the direction of travel. With lane2 at x + 1,
// lane1 opens 2, the change to its partner, and 3, onward along y; lane2 with lane1 at x - 1 opens
// 0 and 1 and so runs the other way. Equal lanes open nothing, nor does a partner on the wrong
// side, as in the last row.
TEST_F(GroundCells, LanePairsOpenTheirDirections)
{
    struct Case {
        tLaneType here;
        int32_t nx, ny;
        tLaneType there;
        std::array<bool, 4> passable;
    };
    // The cell under test is (1, 1) of a 3 x 3 map.
    const Case cases[] = {
        {lane1, 2, 1, lane2, Flags(false, false, true, true)},
        {lane1, 1, 2, lane2, Flags(true, false, false, true)},
        {lane1, 2, 1, lane1, Flags(false, false, false, false)},
        {lane2, 0, 1, lane1, Flags(true, true, false, false)},
        {lane2, 1, 0, lane1, Flags(false, true, true, false)},
        {lane2, 2, 1, lane1, Flags(false, false, false, false)},
    };
    MakeMap(3, 3);
    for (const Case& c : cases) {
        // The rows share one map, so the previous lanes are wiped first. The passable flags are
        // not: a row of four false flags after one with open directions shows that
        // SetPassableForRoad also closes them.
        for (TMapElementClass* item : GroundList->Items())
            static_cast<TGround*>(item)->properties.laneType = laneNone;
        GroundAt(1, 1)->properties.laneType = c.here;
        GroundAt(c.nx, c.ny)->properties.laneType = c.there;
        GroundAt(1, 1)->SetPassableForRoad();
        EXPECT_EQ(GroundAt(1, 1)->properties.passable, c.passable) << int(c.here) << " " << c.nx << "," << c.ny;
    }
}

TEST_F(GroundCells, CrossroadBlockIsDrivenRoundWithOneExitPerCorner)
{
    // A block at (1..2, 1..2) with a lane beside each corner's exit.
    MakeMap(4, 4);
    for (const auto& [x, y] : {std::pair{1, 1}, {2, 1}, {2, 2}, {1, 2}})
        GroundAt(x, y)->properties.laneType = crossroad;
    for (const auto& [x, y] : {std::pair{0, 1}, {2, 0}, {3, 2}, {1, 3}})
        GroundAt(x, y)->properties.laneType = lane1;
    struct Corner {
        int32_t x, y;
        uint8_t position;
        std::array<bool, 4> passable;
    };
    const Corner corners[] = {
        {1, 1, 0, Flags(true, false, false, true)}, // on to corner 3 at (1, 2), out to (0, 1)
        {1, 2, 3, Flags(false, false, true, true)}, // on to corner 2 at (2, 2), out to (1, 3)
        {2, 2, 2, Flags(false, true, true, false)}, // on to corner 1 at (2, 1), out to (3, 2)
        {2, 1, 1, Flags(true, true, false, false)}, // on to corner 0 at (1, 1), out to (2, 0)
    };
    for (const Corner& c : corners) {
        TGround& cell = *GroundAt(c.x, c.y);
        // Exactly one position number may fit a corner. Traffic goes round in falling order, 0 to
        // 3 to 2 to 1 and back to 0.
        for (uint8_t p = 0; p < 4; ++p)
            EXPECT_EQ(cell.CheckCrossRoadPosition(c.x, c.y, p), p == c.position) << c.x << "," << c.y;
        cell.SetPassableForRoad();
        EXPECT_EQ(cell.properties.passable, c.passable) << c.x << "," << c.y;
    }
    // Reads the flags the loop has just stored for (1, 1), so it must follow the loop. An
    // impossible direction or a cell off the map answers false.
    EXPECT_TRUE(MissionData->IsPassable({1, 1, 0}, 3));
    EXPECT_FALSE(MissionData->IsPassable({1, 1, 0}, 255));
    EXPECT_FALSE(MissionData->IsPassable({-1, 1, 0}, 0));
}

// Cell (0, 0) is corner 0 of the block. Its exit at x - 1 lies off the map and stays shut, which
// leaves the step to (0, 1) in direction 3.
TEST_F(GroundCells, CrossroadAtTheMapEdgeCountsNoNeighbourOffTheMap)
{
    MakeMap(2, 2);
    for (TMapElementClass* item : GroundList->Items())
        static_cast<TGround*>(item)->properties.laneType = crossroad;
    TGround& corner = *GroundAt(0, 0);
    corner.SetPassableForRoad();
    EXPECT_EQ(corner.properties.passable, Flags(false, false, false, true));
}

TEST_F(GroundCells, IdLookUpsTakeTheFirstIndexAndTheLastCell)
{
    MakeMap(3, 1);
    TGround* second = GroundList->GetGround(1);
    TGround* third = GroundList->GetGround(2);
    // Makes a duplicate id on purpose. The two look-ups then disagree, index 1 against the third
    // cell, so their results must not be taken for the same cell.
    third->baseProperties.id = second->baseProperties.id;
    EXPECT_EQ(GroundList->GetID(second->baseProperties.id), 1);
    EXPECT_EQ(GroundList->GetItemByID(second->baseProperties.id), third);
    EXPECT_EQ(GroundList->GetID(-5), -1);
    EXPECT_EQ(GroundList->GetItemByID(-5), nullptr);

    GroundList->SetAssignedToAI(1, 0, 5, 0);
    EXPECT_EQ(GroundList->GetGround(0)->properties.assignedToAI, -1);
    EXPECT_EQ(third->properties.assignedToAI, 1);
    GroundList->SetAssignedToAI(0, 0, -1, 0);
    EXPECT_EQ(GroundList->GetGround(0)->properties.assignedToAI, -1);
}

// The section as saved: a 3 x 2 map with varied cells.
class GroundSection : public GroundCells {
protected:
    void SetUp() override
    {
        GroundCells::SetUp();
        MakeMap(3, 2);
        TGround& cell = *GroundAt(2, 1);
        cell.properties.groundProperties = {97.25L, 12.5L, 3.0L};
        cell.properties.assignedToRoad = roAI;
        cell.properties.roadType = rtDirt;
        cell.properties.laneType = crossroad;
        cell.properties.passable[1] = true;
        cell.SetRed(65);
        cell.SetPatternIndex(7);
        cell.properties.baseImgPatternIdx = 7; // reading takes the base pattern from the sprite
        GroundList->ToStream(saved);
    }
    // The saved bytes with one cell's byte at the offset changed.
    TMemoryStream Damaged(int32_t cell, int64_t offset, const std::function<void(uint8_t*)>& change)
    {
        // Works on a copy, so saved stays whole for the next case. A 4-byte count comes before
        // cells of fixed size; in cell 4 the change starts at 4 + 4 x kGroundCellSize + offset.
        std::vector<uint8_t> bytes = saved.Bytes();
        change(bytes.data() + 4 + cell * kGroundCellSize + offset);
        return TMemoryStream(std::move(bytes));
    }
    TMemoryStream saved;
};

TEST_F(GroundSection, CellsRoundTripByteForByte)
{
    ASSERT_EQ(saved.Size(), 4 + 6 * kGroundCellSize);
    saved.SetPosition(0);
    const int32_t next = MapElementIDCounter;
    ASSERT_EQ(GroundList->FromStream(saved), 6);
    EXPECT_EQ(MapElementIDCounter, next + 6) << "the counter counts cells later overwritten";
    const TGround& cell = *GroundAt(2, 1);
    EXPECT_EQ(cell.baseProperties.Parent, &cell);
    EXPECT_EQ(cell.Red(), 65);
    EXPECT_EQ(cell.baseProperties.offsetX, 0) << "offsets arrive adjusted and are not applied again";
    // Ground depth is (x + y) x 20, here 3 x 20. No other cell of a 3 x 2 map reaches x + y = 3,
    // so this one is drawn last.
    EXPECT_EQ(cell.Z(), 60);
    EXPECT_EQ(Ground().DrawList().back(), &cell);
    TMemoryStream again;
    GroundList->ToStream(again);
    EXPECT_EQ(again.Bytes(), saved.Bytes());
}

TEST_F(GroundSection, DamagedSectionsFailCleanly)
{
    const auto setInt = [](int32_t v) { return [v](uint8_t* b) { std::memcpy(b, &v, 4); }; };
    const auto setByte = [](uint8_t v) { return [v](uint8_t* b) { *b = v; }; };
    const auto setFloat = [](float v) { return [v](uint8_t* b) { std::memcpy(b, &v, 4); }; };
    struct Case {
        const char* what;
        int64_t offset;
        std::function<void(uint8_t*)> change;
    };
    // A saved cell is a sprite part, then the element properties, then the ground properties;
    // these are the starts of the second and third record.
    const int64_t element = kSpritePartSize;
    const int64_t ground = kSpritePartSize + kMapElementPropertiesSize;
    // One damaged field per row. X of 3 and Y of -1 lie just outside the 3 x 2 map, while the last
    // row gives a valid place that another cell already holds.
    const Case cases[] = {
        {"cell off the map (x)", element + 49, setInt(3)},
        {"cell off the map (y)", element + 53, setInt(-1)},
        {"road owner", ground + 109, setByte(4)},
        {"road type", ground + 110, setByte(3)},
        {"lane", ground + 111, setByte(4)},
        {"element blend", element + 47, setByte(8)},
        {"sprite blend", 334, setByte(8)},
        {"play mode", 320, setByte(3)},
        {"base image name length", ground, setByte(51)},
        {"position", 264, setFloat(std::numeric_limits<float>::quiet_NaN())},
        {"scale", 280, setFloat(std::numeric_limits<float>::infinity())},
        {"an image the images do not hold", 1, setByte('X')},
        {"no image name", 0, setByte(0)},
        {"depth", 272, setInt(0x7FC00000)},
        {"tint", 285, setInt(256)},
        {"pattern", 256, setInt(-7)},
        {"animation", 307, setInt(0x7FFFFFFF)},
        {"draw offset", element + 19, setInt(0x7FC00000)},
        {"soil value", ground + 63, [](uint8_t* b) { ExtendedToBytes(745.0L, b); }},
        {"onto the first cell", element + 49, [](uint8_t* b) { std::memset(b, 0, 8); }},
    };
    for (const Case& c : cases) {
        // A failed read leaves the list empty, so the map is built anew for each case. The damage
        // sits in cell 4, so four sound cells come before it and have to be undone. The counter is
        // noted after MakeMap because placing cells advances it too.
        MakeMap(3, 2);
        TMemoryStream stream = Damaged(4, c.offset, c.change);
        const int32_t next = MapElementIDCounter;
        EXPECT_THROW(GroundList->FromStream(stream), EStreamError) << c.what;
        EXPECT_EQ(GroundList->Count(), 0) << c.what;
        EXPECT_EQ(Ground().Count(), 0) << c.what;
        EXPECT_TRUE(Ground().DrawList().empty()) << c.what;
        EXPECT_EQ(MapElementIDCounter, next) << c.what << ": the cells read before the damage are taken back";
        EXPECT_EQ(GroundAt(0, 0), nullptr) << c.what;
    }
}

TEST_F(GroundSection, CountsBeyondTheStreamOrOtherThanTheMapsPlacesFail)
{
    // Counts 7 and 5 come with a stream of matching length, so it is the map's six places that
    // must refuse them. For -1 and 1 << 30 the stream still holds six cells and cannot match the
    // count.
    for (const int32_t count : {7, 5, -1, 1 << 30}) {
        std::vector<uint8_t> bytes = saved.Bytes();
        std::memcpy(bytes.data(), &count, 4);
        if (count == 7)
            bytes.resize(bytes.size() + kGroundCellSize); // room for a seventh, but the map has six cells
        if (count == 5)
            bytes.resize(bytes.size() - kGroundCellSize); // a place of the map without its cell
        TMemoryStream stream(std::move(bytes));
        EXPECT_THROW(GroundList->FromStream(stream), EStreamError) << count;
        EXPECT_EQ(GroundList->Count(), 0);
    }
    std::vector<uint8_t> bytes = saved.Bytes();
    bytes.resize(bytes.size() - 1);
    TMemoryStream shortStream(std::move(bytes));
    EXPECT_THROW(GroundList->FromStream(shortStream), EStreamError);
}

TEST_F(GroundCells, NoListOrGridHoldsAFreedCell)
{
    MakeMap(3, 3);
    // Freeing a cell directly has to take it out of the list and the grid, or both would keep a
    // dangling pointer.
    delete GroundAt(1, 1);
    EXPECT_EQ(GroundList->Count(), 8);
    EXPECT_EQ(GroundAt(1, 1), nullptr);

    GroundList->Clear();
    EXPECT_EQ(GroundList->Count(), 0);
    EXPECT_EQ(Ground().Count(), 0);
    EXPECT_EQ(Ground().DrawList().size(), 0u);
    EXPECT_EQ(GroundAt(0, 0), nullptr);

    MakeMap(3, 3);
    // The engine owns the cells, so dropping it frees them, and the list and grid must follow
    // without a call to Clear.
    MissionData->SpriteEngineOfLevel[0].reset();
    EXPECT_EQ(GroundList->Count(), 0);
    EXPECT_EQ(GroundAt(2, 2), nullptr);
}

} // namespace
} // namespace quorvane
