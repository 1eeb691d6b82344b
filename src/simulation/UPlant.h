#pragma once

// Crops on fields, orchard trees and the wild trees of the map: plant objects on the object
// sprite engine, the two plant lists and the two grids that index them by cell.
//
// TPlantProperties, 282 bytes raw after the element record:
//     0 ID (Int32)    4 plantType (Byte: 0 tree or wild plant, else a field plant)
//     5 plantName (256)   261 growState (Byte)   262 assignedToTerritory (Int32)
//   266 mapX, 270 mapY, 274 moisture, 278 sunshine (Int32)
// A plant in a saved game: its sprite (607), element record (65) and this record.

#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/PackedString.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "simulation/GameWorld.h"
#include "simulation/UMapElementClass.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class TTerritory;

struct TPlantProperties {
    int32_t ID = 0;
    uint8_t plantType = 255;
    PackedString plantName;
    tGrowState growState = gs_None;
    int32_t assignedToTerritory = -1;
    int32_t mapX = 0;
    int32_t mapY = 0;
    int32_t moisture = 0;
    int32_t sunshine = 0;
};

inline constexpr int64_t kPlantPropertiesSize = 282;
inline constexpr int64_t kPlantRecordSize = 607 + 65 + kPlantPropertiesSize;

void Transfer(TRecordIO& io, TPlantProperties& r);
// Empty when a read record may be used on a map of that size; otherwise what is wrong with it.
std::string CheckPlantProperties(const TPlantProperties& r, int32_t mapSizeX, int32_t mapSizeY);

// One plant or tree on the map.
class TPlant : public TMapElementClass {
public:
    // Takes its ID from PlantList's counter; with putToList it enters PlantList.
    TPlant(TSpriteEngine* AParent, bool putToList);
    ~TPlant() override;

    // The base placement; a field plant then clears the wild plant of its cell and enters
    // PlantGrid, a wild plant enters WildPlantGrid.
    void AddObjectToMap(bool toMap, bool setAnim) override;
    // The picture of the plant's growth stage, its visibility, scale and offsets; False when
    // its definition is unknown. A missing stage picture keeps the present image.
    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;
    // The same with the plant's definition and its territory already looked up (nil for none).
    bool ShowGrowthStage(const tPlantData* definition, const TTerritory* territory);
    int32_t ToStream(TMemoryStream& Stream) override;
    // Reads the three records, checks them against the map and only then applies them, enters
    // the plant into its grid and moves a wild plant into WildPlantList. A damaged plant throws
    // EStreamError and changes nothing.
    int32_t FromStream(TMemoryStream& Stream) override;

    TPlantProperties properties;

protected:
    // The base offsets plus the definition's own.
    void ApplyPlacementOffsets() override;

private:
    void EnterIntoGrid();
    // The stage whose picture the sprite shows, -1 before the first.
    int32_t shownStage_ = -1;
};

// A list of plants; the object engine frees them once they are marked dead.
class TPlantList {
public:
    explicit TPlantList(bool DeadSpriteOnClear);
    ~TPlantList();
    TPlantList(const TPlantList&) = delete;
    TPlantList& operator=(const TPlantList&) = delete;

    int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
    void Add(TPlant* Item);
    TPlant* GetItem(int32_t Index) const;
    TMapElementItems& Items() { return FItems; }
    // Takes the plant out of the list; the plant lives on.
    void Remove(TPlant* Item);
    // Marks every plant dead (and resets every plant definition's advice) when the list was
    // made so, empties the list and has the engines free the dead.
    void Clear();
    // Lets every plant go to be freed with its engine, leaving the plant definitions' advice as
    // it is: for a replaced game's list, while the catalogue is the loaded game's.
    void ForgetPlants();
    TPlant* GetPlantFromID(int32_t plantID) const;
    // Marks the plant dead and clears its PlantGrid cell; nothing for -1 or an unknown ID.
    void RemoveID(int32_t plantID);

    void ToStream(TMemoryStream& Stream) const;
    // Clears the list, then reads the count, the plants onto the object engine and the ID
    // counter. The whole section is read and checked before a plant is made: a count beyond the
    // stream, a plant off the map or in an unknown state throws EStreamError and leaves no
    // plant and no grid cell behind. Returns the count.
    int32_t FromStream(TMemoryStream& Stream);

    // The advice and unlocked flags of every plant definition, in catalogue order by name.
    void SavePlantDataToStream(TStream& Stream) const;
    // Names the catalogue does not hold are skipped. A count beyond the stream throws
    // EStreamError before any definition changes.
    void LoadPlantDataToStream(TStream& Stream);

    int32_t ID = 1;
    bool FDeadSpriteOnClear = false;

private:
    TMapElementItems FItems;
};

// PlantList and WildPlantList: owned by the world (simulation/GameWorld.h).
// The field plant and the wild plant of each cell, [x][y]; sized with the map.
extern std::vector<std::vector<TPlant*>> PlantGrid;
extern std::vector<std::vector<TPlant*>> WildPlantGrid;

// Sizes both grids to X x Y empty cells.
void SetPlantGridSize(int32_t X, int32_t Y);
// The plant of the cell in each grid, nil off the map or where none stands.
TPlant* PlantAt(int32_t x, int32_t y);
TPlant* WildPlantAt(int32_t x, int32_t y);
// Removes the wild plants of the rectangle from x over extentX cells (x + extentX + 1 .. x for
// a negative extent) and likewise along y; cells off the map are skipped.
void RemoveWildPlantsInArea(int32_t x, int32_t y, int32_t extentX, int32_t extentY);
// The grow phase (firstPhase .. 8) the day count falls in, -1 past phase 8.
int32_t GetGrowPhaseForDays(int32_t days, int32_t firstPhase, const tPlantData& plant);
// The definition's picture name: its record's archive followed by its imageName, "?" marks kept.
std::string PlantImageOfDefinition(const tPlantData& plant);
// The stage picture number of a growth state for a base type, and whether it hides the plant.
int32_t PlantStageForState(uint8_t plantBaseType, tGrowState state, bool& hidden);

} // namespace quorvane
