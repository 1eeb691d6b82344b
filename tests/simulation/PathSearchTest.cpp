/*
 * Checks the way search over the exit flags of the ground cells, and the way point lists it
 * returns. Directions are 0 for -X, 1 for -Y, 2 for +X and 3 for +Y; a way point's D is the
 * direction of the step into it, and the start takes that of the first step. FindWayPath is
 * compared with written-out ways on small roads, with the separate search FirstShortestWay on
 * random maps, and with recorded texts in the form of WayText on large ones. Further tests cover
 * StraightWayPath, DirectionBetweenCells, element IDs and the stream format of a list.
 */
#include "core/rtl/Random.h"
#include "simulation/RoadFixture.h"
#include "simulation/UAstar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {
namespace {

class PathSearch : public fixtures::RoadWorld {
protected:
    void SetUp() override
    {
        RoadWorld::SetUp();
        fixtures::AddPatternImage(Images(), "waypoint_16x16", 16, 16, 16, 16, 1);
        fixtures::AddPatternImage(Images(), "waypoint_pointer_14x26", 14, 26, 14, 26, 6);
    }

    // The way points as (x, y, D).
    static std::vector<std::array<int32_t, 3>> Cells(const TWayPointList& list)
    {
        std::vector<std::array<int32_t, 3>> cells;
        for (int32_t i = 0; i < list.Count(); ++i) {
            const tMapCoordinate& pos = list.Items(i)->baseProperties.mapPos;
            cells.push_back({pos.X, pos.Y, pos.D});
        }
        return cells;
    }

