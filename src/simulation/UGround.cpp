#include "simulation/UGround.h"

#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/ParallelSlices.h"
#include "simulation/RecordChecks.h"
#include "simulation/GameView.h"
#include "simulation/UGroundCellReader.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <stdexcept>
#include <thread>

namespace quorvane {

namespace {

// The cells a thread takes at the least when the list is written or its waiting images applied.
constexpr std::size_t kCellsPerSlice = 4096;

} // namespace

std::vector<std::vector<TGround*>> GroundMap;
std::vector<std::uint8_t> PassableMap;

void Transfer(TRecordIO& io, tGroundProperties& r)
{
    io.At(0);
    Transfer(io, r.baseImgName);
    io.At(51);
    Transfer(io, r.baseImgPatternIdx);
    Transfer(io, r.baseOffsetX);
    Transfer(io, r.baseOffsetY);
    io.At(63);
    Transfer(io, r.groundProperties);
    io.At(93);
    for (bool& way : r.passable)
        TransferFlag(io, way);
    io.At(97);
    Transfer(io, r.assignedToTerritory);
    Transfer(io, r.assignedToBuilding);
    Transfer(io, r.assignedToPlant);
    io.At(109);
    TransferEnum(io, r.assignedToRoad);
    TransferEnum(io, r.roadType);
    TransferEnum(io, r.laneType);
    io.At(112);
    Transfer(io, r.assignedToAI);
    io.At(kGroundPropertiesSize);
}

std::string CheckGroundProperties(const tGroundProperties& r)
{
    if (r.baseImgName.Bytes()[0] > FixedString50::kMaxLength)
        return "a ground cell's base image name is longer than 50 characters";
    if (r.assignedToRoad > roAI || r.roadType > rtDirt || r.laneType > crossroad)
        return "a ground cell's road is out of range";
    for (const long double v : r.groundProperties) {
        if (!std::isfinite(v) || v < 0 || v > kMaxSoilValue)
            return "a ground cell's soil value is not a number or out of range";
    }
    if (!IsWithin(r.baseImgPatternIdx, 0, kMaxSpritePattern))
        return "a ground cell's base image pattern is out of range";
    for (const int32_t offset : {r.baseOffsetX, r.baseOffsetY}) {
        if (!IsWithin(offset, -kMaxMapObjectOffset, kMaxMapObjectOffset))
            return "a ground cell's base image offset is out of range";
    }
    return {};
}

TGround* GroundAt(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= GroundMap.size())
        return nullptr;
    const std::vector<TGround*>& column = GroundMap[static_cast<size_t>(x)];
    return static_cast<size_t>(y) < column.size() ? column[static_cast<size_t>(y)] : nullptr;
}

namespace {

bool OnGroundMap(const tMapCoordinate& pos)
{
    return pos.X >= 0 && pos.Y >= 0 && static_cast<size_t>(pos.X) < GroundMap.size() &&
           static_cast<size_t>(pos.Y) < GroundMap[static_cast<size_t>(pos.X)].size();
}

void StorePassableByte(const tMapCoordinate& pos, std::uint8_t flags)
{
    const std::size_t columns = GroundMap.size();
    const std::size_t rows = columns > 0 ? GroundMap[0].size() : 0;
    const std::size_t index = static_cast<size_t>(pos.Y) * columns + static_cast<size_t>(pos.X);
    if (index >= PassableMap.size())
        return;
    // A way off the map leads nowhere: the search needs no test of the map's edges.
    const auto x = static_cast<size_t>(pos.X);
    const auto y = static_cast<size_t>(pos.Y);
    if (x == 0)
        flags &= 0b1110;
    if (y == 0)
        flags &= 0b1101;
    if (x + 1 == columns)
        flags &= 0b1011;
    if (y + 1 == rows)
        flags &= 0b0111;
    PassableMap[index] = flags;
}

std::uint8_t PassableByte(const std::array<bool, 4>& flags)
{
    return static_cast<std::uint8_t>(flags[0] | flags[1] << 1 | flags[2] << 2 | flags[3] << 3);
}

bool IsLaneAt(int32_t x, int32_t y, tLaneType lane)
{
    const TGround* cell = GroundAt(x, y);
    return cell && cell->properties.laneType == lane;
}

bool IsAnyLaneAt(int32_t x, int32_t y)
{
    return IsLaneAt(x, y, lane1) || IsLaneAt(x, y, lane2);
}

} // namespace

