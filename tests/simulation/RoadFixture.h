/*
 * Prepares the ground for road tests: images, placed cells and the catalogue are set up in that
 * order, and the helpers then read the road fields back from the cells. The catalogue is global,
 * so TearDown empties it before the base class cleans up.
 */
#pragma once

// A 30 x 30 map of placed cells with both road images and the road catalogue.

#include "simulation/MapFixture.h"
#include "simulation/URoad.h"
#include "support/ProgramState.h"

#include <cstdint>
#include <vector>

namespace quorvane::fixtures {

class RoadWorld : public fixtures::MapWorld {
protected:
    void SetUp() override
    {
        MapWorld::SetUp();
        fixtures::AddPatternImage(Images(), "road_dirt_64x32", 64, 32, 64, 32, 19);
        fixtures::AddPatternImage(Images(), "road_tarmac_64x32", 64, 32, 64, 32, 19);
        MakeMap(30, 30);
        InitRoadData();
        // Copies, so a test can alter one without changing the catalogue.
        dirt = RoadDataList[0];
        tarmac = RoadDataList[1];
    }

    void TearDown() override
    {
        RoadDataList.clear();
        MapWorld::TearDown();
    }

    TGround& At(int32_t x, int32_t y) { return *GroundAt(x, y); }

    // Every cell's road fields, to show that a refused segment changed nothing.
    std::vector<int32_t> RoadState()
    {
        std::vector<int32_t> state;
        for (int32_t x = 0; x < 30; ++x)
            for (int32_t y = 0; y < 30; ++y) {
                const tGroundProperties& p = At(x, y).properties;
                // Packs three fields into one number: road 3, type 1, lane 2 gives 312. Values
                // stay distinct while type and lane are single digits.
                state.push_back(p.assignedToRoad * 100 + p.roadType * 10 + p.laneType);
            }
        return state;
    }

    int32_t RoadCells()
    {
        int32_t n = 0;
        for (int32_t x = 0; x < 30; ++x)
            for (int32_t y = 0; y < 30; ++y)
                n += IsRoadCell(x, y) ? 1 : 0;
        return n;
    }

    // As a member it is built before SetUp and destroyed after TearDown.
    fixtures::TGlobalStateGuard guard;
    tRoadData dirt;
    tRoadData tarmac;
};

} // namespace quorvane::fixtures
