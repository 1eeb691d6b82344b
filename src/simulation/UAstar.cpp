#include "simulation/UAstar.h"

#include "core/GfxImages.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace quorvane {

namespace {

TSpriteEngine* EngineOfLevel(size_t tag)
{
    return MissionData ? MissionData->SpriteEngineOfLevel[tag].get() : nullptr;
}

// A way point on the map's engine when its trip is to be drawn, else one standing free.
TWayPoint* NewWayPoint(const tMapCoordinate& cell, TSpriteEngine* engine)
{
    auto* point = TSprite::AddNew<TWayPoint>(engine, true);
    point->baseProperties.mapPos = cell;
    return point;
}

// An engine frees its sprites in its dead pass; the list owns a way point standing free.
void Release(TWayPoint* point)
{
    if (point->Engine())
        point->Dead();
    else
        delete point;
}

void SizeToPattern(TMapElementClass& sprite)
{
    sprite.SetWidth(sprite.PatternWidth());
    sprite.SetHeight(sprite.PatternHeight());
}

// The search's cells by index y * width + x: how each cell seen in the present search was
// reached (1 + the direction of the step into it, kStartCell for the start, 0 not yet), one byte
// a cell so the whole map stays in the cache; the cell it came from is one step back.
constexpr uint8_t kStartCell = 5;
// A cell from which no way heads on to the target.
constexpr uint8_t kDeadEnd = 6;

// A cell of the way being walked and how many of its steps towards the target were tried.
struct tHeadingStep {
    int32_t index;
    int32_t x;
    int32_t y;
    int32_t tried;
};

struct tSearchGrid {
    // The cells with a row of bytes before and after the map, never reached, so that the search
    // may look at every neighbour of a cell at the map's edge without a test.
    std::vector<uint8_t> reached;
    size_t margin = 0;
    std::vector<int32_t> queue;
    std::vector<tHeadingStep> walk;

    void Begin(size_t cells, size_t rowLength)
    {
        margin = rowLength;
        reached.assign(cells + 2 * margin, 0);
        // Each cell enters the queue once, and one more slot takes a neighbour not entered.
        if (queue.size() < cells + 1)
            queue.resize(cells + 1);
    }