void ReadGroundCellRecords(TMemoryStream& Stream, tGroundCellRecords& cell)
{
    // The cell's bytes are taken whole, so that each field of its records is a plain copy.
    ReadGroundCellRecords(Stream, Stream.ReadInPlace(kGroundCellSize), cell);
}

void ReadGroundCellRecords(TMemoryStream& Stream, std::span<const std::uint8_t> bytes, tGroundCellRecords& cell)
{
    ReadRecordFrom(Stream, bytes.first(kSpritePartSize), cell.sprite);
    ReadRecordFrom(Stream, bytes.subspan(kSpritePartSize, kMapElementPropertiesSize), cell.element);
    ReadRecordFrom(Stream, bytes.subspan(kSpritePartSize + kMapElementPropertiesSize), cell.ground);
    std::string fault = CheckSpritePart(cell.sprite);
    if (fault.empty())
        fault = CheckMapElementProperties(cell.element);
    if (fault.empty())
        fault = CheckGroundProperties(cell.ground);
    if (fault.empty() && !OnGroundMap(cell.element.mapPos))
        fault = "a ground cell lies off the map";
    if (fault.empty() && cell.sprite.ImageName.Empty())
        fault = "a ground cell has no image";
    if (!fault.empty())
        throw EStreamError(fault);
}

namespace {

// Under the address sanitizer every cell has memory of its own, so a freed cell read is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolCells = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPoolCells = false;
#else
constexpr bool kPoolCells = true;
#endif
#else
constexpr bool kPoolCells = true;
#endif

// Slots of the size of a cell, cut from blocks and kept on a free list once returned. Cells are
// made on the game's thread, the one that first asks; a replaced map's cells may be freed on
// another, whose slots come back through a list of their own, taken whole when the free list is
// empty.
class TCellPool {
public:
    void* Take()
    {
        if (!FFree)
            FFree = FReturned.exchange(nullptr, std::memory_order_acquire);
        if (!FFree)
            Grow();
        tFreeSlot* slot = FFree;
        FFree = slot->next;
        return slot;
    }

    void Give(void* memory)
    {
        auto* slot = static_cast<tFreeSlot*>(memory);
        if (std::this_thread::get_id() != FGameThread) {
            slot->next = FReturned.load(std::memory_order_relaxed);
            while (!FReturned.compare_exchange_weak(slot->next, slot, std::memory_order_release,
                                                    std::memory_order_relaxed)) {
            }
            return;
        }
        slot->next = FFree;
        FFree = slot;
    }

private:
    struct tFreeSlot {
        tFreeSlot* next;
    };
    static constexpr size_t kSlotSize = (sizeof(TGround) + alignof(TGround) - 1) / alignof(TGround) * alignof(TGround);

    // Each block is twice the one before, so a whole map's cells lie in a few long runs, one
    // after another as they were made.
    void Grow()
    {
        const size_t bytes = kSlotSize * FNextBlockSlots;
        auto* block = static_cast<std::byte*>(::operator new (bytes, std::align_val_t{alignof(TGround)}));
        FBlocks.push_back(block);
        for (size_t i = FNextBlockSlots; i-- > 0;)
            Give(block + i * kSlotSize);
        FNextBlockSlots *= 2;
    }

    tFreeSlot* FFree = nullptr;
    std::atomic<tFreeSlot*> FReturned{nullptr};
    const std::thread::id FGameThread = std::this_thread::get_id();
    size_t FNextBlockSlots = 1024;
    std::vector<std::byte*> FBlocks;
};

TCellPool& CellPool()
{
    // Never freed: cells may outlive any static object.
    static auto* pool = new TCellPool;
    return *pool;
}

} // namespace

void* TGround::operator new(std::size_t size)
{
    if (!kPoolCells || size != sizeof(TGround))
        return ::operator new(size);
    return CellPool().Take();
}

void TGround::operator delete(void* memory, std::size_t size) noexcept
{
    if (!memory)
        return;
    if (!kPoolCells || size != sizeof(TGround)) {
        ::operator delete(memory);
        return;
    }
    CellPool().Give(memory);
}

TGround::TGround(TSpriteEngine* AParent, bool putToList) : TMapElementClass(AParent, putToList)
{
    properties.baseImgName = "ground_";
    baseProperties.haveToAnim = false;
    if (putToList && GroundList)
        SetinList(&GroundList->Items());
}

