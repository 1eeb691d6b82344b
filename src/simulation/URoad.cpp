/*
 * Lays two-lane roads on the ground map and keeps the catalogue of road kinds. BuildRoad checks a
 * whole segment, lays it in a second pass and hands over to RefreshRoadImages, which has
 * RoadImageByNeighbours choose junction or straight patterns for the segment and the cells past
 * its ends, then sets passability. Road type, lane type and base pattern stored in the ground
 * cells carry the state from one step to the next, and from one segment to a later one.
 * RoadDataList must be filled by InitRoadData first, and its order fixes the order of the saved
 * unlock flags.
 */
#include "simulation/URoad.h"

#include "core/GfxImages.h"
#include "core/UTranslate.h"
#include "core/rtl/MathUtils.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"

#include <array>

namespace quorvane {

std::vector<tRoadData> RoadDataList;

namespace {

std::string Tr(const std::string& key)
{
    return Translate ? Translate->GetTR(key) : key;
}

tRoadData MakeRoad(const char* name, const char* description, const char* image, int32_t iconPattern, tRoadType type,
                   int32_t speed, int32_t price, int32_t stars, bool unlocked)
{
    tRoadData road;
    // The name stays an untranslated key because GetRoadDataByName compares it exactly. The
    // description is translated once, here, and keeps the language in force when the list was
    // filled.
    road.roadName = name;
    road.description = Tr(description);
    road.imageName = image;
    road.iconFile = "icon_road_128x128";
    road.iconPattern = iconPattern;
    road.roadType = type;
    road.speedModifer = speed;
    road.price = price;
    road.starToUnlock = stars;
    road.unlocked = unlocked;
    road.unlockedOriginal = unlocked;
    return road;
}

// The first-lane cell of step i of a segment whose start is already shifted for directions 0 and 1.
bool LaneCell(int32_t X, int32_t Y, uint8_t direction, int32_t i, int32_t lane, int32_t& x, int32_t& y)
{
    // One formula serves both directions of an axis because the start is already the low end. With
    // X = 8 and Y = 5 along X, step 2 of lane index 1 is cell (10, 6).
    if (direction == 0 || direction == 2) {
        x = X + i;
        y = Y + lane;
        return true;
    }
    if (direction == 1 || direction == 3) {
        x = X + lane;
        y = Y + i;
        return true;
    }
    return false;
}

// The road image of a cell's kind with the country's prefix; empty when the images lack it.
std::string RoadImageOf(tRoadType type)
{
    for (const tRoadData& road : RoadDataList) {
        if (road.roadType != type)
            continue;
        const std::string name = CountryArchiveName() + road.imageName;
        return GameImages && GameImages->GetImage(name) ? name : std::string();
    }
    return {};
}

void SetRoadPattern(TGround& cell, int32_t pattern)
{
    // A cell laid while its road image was missing keeps its ground image and pattern.
    const std::string image = RoadImageOf(cell.properties.roadType);
    if (image.empty() || cell.ImageName() != image)
        return;
    cell.SetPatternIndex(pattern);
    cell.properties.baseImgPatternIdx = pattern;
}

void LayLaneCell(TGround& cell, const tRoadData& road, tLaneType lane, int32_t pattern)
{
    tGroundProperties& p = cell.properties;
    cell.SetPassable({});
    p.assignedToRoad = roGenerated;
    p.roadType = road.roadType;
    p.laneType = lane;
    const std::string image = CountryArchiveName() + road.imageName;
    // The road properties above are set whether or not the image exists, so RoadImageByNeighbours
    // treats the cell as road even while it still shows ground.
    if (GameImages && GameImages->GetImage(image)) {
        cell.SetImageName(image);
        cell.SetPatternIndex(pattern);
        cell.SetWidth(cell.PatternWidth());
        cell.SetHeight(cell.PatternHeight());
        p.baseImgName = image;
        p.baseImgPatternIdx = pattern;
        // One straight image serves both lanes: lane2 shows it turned half round by mirroring both
        // axes.
        cell.SetMirrorX(lane == lane2);
        cell.SetMirrorY(lane == lane2);
        cell.baseProperties.offsetX = 0;
        cell.baseProperties.offsetY = 0;
    }
    cell.baseProperties.offsetZ = 200;
    cell.SetOffsetXYandZ(false);
    RemoveWildPlantsInArea(cell.baseProperties.mapPos.X, cell.baseProperties.mapPos.Y, 1, 1);
}

// The sixteen cells round a segment, in the order their passability is set.
std::array<std::array<int32_t, 2>, 16> EndCells(int32_t X, int32_t Y, int32_t n)
{
    // For X = 10, Y = 20 and n = 3 the first eight cells lie at x = 9, 8, 13 and 14 in rows 20 and
    // 21, past the ends of a segment along X. The last eight do the same along Y, at y = 19, 18,
    // 23 and 24.
    return {{{X - 1, Y},
             {X - 1, Y + 1},
             {X - 2, Y},
             {X - 2, Y + 1},
             {X + n, Y},
             {X + n, Y + 1},
             {X + n + 1, Y},
             {X + n + 1, Y + 1},
             {X, Y - 1},
             {X + 1, Y - 1},
             {X, Y - 2},
             {X + 1, Y - 2},
             {X, Y + n},
             {X + 1, Y + n},
             {X, Y + n + 1},
             {X + 1, Y + n + 1}}};
}

} // namespace

void InitRoadData()
{
    // Clearing lets the list be filled again without doubles, but also puts the unlocked flags
    // back to their definitions. Dirt must stay at index 0 and tarmac at 1, since saved flags are
    // matched by position.
    RoadDataList.clear();
    RoadDataList.push_back(
        MakeRoad("[ROAD DIRT]", "[ROAD DESCRIPTION DIRT]", "road_dirt_64x32", 0, rtDirt, 60, 160, 4, true));
    RoadDataList.push_back(
        MakeRoad("[ROAD TARMAC]", "[ROAD DESCRIPTION TARMAC]", "road_tarmac_64x32", 1, rtTarmac, 100, 300, 8, false));
}

int32_t GetRoadDataByName(const std::string& name, tRoadData& road)
{
    for (size_t i = 0; i < RoadDataList.size(); ++i) {
        if (RoadDataList[i].roadName.Str() == name) {
            road = RoadDataList[i];
            return static_cast<int32_t>(i);
        }
    }
    road = tRoadData{};
    return -1;
}

int32_t GetRoadValue(const std::string& name, uint8_t selector)
{
    tRoadData road;
    if (GetRoadDataByName(name, road) < 0)
        return 0;
    switch (selector) {
    case 0: return road.starToUnlock;
    case 1: return road.price;
    // Four fifths of the price, rounded: 128 for dirt at 160, 240 for tarmac at 300.
    case 3: return static_cast<int32_t>(Round(road.price * 0.8));
    default: return 0;
    }
}

void GetRoadTypeName(uint8_t roadType, std::string& text)
{
    if (roadType == rtTarmac)
        text = Tr("[ROAD TARMAC]");
    else if (roadType == rtDirt)
        text = Tr("[ROAD DIRT]");
}

bool BuildRoad(int32_t X, int32_t Y, uint8_t direction, int32_t length, const tRoadData& road, bool preview, bool isAI)
{
    PlayerCommand.fromPos = tMapCoordinate::Create(-1, -1, -1);
    PlayerCommand.toPos = tMapCoordinate::Create(-1, -1, -1);
    if (MissionData)
        MissionData->forceRefresh = true;
    // Directions 0 and 1 end at the given cell, so the start moves back and the loops can count
    // upwards: X = 10 with length 3 becomes 8, giving cells 8, 9 and 10.
    if (direction == 0)
        X = X + 1 - length;
    else if (direction == 1)
        Y = Y + 1 - length;
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 0; i < length; ++i) {
        for (int32_t lane = 0; lane < 2; ++lane) {
            if (!LaneCell(X, Y, direction, i, lane, x, y))
                break;
            const TGround* cell = GroundAt(x, y);
            // The whole segment is tested before a cell is changed, so a refusal midway leaves no
            // half-built road. The second pass relies on this and uses GroundAt without a null
            // check.
            if (!cell || !cell->IsFreeToBuildForRoad(isAI))
                return false;
        }
    }
    if (preview)
        return true;
    // RoadImageByNeighbours recognises straight cells by these two numbers, 1 along Y and 2 along
    // X.
    const int32_t straight = (direction == 1 || direction == 3) ? 1 : 2;
    for (int32_t i = 0; i < length; ++i) {
        for (int32_t lane = 0; lane < 2; ++lane) {
            if (!LaneCell(X, Y, direction, i, lane, x, y))
                break;
            TGround* cell = GroundAt(x, y);
            cell->properties.laneType = laneNone;
            LayLaneCell(*cell, road, lane == 0 ? lane1 : lane2, straight);
        }
    }
    RefreshRoadImages(X, Y, direction, length);
    return true;
}