    uint8_t* Cells() { return reached.data() + margin; }
};

tSearchGrid SearchGrid;

// A way on which every step brings the target nearer, in x or in y, is as short as a way can be,
// and where there is one every shortest way is such. Of those the breadth-first search gives the
// one whose steps, read from the start, come first in direction order (the first cell of a layer
// to reach a cell is the one that was reached first itself), and that is the first way a
// depth-first walk over the steps towards the target, tried in direction order, comes upon. The
// walk gives up on a cell at most once: what lies ahead of a cell does not depend on the way to
// it. Returns whether it found the target; the way's cells hold how they were reached, and where
// it did not they hold what it left (the queue starts on a cleared grid).
bool SearchHeadingOn(tSearchGrid& grid, int32_t w, const tMapCoordinate& start, const tMapCoordinate& target)
{
    uint8_t* const reached = grid.Cells();
    const int32_t dx = target.X < start.X ? -1 : 1;
    const int32_t dy = target.Y < start.Y ? -1 : 1;
    const int32_t wayX = dx < 0 ? 0 : 2;
    const int32_t wayY = dy < 0 ? 1 : 3;
    // Of the two ways 0 or 1 comes before 2 or 3, and 2 before 3.
    const bool xFirst = wayX < wayY;
    std::vector<tHeadingStep>& walk = grid.walk;
    walk.clear();
    const auto distance = static_cast<size_t>(std::abs(target.X - start.X) + std::abs(target.Y - start.Y));
    walk.reserve(distance + 1);
    // Where the ways towards the target keep ending short of it, the walk leaves the trip to the
    // queue, at little cost beside the queue's.
    size_t stepsLeft = 2 * distance + 64;
    const int32_t first = start.Y * w + start.X;
    reached[first] = kStartCell;
    walk.push_back({first, start.X, start.Y, 0});
    while (!walk.empty()) {
        const tHeadingStep at = walk.back();
        if (at.x == target.X && at.y == target.Y)
            return true;
        if (at.tried == 2) {
            reached[at.index] = kDeadEnd;
            walk.pop_back();
            continue;
        }
        ++walk.back().tried;
        const bool alongX = (at.tried == 0) == xFirst;
        if (alongX ? at.x == target.X : at.y == target.Y)
            continue;
        const int32_t way = alongX ? wayX : wayY;
        const int32_t next = at.index + (alongX ? dx : dy * w);
        if ((PassableMap[static_cast<size_t>(at.index)] >> way & 1u) == 0 || reached[next] != 0)
            continue;
        if (stepsLeft-- == 0)
            return false;
        reached[next] = static_cast<uint8_t>(1 + way);
        walk.push_back({next, alongX ? at.x + dx : at.x, alongX ? at.y : at.y + dy, 0});
    }
    return false;
}

// The ways a cell opens that the search looks along, by how the cell was reached: the way back
// to the cell it came from leads nowhere new.
constexpr std::array<std::uint8_t, 6> kAhead{0b1111, 0b1011, 0b0111, 0b1110, 0b1101, 0b1111};

// The breadth-first search over every cell the start reaches, until the target is reached:
// returns its index or -1, the cells hold how they were reached.
int32_t SearchByQueue(tSearchGrid& grid, int32_t w, int32_t first, int32_t targetIndex)
{
    uint8_t* const reached = grid.Cells();
    int32_t* const queue = grid.queue.data();
    const std::array<int32_t, 4> steps{-1, -w, 1, w};
    size_t tail = 0;
    reached[first] = kStartCell;
    queue[tail++] = first;
    // A neighbour is taken when open and not yet reached without a branch on it: which
    // neighbours are new changes from cell to cell and defeats the branch predictor. A neighbour
    // not taken is written after the queue's last cell and overwritten by the next, and keeps
    // what it held.
    const auto look = [reached, queue, &tail](int32_t next, std::uint32_t way, std::uint32_t open) {
        const std::uint32_t seen = reached[next];
        const std::uint32_t take = seen == 0 ? open : 0u;
        reached[next] = static_cast<uint8_t>(seen | take * way);
        queue[tail] = next;
        tail += take;
    };
    // The search ends when the target is reached: how a cell was reached never changes after,
    // so the path is the one a search to its end would give.
    for (size_t front = 0; front < tail; ++front) {
        const int32_t index = queue[front];
        // The flags that lead off the map are never set in the passable bytes.
        const std::uint32_t ways = PassableMap[static_cast<size_t>(index)] & kAhead[reached[index]];
        if ((ways & (ways - 1u)) != 0) {
            // Open ground: every neighbour is looked at in direction order, rather than choosing
            // the ways' set by a jump the predictor misses from one cell to the next.
            look(index - 1, 1, ways & 1u);
            look(index - w, 2, ways >> 1 & 1u);
            look(index + 1, 3, ways >> 2 & 1u);
            look(index + w, 4, ways >> 3 & 1u);
        } else if (ways != 0) {
            // A lane: its one way.
            const int way = std::countr_zero(ways);
            look(index + steps[static_cast<size_t>(way)], static_cast<std::uint32_t>(way + 1), 1u);
        }
        if (reached[targetIndex] != 0)
            return targetIndex;
    }
    return -1;
}

} // namespace

void Transfer(TRecordIO& io, tWayPointProperties& r)
{
    io.At(0);
    Transfer(io, r.goToOffsetX);
    io.At(4);
    Transfer(io, r.goToOffsetY);
    io.At(8);
    Transfer(io, r.waitHere);
    io.At(9);
}

TWayPoint::TWayPoint(TSpriteEngine* AParent, bool) : TMapElementClass(AParent, false)
{
    baseProperties.offsetZ = 10;
    SetImageName("waypoint_16x16");
    SetVisible(false);
}

bool TWayPoint::SetProperAnimImageRegardingStatus(tGrowState)
{
    return false;
}

int32_t TWayPoint::ToStream(TMemoryStream& Stream)
{
    WriteRecord(Stream, properties);
    return TMapElementClass::ToStream(Stream);
}

