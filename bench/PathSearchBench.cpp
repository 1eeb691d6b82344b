// Trip searches on a 250 x 250 map: every cell passable, the same with a wall to go round, and a
// grid of roads every 10 cells. Each search includes making and releasing its way points; a drawn
// trip's way points are sprites of the map's engine, freed in its dead pass among the map's cells.

#include "core/GfxImages.h"
#include "simulation/UAstar.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quorvane;

constexpr int kMapSize = 250;

enum class tMap { open, wall, roads };

struct PathWorld {
    explicit PathWorld(tMap map)
    {
        const bool roads = map == tMap::roads;
        GameImages = std::make_unique<TGfxImages>();
        MissionData = std::make_unique<TMissionData>(0, 0);
        for (size_t tag = 0; tag < 2; ++tag) {
            MissionData->SpriteEngineOfLevel[tag] = std::make_unique<TSpriteEngine>(nullptr);
            MissionData->SpriteEngineOfLevel[tag]->SetTag(static_cast<int32_t>(tag));
            MissionData->SpriteEngineOfLevel[tag]->SetImages(GameImages.get());
        }
        MissionData->SetMapSize(kMapSize, kMapSize);
        GroundList = std::make_unique<TGroundList>();
        for (int x = 0; x < kMapSize; ++x)
            for (int y = 0; y < kMapSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                cell->baseProperties.mapPos = {x, y, 0};
                cell->EnterIntoGroundMap();
                // The wall down the middle leaves a gap in the last row; a wall cell can be
                // entered but never left.
                const bool wall = map == tMap::wall && x == kMapSize / 2 && y + 1 < kMapSize;
                if (!roads && !wall)
                    cell->SetPassable({true, true, true, true});
            }
        if (roads) {
            InitRoadData();
            for (int k = 0; k + 1 < kMapSize; k += 10) {
                BuildRoad(0, k, 2, kMapSize, RoadDataList[0], false, false);
                BuildRoad(k, 0, 3, kMapSize, RoadDataList[0], false, false);
            }
        }
    }

    ~PathWorld()
    {
        RoadDataList.clear();
        GroundList.reset();
        MissionData.reset();
        GameImages.reset();
    }
};

void Search(benchmark::State& state, tMap map, tMapCoordinate start, tMapCoordinate target, bool draw = false)
{
    PathWorld world(map);
    TSpriteEngine& ground = *MissionData->SpriteEngineOfLevel[0];
    int32_t count = 0;
    for (auto _ : state) {
        auto list = FindWayPath(start, target, draw);
        count = list->Count();
        list.reset();
        ground.Dead();
        MissionData->SpriteEngineOfLevel[1]->Dead();
    }
    state.counters["way_points"] = count;
}

void BM_OpenMapCornerToCorner(benchmark::State& state)
{
    Search(state, tMap::open, {0, 0, 0}, {kMapSize - 1, kMapSize - 1, 0});
}
BENCHMARK(BM_OpenMapCornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_OpenMapUnreachable(benchmark::State& state)
{
    Search(state, tMap::open, {0, 0, 0}, {kMapSize, kMapSize, 0});
}
BENCHMARK(BM_OpenMapUnreachable)->Unit(benchmark::kMicrosecond);

// Every step away from the start's column is a step nearer, until the wall: the way runs down to
// the gap and back up, and the search goes over nearly the whole map.
void BM_OpenMapAroundAWall(benchmark::State& state)
{
    Search(state, tMap::wall, {0, 0, 0}, {kMapSize - 1, 0, 0});
}
BENCHMARK(BM_OpenMapAroundAWall)->Unit(benchmark::kMicrosecond);

void BM_OpenMapAroundAWallDrawn(benchmark::State& state)
{
    Search(state, tMap::wall, {0, 0, 0}, {kMapSize - 1, 0, 0}, true);
}
BENCHMARK(BM_OpenMapAroundAWallDrawn)->Unit(benchmark::kMicrosecond);

void BM_RoadGridCornerToCorner(benchmark::State& state)
{
    Search(state, tMap::roads, {0, 0, 0}, {241, 241, 0});
}
BENCHMARK(BM_RoadGridCornerToCorner)->Unit(benchmark::kMicrosecond);

// The target's lane runs the other way: the way turns at the last crossroad and comes back, and
// the search goes over most of the roads.
void BM_RoadGridDetour(benchmark::State& state)
{
    Search(state, tMap::roads, {0, 0, 0}, {241, 240, 0});
}
BENCHMARK(BM_RoadGridDetour)->Unit(benchmark::kMicrosecond);

void BM_RoadGridStartIsTarget(benchmark::State& state)
{
    Search(state, tMap::roads, {0, 0, 0}, {0, 0, 0});
}
BENCHMARK(BM_RoadGridStartIsTarget)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