    using tCells = std::vector<std::array<int32_t, 3>>;
};

TEST_F(PathSearch, FollowsTheLanesOfASegment)
{
    // The segment covers x 10 to 15 in rows 10 and 11. Row 10 runs towards -X and row 11 towards
    // +X, so the way back is straight while the way there changes lanes at both ends.
    ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
    auto back = FindWayPath({15, 10, 0}, {10, 10, 0}, false);
    EXPECT_EQ(Cells(*back), (tCells{{15, 10, 0}, {14, 10, 0}, {13, 10, 0}, {12, 10, 0}, {11, 10, 0}, {10, 10, 0}}));

    auto there = FindWayPath({10, 10, 0}, {15, 10, 0}, true);
    EXPECT_EQ(
        Cells(*there),
        (tCells{
            {10, 10, 3}, {10, 11, 3}, {11, 11, 2}, {12, 11, 2}, {13, 11, 2}, {14, 11, 2}, {15, 11, 2}, {15, 10, 1}}));
    EXPECT_TRUE(there->Items(0)->Visible());
    ASSERT_NE(there->waypoint_pointer, nullptr);
    EXPECT_EQ(there->waypoint_pointer->baseProperties.mapPos.X, 15);
    EXPECT_EQ(there->waypoint_pointer->baseProperties.mapPos.Y, 10);
    EXPECT_EQ(there->waypoint_pointer->Engine(), MissionData->SpriteEngineOfLevel[1].get());
}

TEST_F(PathSearch, NoWayGivesTheStartAlone)
{
    ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
    ASSERT_TRUE(BuildRoad(20, 20, 2, 3, dirt, false, false));
    // A drawn way is asked for in each case, yet the single way point comes back hidden and
    // without a pointer. It keeps the D given for the start, as there is no first step to take one
    // from.
    struct {
        const char* name;
        tMapCoordinate start, target;
    } const cases[] = {{"unreachable", {10, 10, 2}, {21, 20, 0}},
                       {"start = target", {12, 11, 2}, {12, 11, 0}},
                       {"off the map", {-1, 10, 2}, {10, 10, 0}},
                       {"target off the map", {10, 10, 2}, {-30, 10, 0}}};
    for (const auto& c : cases) {
        auto list = FindWayPath(c.start, c.target, true);
        EXPECT_EQ(Cells(*list), (tCells{{c.start.X, c.start.Y, c.start.D}})) << c.name;
        EXPECT_TRUE(list->Items(0)->baseProperties.HideIt()) << c.name;
        EXPECT_FALSE(list->Items(0)->Visible()) << c.name;
        EXPECT_EQ(list->waypoint_pointer, nullptr) << c.name;
    }
}

// A second segment meeting the first at its end, in its middle and across it: the 2 x 2 block of
// crossroad cells lets a trip turn from one road into the other and come back.
TEST_F(PathSearch, DrivesThroughJunctions)
{
    // The second segments run towards +Y over columns x and x + 1. For the L, x = 14 puts the
    // shared block on the last two columns of the first road.
    struct {
        const char* name;
        int32_t x, y, length;
        tMapCoordinate far; // a lane cell of the second segment away from the block
    } const cases[] = {{"L", 14, 12, 5, {15, 16, 0}}, {"T", 12, 12, 5, {13, 16, 0}}, {"cross", 12, 5, 12, {12, 5, 0}}};
    for (const auto& c : cases) {
        // Each case needs a fresh world, or the second road of the case before would still offer
        // ways.
        TearDown();
        SetUp();
        ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
        ASSERT_TRUE(BuildRoad(c.x, c.y, 3, c.length, dirt, false, false));
        // These are the two lanes at the same end of the first road, so on each trip one lies with
        // the traffic and the other against it.
        for (const tMapCoordinate& end : {tMapCoordinate{10, 10, 0}, tMapCoordinate{10, 11, 0}}) {
            auto out = FindWayPath(end, c.far, false);
            auto back = FindWayPath(c.far, end, false);
            EXPECT_GT(out->Count(), 1) << c.name << " " << end.Y;
            EXPECT_GT(back->Count(), 1) << c.name << " " << end.Y;
            ASSERT_GT(out->Count(), 0);
            EXPECT_EQ(out->Items(out->Count() - 1)->baseProperties.mapPos.X, c.far.X);
            // Each step is to a neighbour in the direction it holds.
            for (int32_t i = 1; i < out->Count(); ++i) {
                const tMapCoordinate& a = out->Items(i - 1)->baseProperties.mapPos;
                const tMapCoordinate& b = out->Items(i)->baseProperties.mapPos;
                EXPECT_EQ(DirectionBetweenCells(a, b), b.D) << c.name;
                EXPECT_EQ(std::abs(a.X - b.X) + std::abs(a.Y - b.Y), 1) << c.name;
            }
        }
    }
}

TEST_F(PathSearch, AClosedFlagIsNeverLeft)
{
    ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
    // Lane 2 is left towards +X only: closing that flag on (12, 11) cuts the way along it.
    GroundAt(12, 11)->properties.passable[2] = false;
    // Direction 1 leads over into row 10, so it is closed too.
    GroundAt(12, 11)->properties.passable[1] = false;
    // The flags were written straight into properties, past SetPassable, so the cell has to be
    // told of the change.
    GroundAt(12, 11)->PassableChanged();
    auto list = FindWayPath({10, 11, 0}, {15, 11, 0}, false);
    EXPECT_EQ(list->Count(), 1);
    // A flag belongs to the cell being left. Entering (12, 11) asks only for the flag of (11, 11),
    // so the closed cell can still be a target.
    auto adjacent = FindWayPath({11, 11, 0}, {12, 11, 0}, false);
    EXPECT_EQ(Cells(*adjacent), (tCells{{11, 11, 2}, {12, 11, 2}}));
}

// Of the shortest ways from the start, the search takes the one whose directions, read from the
// start, come first in the order 0, 1, 2, 3: the first cell of a layer to reach a cell is the one
// reached first itself. Found here from each cell's distance to the target over the cells' own
// flags, walking from the start along the lowest direction that brings the target a step nearer.
std::vector<std::array<int32_t, 3>> FirstShortestWay(const tMapCoordinate& start, const tMapCoordinate& target)
{
    const int32_t w = MissionData->MapSizeX;
    const int32_t h = MissionData->MapSizeY;
    const auto onMap = [w, h](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w && y < h; };
    const int32_t dx[4] = {-1, 0, 1, 0};
    const int32_t dy[4] = {0, -1, 0, 1};
    // The early returns give the start alone with the D it came with, as FindWayPath does when
    // there is no way.
    std::vector<std::array<int32_t, 3>> cells{{start.X, start.Y, start.D}};
    if (!onMap(start.X, start.Y) || !onMap(target.X, target.Y) || start == target)
        return cells;
    constexpr int32_t kFar = std::numeric_limits<int32_t>::max();
    std::vector<int32_t> distance(static_cast<size_t>(w * h), kFar);
    const auto at = [&distance, w](int32_t x, int32_t y) -> int32_t& {
        return distance[static_cast<size_t>(y * w + x)];
    };
    // The layers grow backwards from the target, because flags work one way only: the distance
    // wanted is that from a cell to the target, which can differ from the distance back.
    std::vector<std::array<int32_t, 2>> layer{{target.X, target.Y}};
    at(target.X, target.Y) = 0;
    for (int32_t k = 1; !layer.empty(); ++k) {
        std::vector<std::array<int32_t, 2>> next;
        for (const auto& c : layer)
            for (uint8_t d = 0; d < 4; ++d) {
                // The cell one step against direction d, if its flag leads here.
                const int32_t x = c[0] - dx[d];
                const int32_t y = c[1] - dy[d];
                // The flag is asked of the cell at (x, y), since that is the one to be left.
                // Layers come in order of distance, so the first k a cell gets is its shortest and
                // is not replaced.
                if (onMap(x, y) && at(x, y) == kFar && MissionData->IsPassable({x, y, 0}, d)) {
                    at(x, y) = k;
                    next.push_back({x, y});
                }
            }
        layer = std::move(next);
    }
    if (at(start.X, start.Y) == kFar)
        return cells;
    int32_t x = start.X;
    int32_t y = start.Y;
    while (x != target.X || y != target.Y) {
        uint8_t d = 0;
        // A cell at distance n got it through an open flag from a neighbour at n - 1, so d stops
        // below 4. The onMap test has to stand before at, which must not be indexed outside the
        // map.
        while (!MissionData->IsPassable({x, y, 0}, d) || !onMap(x + dx[d], y + dy[d]) ||
               at(x + dx[d], y + dy[d]) != at(x, y) - 1)
            ++d;
        x += dx[d];
        y += dy[d];
        cells.push_back({x, y, d});
    }
    cells[0][2] = cells[1][2];
    return cells;
}

// Maps of every shape with random flags, from sparse to fully open (where ties are everywhere),
// some cells with no ground; starts and targets anywhere, at the edges, off the map or the same.
TEST_F(PathSearch, TakesTheFirstShortestWayInDirectionOrder)
{
    // With a fixed seed, a map number in a failure message means the same map on the next run.
    RandSeed(37);
    // Cells are reused from map to map; the pool grows only when a map needs more than any before
    // it, up to 32 x 32.
    std::vector<TGround*> pool;
    // Per cent of open flags, taken in turn by map % 5. Random(100) is at most 99, so the two
    // entries of 100 open every flag.
    const int32_t density[] = {70, 85, 95, 100, 100};
    for (int32_t map = 0; map < 1000; ++map) {
        const int32_t w = 1 + Random(32);
        const int32_t h = 1 + Random(32);
        const int32_t open = density[map % 5];
        MissionData->SetMapSize(w, h);
        size_t used = 0;
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y) {
                // The position is skipped, not closed, so the search also meets places with no
                // ground object.
                if (Random(40) == 0)
                    continue;
                if (used == pool.size())
                    pool.push_back(TSprite::AddNew<TGround>(&Ground(), true));
                TGround* cell = pool[used++];
                cell->baseProperties.mapPos = {x, y, 0};
                // The position has to be set before this call, which enters the cell into the map
                // at mapPos.
                cell->EnterIntoGroundMap();
                // Braces fix the order of the four draws from left to right, which keeps the maps
                // reproducible.
                cell->SetPassable({Random(100) < open, Random(100) < open, Random(100) < open, Random(100) < open});
            }
        // Two of the 12 cases lie one step outside the map, one is a corner and the rest are
        // anywhere. With w = 8, case 0 gives x = -1 or 8.
        const auto anyCell = [w, h]() -> tMapCoordinate {
            switch (Random(12)) {
            case 0: return {Random(2) == 0 ? -1 : w, Random(h), Random(4)};
            case 1: return {Random(w), Random(2) == 0 ? -1 : h, Random(4)};
            case 2: return {Random(2) * (w - 1), Random(2) * (h - 1), Random(4)};
            default: return {Random(w), Random(h), Random(4)};
            }
        };
        for (int32_t trip = 0; trip < 6; ++trip) {
            const tMapCoordinate start = anyCell();
            const tMapCoordinate target = trip == 5 ? start : anyCell();
            auto list = FindWayPath(start, target, false);
            EXPECT_EQ(Cells(*list), FirstShortestWay(start, target))
                << "map " << map << " (" << w << " x " << h << ") from " << start.X << "," << start.Y << " to "
                << target.X << "," << target.Y;
        }
        Ground().Dead();
    }
}