bool BuildRoadBetween(const tMapCoordinate& from, const tMapCoordinate& to, const tRoadData& road, bool isAI)
{
    const int32_t dx = to.X - from.X;
    const int32_t dy = to.Y - from.Y;
    // Both ends count, hence the + 1. From (5, 5) to (8, 6) dx is 3 and dy is 1, so four steps run
    // along X and the Y difference is dropped; equal differences go along Y.
    if (dy < dx)
        return BuildRoad(from.X, from.Y, 2, dx + 1, road, false, isAI);
    return BuildRoad(from.X, from.Y, 3, dy + 1, road, false, isAI);
}

bool IsRoadCell(int32_t x, int32_t y)
{
    return IsRoadAt(x, y);
}

void RefreshRoadImages(int32_t X, int32_t Y, uint8_t direction, int32_t length)
{
    const auto around = EndCells(X, Y, length);
    // Along Y the cells before and after the segment are the last eight of the list.
    const size_t first = (direction == 1 || direction == 3) ? 8 : 0;
    // The new segment is already laid here, so a road it runs into can turn into a junction.
    // Passing true marks the lanes of these cells as crossroad.
    for (size_t k = first; k < first + 8; ++k)
        RoadImageByNeighbours(around[k][0], around[k][1], direction, true);
    int32_t x = 0;
    int32_t y = 0;
    for (int32_t i = 0; i < length; ++i) {
        for (int32_t lane = 0; lane < 2; ++lane) {
            if (!LaneCell(X, Y, direction, i, lane, x, y))
                break;
            // The lane changes only after the call, because the call decides by the lane1 or lane2
            // laid before. A true result also proves that the cell exists.
            if (RoadImageByNeighbours(x, y, direction, false))
                GroundAt(x, y)->properties.laneType = crossroad;
        }
    }
    for (const auto& cell : around)
        SetPassableAt(cell[0], cell[1]);
    for (int32_t i = 0; i < length; ++i) {
        for (int32_t lane = 0; lane < 2; ++lane) {
            if (!LaneCell(X, Y, direction, i, lane, x, y))
                break;
            SetPassableAt(x, y);
        }
    }
}