int32_t TWayPoint::FromStream(TMemoryStream& Stream)
{
    const tWayPointProperties read = ReadRecord<tWayPointProperties>(Stream);
    const int32_t result = TMapElementClass::FromStream(Stream);
    properties = read;
    return result;
}

TWayPointList::~TWayPointList()
{
    Clear();
}

void TWayPointList::Insert(int32_t Index, TWayPoint* Item)
{
    FItems.insert(FItems.begin() + Index, Item);
}

void TWayPointList::Remove(TWayPoint* Item)
{
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
        if (*it == Item) {
            FItems.erase(it);
            Release(Item);
            return;
        }
    }
}

void TWayPointList::Clear()
{
    for (TWayPoint* point : FItems) {
        Release(point);
        if (MissionData)
            MissionData->forceRefresh = true;
    }
    FItems.clear();
    if (waypoint_pointer)
        waypoint_pointer->Dead();
    waypoint_pointer = nullptr;
}

void TWayPointList::Hide()
{
    for (TWayPoint* point : FItems)
        point->baseProperties.SetHideIt(true);
    if (waypoint_pointer)
        waypoint_pointer->baseProperties.SetHideIt(true);
}

void TWayPointList::Draw()
{
    for (TWayPoint* point : FItems) {
        point->baseProperties.SetHideIt(FItems.size() == 1);
        SizeToPattern(*point);
        point->SetVisible(!point->baseProperties.HideIt());
        point->SetOffsetXYandZ(false);
        point->SetVisibility_RGBMod_Alpha();
    }
    if (waypoint_pointer)
        waypoint_pointer->Dead();
    waypoint_pointer = nullptr;
    TSpriteEngine* objects = EngineOfLevel(1);
    if (FItems.size() < 2 || !objects)
        return;
    auto* marker = TSprite::AddNew<TEnvironmentMapObject>(objects, false);
    marker->SetImageName("waypoint_pointer_14x26");
    SizeToPattern(*marker);
    marker->baseProperties.pattIdx = 0;
    marker->baseProperties.offsetX = 0;
    marker->baseProperties.offsetY = -50;
    marker->baseProperties.offsetZ = 20;
    marker->baseProperties.mapPos = FItems.back()->baseProperties.mapPos;
    marker->SetOffsetXYandZ(false);
    marker->SetVisible(true);
    marker->SetAnim("waypoint_pointer_14x26", 0, marker->PatternCount(), 0.4f, true, pmForward);
    marker->SetVisibility_RGBMod_Alpha();
    waypoint_pointer = marker;
}

void TWayPointList::ToStream(TMemoryStream& Stream) const
{
    Stream.WriteInt32(Count());
    for (TWayPoint* point : FItems) {
        Stream.WriteInt32(point->Engine() ? point->Engine()->Tag() : 0);
        point->ToStream(Stream);
    }
    Stream.WriteUInt8(waypoint_pointer ? 1 : 0);
    if (waypoint_pointer)
        waypoint_pointer->ToStream(Stream);
}

int32_t TWayPointList::FromStream(TMemoryStream& Stream)
{
    Clear();
    const int32_t count = Stream.ReadInt32();
    const int64_t left = Stream.Size() - Stream.Position();
    if (count < 0 || static_cast<int64_t>(count) * (4 + kWayPointRecordSize) + 1 > left)
        throw EStreamError("way point count beyond the stream");
    try {
        for (int32_t i = 0; i < count; ++i) {
            const int32_t tag = Stream.ReadInt32();
            if (tag != 0 && tag != 1)
                throw EStreamError("way point on an unknown sprite engine");
            auto* point = TSprite::AddNew<TWayPoint>(EngineOfLevel(static_cast<size_t>(tag)), true);
            FItems.push_back(point);
            point->FromStream(Stream);
        }
        if (Stream.ReadUInt8() != 0) {
            waypoint_pointer = TSprite::AddNew<TEnvironmentMapObject>(EngineOfLevel(1), false);
            waypoint_pointer->FromStream(Stream);
        }
    } catch (const EStreamError&) {
        Clear();
        throw;
    }
    return count;
}