// A way as its start, then runs of one direction: "x,y D*n D*n ...", every cell in order.
std::string WayText(const TWayPointList& list)
{
    const tMapCoordinate& first = list.Items(0)->baseProperties.mapPos;
    std::string text = std::to_string(first.X) + "," + std::to_string(first.Y);
    int32_t run = 0;
    // The loop runs one index past the end so that the last run is written too. Steps 2, 2, 3 give
    // "2*2" at i = 3 and "3*1" at i = 4.
    for (int32_t i = 1; i <= list.Count(); ++i) {
        const bool ends =
            i == list.Count() || list.Items(i)->baseProperties.mapPos.D != list.Items(i - 1)->baseProperties.mapPos.D;
        // At i = 1 no step has been counted yet, so a list of one cell stays a bare position.
        if (i > 1 && ends) {
            text += " " + std::to_string(list.Items(i - 1)->baseProperties.mapPos.D) + "*" + std::to_string(run);
            run = 0;
        }
        if (i < list.Count()) {
            const tMapCoordinate& a = list.Items(i - 1)->baseProperties.mapPos;
            const tMapCoordinate& b = list.Items(i)->baseProperties.mapPos;
            EXPECT_EQ(DirectionBetweenCells(a, b), b.D);
            EXPECT_EQ(std::abs(a.X - b.X) + std::abs(a.Y - b.Y), 1);
            ++run;
        }
    }
    return text;
}

