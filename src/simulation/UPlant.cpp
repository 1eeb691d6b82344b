/*
 * Keeps the plants of the map: it places them, picks the picture for their growth, finds them by
 * cell and saves and loads them. A plant is reachable in two ways, through a TPlantList and
 * through PlantGrid or WildPlantGrid, with plantType 0 choosing the wild grid. Both hold plain
 * pointers, so removing a plant means marking it dead for its engine and clearing its grid cell.
 * The grids must be sized before plants are placed or loaded, because a saved position is checked
 * against PlantGrid. Field and wild plants draw their IDs from the one counter in PlantList.
 */
#include "simulation/UPlant.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/rtl/MathUtils.h"
#include "simulation/RecordChecks.h"
#include "simulation/GameView.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

std::vector<std::vector<TPlant*>> PlantGrid;
std::vector<std::vector<TPlant*>> WildPlantGrid;

namespace {

// The smallest date value, 1 January 100: advice never generated.
constexpr double kNeverGenerated = -657434.0;

// Returns the address of the slot rather than the plant, so callers can compare, fill or clear it.
// Null means off the grid, which covers every cell while the grid is still empty.
TPlant** GridCell(std::vector<std::vector<TPlant*>>& grid, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || static_cast<size_t>(x) >= grid.size())
        return nullptr;
    std::vector<TPlant*>& column = grid[static_cast<size_t>(x)];
    return static_cast<size_t>(y) < column.size() ? &column[static_cast<size_t>(y)] : nullptr;
}

std::string ReplaceMarks(std::string name, const std::string& stage)
{
    // The search resumes behind the inserted text, so a stage is not scanned again: "a?b?" with
    // stage "3" becomes "a3b3".
    for (size_t at = name.find('?'); at != std::string::npos; at = name.find('?', at + stage.size()))
        name.replace(at, 1, stage);
    return name;
}

void SizeToScale(TPlant& plant, float scale)
{
    // Width and height come from the pattern, not from the present size, so repeated calls do not
    // add up: a pattern 64 wide at scale 0.5 gives 32 each time.
    plant.SetScaleX(scale);
    plant.SetScaleY(scale);
    plant.SetWidth(static_cast<int32_t>(Round(plant.PatternWidth() * scale)));
    plant.SetHeight(static_cast<int32_t>(Round(plant.PatternHeight() * scale)));
}

// The three records of one saved plant.
struct tPlantRecords {
    tSpritePart sprite;
    tMapElementProperties element;
    TPlantProperties plant;
};

void ReadPlantRecords(TMemoryStream& Stream, tPlantRecords& r)
{
    // The three records must be read in the order TPlant::ToStream writes them. They are read in
    // full before the checks, and the first fault found is the one thrown.
    r.sprite = ReadRecord<tSpritePart>(Stream);
    r.element = ReadRecord<tMapElementProperties>(Stream);
    r.plant = ReadRecord<TPlantProperties>(Stream);
    std::string fault = CheckSpritePart(r.sprite);
    if (fault.empty())
        fault = CheckMapElementProperties(r.element);
    if (fault.empty())
        fault = CheckPlantProperties(r.plant, static_cast<int32_t>(PlantGrid.size()),
                                     PlantGrid.empty() ? 0 : static_cast<int32_t>(PlantGrid[0].size()));
    if (!fault.empty())
        throw EStreamError(fault);
}

// Only the advice fields are reset; whatever else the definition's properties hold stays as it is.
void ResetAdvice(tPlantDataProperties& p)
{
    p.preferredType = aLess;
    p.preferredGeneratedOn = kNeverGenerated;
    p.prefferedGainPercent = 0;
    p.prefferedQuality = 0;
    p.warningForValue.fill(0);
}

} // namespace