TGround::~TGround()
{
    if (offMap_)
        return;
    const tMapCoordinate& pos = baseProperties.mapPos;
    if (OnGroundMap(pos) && GroundMap[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)] == this) {
        GroundMap[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)] = nullptr;
        StorePassableByte(pos, 0);
    }
    GameView().FileProgressStep();
}

bool TGround::IsFreeToBuild(bool isAI) const
{
    const bool free = properties.assignedToTerritory == -1 && properties.assignedToBuilding == -1 &&
                      properties.assignedToRoad == roNone;
    return isAI ? free : free && properties.assignedToAI == -1;
}

bool TGround::IsFreeToBuildForRoad(bool isAI) const
{
    const bool free = properties.assignedToTerritory == -1 && properties.assignedToBuilding == -1;
    if (isAI)
        return free;
    // A dirt road may be built over.
    return free && properties.assignedToAI == -1 && properties.roadType != rtTarmac;
}

void TGround::AddObjectToMap(bool toMap, bool setAnim)
{
    TMapElementClass::AddObjectToMap(toMap, setAnim);
    EnterIntoGroundMap();
}

void TGround::EnterIntoGroundMap()
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    if (OnGroundMap(pos))
        GroundMap[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)] = this;
    PassableChanged();
    properties.baseImgName = ImageName();
    properties.baseImgPatternIdx = PatternIndex();
    properties.baseOffsetX = baseProperties.offsetX;
    properties.baseOffsetY = baseProperties.offsetY;
}

bool TGround::SetProperAnimImageRegardingStatus(tGrowState)
{
    return true;
}

void TGround::SetPassable(const std::array<bool, 4>& flags)
{
    properties.passable = flags;
    PassableChanged();
}

void TGround::PassableChanged()
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    if (OnGroundMap(pos) && GroundMap[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)] == this)
        StorePassableByte(pos, PassableByte(properties.passable));
}

void TGround::SetPassableForRoad()
{
    std::array<bool, 4>& p = properties.passable;
    p.fill(false);
    const int32_t x = baseProperties.mapPos.X;
    const int32_t y = baseProperties.mapPos.Y;
    switch (properties.laneType) {
    case lane1:
        if (IsLaneAt(x + 1, y, lane2))
            p[2] = p[3] = true;
        if (IsLaneAt(x, y + 1, lane2))
            p[3] = p[0] = true;
        break;
    case lane2:
        if (IsLaneAt(x - 1, y, lane1))
            p[0] = p[1] = true;
        if (IsLaneAt(x, y - 1, lane1))
            p[1] = p[2] = true;
        break;
    case crossroad:
        // A block is driven round one way, 0 -> 3 -> 2 -> 1 -> 0, each corner with one exit.
        if (CheckCrossRoadPosition(x, y, 0)) {
            p[3] = true;
            p[0] = p[0] || IsAnyLaneAt(x - 1, y);
        }
        if (CheckCrossRoadPosition(x, y, 1)) {
            p[0] = true;
            p[1] = p[1] || IsAnyLaneAt(x, y - 1);
        }
        if (CheckCrossRoadPosition(x, y, 2)) {
            p[1] = true;
            p[2] = p[2] || IsAnyLaneAt(x + 1, y);
        }
        if (CheckCrossRoadPosition(x, y, 3)) {
            p[2] = true;
            p[3] = p[3] || IsAnyLaneAt(x, y + 1);
        }
        break;
    case laneNone: break;
    }
    PassableChanged();
}

bool TGround::CheckCrossRoadPosition(int32_t row, int32_t col, uint8_t position) const
{
    switch (position) {
    case 0: return IsLaneAt(row + 1, col, crossroad) && IsLaneAt(row, col + 1, crossroad);
    case 1: return IsLaneAt(row - 1, col, crossroad) && IsLaneAt(row, col + 1, crossroad);
    case 2: return IsLaneAt(row - 1, col, crossroad) && IsLaneAt(row, col - 1, crossroad);
    case 3: return IsLaneAt(row + 1, col, crossroad) && IsLaneAt(row, col - 1, crossroad);
    default: return false;
    }
}

int32_t TGround::ToStream(TMemoryStream& Stream)
{
    WriteCell(Stream, Stream.Claim(kGroundCellSize));
    return 1;
}

