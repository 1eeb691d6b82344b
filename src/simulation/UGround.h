#pragma once

#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "simulation/GameWorld.h"
#include "simulation/UMapElementClass.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvane {

enum tRoadOwner : uint8_t { roNone, roGenerated, roPlayer, roAI };
enum tRoadType : uint8_t { rtNone, rtTarmac, rtDirt };
enum tLaneType : uint8_t { laneNone, lane1, lane2, crossroad };

class TGfxImage;

// A season's base image as the free cells take it: the name, the name as saved, the image found.
struct tBaseImage {
    std::string name;
    FixedString50 saved;
    TGfxImage* image = nullptr;
};

// What a ground cell saves after its element record (116 bytes).
struct tGroundProperties {
    FixedString50 baseImgName;
    int32_t baseImgPatternIdx = 0;
    int32_t baseOffsetX = 0;
    int32_t baseOffsetY = 0;
    // [0] soil nutrient (soil quality, 0..100), [1] soil water, [2] sunshine
    std::array<long double, 3> groundProperties{};
    // By direction: 0 towards x - 1, 1 towards y - 1, 2 towards x + 1, 3 towards y + 1.
    std::array<bool, 4> passable{};
    int32_t assignedToTerritory = -1;
    int32_t assignedToBuilding = -1;
    int32_t assignedToPlant = -1;
    tRoadOwner assignedToRoad = roNone;
    tRoadType roadType = rtNone;
    tLaneType laneType = laneNone;
    int32_t assignedToAI = -1;
};

inline constexpr int64_t kGroundPropertiesSize = 116;
// The soil values never fall below 0; nutrient and water are kept to 100 and the sunshine
// starts at the country's base, which is at most the hours of a 31-day month.
inline constexpr long double kMaxSoilValue = 744;
// A whole cell in a saved game: sprite, element record and ground record.
inline constexpr int64_t kGroundCellSize = 607 + 65 + 116;

void Transfer(TRecordIO& io, tGroundProperties& r);
// Empty when a read record may be applied; otherwise what is wrong with it.
std::string CheckGroundProperties(const tGroundProperties& r);

// One cell of the map on the ground engine: its ground image, soil and what stands on it.
class TGround : public TMapElementClass {
public:
    TGround(TSpriteEngine* AParent, bool putToList);
    ~TGround() override;
    // A map's cells come and go by the ten thousand: their memory is handed out again from
    // blocks kept for the next map rather than asked for one cell at a time.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size) noexcept;

    bool IsFreeToBuild(bool isAI) const;
    bool IsFreeToBuildForRoad(bool isAI) const;
    void AddObjectToMap(bool toMap, bool setAnim) override;
    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;
    void SetPassableForRoad();
    // Takes the base image with the pattern, and its draw offsets; the depth is left to
    // SetOffsetXYandZ. Only reads what it is given: cells may take theirs at once.
    void TakeBaseImage(const tBaseImage& base, int32_t pattern);
    // Writes the four flags and their byte in PassableMap; whoever writes properties.passable
    // itself calls PassableChanged after.
    void SetPassable(const std::array<bool, 4>& flags);
    void PassableChanged();
    // Whether the cell is at the given corner of a 2 x 2 block of crossroad cells.
    bool CheckCrossRoadPosition(int32_t row, int32_t col, uint8_t position) const;
    int32_t ToStream(TMemoryStream& Stream) override;
    // The cell's three records into room of the stream claimed for them (kGroundCellSize bytes),
    // as ToStream writes them; it only reads the cell.
    void WriteCell(TMemoryStream& Stream, std::span<std::uint8_t> room) const;
    // Reads the cell and enters it into GroundMap; a cell off the map or a damaged record
    // throws EStreamError before anything is applied.
    int32_t FromStream(TMemoryStream& Stream) override;
    // Enters the cell into GroundMap and takes its base image fields from the sprite.
    void EnterIntoGroundMap();
    // Applies the three records of a cell as read and checked and enters the cell into GroundMap;
    // the saved base image fields are kept.
    void ApplyCellRecords(const tSpritePart& sprite, const tMapElementProperties& element,
                          const tGroundProperties& ground);

    // Takes the cell off the running map, which no longer holds it: freeing it then leaves the
    // map's grids and the file's progress alone, so that another thread may free it.
    void TakeOffMap() { offMap_ = true; }

    tGroundProperties properties;

private:
    bool offMap_ = false;
};

// The map's cells; it owns them.
class TGroundList {
public:
    TGroundList() = default;
    ~TGroundList();
    TGroundList(const TGroundList&) = delete;
    TGroundList& operator=(const TGroundList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Add(TGround* Item);
    TGround* GetGround(int32_t Index) const;
    TMapElementItems& Items() { return FItems; }

    // Marks every cell dead, empties the list and has the engines free them.
    void Clear();
    // Marks every cell dead and off the map, each a step of the file's progress, and empties the
    // list, leaving the cells to their engine's next pass: for a replaced game's cells.
    void LetCellsGo();
    // The index of the first cell with the element ID, or -1.
    int32_t GetID(int32_t id) const;
    // The last cell with the element ID, or nil.
    TGround* GetItemByID(int32_t id) const;
    void SetAssignedToAI(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // Writes the cells, each taking first the base image it waits for.
    void ToStream(TMemoryStream& Stream);
    // A base image for each cell of the list, in list order, that the cell takes when the list
    // is next written, as it is written, or at ApplyWaitingBaseImages: a change of every cell's
    // image followed by a save then touches each cell once. Only a cell whose depth the image
    // leaves as it is may wait. image 0 is none, otherwise 1 + the index into bases.
    struct tWaitingBaseImage {
        std::int32_t pattern = 0;
        std::uint8_t image = 0;
    };
    void WaitBaseImages(std::array<tBaseImage, 2> bases, std::vector<tWaitingBaseImage> cells);
    void ApplyWaitingBaseImages();
    // Clears the list, then reads the count and the cells onto the ground engine. A damaged
    // section throws EStreamError and leaves the list empty, the element IDs as they were.
    // Returns the count.
    int32_t FromStream(TMemoryStream& Stream);

private:
    void TakeWaitingBaseImage(std::size_t index);

    TMapElementItems FItems;
    std::array<tBaseImage, 2> FWaitingBases;
    std::vector<tWaitingBaseImage> FWaiting;
};

// The three records of one saved cell.
struct tGroundCellRecords {
    tSpritePart sprite;
    tMapElementProperties element;
    tGroundProperties ground;
};

// Reads one cell's records and checks them, the cell's position against GroundMap included;
// throws EStreamError for a short or damaged cell.
void ReadGroundCellRecords(TMemoryStream& Stream, tGroundCellRecords& cell);
// The same out of the cell's kGroundCellSize bytes taken from the stream beforehand; it only reads
// them and the map's size, so that cells may be read on another thread while others are made.
void ReadGroundCellRecords(TMemoryStream& Stream, std::span<const std::uint8_t> bytes, tGroundCellRecords& cell);

// The cell at (x, y), or nil off the map or where no cell stands.
TGround* GroundAt(int32_t x, int32_t y);

// GroundList: owned by the world (simulation/GameWorld.h).
// The cells by position, [x][y]; sized with the map.
extern std::vector<std::vector<TGround*>> GroundMap;
// The passable flags of the cell at (x, y) as bit d for direction d, at y * width + x, without
// those that lead off the map; 0 where no cell stands. The path search reads these bytes rather
// than the cells, 1 KiB each.
extern std::vector<std::uint8_t> PassableMap;

} // namespace quorvane