void Transfer(TRecordIO& io, TPlantProperties& r)
{
    // The offsets add up from the packed sizes: 4 + 1 + 256 + 1 + 5 * 4 = 282. Adding or resizing
    // a field moves each offset behind it and changes kPlantPropertiesSize and the saved game
    // layout.
    io.At(0);
    Transfer(io, r.ID);
    io.At(4);
    Transfer(io, r.plantType);
    io.At(5);
    Transfer(io, r.plantName);
    io.At(261);
    TransferEnum(io, r.growState);
    io.At(262);
    Transfer(io, r.assignedToTerritory);
    io.At(266);
    Transfer(io, r.mapX);
    io.At(270);
    Transfer(io, r.mapY);
    io.At(274);
    Transfer(io, r.moisture);
    io.At(278);
    Transfer(io, r.sunshine);
    io.At(kPlantPropertiesSize);
}

std::string CheckPlantProperties(const TPlantProperties& r, int32_t mapSizeX, int32_t mapSizeY)
{
    if (r.growState > gs_InWinter)
        return "a plant's grow state is out of range";
    // The sizes are exclusive limits: on a map 128 wide, 127 is the last valid mapX. With size 0
    // no plant passes.
    if (r.mapX < 0 || r.mapY < 0 || r.mapX >= mapSizeX || r.mapY >= mapSizeY)
        return "a plant lies off the map";
    return {};
}

void SetPlantGridSize(int32_t X, int32_t Y)
{
    // A negative size counts as 0. Plants still standing are only dropped from the index here, not
    // marked dead or freed.
    const auto columns = static_cast<size_t>(std::max(X, 0));
    const auto rows = static_cast<size_t>(std::max(Y, 0));
    PlantGrid.assign(columns, std::vector<TPlant*>(rows, nullptr));
    WildPlantGrid.assign(columns, std::vector<TPlant*>(rows, nullptr));
}

TPlant* PlantAt(int32_t x, int32_t y)
{
    TPlant** cell = GridCell(PlantGrid, x, y);
    return cell ? *cell : nullptr;
}

TPlant* WildPlantAt(int32_t x, int32_t y)
{
    TPlant** cell = GridCell(WildPlantGrid, x, y);
    return cell ? *cell : nullptr;
}

void RemoveWildPlantsInArea(int32_t x, int32_t y, int32_t extentX, int32_t extentY)
{
    // Both ends are inclusive. From x = 10, extent 3 covers 10..12 and extent -3 covers 8..10;
    // extent 0 gives 10..9, so the loop does not run.
    const int32_t x1 = extentX < 0 ? x + extentX + 1 : x;
    const int32_t x2 = extentX < 0 ? x : x + extentX - 1;
    const int32_t y1 = extentY < 0 ? y + extentY + 1 : y;
    const int32_t y2 = extentY < 0 ? y : y + extentY - 1;
    for (int32_t cx = x1; cx <= x2; ++cx) {
        for (int32_t cy = y1; cy <= y2; ++cy) {
            TPlant** cell = GridCell(WildPlantGrid, cx, cy);
            if (!cell || !*cell)
                continue;
            TPlant* plant = *cell;
            // The list lets go of the plant before it is marked dead, and the cell is cleared at
            // once, so neither still leads to it when the engine frees it.
            if (WildPlantList)
                WildPlantList->Remove(plant);
            plant->Dead();
            *cell = nullptr;
        }
    }
}

int32_t GetGrowPhaseForDays(int32_t days, int32_t firstPhase, const tPlantData& plant)
{
    // The days count from the start of firstPhase, and the last day of a phase still belongs to
    // it. With phases of 10 and 20 days, day 10 is phase 1, while day 25 leaves 15 after phase 1
    // and so falls in phase 2.
    for (int32_t p = std::max(firstPhase, 1); p <= 8; ++p) {
        if (days <= plant.growPhase[p])
            return p;
        days -= plant.growPhase[p];
    }
    return -1;
}

std::string PlantImageOfDefinition(const tPlantData& plant)
{
    return ArchiveName(plant.mediaFileID) + plant.imageName;
}