bool RoadImageByNeighbours(int32_t x, int32_t y, uint8_t direction, bool convertToCrossroad)
{
    TGround* cell = GroundAt(x, y);
    if (!cell || cell->properties.assignedToRoad == roNone)
        return false;
    // Read before the change below, so that the edge test still sees which lane the cell was.
    const tLaneType lane = cell->properties.laneType;
    if (convertToCrossroad && lane != laneNone)
        cell->properties.laneType = crossroad;
    bool a = IsRoadCell(x - 1, y);
    bool b = IsRoadCell(x, y - 1);
    bool c = IsRoadCell(x, y + 1);
    bool d = IsRoadCell(x + 1, y);
    const bool alongX = direction == 0 || direction == 2;
    const bool alongY = direction == 1 || direction == 3;
    // A lane at the outer edge of a plain road is no junction, whatever runs past it.
    const bool outerEdge = (lane == lane1 && !b && alongX && !IsRoadCell(x, y + 2)) ||
                           (lane == lane1 && !a && alongY && !IsRoadCell(x + 2, y)) ||
                           (lane == lane2 && !c && alongX && !IsRoadCell(x, y - 2)) ||
                           (lane == lane2 && !d && alongY && !IsRoadCell(x - 2, y));
    // Midway along a lone road along X, a lane1 cell has road at a, c and d but not b, which would
    // match the row for pattern 3. With no road at y + 2 the road is just two cells wide, so the
    // flags are cleared and no row matches.
    if (outerEdge)
        a = b = c = d = false;
    struct tJunction {
        bool a, b, c, d;
        int32_t pattern;
    };
    // The rows cover four neighbours, three, and two that meet at a corner. With none, one or two
    // opposite neighbours no row matches, and the cell goes on to the straight images below.
    static constexpr std::array<tJunction, 9> kJunctions{{{true, true, true, true, 0},
                                                          {true, false, true, true, 3},
                                                          {false, true, true, true, 4},
                                                          {true, true, false, true, 5},
                                                          {true, true, true, false, 6},
                                                          {true, true, false, false, 7},
                                                          {false, false, true, true, 8},
                                                          {true, false, true, false, 9},
                                                          {false, true, false, true, 10}}};
    for (const tJunction& j : kJunctions) {
        if (j.a == a && j.b == b && j.c == c && j.d == d) {
            SetRoadPattern(*cell, j.pattern);
            cell->SetMirrorX(false);
            cell->SetMirrorY(false);
            return true;
        }
    }
    // Along X, a cell at x = 4 goes from pattern 2 to 18 and one at x = 5 keeps 2. A cell already
    // at 17 or 18 fails the test, so a repeated refresh does not add 16 again.
    const int32_t shown = cell->properties.baseImgPatternIdx;
    if (shown == 1 || shown == 2) {
        // Every second cell along the segment shows the alternate straight image.
        if ((alongX && x % 2 == 0) || (alongY && y % 2 == 0))
            SetRoadPattern(*cell, shown + 16);
    }
    return false;
}

void SetPassableAt(int32_t x, int32_t y)
{
    if (TGround* cell = GroundAt(x, y))
        cell->SetPassableForRoad();
}

void SaveRoadUnlockedFlags(TStream& Stream)
{
    // Two bytes are written whatever the list holds, with 0 for a missing entry, because
    // LoadRoadUnlockedFlags reads exactly two.
    for (size_t i = 0; i < 2; ++i)
        Stream.WriteUInt8(i < RoadDataList.size() && RoadDataList[i].unlocked ? 1 : 0);
}

void ResetRoadUnlockedFlags(bool unlockAll)
{
    for (tRoadData& road : RoadDataList)
        road.unlocked = unlockAll || road.unlockedOriginal;
}

void LoadRoadUnlockedFlags(TStream& Stream)
{
    // Both bytes are read before either flag changes, so a short stream leaves them as they were.
    const uint8_t dirt = Stream.ReadUInt8();
    const uint8_t tarmac = Stream.ReadUInt8();
    if (RoadDataList.size() > 0)
        RoadDataList[0].unlocked = dirt != 0;
    if (RoadDataList.size() > 1)
        RoadDataList[1].unlocked = tarmac != 0;
}

} // namespace quorvane
