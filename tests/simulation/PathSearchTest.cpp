#include "simulation/RoadFixture.h"
#include "simulation/UAstar.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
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
    struct {
        const char* name;
        int32_t x, y, length;
        tMapCoordinate far; // a lane cell of the second segment away from the block
    } const cases[] = {{"L", 14, 12, 5, {15, 16, 0}}, {"T", 12, 12, 5, {13, 16, 0}}, {"cross", 12, 5, 12, {12, 5, 0}}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        ASSERT_TRUE(BuildRoad(10, 10, 2, 6, dirt, false, false));
        ASSERT_TRUE(BuildRoad(c.x, c.y, 3, c.length, dirt, false, false));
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
    GroundAt(12, 11)->properties.passable[1] = false;
    GroundAt(12, 11)->PassableChanged();
    auto list = FindWayPath({10, 11, 0}, {15, 11, 0}, false);
    EXPECT_EQ(list->Count(), 1);
    auto adjacent = FindWayPath({11, 11, 0}, {12, 11, 0}, false);
    EXPECT_EQ(Cells(*adjacent), (tCells{{11, 11, 2}, {12, 11, 2}}));
}

TEST_F(PathSearch, StraightPathTakesXThenY)
{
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
    EXPECT_EQ(stream.Size(), 4 + 8 * (4 + 681) + 1 + 672);

    stream.SetPosition(0);
    TWayPointList read;
    EXPECT_EQ(read.FromStream(stream), 8);
    EXPECT_EQ(Cells(read), Cells(*list));
    EXPECT_EQ(read.Items(2)->properties.goToOffsetY, -4);
    EXPECT_TRUE(read.Items(2)->properties.waitHere);
    ASSERT_NE(read.waypoint_pointer, nullptr);
    EXPECT_EQ(stream.Position(), stream.Size());

    struct {
        const char* name;
        int64_t offset;
        int32_t value;
    } const hostile[] = {{"engine tag 2", 4 + 685, 2}, {"count beyond the stream", 0, 9}, {"negative count", 0, -1}};
    for (const auto& h : hostile) {
        std::vector<uint8_t> bytes = stream.Bytes();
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