int32_t PlantStageForState(uint8_t plantBaseType, tGrowState state, bool& hidden)
{
    hidden = false;
    // Other base types use picture 0 in every state and are never hidden.
    if (plantBaseType < 1 || plantBaseType > 3)
        return 0;
    switch (state) {
    case gs_Bloom: return 1;
    case gs_Ripen: return 2;
    case gs_Mature:
    case gs_Harvestable: return 3;
    case gs_Picked: return 5;
    case gs_Overripe: return 4;
    case gs_Winter:
    case gs_InWinter: return 6;
    default: break;
    }
    // Before bloom: a tree shows its young leaves once sown, a seed stays under ground until
    // it comes up.
    if (plantBaseType == 1)
        return state == gs_Sown || state == gs_Seedling ? 5 : 0;
    // Base type 2 also shows picture 0 before bloom but stays visible; only type 3 is hidden until
    // it is a seedling.
    if (plantBaseType == 3)
        hidden = state != gs_Seedling;
    return 0;
}

TPlant::TPlant(TSpriteEngine* AParent, bool putToList) : TMapElementClass(AParent, putToList)
{
    // The ID is used up even when the plant does not enter the list. Without a PlantList the plant
    // keeps ID 0 and joins no list.
    if (PlantList) {
        properties.ID = PlantList->ID;
        ++PlantList->ID;
        if (putToList)
            PlantList->Add(this);
    }
}

TPlant::~TPlant()
{
    // A grid never keeps a plant the engine has freed.
    for (auto* grid : {&PlantGrid, &WildPlantGrid}) {
        // The cell may since have been given to another plant, so it is cleared only when it still
        // points to this one.
        TPlant** cell = GridCell(*grid, properties.mapX, properties.mapY);
        if (cell && *cell == this)
            *cell = nullptr;
    }
    GameView().FileProgressStep();
}

void TPlant::ApplyPlacementOffsets()
{
    TMapElementClass::ApplyPlacementOffsets();
    if (const tPlantData* plant = FindPlantDefinition(properties.plantName)) {
        baseProperties.offsetX += plant->offsetX;
        baseProperties.offsetY += plant->offsetY;
    }
}

void TPlant::EnterIntoGrid()
{
    auto& grid = properties.plantType != 0 ? PlantGrid : WildPlantGrid;
    if (TPlant** cell = GridCell(grid, properties.mapX, properties.mapY))
        *cell = this;
}

void TPlant::AddObjectToMap(bool toMap, bool setAnim)
{
    // The base placement runs first because the cell is copied from mapPos after it. The grid
    // entry comes last, since it relies on the copied mapX and mapY.
    TMapElementClass::AddObjectToMap(toMap, setAnim);
    properties.mapX = baseProperties.mapPos.X;
    properties.mapY = baseProperties.mapPos.Y;
    if (properties.plantType != 0)
        RemoveWildPlantsInArea(properties.mapX, properties.mapY, 1, 1);
    EnterIntoGrid();
}

bool TPlant::SetProperAnimImageRegardingStatus(tGrowState)
{
    // The state passed in is ignored; the picture follows the plant's own growState. The territory
    // is looked up for base type 1 alone, the one case where ShowGrowthStage uses it.
    const tPlantData* plant = FindPlantDefinition(properties.plantName);
    const TTerritory* territory = plant && plant->plantBaseType == 1 && TerritoryList
                                      ? TerritoryList->GetItemByID(properties.assignedToTerritory)
                                      : nullptr;
    return ShowGrowthStage(plant, territory);
}