void TGround::WriteCell(TMemoryStream& Stream, std::span<std::uint8_t> room) const
{
    WriteRecordInto(Stream, room.first(kSpritePartSize), SpritePart());
    WriteRecordInto(Stream, room.subspan(kSpritePartSize, kMapElementPropertiesSize), baseProperties);
    WriteRecordInto(Stream, room.subspan(kSpritePartSize + kMapElementPropertiesSize, kGroundPropertiesSize),
                    properties);
}

int32_t TGround::FromStream(TMemoryStream& Stream)
{
    auto cell = std::make_unique<tGroundCellRecords>();
    ReadGroundCellRecords(Stream, *cell);
    ApplyCellRecords(cell->sprite, cell->element, cell->ground);
    return 1;
}

void TGround::ApplyCellRecords(const tSpritePart& sprite, const tMapElementProperties& element,
                               const tGroundProperties& ground)
{
    ApplySpritePart(sprite);
    ApplyElementProperties(element);
    properties = ground;
    // The base image stays as saved: the sprite may show a road or a field over it, whose
    // offsets are not the base image's.
    const tMapCoordinate& pos = baseProperties.mapPos;
    if (OnGroundMap(pos))
        GroundMap[static_cast<size_t>(pos.X)][static_cast<size_t>(pos.Y)] = this;
    PassableChanged();
}

TGroundList::~TGroundList()
{
    Clear();
}

void TGroundList::Add(TGround* Item)
{
    // The waiting images are one a cell, in list order.
    ApplyWaitingBaseImages();
    Item->SetinList(&FItems);
}

TGround* TGroundList::GetGround(int32_t Index) const
{
    return static_cast<TGround*>(FItems.at(static_cast<size_t>(Index)));
}

void TGroundList::Clear()
{
    FWaiting.clear();
    std::vector<TSpriteEngine*> engines;
    std::vector<TMapElementClass*> loose;
    for (TMapElementClass* cell : FItems) {
        cell->ForgetList();
        if (TSpriteEngine* engine = cell->Engine()) {
            cell->Dead();
            if (std::find(engines.begin(), engines.end(), engine) == engines.end())
                engines.push_back(engine);
        } else {
            loose.push_back(cell);
        }
    }
    TMapElementItems().swap(FItems);
    for (TSpriteEngine* engine : engines)
        engine->Dead();
    for (TMapElementClass* cell : loose)
        delete cell;
}

void TGroundList::LetCellsGo()
{
    FWaiting.clear();
    std::vector<TMapElementClass*> loose;
    for (TMapElementClass* item : FItems) {
        item->ForgetList();
        if (item->Engine()) {
            GameView().FileProgressStep();
            static_cast<TGround*>(item)->TakeOffMap();
            item->Dead();
        } else {
            loose.push_back(item);
        }
    }
    TMapElementItems().swap(FItems);
    for (TMapElementClass* cell : loose)
        delete cell;
}

int32_t TGroundList::GetID(int32_t id) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i]->baseProperties.id == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}

TGround* TGroundList::GetItemByID(int32_t id) const
{
    for (size_t i = FItems.size(); i-- > 0;) {
        if (FItems[i]->baseProperties.id == id)
            return static_cast<TGround*>(FItems[i]);
    }
    return nullptr;
}

void TGroundList::SetAssignedToAI(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    for (int32_t x = x1; x <= x2; ++x) {
        for (int32_t y = y1; y <= y2; ++y) {
            if (TGround* cell = GroundAt(x, y))
                cell->properties.assignedToAI = 1;
        }
    }
}

void TGround::TakeBaseImage(const tBaseImage& base, int32_t pattern)
{
    SetImageNameFound(base.name, GameImages.get(), base.image);
    SetPatternIndex(pattern);
    properties.baseImgName = base.saved;
    properties.baseImgPatternIdx = pattern;
    baseProperties.offsetX = -4;
    baseProperties.offsetY = -6;
    baseProperties.offsetZ = 100;
}

void TGroundList::WaitBaseImages(std::array<tBaseImage, 2> bases, std::vector<tWaitingBaseImage> cells)
{
    ApplyWaitingBaseImages();
    if (cells.size() != FItems.size())
        throw std::logic_error("the waiting base images are not one a cell");
    FWaitingBases = std::move(bases);
    FWaiting = std::move(cells);
}

