#pragma once

// Ground vehicles' trips over the road cells' direction flags, air vehicles' straight two-leg
// line, and the way points of a trip with their marker on the map.

#include "core/UGameVariables.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "simulation/UEnvironmentMapObject.h"
#include "simulation/UMapElementClass.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {

// What a way point saves before its element (9 bytes).
struct tWayPointProperties {
    int32_t goToOffsetX = 0;
    int32_t goToOffsetY = 0;
    bool waitHere = false;
};

inline constexpr int64_t kWayPointPropertiesSize = 9;
// A way point in a saved game: its own record, the sprite and the element record.
inline constexpr int64_t kWayPointRecordSize = kWayPointPropertiesSize + 607 + 65;
// The marker at the end of a trip: sprite and element record.
inline constexpr int64_t kWayPointMarkerSize = 607 + 65;

void Transfer(TRecordIO& io, tWayPointProperties& r);

// One cell of a trip; mapPos.D is the direction in which the vehicle arrives there.
class TWayPoint : public TMapElementClass {
public:
    TWayPoint(TSpriteEngine* AParent, bool putToList);

    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;
    int32_t ToStream(TMemoryStream& Stream) override;
    int32_t FromStream(TMemoryStream& Stream) override;

    tWayPointProperties properties;
};

// The way points of one trip. A trip found to be drawn, and one read from a saved game, has its
// way points on the map's engines, which free them once marked dead; the way points of any other
// trip stand free, outside every engine, and the list frees them itself: making and freeing them
// then costs nothing of the engines' lists. The marker is a sprite of the objects' engine.
class TWayPointList {
public:
    TWayPointList() = default;
    ~TWayPointList();
    TWayPointList(const TWayPointList&) = delete;
    TWayPointList& operator=(const TWayPointList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    TWayPoint* Items(int32_t Index) const { return FItems.at(static_cast<size_t>(Index)); }
    void Add(TWayPoint* Item) { FItems.push_back(Item); }
    void Insert(int32_t Index, TWayPoint* Item);
    // Removes the first entry of the way point and frees it (marks it dead on an engine).
    void Remove(TWayPoint* Item);
    // Frees every way point and the marker and empties the list.
    void Clear();
    void Hide();
    // Shows the way points (a lone one stays hidden) and puts the marker on the last one; only
    // way points on an engine are drawn.
    void Draw();

    void ToStream(TMemoryStream& Stream) const;
    // Reads a list saved by ToStream onto the game state's engines; returns the count. A damaged
    // list (a count beyond the stream, an engine tag other than 0 or 1, a damaged way point)
    // throws EStreamError and leaves the list empty.
    int32_t FromStream(TMemoryStream& Stream);

    TEnvironmentMapObject* waypoint_pointer = nullptr;

private:
    std::vector<TWayPoint*> FItems;
};

// The way a breadth-first search over the cells' passable flags, trying the directions in order,
// gives from start to target: of the shortest ways, the first in direction order read from the
// start. The list runs from the start to the target; without a way there (or with start = target)
// it holds the start alone. Only a trip to be drawn has its way points on the map's engine.
std::unique_ptr<TWayPointList> FindWayPath(const tMapCoordinate& start, const tMapCoordinate& target, bool draw);
// Along X from the start, then along Y to the target.
std::unique_ptr<TWayPointList> StraightWayPath(const tMapCoordinate& start, const tMapCoordinate& target);
// 1 or 3 when Y changes, else 0 or 2 when X changes, -1 for the same cell.
int32_t DirectionBetweenCells(const tMapCoordinate& previous, const tMapCoordinate& current);

} // namespace quorvane