bool TPlant::ShowGrowthStage(const tPlantData* plant, const TTerritory* territory)
{
    if (!plant) {
        SetOffsetXYandZ(false);
        return false;
    }
    bool hidden = false;
    const int32_t stage = PlantStageForState(plant->plantBaseType, properties.growState, hidden);
    // The image is changed only when the stage differs from the one shown. If the picture is
    // missing, shownStage_ keeps its old value, so the next call tries again.
    if (stage != shownStage_) {
        const std::string name = ReplaceMarks(PlantImageOfDefinition(*plant), std::to_string(stage));
        if (GameImages && GameImages->GetImage(name)) {
            SetImageName(name);
            // The new picture may have another pattern size, so width and height are worked out
            // again at the present scale.
            SizeToScale(*this, ScaleX());
            shownStage_ = stage;
        }
    }
    // Set even when the stage is unchanged, because a base type 3 plant goes from hidden to
    // visible while its stage stays 0.
    baseProperties.SetHideIt(hidden);
    if (plant->plantBaseType == 1) {
        // A tree counts as young only in its territory's first year and up to gs_HibernateForDays.
        // Without a territory it is drawn full size.
        const bool young =
            properties.growState <= gs_HibernateForDays && territory && !territory->properties.isTreeAfterFirstYear;
        if (young) {
            SizeToScale(*this, 0.5f);
            baseProperties.offsetX = 16;
            baseProperties.offsetY = (48 - PatternHeight()) / 2;
        } else {
            SizeToScale(*this, 1.0f);
            // Centres the tree on a width of 64 and puts its foot at 32: a pattern of 100 x 96
            // gets offsets -18 and -64.
            baseProperties.offsetX = static_cast<int32_t>(Round((64 - PatternWidth()) / 2.0));
            baseProperties.offsetY = 32 - PatternHeight();
        }
    }
    SetOffsetXYandZ(false);
    return true;
}

int32_t TPlant::ToStream(TMemoryStream& Stream)
{
    TMapElementClass::ToStream(Stream);
    WriteRecord(Stream, properties);
    return 1;
}

int32_t TPlant::FromStream(TMemoryStream& Stream)
{
    // The records go into a temporary first, so a throw leaves this plant and the grids untouched.
    auto records = std::make_unique<tPlantRecords>();
    ReadPlantRecords(Stream, *records);
    ApplySpritePart(records->sprite);
    ApplyElementProperties(records->element);
    properties = records->plant;
    // Forces the next ShowGrowthStage to choose the picture anew instead of trusting the stage
    // shown before loading.
    shownStage_ = -1;
    EnterIntoGrid();
    if (properties.plantType == 0 && WildPlantList)
        WildPlantList->Add(this);
    return 1;
}

TPlantList::TPlantList(bool DeadSpriteOnClear) : FDeadSpriteOnClear(DeadSpriteOnClear) {}

TPlantList::~TPlantList()
{
    Clear();
}

void TPlantList::Add(TPlant* Item)
{
    // The plant itself records which list holds it, by the address of FItems; Remove compares that
    // address and ignores a plant of another list.
    Item->SetinList(&FItems);
}

void TPlantList::ForgetPlants()
{
    for (TMapElementClass* plant : FItems)
        plant->ForgetList();
    TMapElementItems().swap(FItems);
    // With the flag off, the Clear in the destructor no longer marks plants dead or resets the
    // advice.
    FDeadSpriteOnClear = false;
}

TPlant* TPlantList::GetItem(int32_t Index) const
{
    // An index out of range, negative ones included, throws std::out_of_range.
    return static_cast<TPlant*>(FItems.at(static_cast<size_t>(Index)));
}

void TPlantList::Remove(TPlant* Item)
{
    if (Item && Item->inList() == &FItems)
        Item->SetinList(nullptr);
}

void TPlantList::Clear()
{
    std::vector<TSpriteEngine*> engines;
    for (TMapElementClass* plant : FItems) {
        // The link is cut without touching FItems, which this loop is still walking.
        plant->ForgetList();
        if (!FDeadSpriteOnClear)
            continue;
        if (TSpriteEngine* engine = plant->Engine()) {
            plant->Dead();
            // Each engine is noted once, so that it is asked to free its dead a single time after
            // the loop.
            if (std::find(engines.begin(), engines.end(), engine) == engines.end())
                engines.push_back(engine);
        } else {
            delete plant;
        }
    }
    if (FDeadSpriteOnClear)
        for (const auto& definition : PlantDataList)
            if (definition)
                ResetAdvice(definition->properties);
    // The list is emptied before the engines free the plants, so it holds no pointer to a freed
    // one.
    TMapElementItems().swap(FItems);
    for (TSpriteEngine* engine : engines)
        engine->Dead();
}

TPlant* TPlantList::GetPlantFromID(int32_t plantID) const
{
    for (TMapElementClass* item : FItems) {
        auto* plant = static_cast<TPlant*>(item);
        if (plant->properties.ID == plantID)
            return plant;
    }
    return nullptr;
}

