#pragma once

// The road catalogue (dirt and tarmac), laying a two-lane road segment and the choice of each
// road cell's image from its road neighbours.

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/Streams.h"
#include "simulation/UGround.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane {

struct tRoadData {
    FixedString roadName;
    std::string imageName;
    FixedString description;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::string iconFile;
    int32_t iconPattern = 0;
    tRoadType roadType = rtNone;
    // A speed figure in percent for the shop; vehicles drive alike on both kinds.
    int32_t speedModifer = 0;
    // Per cell of a segment; the caller books it.
    int32_t price = 0;
    int32_t starToUnlock = 0;
    bool unlocked = false;
    bool unlockedOriginal = false;
};

// Filled by InitRoadData at start-up: dirt, then tarmac.
extern std::vector<tRoadData> RoadDataList;

void InitRoadData();
// The index of the first entry of the name (exact), with a copy; -1 and an empty record when none.
int32_t GetRoadDataByName(const std::string& name, tRoadData& road);
// selector 0 stars to unlock, 1 price, 3 resale value; anything else, or an unknown name, 0.
int32_t GetRoadValue(const std::string& name, uint8_t selector);
// The translated kind for rtTarmac and rtDirt; text stays as it is for any other value.
void GetRoadTypeName(uint8_t roadType, std::string& text);

// Lays one two-lane segment: direction 2 along +X from (X, Y), 0 along X ending at X, 3 along +Y,
// 1 along Y ending at Y. True when every cell was free; a refused segment changes no cell.
bool BuildRoad(int32_t X, int32_t Y, uint8_t direction, int32_t length, const tRoadData& road, bool preview, bool isAI);
// A segment from `from` along X when dy < dx, else along Y.
bool BuildRoadBetween(const tMapCoordinate& from, const tMapCoordinate& to, const tRoadData& road, bool isAI);
bool IsRoadCell(int32_t x, int32_t y);
// Images, crossroads and passability around a segment laid from (X, Y) in direction.
void RefreshRoadImages(int32_t X, int32_t Y, uint8_t direction, int32_t length);
// Sets the image pattern of the road cell by its neighbours; True for a junction pattern.
bool RoadImageByNeighbours(int32_t x, int32_t y, uint8_t direction, bool convertToCrossroad);
void SetPassableAt(int32_t x, int32_t y);

// Each road's unlocked flag := the flag, or where the flag is false the road's definition.
void ResetRoadUnlockedFlags(bool unlockAll);
// The unlocked flags of dirt and tarmac, one byte each.
void SaveRoadUnlockedFlags(TStream& Stream);
void LoadRoadUnlockedFlags(TStream& Stream);

} // namespace quorvane