// The ways found on large maps, as the search has always found them: every cell open, a wall
// down the middle with a gap in the last row (a wall cell can be entered but never left), and a
// grid of two-lane roads every 10 cells.
TEST_F(PathSearch, FindsTheRecordedWaysOnLargeMaps)
{
    enum class tMap { open, wall, roads };
    // The wall stands at x = 125. From (0, 0) the way goes 124 right, 249 down, 2 through the gap,
    // 249 up and 123 right, and 124 + 2 + 123 = 249. Target (250, 250) is just off the map and (5,
    // 5) lies between the roads, so both leave the start alone.
    struct {
        tMap map;
        tMapCoordinate start, target;
        const char* way;
    } const cases[] = {
        {tMap::open, {0, 0, 0}, {249, 249, 0}, "0,0 2*249 3*249"},
        {tMap::open, {249, 249, 0}, {0, 0, 0}, "249,249 0*249 1*249"},
        {tMap::open, {200, 13, 0}, {7, 180, 0}, "200,13 0*193 3*167"},
        {tMap::open, {0, 0, 0}, {250, 250, 0}, "0,0"},
        {tMap::wall, {0, 0, 0}, {249, 0, 0}, "0,0 2*124 3*249 2*2 1*249 2*123"},
        {tMap::wall, {249, 10, 0}, {3, 5, 0}, "249,10 0*123 3*239 0*123 1*244"},
        {tMap::wall, {124, 100, 0}, {126, 100, 0}, "124,100 3*149 2*2 1*149"},
        {tMap::roads, {0, 0, 0}, {241, 241, 0}, "0,0 3*1 2*240 3*240 2*1"},
        {tMap::roads, {0, 0, 0}, {241, 240, 0}, "0,0 3*1 2*240 3*240 2*1 1*1"},
        {tMap::roads, {241, 240, 0}, {0, 1, 0}, "241,240 0*240 1*240 0*1 3*1"},
        {tMap::roads, {130, 0, 0}, {11, 200, 0}, "130,0 0*110 3*200 0*9"},
        {tMap::roads, {0, 0, 0}, {5, 5, 0}, "0,0"},
    };
    constexpr int32_t kSize = 250;
    std::vector<TGround*> cells;
    // The first 30 x 30 cells are taken over from the world and the rest are new. The index x *
    // kSize + y used below relies on this order, x outside and y inside.
    for (int32_t x = 0; x < kSize; ++x)
        for (int32_t y = 0; y < kSize; ++y)
            cells.push_back(x < 30 && y < 30 ? GroundAt(x, y) : TSprite::AddNew<TGround>(&Ground(), true));
    tMap built = tMap::roads;
    bool first = true;
    for (const auto& c : cases) {
        // The cases are grouped by map, so the 62500 cells are set up three times, not twelve. The
        // flag first is needed because built starts with a real kind of map.
        if (first || c.map != built) {
            RoadDataList.clear();
            MissionData->SetMapSize(kSize, kSize);
            for (int32_t x = 0; x < kSize; ++x)
                for (int32_t y = 0; y < kSize; ++y) {
                    TGround* cell = cells[static_cast<size_t>(x * kSize + y)];
                    cell->baseProperties.mapPos = {x, y, 0};
                    cell->EnterIntoGroundMap();
                    // The test on y leaves row 249 without a wall.
                    const bool wall = c.map == tMap::wall && x == kSize / 2 && y + 1 < kSize;
                    // On the road map each flag starts closed, so what is open afterwards was
                    // opened by BuildRoad.
                    const bool open = c.map != tMap::roads && !wall;
                    cell->SetPassable({open, open, open, open});
                }
            if (c.map == tMap::roads) {
                InitRoadData();
                // Both lanes, k and k + 1, must fit on the map; k ends at 240, which makes 25
                // roads each way.
                for (int32_t k = 0; k + 1 < kSize; k += 10) {
                    ASSERT_TRUE(BuildRoad(0, k, 2, kSize, RoadDataList[0], false, false));
                    ASSERT_TRUE(BuildRoad(k, 0, 3, kSize, RoadDataList[0], false, false));
                }
            }
            built = c.map;
            first = false;
        }
        auto list = FindWayPath(c.start, c.target, false);
        EXPECT_EQ(WayText(*list), c.way) << c.start.X << "," << c.start.Y << " to " << c.target.X << "," << c.target.Y;
    }
}