void TGroundList::TakeWaitingBaseImage(std::size_t index)
{
    const tWaitingBaseImage& waiting = FWaiting[index];
    if (waiting.image == 0)
        return;
    auto& cell = *static_cast<TGround*>(FItems[index]);
    cell.TakeBaseImage(FWaitingBases[waiting.image - 1u], waiting.pattern);
    cell.SetOffsetXYandZ(false);
}

void TGroundList::ApplyWaitingBaseImages()
{
    if (FWaiting.empty())
        return;
    ParallelSlices(FItems.size(), kCellsPerSlice, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i)
            TakeWaitingBaseImage(i);
    });
    FWaiting.clear();
}

void TGroundList::ToStream(TMemoryStream& Stream)
{
    Stream.WriteInt32(Count());
    const std::span<std::uint8_t> room = Stream.Claim(Count() * kGroundCellSize);
    // Each cell has its own part of the room and touches nothing but itself (the base image it
    // waits for, then its write), so the slices of the list write at once; the body is the
    // largest part of a save's work on the game thread.
    constexpr auto kCell = static_cast<std::size_t>(kGroundCellSize);
    const bool waiting = !FWaiting.empty();
    ParallelSlices(FItems.size(), kCellsPerSlice, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            if (waiting)
                TakeWaitingBaseImage(i);
            static_cast<const TGround*>(FItems[i])->WriteCell(Stream, room.subspan(i * kCell, kCell));
        }
    });
    FWaiting.clear();
}

int32_t TGroundList::FromStream(TMemoryStream& Stream)
{
    Clear();
    const int32_t count = Stream.ReadInt32();
    TSpriteEngine* engine = MissionData ? MissionData->SpriteEngineOfLevel[0].get() : nullptr;
    if (!engine)
        throw EStreamError("the ground cells have no sprite engine to go to");
    const int64_t mapCells =
        GroundMap.empty() ? 0 : static_cast<int64_t>(GroundMap.size()) * static_cast<int64_t>(GroundMap[0].size());
    if (count < 0 || count > Stream.Remaining() / kGroundCellSize)
        throw EStreamError("the ground cell count is beyond the saved game");
    // The cells form the map: one on every place, none on another's.
    if (count != mapCells)
        throw EStreamError(fmt::format("{} ground cells do not fill a map of {} places", count, mapCells));

    FItems.reserve(static_cast<size_t>(count));
    const int32_t firstID = MapElementIDCounter;
    // Each cell is read and checked on a worker a little ahead and made here in turn. A damaged
    // cell takes back every cell made before it, newest first, so a damaged section leaves no
    // cell behind, as if none had been made. The cells enter the engine's draw list in one sort
    // rather than one insert each.
    engine->BeginDrawListUpdate();
    const std::int64_t first = Stream.Position();
    const size_t rows = GroundMap.empty() ? 0 : GroundMap[0].size();
    std::vector<bool> taken(static_cast<size_t>(mapCells));
    int32_t i = 0;
    try {
        TGroundCellReader reader(Stream, Stream.ReadInPlace(count * kGroundCellSize));
        for (; i < count; ++i) {
            const tGroundCellRecords& cell = reader.Take(static_cast<size_t>(i));
            const tMapCoordinate& pos = cell.element.mapPos;
            const size_t place = static_cast<size_t>(pos.X) * rows + static_cast<size_t>(pos.Y);
            if (taken[place])
                throw EStreamError(fmt::format("two ground cells lie on {}, {}", pos.X, pos.Y));
            taken[place] = true;
            auto* ground = TSprite::AddNew<TGround>(engine, false);
            Add(ground);
            ground->ApplyCellRecords(cell.sprite, cell.element, cell.ground);
            // A name the images do not hold leaves a new cell with no image at all.
            if (engine->Images() && !ground->Image())
                throw EStreamError(
                    fmt::format("the ground cell on {}, {} shows an image the content lacks", pos.X, pos.Y));
            GameView().FileProgressStep();
        }
    } catch (...) {
        // The stream stops after the cell that failed, as if the cells had been read one by one.
        Stream.SetPosition(first + (static_cast<std::int64_t>(i) + 1) * kGroundCellSize);
        // Each leaves the end of the list and the engine's lists as it is freed.
        while (!FItems.empty())
            delete FItems.back();
        MapElementIDCounter = firstID;
        engine->EndDrawListUpdate();
        throw;
    }
    engine->EndDrawListUpdate();
    return count;
}

} // namespace quorvane