std::unique_ptr<TWayPointList> FindWayPath(const tMapCoordinate& start, const tMapCoordinate& target, bool draw)
{
    auto list = std::make_unique<TWayPointList>();
    const bool sized =
        MissionData && MissionData->MapSizeX > 0 && MissionData->MapSizeY > 0 &&
        PassableMap.size() == static_cast<size_t>(MissionData->MapSizeX) * static_cast<size_t>(MissionData->MapSizeY);
    const int32_t w = sized ? MissionData->MapSizeX : 0;
    const int32_t h = sized ? MissionData->MapSizeY : 0;
    tSearchGrid& grid = SearchGrid;
    grid.Begin(PassableMap.size(), static_cast<size_t>(w));
    const auto onMap = [w, h](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < w && y < h; };
    const std::array<int32_t, 4> steps{-1, -w, 1, w};
    const int32_t targetIndex = onMap(target.X, target.Y) ? target.Y * w + target.X : -1;
    const int32_t first = onMap(start.X, start.Y) ? start.Y * w + start.X : -1;
    int32_t found = -1;
    // A target off the map is never reached, and one at the start gives the start alone: no
    // search for either.
    if (first >= 0 && targetIndex >= 0 && first != targetIndex) {
        if (SearchHeadingOn(grid, w, start, target)) {
            found = targetIndex;
        } else {
            grid.Begin(PassableMap.size(), static_cast<size_t>(w));
            found = SearchByQueue(grid, w, first, targetIndex);
        }
    }
    const uint8_t* const reached = grid.Cells();
    TSpriteEngine* const engine = draw ? EngineOfLevel(0) : nullptr;
    if (found < 0) {
        list->Add(NewWayPoint(start, engine));
    } else {
        // The way points are made from the target back to the start, as the map IDs they take
        // show, and listed from the start.
        size_t length = 1;
        for (int32_t index = found; reached[index] != kStartCell; index -= steps[reached[index] - 1u])
            ++length;
        std::vector<TWayPoint*> points(length);
        int32_t index = found;
        for (size_t k = length; k-- > 1;) {
            const uint8_t d = static_cast<uint8_t>(reached[index] - 1u);
            points[k] = NewWayPoint(tMapCoordinate{index % w, index / w, d}, engine);
            index -= steps[d];
        }
        points[0] = NewWayPoint(start, engine);
        for (TWayPoint* point : points)
            list->Add(point);
    }
    if (list->Count() > 1) {
        MissionData->forceRefresh = true;
        list->Items(0)->baseProperties.mapPos.D = list->Items(1)->baseProperties.mapPos.D;
    }
    if (draw)
        list->Draw();
    return list;
}

std::unique_ptr<TWayPointList> StraightWayPath(const tMapCoordinate& start, const tMapCoordinate& target)
{
    auto list = std::make_unique<TWayPointList>();
    tMapCoordinate previous{-1, -1, 0};
    const auto add = [&list, &previous](int32_t x, int32_t y) {
        tMapCoordinate cell{x, y, 0};
        cell.D = DirectionBetweenCells(previous, cell);
        list->Add(NewWayPoint(cell, nullptr));
        previous = cell;
    };
    const int32_t s = target.X < start.X ? -1 : 1;
    const int32_t t = target.Y < start.Y ? -1 : 1;
    for (int32_t k = 0; k <= std::abs(target.X - start.X); ++k)
        add(start.X + s * k, start.Y);
    for (int32_t k = 1; k <= std::abs(target.Y - start.Y); ++k)
        add(target.X, start.Y + t * k);
    if (list->Count() > 1) {
        list->Items(0)->baseProperties.mapPos.D = list->Items(1)->baseProperties.mapPos.D;
    }
    return list;
}

int32_t DirectionBetweenCells(const tMapCoordinate& previous, const tMapCoordinate& current)
{
    if (current.Y < previous.Y)
        return 1;
    if (current.Y > previous.Y)
        return 3;
    if (current.X < previous.X)
        return 0;
    if (current.X > previous.X)
        return 2;
    return -1;
}

} // namespace quorvane