// A trip not drawn stands off the engines, yet takes its element IDs as before (from the target
// back to the start) and saves as a list read back onto the engines saves again.
TEST_F(PathSearch, AnUndrawnTripStandsOffTheEngines)
{
    ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
    const int32_t children = Ground().Count();
    const int32_t firstID = MapElementIDCounter;
    // The ways have 8 and 6 cells: 5 steps along the road plus two lane changes, and 3 + 2 steps,
    // each with the start added.
    std::unique_ptr<TWayPointList> lists[] = {FindWayPath({10, 10, 0}, {15, 10, 0}, false),
                                              StraightWayPath({3, 4, 0}, {6, 2, 0})};
    EXPECT_EQ(Ground().Count(), children);
    for (const auto& list : lists) {
        ASSERT_GT(list->Count(), 1);
        for (int32_t i = 0; i < list->Count(); ++i) {
            EXPECT_EQ(list->Items(i)->Engine(), nullptr);
            EXPECT_FALSE(list->Items(i)->Visible());
            EXPECT_EQ(list->Items(i)->ImageName(), "waypoint_16x16");
        }
        TMemoryStream stream;
        list->ToStream(stream);
        stream.SetPosition(0);
        TWayPointList read;
        EXPECT_EQ(read.FromStream(stream), list->Count());
        EXPECT_EQ(read.Items(0)->Engine(), &Ground());
        TMemoryStream again;
        read.ToStream(again);
        EXPECT_EQ(again.Bytes(), stream.Bytes());
        // Removing one way point and clearing the rest both have to work without an engine.
        list->Remove(list->Items(0));
        list->Clear();
        EXPECT_EQ(list->Count(), 0);
    }
    // The lists read back stood on the engine and ended with the loop, so after Dead the count is
    // back where it began.
    Ground().Dead();
    EXPECT_EQ(Ground().Count(), children);
    auto trip = FindWayPath({10, 10, 0}, {15, 10, 0}, false);
    // Each list, each read back, the last trip.
    EXPECT_EQ(MapElementIDCounter - firstID, 8 + 6 + 8 + 6 + 8);
    // IDs are given from the target back, so they fall by one with each step away from the start.
    for (int32_t i = 1; i < trip->Count(); ++i)
        EXPECT_EQ(trip->Items(i)->baseProperties.id, trip->Items(i - 1)->baseProperties.id - 1);
}