void TPlantList::RemoveID(int32_t plantID)
{
    if (plantID == -1)
        return;
    TPlant* plant = GetPlantFromID(plantID);
    if (!plant)
        return;
    plant->Dead();
    // The plant is only marked dead so far, so its position can still be read. The cell is cleared
    // now so that PlantAt stops returning it.
    if (TPlant** cell = GridCell(PlantGrid, plant->properties.mapX, plant->properties.mapY); cell && *cell == plant)
        *cell = nullptr;
}

void TPlantList::ToStream(TMemoryStream& Stream) const
{
    // The 8 bytes are the count and the ID counter; a plant takes 607 + 65 + 282 = 954, so ten
    // plants need 9548.
    Stream.Reserve(Stream.Position() + 8 + Count() * kPlantRecordSize);
    Stream.WriteInt32(Count());
    for (TMapElementClass* plant : FItems)
        plant->ToStream(Stream);
    Stream.WriteInt32(ID);
}

int32_t TPlantList::FromStream(TMemoryStream& Stream)
{
    // The old plants go before anything is read, so a failed load leaves the list empty rather
    // than as it was.
    Clear();
    const int32_t count = ReadRecordCount(Stream, kPlantRecordSize, "plant list");
    TSpriteEngine* engine = MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
    if (!engine)
        throw EStreamError("the plants have no sprite engine to go to");
    // Read and checked once before any plant is made, then read again to make them.
    const int64_t start = Stream.Position();
    auto records = std::make_unique<tPlantRecords>();
    std::vector<int32_t> ids;
    ids.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        ReadPlantRecords(Stream, *records);
        ids.push_back(records->plant.ID);
    }
    // The counter stands behind the plants, so it is known only after the first pass. Wild plants
    // are checked against PlantList's counter instead, which must therefore be loaded before them.
    const int32_t nextID = Stream.ReadInt32();
    // Field and wild plants alike number from the field plants' counter.
    RequireCounterAbove(PlantList && PlantList.get() != this ? PlantList->ID : nextID, ids, "plant ID counter");
    Stream.SetPosition(start);
    for (int32_t i = 0; i < count; ++i) {
        // The new plant starts out in PlantList; its FromStream then moves a wild one to
        // WildPlantList.
        auto* plant = TSprite::AddNew<TPlant>(engine, true);
        plant->FromStream(Stream);
    }
    // Steps over the counter already read, leaving the stream at the end of the section.
    Stream.ReadInt32();
    // Set last because each plant made above advanced PlantList's counter; set earlier, the field
    // list's counter would end up too high by the number of plants.
    ID = nextID;
    return count;
}

void TPlantList::SavePlantDataToStream(TStream& Stream) const
{
    Stream.WriteInt32(static_cast<int32_t>(PlantDataList.size()));
    for (const auto& definition : PlantDataList) {
        // The name is the key for loading, so the saved data still finds its definition when the
        // catalogue's order changes.
        FixedString name = definition->plantName;
        WriteRecord(Stream, name);
        definition->properties.WriteToStream(Stream);
    }
}

void TPlantList::LoadPlantDataToStream(TStream& Stream)
{
    const int32_t count =
        ReadRecordCount(Stream, FixedString::kByteSize + tPlantDataProperties::kByteSize, "plant catalogue data");
    // Everything is read before any definition changes, so a stream that fails midway leaves the
    // catalogue as it was.
    std::vector<std::pair<FixedString, tPlantDataProperties>> read(static_cast<size_t>(count));
    for (auto& [name, data] : read) {
        name = ReadRecord<FixedString>(Stream);
        data.ReadFromStream(Stream);
    }
    // If a name occurs twice, the later entry wins. Clearing a list made with DeadSpriteOnClear
    // resets the advice, so this data lasts only when loaded after that.
    for (const auto& [name, data] : read)
        for (const auto& definition : PlantDataList)
            if (definition && definition->plantName == name)
                definition->properties = data;
}

} // namespace quorvane