TEST_F(PathSearch, StraightPathTakesXThenY)
{
    // From (10, 10) to (13, 8) there are 3 steps of direction 2, then 2 of direction 1, with no
    // road built. When start and target are equal, the single cell holds D 3.
    struct {
        tMapCoordinate start, target;
        tCells cells;
    } const cases[] = {
        {{10, 10, 0}, {13, 8, 0}, {{10, 10, 2}, {11, 10, 2}, {12, 10, 2}, {13, 10, 2}, {13, 9, 1}, {13, 8, 1}}},
        {{10, 10, 0}, {8, 12, 0}, {{10, 10, 0}, {9, 10, 0}, {8, 10, 0}, {8, 11, 3}, {8, 12, 3}}},
        {{10, 10, 0}, {10, 8, 0}, {{10, 10, 1}, {10, 9, 1}, {10, 8, 1}}},
        {{10, 10, 0}, {10, 10, 0}, {{10, 10, 3}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cells(*StraightWayPath(c.start, c.target)), c.cells) << c.target.X << "," << c.target.Y;
}

TEST_F(PathSearch, DirectionBetweenCellsComparesYFirst)
{
    // Towards (6, 4) both coordinates change and the lower Y decides: 1, not 2. The last pair
    // differs in D alone and counts as the same cell, hence -1.
    struct {
        tMapCoordinate from, to;
        int32_t direction;
    } const cases[] = {{{5, 5, 0}, {6, 4, 0}, 1},
                       {{5, 5, 0}, {4, 6, 0}, 3},
                       {{5, 5, 0}, {4, 5, 0}, 0},
                       {{5, 5, 0}, {6, 5, 0}, 2},
                       {{5, 5, 0}, {5, 5, 3}, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(DirectionBetweenCells(c.from, c.to), c.direction);
}

TEST_F(PathSearch, WayPointRecords)
{
    EXPECT_EQ(kWayPointRecordSize, 681);
    EXPECT_EQ(kWayPointMarkerSize, 672);
    ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
    auto list = FindWayPath({10, 10, 0}, {15, 10, 0}, true);
    list->Items(2)->properties = {3, -4, true};
    TMemoryStream stream;
    list->ToStream(stream);
    // The count takes 4 bytes, each of the 8 way points a 4-byte engine tag and its 681, and the
    // end one byte and the marker's 672: 6157 in all.
    EXPECT_EQ(stream.Size(), 4 + 8 * (4 + 681) + 1 + 672);

    stream.SetPosition(0);
    TWayPointList read;
    EXPECT_EQ(read.FromStream(stream), 8);
    EXPECT_EQ(Cells(read), Cells(*list));
    EXPECT_EQ(read.Items(2)->properties.goToOffsetY, -4);
    EXPECT_TRUE(read.Items(2)->properties.waitHere);
    ASSERT_NE(read.waypoint_pointer, nullptr);
    EXPECT_EQ(stream.Position(), stream.Size());

    // Offset 4 + 685 is the tag of the second record, so a good record comes before the bad one
    // and must not stay in the list. A count of 9 asks for 685 more bytes where 673 are left.
    struct {
        const char* name;
        int64_t offset;
        int32_t value;
    } const hostile[] = {{"engine tag 2", 4 + 685, 2}, {"count beyond the stream", 0, 9}, {"negative count", 0, -1}};
    for (const auto& h : hostile) {
        std::vector<uint8_t> bytes = stream.Bytes();
        // Copied bytewise because offset 689 is not a multiple of 4.
        std::memcpy(bytes.data() + h.offset, &h.value, 4);
        TMemoryStream damaged(bytes);
        TWayPointList target;
        EXPECT_THROW(target.FromStream(damaged), EStreamError) << h.name;
        EXPECT_EQ(target.Count(), 0) << h.name;
        EXPECT_EQ(target.waypoint_pointer, nullptr) << h.name;
    }
}

} // namespace
} // namespace quorvane
