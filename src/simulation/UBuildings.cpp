/*
 * Puts buildings on the map, sells them, runs their production and running costs, and saves and
 * loads them. A new building takes its figures from a definition, claims its ground cells and then
 * gets what its kind needs, such as storage capacity, garage slots, a pen or a greenhouse field; a
 * sale gives capacity and cells back. Production draws from a raw material lot in the storage list
 * of the building's owner and puts the product into the same list. The sprite engine frees the
 * buildings, while the building list only refers to them, so a building must leave the list before
 * it is marked dead. IDs come from a counter in the list that has to stay above the IDs in use.
 */
#include "simulation/UBuildings.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UAnimals.h"
#include "core/UGameProcedures.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "gui/UGUI.h"
#include "gui/UGUIeImage.h"
#include "gui/UGUIeWindow.h"
#include "simulation/AcquiredStars.h"
#include "simulation/MapPanels.h"
#include "simulation/RecordChecks.h"
#include "simulation/UAnimals.h"
#include "simulation/UClimate.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

// Refers to a building without owning it; the building's destructor and the list's Clear reset it
// so that it does not outlive its target.
TBuilding* CityMarketBuilding = nullptr;

// The pen's fence: it tells its building when the engine frees it first, so that neither
// reaches the other once it is gone.
class TPenFence : public TMapElementClass {
public:
    TPenFence(TSpriteEngine* AParent, TBuilding* building) : TMapElementClass(AParent, false), building_(building) {}
    ~TPenFence() override
    {
        // A null building_ means the building went first and cut the link in its own destructor.
        if (building_)
            building_->fenceImage = nullptr;
    }

    TBuilding* building_;
};

namespace {

constexpr std::uint8_t kMoneyPay = 0;
constexpr std::uint8_t kMoneyReceive = 1;
constexpr std::uint8_t kRunningCostExpense = 10;
constexpr std::uint8_t kBuildingSaleIncome = 12;
constexpr std::uint8_t kLivingAnimalItemType = 5;
// Serves both as the length of the star's animation and as its hover start, so the two stay in
// step.
constexpr std::int32_t kStarFrames = 18;
// What every saved building holds at least: its sprite, element and own record, the fence
// flag and the two counts.
constexpr std::int64_t kMinSavedBuilding = kSpritePartSize + kMapElementPropertiesSize + kBuildingPropertiesV1Size + 9;

bool IsPlayerOwner(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought;
}

std::string Tr(std::string_view key)
{
    return TranslatedName(key);
}

// Null while there is no game state, so test the result before making a sprite on it.
TSpriteEngine* ObjectEngine()
{
    return MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
}

void AddLog(tLogMessageType type, const std::string& text, std::int32_t buildingID)
{
    AddLogMessage(type, text, otBuilding, buildingID);
}

// The cells x1..x2, y1..y2 that lie on the map.
template <typename F>
void ForEachMapCell(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, F&& f)
{
    if (!MissionData)
        return;
    // The bounds are 64-bit so that a caller's subtraction of a large width cannot wrap round.
    // Cells -2 to 1 become 0 to 1, and an area wholly off the map leaves an empty range, for which
    // the loops do nothing.
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, MissionData->MapSizeX - 1);
    y2 = std::min<std::int64_t>(y2, MissionData->MapSizeY - 1);
    for (std::int64_t x = x1; x <= x2; ++x)
        for (std::int64_t y = y1; y <= y2; ++y)
            if (TGround* cell = GroundAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)))
                f(*cell);
}

// The wild plants of the cells x1..x2, y1..y2 that lie on the map leave it.
void ClearWildPlants(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2)
{
    if (!MissionData)
        return;
    x1 = std::max<std::int64_t>(x1, 0);
    y1 = std::max<std::int64_t>(y1, 0);
    x2 = std::min<std::int64_t>(x2, MissionData->MapSizeX - 1);
    y2 = std::min<std::int64_t>(y2, MissionData->MapSizeY - 1);
    // Tested after clipping, because an area off the map would otherwise turn into a zero or
    // negative size. Columns -1 to 4 become 0 to 4, a width of 5.
    if (x1 <= x2 && y1 <= y2)
        RemoveWildPlantsInArea(static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1),
                               static_cast<std::int32_t>(x2 - x1 + 1), static_cast<std::int32_t>(y2 - y1 + 1));
}

// mapPos is the footprint's corner with the largest X and Y, and the building extends from there
// towards smaller values. At (10, 8) with a size of 3 by 2 it covers X 8 to 10 and Y 7 to 8.
template <typename F>
void ForEachFootprintCell(const TBuilding& b, F&& f)
{
    const tMapCoordinate& pos = b.baseProperties.mapPos;
    const tBuildingProperties& p = b.buildingProperties;
    ForEachMapCell(static_cast<std::int64_t>(pos.X) - p.widthOnMap + 1,
                   static_cast<std::int64_t>(pos.Y) - p.heightOnMap + 1, pos.X, pos.Y, f);
}

// The season in force; without the game state's own, the country's season of the month.
std::uint8_t SeasonOf(const tClimateData& country)
{
    if (MissionData && MissionData->properties.actualSeason <= 3)
        return MissionData->properties.actualSeason;
    // MonthOf counts from 1, hence the minus one. The cap at 3 keeps the result usable as an index
    // into the four seasons' ground images.
    return std::min<std::uint8_t>(
        country.climateProperties.seasonsInMonths[static_cast<std::size_t>(MonthOf(GameState.gameDate) - 1)], 3);
}

// The country's base ground of the season; a name that resolves to no image leaves the cell's
// image as it was.
void RestoreBaseGround(TGround& cell)
{
    // The cell is released first, so it becomes free even when there is no country whose ground
    // could be put back.
    cell.properties.assignedToBuilding = -1;
    if (!MissionData || MissionData->GameCountryID < 0 ||
        static_cast<std::size_t>(MissionData->GameCountryID) >= ClimateDataArray.size())
        return;
    const tClimateData& country = ClimateDataArray[static_cast<std::size_t>(MissionData->GameCountryID)];
    ApplyClimateGround(cell, country.groundBaseImage[SeasonOf(country)], 0);
}

// Quantities are kept to three decimals: 1.23456 becomes 1.235. In DoProduction this turns a tiny
// remainder such as 0.0004 into 0, so that a used-up lot is seen as empty.
long double RoundToThousandth(long double value)
{
    return static_cast<long double>(Round(static_cast<double>(value * 1000))) / 1000;
}

// The pen record at base within the building record (0 alone); without the last byte in
// version-1 saves.
void TransferPen(TRecordIO& io, tAnimalProperties& r, std::int64_t base, bool withAutoFodder)
{
    // Offsets are relative to base, so the same code serves a pen record alone and the one at byte
    // 368 of a building. The long double fields take ten bytes each in the saved record, which is
    // why the fence state follows at 10.
    io.At(base + 0);
    Transfer(io, r.FFenceQuality);
    io.At(base + 10);
    Transfer(io, r.FFenceState);
    Transfer(io, r.FActualNumberOfAnimals);
    io.At(base + 15);
    Transfer(io, r.FEvolveState);
    Transfer(io, r.FWeight);
    Transfer(io, r.FAnimalsQuality);
    io.At(base + 36);
    TransferFlag(io, r.FIsOrganic);
    // Holds the place of a four-byte pointer, bytes 37 to 40, for which no member is passed. The
    // Parent links are therefore set again after loading.
    io.Pointer();
    io.At(base + 41);
    Transfer(io, r.animalName);
    Transfer(io, r.animalNameShort);
    io.At(base + 553);
    Transfer(io, r.maxNumberOfAnimals);
    Transfer(io, r.dateOfAnimalBuy);
    io.At(base + 565);
    Transfer(io, r.penName);
    io.At(base + 616);
    Transfer(io, r.animalSizeType);
    Transfer(io, r.foodAndWaterBuffer);
    Transfer(io, r.ill1_day);
    Transfer(io, r.ill2_day);
    io.At(base + 629);
    TransferFlag(io, r.ill1_rolled);
    Transfer(io, r.ill1_animalLost);
    TransferFlag(io, r.ill2_rolled);
    Transfer(io, r.ill2_animalLost);
    io.At(base + 639);
    for (bool* flag : {&r.isIllRead, &r.isFoodShortage, &r.isFoodShortageRead, &r.fenceStateRead})
        TransferFlag(io, *flag);
    if (withAutoFodder) {
        TransferFlag(io, r.isAutoFodderOn);
        io.At(base + kAnimalPropertiesSize);
    } else {
        // The older layout lacks this byte, so the member gets a defined value here instead of
        // keeping what it held before.
        r.isAutoFodderOn = false;
        io.At(base + kAnimalPropertiesSize - 1);
    }
}

void TransferProduction(TRecordIO& io, tProductionPlantProperties& r, std::int64_t base)
{
    io.At(base + 0);
    TransferFlag(io, r.FActive);
    Transfer(io, r.rawMaterialStorageItemID);
    io.At(base + 5);
    Transfer(io, r.productName);
    io.At(base + 261);
    TransferEnum(io, r.productQuality);
    TransferFlag(io, r.productOrganic);
    io.At(base + 263);
    // Four numbers of ten bytes each bring the record from 263 to 303.
    Transfer(io, r.processingSpeed);
    Transfer(io, r.firstCost);
    Transfer(io, r.changeRate);
    Transfer(io, r.producedQuantity);
    io.At(base + 303);
    Transfer(io, r.processingTime);
    Transfer(io, r.processingTimeLeft);
    io.At(base + 311);
    for (bool* flag : {&r.isLackOfRawMaterial, &r.isLackOfRawMaterialRead, &r.isNoFreeStorageSpace,
                       &r.isNoFreeStorageSpaceRead, &r.isAutoActivate})
        TransferFlag(io, *flag);
    io.At(base + kProductionPlantPropertiesSize);
}

void TransferBuilding(TRecordIO& io, tBuildingProperties& r, bool withAutoFodder)
{
    io.At(0);
    TransferEnum(io, r.FBuildingOwner);
    Transfer(io, r.FCollectedStars);
    io.At(5);
    io.Pointer();
    Transfer(io, r.ID);
    io.At(13);
    Transfer(io, r.name);
    io.At(269);
    Transfer(io, r.buildingDataItemName);
    io.At(320);
    Transfer(io, r.buildDate);
    Transfer(io, r.widthOnMap);
    Transfer(io, r.heightOnMap);
    io.At(336);
    TransferEnum(io, r.buildingType);
    Transfer(io, r.buildingSizeType);
    io.At(338);
    Transfer(io, r.capacity);
    Transfer(io, r.runningCostInactive);
    Transfer(io, r.runningCostActive);
    Transfer(io, r.priceOfBought);
    io.At(354);
    Transfer(io, r.sumOfCost);
    Transfer(io, r.starDividerCnt);
    TransferPen(io, r.animalProperties, 368, withAutoFodder);
    // The pen starts at 368 and takes 644 bytes, which puts the production record at 1012. Without
    // the auto fodder byte everything after the pen moves up by one, to 1011.
    const std::int64_t production = withAutoFodder ? 1012 : 1011;
    TransferProduction(io, r.productionPlantProperties, production);
    io.At(production + kProductionPlantPropertiesSize);
}

// The product definition of the name key, nil when there is none; looked up without a copy,
// as every production round asks.
const tProductData* FindProductDefinition(std::string_view name)
{
    // Null entries in the list are passed over. The pointer returned still belongs to
    // ProductDataList and must not be freed.
    for (const auto& product : ProductDataList)
        if (product && product->productName == name)
            return product.get();
    return nullptr;
}

bool Finite(long double v)
{
    // The value is narrowed first, so a long double too large for a double counts as infinite and
    // is refused too.
    return std::isfinite(static_cast<double>(v));
}

} // namespace

void Transfer(TRecordIO& io, tAnimalProperties& r)
{
    TransferPen(io, r, 0, true);
}

void Transfer(TRecordIO& io, tProductionPlantProperties& r)
{
    TransferProduction(io, r, 0);
}

void Transfer(TRecordIO& io, tBuildingProperties& r)
{
    TransferBuilding(io, r, true);
}

void TransferVersion1(TRecordIO& io, tBuildingProperties& r)
{
    TransferBuilding(io, r, false);
}

// Returns the first fault found, or an empty string when the record may be used. It changes
// nothing, so FromStream can run it on a local copy before touching the building.
std::string CheckBuildingProperties(const tBuildingProperties& r, const tMapCoordinate& mapPos, std::int32_t mapSizeX,
                                    std::int32_t mapSizeY)
{
    const tAnimalProperties& pen = r.animalProperties;
    const tProductionPlantProperties& plant = r.productionPlantProperties;
    if (r.FBuildingOwner > otAIBought)
        return "building owner out of range";
    if (r.buildingType > sbBuildings_Production)
        return "building type out of range";
    if (pen.FFenceState > 2)
        return "fence state out of range";
    // 255 is the state the constructor gives a building, so it has to pass beside the stages 0 to
    // 3.
    if (pen.FEvolveState > 3 && pen.FEvolveState != 255)
        return "pen evolve state out of range";
    if (plant.productQuality > qFirstClass)
        return "product quality out of range";
    if (r.buildingDataItemName.Bytes()[0] > 50 || pen.penName.Bytes()[0] > 50)
        return "building name longer than 50 characters";
    if (r.FCollectedStars < 0 || plant.processingTime < 0 || plant.processingTimeLeft < 0)
        return "building count out of range";
    // The whole footprint must lie on the map, not just mapPos: X = 2 with a width of 4 starts at
    // -1 and is refused. The sums are 64-bit so that an absurd width cannot wrap into range. With
    // a map size of 0, which FromStream passes without a game state, no footprint is accepted.
    const std::int64_t x1 = static_cast<std::int64_t>(mapPos.X) - r.widthOnMap + 1;
    const std::int64_t y1 = static_cast<std::int64_t>(mapPos.Y) - r.heightOnMap + 1;
    if (r.widthOnMap <= 0 || r.heightOnMap <= 0 || x1 < 0 || y1 < 0 || mapPos.X >= mapSizeX || mapPos.Y >= mapSizeY)
        return "building footprint not on the map";
    for (long double v : {r.sumOfCost, pen.FFenceQuality, pen.FWeight, pen.FAnimalsQuality, plant.processingSpeed,
                          plant.firstCost, plant.changeRate, plant.producedQuantity})
        if (!Finite(v))
            return "building value not a number";
    if (!std::isfinite(r.buildDate) || !std::isfinite(pen.dateOfAnimalBuy))
        return "building date not a number";
    return {};
}

void tBuildingProperties::SetBuildingOwner(tOwnerType owner)
{
    FBuildingOwner = owner;
    // A record that is not part of a building only stores the owner; panels and storage exist on
    // the building alone.
    if (!Parent)
        return;
    TBuilding& b = *Parent;
    b.CreateGUI();
    if (owner == otNobody)
        return;
    const bool player = IsPlayerOwner(owner);
    // Reads buildingType, so the type has to be set before the owner, as CopyDefinition does. A
    // greenhouse keeps its base panel hidden.
    if (b.baseGUI)
        b.baseGUI->SetObjectVisible(player && buildingType != sbBuildings_Greenhouse);
    if (b.controlGUI)
        b.controlGUI->SetObjectVisible(false);
    // Selects the stock the building works with. SetUpKind adds a storage building's capacity
    // through this pointer, so the owner must be set before that.
    b.storageListBuf = player ? StorageList.get() : StorageListAI.get();
}

void tBuildingProperties::SetCollectedStars(std::int32_t count)
{
    // Works on a record without a building too: it then passes no star window and asks for no
    // refresh.
    if (StoreCollectedStars(FCollectedStars, count, Parent ? Parent->acquiredStars : nullptr) && Parent)
        Parent->doGUIRefresh = true;
}

TBuilding::TBuilding(TSpriteEngine* AParent, bool putToList) : TMapElementClass(AParent, putToList)
{
    tBuildingProperties& p = buildingProperties;
    p.Parent = this;
    p.animalProperties.Parent = this;
    // Takes the list's current counter value, which is raised at the end of the constructor even
    // for a building that stays out of the list, so the next one gets a different ID.
    p.ID = BuildingList ? BuildingList->ID : 0;
    // Comes after the ID, which the star image copies, and before the star count, which needs the
    // star window.
    CreatePanels();
    p.SetCollectedStars(0);
    tProductionPlantProperties& plant = p.productionPlantProperties;
    plant.isAutoActivate = true;
    plant.rawMaterialStorageItemID = -1;
    plant.processingSpeed = 1.0L;
    plant.processingTime = 1;
    plant.processingTimeLeft = 1;
    // Marks a herd without an evolve stage; CheckBuildingProperties lets this value through beside
    // the real stages.
    p.animalProperties.FEvolveState = 255;
    p.animalProperties.isAutoFodderOn = false;
    if (putToList && BuildingList)
        BuildingList->Add(this);
    if (BuildingList)
        ++BuildingList->ID;
}

TBuilding::~TBuilding()
{
    RemovePanels();
    // The animals leave the list now; freed later by the engine, they must not look for it.
    for (TMapElementClass* animal : animalList) {
        animal->ForgetList();
        animal->Dead();
    }
    animalList.clear();
    animalPosList.clear();
    if (fenceImage) {
        // The cast holds because fenceImage is only ever given a TPenFence. The link is cut before
        // the fence is marked dead, since the engine may free the fence long after this building
        // is gone.
        static_cast<TPenFence*>(fenceImage)->building_ = nullptr;
        fenceImage->Dead();
        fenceImage = nullptr;
    }
    if (CityMarketBuilding == this)
        CityMarketBuilding = nullptr;
}

void TBuilding::CreatePanels()
{
    // Without a GUI no windows are made, which is why the other methods test the panel pointers
    // before using them.
    if (!GUIRoot)
        return;
    baseGUI = NewPanelWindow();
    controlGUI = NewPanelWindow();
    acquiredStars = NewPanelWindow();
    TGfxImage* star = GameImages ? GameImages->GetImage("animatedStar_35x35") : nullptr;
    animatedStar = acquiredStars->container->AddNew<TGUIeAnimatedImage>({.x = -40.0f,
                                                                         .y = 16,
                                                                         .image = star,
                                                                         .animCount = kStarFrames,
                                                                         .animSpeed = 1,
                                                                         .hooverStart = kStarFrames,
                                                                         .hint = Tr("[GUI HINT COLLECT STARS]")});
    // Travels with the image into the click handler. It is a copy, so FromStream has to renew it
    // once the saved ID replaces the one given by the constructor.
    animatedStar->ID = buildingProperties.ID;
    animatedStar->IDStr = "BUILDING";
    animatedStar->FMouseDownEvent = AcquiredStarImageClick;
}

void TBuilding::RemovePanels()
{
    if (GUIRoot) {
        for (TGUIeWindow* window : {baseGUI, controlGUI, acquiredStars})
            if (window)
                GUIRoot->Remove(window);
    }
    // RemovePanels takes the windows out of the GUI and then drops the pointers. ForgetPanels
    // alone touches no window, so it also suits windows that have already been freed.
    ForgetPanels();
}

void TBuilding::ForgetPanels()
{
    baseGUI = controlGUI = acquiredStars = nullptr;
    animatedStar = nullptr;
    ForgetPanelContent();
}

bool TBuilding::SetProperAnimImageRegardingStatus(tGrowState)
{
    return true;
}

void TBuilding::ApplyPlacementOffsets()
{
    // Adds to the offsets the definition gave, so running it twice shifts the building twice. A
    // width of 3 moves it 64 to the left, and an image 200 high moves it up by 168. The width and
    // the image must be set beforehand.
    baseProperties.offsetX -= (buildingProperties.widthOnMap - 1) * 32;
    baseProperties.offsetY += 32 - PatternHeight();
}

bool TBuilding::IsPlayers() const
{
    return IsPlayerOwner(buildingProperties.FBuildingOwner);
}

// For mapPos (10, 8) and a size of 3 by 2 this holds for X 8 to 10 and Y 7 to 8. The 64-bit sizes
// keep the subtraction from overflowing, and a width or height of 0 covers no cell.
bool TBuilding::Covers(std::int32_t x, std::int32_t y) const
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    const std::int64_t w = buildingProperties.widthOnMap;
    const std::int64_t h = buildingProperties.heightOnMap;
    return pos.X - w < x && x <= pos.X && pos.Y - h < y && y <= pos.Y;
}

tMapCoordinate TBuilding::GetDropPointForGarage() const
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    const std::int32_t w = buildingProperties.widthOnMap;
    const std::int32_t h = buildingProperties.heightOnMap;
    // Stays the answer when no road touches the building. For mapPos (10, 8) and a size of 3 by 2
    // the first loop looks at rows 6 and 9 for X 8 to 10, the second at columns 7 and 11 for Y 7
    // to 8; the diagonal corners are not looked at. A road found by the second loop replaces one
    // found by the first.
    tMapCoordinate result = kNoCell;
    for (std::int32_t x = pos.X - w + 1; x <= pos.X; ++x) {
        if (IsRoadAt(x, pos.Y - h)) {
            result = {x, pos.Y - h, -1};
            break;
        }
        if (IsRoadAt(x, pos.Y + 1)) {
            result = {x, pos.Y + 1, -1};
            break;
        }
    }
    for (std::int32_t y = pos.Y - h + 1; y <= pos.Y; ++y) {
        if (IsRoadAt(pos.X - w, y)) {
            result = {pos.X - w, y, -1};
            break;
        }
        if (IsRoadAt(pos.X + 1, y)) {
            result = {pos.X + 1, y, -1};
            break;
        }
    }
    return result;
}

bool TBuilding::SellBuilding()
{
    tBuildingProperties& p = buildingProperties;
    tBuildingData definition;
    // A building without a definition, such as one whose item name is empty or unknown, cannot be
    // sold; nothing has changed at this point.
    if (FindBuildingData(p.buildingDataItemName.Str(), definition) < 0)
        return false;
    // Ends the sale before anything is changed. Only the player sees a message; for other owners
    // the refusal shows in the result alone.
    const auto refuse = [this](const char* key) {
        if (IsPlayers() && MissionData)
            MissionData->CreateTextWindow(Tr(key), false, true);
        return false;
    };
    switch (p.buildingType) {
    case sbBuildings_Storage:
        if (definition.storageType <= 2 && storageListBuf) {
            auto& capacity = storageListBuf->StorageCapacity[definition.storageType];
            // The goods in store must still fit without this building. With a capacity of 500 and
            // 420 occupied, 80 are free, so a building that brings 100 cannot go.
            const long double free = capacity - storageListBuf->GetStorageOccupied(definition.storageType);
            if (free < p.capacity)
                return refuse("[GUI BUILDING CAN'T SELL STORAGE BUILDING BECAUSE OF PRODUCTS]");
            capacity -= p.capacity;
        }
        break;
    case sbBuildings_Garage:
        // The same rule for garages: the slots this building brought must be free, or vehicles
        // would be left without one.
        if (GetFreeGarageSlot(p.FBuildingOwner, definition.garageType) < p.capacity)
            return refuse("[GUI BUILDING CAN'T SELL GARAGE BECAUSE THE SLOT REQUIREMENT]");
        ChangeGarageCapacity(p.FBuildingOwner, definition.garageType, -p.capacity);
        break;
    case sbBuildings_AnimalRelated: ClearPen(); break;
    default: break;
    }
    ForEachFootprintCell(*this, RestoreBaseGround);
    if (MissionData)
        MissionData->forceRefresh = true;
    // Half the purchase price comes back. Buildings given at the start carry a price of 0 and so
    // bring nothing.
    ChangeMoney(p.priceOfBought / 2, kMoneyReceive, kBuildingSaleIncome, false);
    // Leaves the building list before being marked dead, so that later rounds, cost runs and saves
    // do not meet a building that only waits to be freed.
    SetinList(nullptr);
    Dead();
    return true;
}

namespace {

// How much of the raw lot one round uses: a tonne, or for living animals the animal's quantity
// a round at the herd's weight, whose pen is then the one they came from.
struct tRoundUse {
    // The default of one tonne stands for every raw material that is not living animals, and also
    // when the animal's definition is not found.
    long double tonnes = 1;
    TBuilding* pen = nullptr;
};

tRoundUse RoundUseOf(const TStorageItem& raw)
{
    tRoundUse use;
    if (raw.properties.itemType != kLivingAnimalItemType)
        return use;
    // The lot carries the product's key while the animal data is looked up by the animal's, so the
    // eight characters "[PRODUCT" are exchanged and the rest of the key is kept.
    std::string animalName = raw.properties.itemName.Str();
    if (const auto at = animalName.find("[PRODUCT"); at != std::string::npos)
        animalName.replace(at, 8, "[ANIMAL");
    tAnimalData animal;
    if (FindAnimalData(animalName, animal) < 0)
        return use;
    // The herd's weight is divided by 1000 to get tonnes: 5 animals a round at a weight of 600 use
    // 5 * 0.6 = 3 tonnes. When the lot's pen no longer exists, the weight counts as 1.
    long double weight = 1;
    use.pen = BuildingList ? BuildingList->GetItemByID(raw.properties.assignedToBuilding) : nullptr;
    if (use.pen)
        weight = use.pen->buildingProperties.animalProperties.FWeight / 1000;
    use.tonnes = animal.processingQuantityPerRound * weight;
    return use;
}

// A plant short of raw material or of room stops, warns once and logs it; true when it is.
bool ProductionHeldUp(TBuilding& b, const TStorageItem& raw, const tProductData& product, long double used)
{
    // Needs a building with a storage list, which DoProduction ensures by having found the raw lot
    // there. The stock is judged before the room, so when both are lacking only the raw material
    // is reported.
    tProductionPlantProperties& plant = b.buildingProperties.productionPlantProperties;
    // Tonnes promised to contracted sales are not the plant's to use.
    const long double contracted = raw.contractedItems.ContractedQuantity();
    // A lot of 10 tonnes with 9.5 under contract leaves 0.5, too little for a round of 1.
    const bool enough = raw.properties.quantity - contracted >= used;
    const bool room = b.storageListBuf->IsItEnoughSpaceInStorage(product.storageType, used * plant.changeRate);
    if (!enough) {
        // The flag makes the warning appear once per shortage; DoProduction clears it in the next
        // round that runs.
        if (!plant.isLackOfRawMaterial) {
            plant.FActive = false;
            plant.isLackOfRawMaterial = true;
            plant.isLackOfRawMaterialRead = false;
            b.doGUIRefresh = true;
            AddLog(lmtWarning, Tr("[PRODUCTION LACK OF RAW MATERIAL]") + ": " + Tr(raw.properties.itemName.Raw()),
                   b.buildingProperties.ID);
        }
        return true;
    }
    if (!room) {
        if (!plant.isNoFreeStorageSpace) {
            plant.FActive = false;
            plant.isNoFreeStorageSpace = true;
            plant.isNoFreeStorageSpaceRead = false;
            b.doGUIRefresh = true;
            AddLog(lmtWarning, Tr("[PRODUCTION NO FREE STORAGE SPACE FOR PRODUCT]") + ": " + Tr(product.productName),
                   b.buildingProperties.ID);
        }
        return true;
    }
    return false;
}

// The round's product goes into store, merged into a visible lot of its kind where there is one,
// and that lot's market price is worked out again.
void StoreProduct(TStorageList& storage, const tProductData& product, const tProductionPlantProperties& plant,
                  long double cost, long double produced)
{
    const std::int32_t newID = storage.AddProductToStorage(product.productName, cost, produced, plant.productQuality,
                                                           plant.productOrganic, -1, false);
    TStorageItem* lot = nullptr;
    // An ID of -1 is taken to mean that no new lot was made, so the existing one has to be looked
    // up by name, quality and organic flag. Lots that are hidden or tied to a building are passed
    // over, since the product was stored with neither.
    if (newID != -1) {
        storage.GetStorageItemByID(newID, lot);
    } else {
        std::vector<TStorageItem*> lots;
        storage.GetStorageItemsByData(FixedString(product.productName), plant.productQuality, plant.productOrganic,
                                      lots, true);
        const auto visible = std::find_if(lots.begin(), lots.end(), [](const TStorageItem* l) {
            return !l->properties.isHidden && l->properties.assignedToBuilding == -1;
        });
        lot = visible != lots.end() ? *visible : nullptr;
    }
    if (lot && Market)
        Market->CalculateMarketPrice(lot);
}

} // namespace

void TBuilding::DoProduction()
{
    tProductionPlantProperties& plant = buildingProperties.productionPlantProperties;
    // Both choices are needed: the lot to draw from and the product to make. Without them the
    // plant counts as idle and pays the inactive running cost.
    if (plant.rawMaterialStorageItemID == -1 || plant.productName.Empty()) {
        plant.FActive = false;
        return;
    }
    TStorageItem* raw = nullptr;
    if (storageListBuf)
        storageListBuf->GetStorageItemByID(plant.rawMaterialStorageItemID, raw);
    const tProductData* found = raw ? FindProductDefinition(plant.productName.Raw()) : nullptr;
    // The chosen lot has gone or the product is unknown. Clearing the choice makes the next round
    // stop at the test above, which also sets the plant idle.
    if (!found) {
        plant.rawMaterialStorageItemID = -1;
        plant.productName.Clear();
        doGUIRefresh = true;
        return;
    }
    const tProductData& product = *found;
    const tRoundUse use = RoundUseOf(*raw);
    const long double used = use.tonnes;
    if (ProductionHeldUp(*this, *raw, product, used))
        return;

    // Held-up rounds have returned by now and do not count. The 50th round that gets here raises
    // the counter to 50, which resets it and adds a star.
    if (++buildingProperties.starDividerCnt > 49) {
        buildingProperties.starDividerCnt = 0;
        buildingProperties.SetCollectedStars(buildingProperties.FCollectedStars + 1);
    }
    // Restarts a plant that a shortage stopped, now that material and room are there again.
    // Without auto activation it stays stopped until it is switched on.
    if (!plant.FActive && plant.isAutoActivate)
        plant.FActive = true;
    if (!plant.FActive)
        return;
    // Clearing the shortage flags lets the next shortage warn again, and marking them read leaves
    // no old warning open.
    plant.isLackOfRawMaterial = plant.isNoFreeStorageSpace = false;
    plant.isLackOfRawMaterialRead = plant.isNoFreeStorageSpaceRead = true;
    // With 1 tonne used and a change rate of 0.75 this stores 0.75 tonnes, while the lot below
    // loses the full tonne.
    const long double produced = RoundToThousandth(used * plant.changeRate);
    plant.producedQuantity += produced;
    raw->properties.quantity = RoundToThousandth(raw->properties.quantity - used);
    // A lot without a market entry passes on its own cost per tonne.
    const TMarketItem* entry = Market ? Market->GetMarketItemFromStorageItem(raw) : nullptr;
    const long double price = entry ? entry->properties.sellPrice : raw->properties.firstCost;
    const long double cost = used * price * plant.changeRate;
    // These values are copied now because raw must not be touched once the lot has been deleted
    // below.
    const std::int32_t rawID = raw->properties.FID;
    const std::int32_t penID = use.pen ? use.pen->buildingProperties.ID : -1;
    const long double left = raw->properties.quantity;
    // An empty lot with contracts still attached is kept, because the contracts hang on it.
    if (left <= 0 && raw->contractedItems.Count() == 0)
        storageListBuf->DeleteStorageItemByID(rawID);
    // The herd follows what its lot now holds.
    if (penID != -1)
        SetPenAnimalsFromLot(penID, std::max<long double>(left, 0));
    StoreProduct(*storageListBuf, product, plant, cost, produced);
    doGUIRefresh = true;
}

void TBuilding::PenAnimalsToStream(TMemoryStream& Stream)
{
    AnimalsToStream(Stream, AnimalsOf(animalList));
}

void TBuilding::PenAnimalsFromStream(TMemoryStream& Stream)
{
    // Joining animalList is what lets the building save the animals and release them in its
    // destructor.
    for (TAnimal* animal : AnimalsFromStream(Stream, Engine()))
        animal->SetinList(&animalList);
}

int32_t TBuilding::ToStream(TMemoryStream& Stream)
{
    // FromStream reads in exactly this order: element, building record, fence flag and fence,
    // animals, then the places. A change here needs the same change there and a matching
    // kMinSavedBuilding.
    TMapElementClass::ToStream(Stream);
    WriteRecord(Stream, buildingProperties);
    Stream.WriteUInt8(fenceImage ? 1 : 0);
    if (fenceImage)
        fenceImage->ToStream(Stream);
    PenAnimalsToStream(Stream);
    Stream.WriteInt32(static_cast<std::int32_t>(animalPosList.size()));
    for (const tMapCoordinate& place : animalPosList)
        WriteMapCoordinate(Stream, place);
    return 1;
}

int32_t TBuilding::FromStream(TMemoryStream& Stream)
{
    TMapElementClass::FromStream(Stream);
    // Read into a local record first, so a damaged one throws before it replaces the building's
    // own properties.
    tBuildingProperties record;
    TRecordIO io(Stream, TRecordIO::TDirection::dRead);
    if (SaveFileVersion == 1)
        TransferVersion1(io, record);
    else
        Transfer(io, record);
    const std::int32_t mapX = MissionData ? MissionData->MapSizeX : 0;
    const std::int32_t mapY = MissionData ? MissionData->MapSizeY : 0;
    if (const std::string fault = CheckBuildingProperties(record, baseProperties.mapPos, mapX, mapY); !fault.empty())
        throw EStreamError(fault);
    const tOwnerType owner = record.FBuildingOwner;
    buildingProperties = record;
    // The assignment also copied the local record's Parent links, which do not point to this
    // building, so both are set again.
    buildingProperties.Parent = this;
    buildingProperties.animalProperties.Parent = this;
    if (animatedStar)
        animatedStar->ID = buildingProperties.ID;
    if (acquiredStars)
        acquiredStars->SetObjectVisible(buildingProperties.FCollectedStars > 0);
    // Set here as well because SetBuildingOwner returns early for otNobody and would leave the
    // storage list unset.
    storageListBuf = IsPlayerOwner(owner) ? StorageList.get() : StorageListAI.get();

    const std::uint8_t hasFence = Stream.ReadUInt8();
    if (hasFence > 1)
        throw EStreamError("saved fence flag " + std::to_string(hasFence) + " is neither 0 nor 1");
    if (hasFence) {
        auto* fence = TSprite::AddNew<TPenFence>(Engine(), this);
        // Stored before the fence reads its record, so that if reading throws, the building's
        // destructor still finds the fence and releases it.
        fenceImage = fence;
        fence->FromStream(Stream);
    }
    PenAnimalsFromStream(Stream);
    const std::int32_t places = ReadRecordCount(Stream, kMapCoordinateSize, "animal places");
    for (std::int32_t i = 0; i < places; ++i) {
        const tMapCoordinate place = ReadMapCoordinate(Stream);
        if (place.X < 0 || place.Y < 0 || place.X >= mapX || place.Y >= mapY)
            throw EStreamError("saved animal place not on the map");
        animalPosList.push_back(place);
    }
    // Comes last so that CreateGUI runs with the fence, the animals and their places already
    // loaded.
    buildingProperties.SetBuildingOwner(owner);
    return 1;
}

TBuildingList::~TBuildingList()
{
    // The engine still owns the buildings. They only forget the list, so that they do not try to
    // leave it when they are freed later.
    for (TMapElementClass* b : FItems)
        b->ForgetList();
}

void TBuildingList::Add(TBuilding* building)
{
    building->SetinList(&FItems);
    doGUIRefresh = true;
}

TBuilding* TBuildingList::GetItem(std::int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return static_cast<TBuilding*>(FItems[static_cast<std::size_t>(index)]);
}

void TBuildingList::SetItem(std::int32_t index, TBuilding* building)
{
    if (index < 0 || index >= Count() || !building)
        return;
    FItems[static_cast<std::size_t>(index)]->ForgetList();
    building->SetinList(nullptr);
    FItems[static_cast<std::size_t>(index)] = building;
}

TBuilding* TBuildingList::GetItemByID(std::int32_t itemID) const
{
    // Searches from the back, so the building added last is found first.
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        auto* b = static_cast<TBuilding*>(*it);
        if (b->buildingProperties.ID == itemID)
            return b;
    }
    return nullptr;
}

std::int32_t TBuildingList::GetIDFromCoordinate(std::int32_t x, std::int32_t y) const
{
    for (TMapElementClass* item : FItems) {
        auto* b = static_cast<TBuilding*>(item);
        if (b->Covers(x, y))
            return b->buildingProperties.ID;
    }
    // No building covers the cell; -1 is also what an unassigned ground cell holds.
    return -1;
}

namespace {

// The building's picture from its definition, in the owner's colour where the name holds a '?',
// at a pattern drawn by chance.
void SetBuildingImage(TBuilding& b, const tBuildingData& item, bool player)
{
    std::string image = ArchiveName(item.mediaFileID) + item.imgName;
    if (const auto mark = image.find('?'); mark != std::string::npos) {
        std::string letter;
        GetColourLetter(player, letter);
        image.replace(mark, 1, letter);
    }
    b.SetImageName(image);
    // Can only be asked once the image is set. Without patterns the index stays 0, which avoids
    // drawing from an empty range.
    const std::int32_t patterns = b.PatternCount();
    b.baseProperties.pattIdx = patterns > 0 ? Random(patterns) : 0;
}

// The definition's figures, the command's place and price, and the owner.
void CopyDefinition(TBuilding& b, const tCommand& command, const tBuildingData& item, tOwnerType owner)
{
    tBuildingProperties& p = b.buildingProperties;
    b.baseProperties.mapPos = command.toPos;
    p.buildingDataItemName = FixedString50(command.itemName.Str());
    p.widthOnMap = item.widthOnMap;
    p.heightOnMap = item.heightOnMap;
    b.baseProperties.offsetX = item.offsetX;
    b.baseProperties.offsetY = item.offsetY;
    p.buildingType = item.buildingType;
    p.buildingSizeType = item.buildingSizeType;
    p.animalProperties.animalSizeType = item.animalSizeType;
    p.capacity = item.capacity;
    p.runningCostInactive = item.runningCostInactive;
    p.runningCostActive = item.runningCostActive;
    // Placed after buildingType, which it reads to keep a greenhouse's panel hidden, and before
    // SetUpKind, which needs the storage list it selects.
    p.SetBuildingOwner(owner);
    p.priceOfBought = command.selectedItemCost1;
}

// The cells of the command's rectangle belong to the building; the wild plants on them and
// round them go.
void ClaimFootprint(const tCommand& command, std::int32_t id)
{
    // The rectangle may have been drawn in any direction, so the corners are sorted. SellBuilding
    // later frees cells by mapPos and size, so the rectangle has to match the footprint or cells
    // outside it would stay assigned.
    const std::int32_t x1 = std::min(command.fromPos.X, command.toPos.X);
    const std::int32_t x2 = std::max(command.fromPos.X, command.toPos.X);
    const std::int32_t y1 = std::min(command.fromPos.Y, command.toPos.Y);
    const std::int32_t y2 = std::max(command.fromPos.Y, command.toPos.Y);
    ForEachMapCell(x1, y1, x2, y2, [id](TGround& cell) { cell.properties.assignedToBuilding = id; });
    // One cell is added on each side: a building on columns 8 to 10 clears columns 7 to 11.
    ClearWildPlants(static_cast<std::int64_t>(x1) - 1, static_cast<std::int64_t>(y1) - 1,
                    static_cast<std::int64_t>(x2) + 1, static_cast<std::int64_t>(y2) + 1);
}

// A new pen's herd record, named with the list's next pen number, its fence on the map and the
// cells its animals stand on.
void SetUpPen(TBuilding& b, const tBuildingData& item, const tMapCoordinate& mapPos, TSpriteEngine* engine,
              std::int32_t& penID)
{
    tAnimalProperties& pen = b.buildingProperties.animalProperties;
    pen.foodAndWaterBuffer = 14;
    pen.FIsOrganic = true;
    pen.FFenceQuality = 100;
    pen.isIllRead = true;
    pen.penName = FixedString50(Tr("[ANIMAL PEN]") + " " + std::to_string(penID));
    // penID refers to the list's own counter, so the next pen gets the next number in its name.
    ++penID;
    auto* fence = TSprite::AddNew<TPenFence>(engine, &b);
    b.fenceImage = fence;
    fence->SetImageName(ArchiveName(item.mediaFileID) + item.fenceImgName);
    fence->baseProperties.pattIdx = pen.FFenceState;
    fence->baseProperties.mapPos = mapPos;
    fence->baseProperties.offsetX = -44;
    fence->baseProperties.offsetY = 0;
    fence->baseProperties.offsetZ = 0;
    fence->AddObjectToMap(true, true);
    // Set anew once the fence stands on the map, so that its right edge lands at 160 whatever its
    // width: a fence 200 wide gets -40. SetOffsetXYandZ then puts the changed offset into effect.
    fence->baseProperties.offsetX = 160 - fence->Width();
    fence->SetOffsetXYandZ(false);
    // Six places, two columns by three rows, just inside the corner: for a fence at (10, 8) they
    // are X 8 to 9 and Y 5 to 7.
    for (std::int32_t j = 1; j <= 2; ++j)
        for (std::int32_t k = 1; k <= 3; ++k)
            b.animalPosList.push_back(fence->baseProperties.mapPos - tMapCoordinate{j, k, -1});
}

// A new greenhouse hides its panels behind the field under its roof, which it owns.
void SetUpGreenhouse(TBuilding& b, const tMapCoordinate& mapPos)
{
    const tBuildingProperties& p = b.buildingProperties;
    if (b.baseGUI)
        b.baseGUI->SetObjectVisible(false);
    if (b.controlGUI)
        b.controlGUI->SetObjectVisible(false);
    // The field covers the footprint exactly, counted from its smallest corner: a 5 by 4
    // greenhouse at (10, 8) gets a field starting at (6, 5). The building's ID on the territory is
    // what ties the two together.
    if (TerritoryList) {
        TTerritory* territory =
            TerritoryList->AddNewTerritory({mapPos.X - p.widthOnMap + 1, mapPos.Y - p.heightOnMap + 1, -1},
                                           p.widthOnMap, p.heightOnMap, 0, otOwnBought);
        territory->properties.isGreenhouse = true;
        territory->properties.assignedToBuilding = p.ID;
    }
}

// A size of zero means that no building ground is to be laid.
struct tGroundArea {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// What the building's kind adds: its name, the capacity it brings, a pen's fence, a greenhouse's
// field, a plant's processing time. The cells of the building's own ground.
tGroundArea SetUpKind(TBuilding& b, const tBuildingData& item, tOwnerType owner, const tMapCoordinate& mapPos,
                      TSpriteEngine* engine, std::int32_t& penID)
{
    tBuildingProperties& p = b.buildingProperties;
    tGroundArea area{p.widthOnMap, p.heightOnMap};
    const std::int32_t id = p.ID;
    const auto nameWithID = [id](const char* key) { return FixedString(Tr(key) + std::to_string(id)); };
    switch (p.buildingType) {
    case sbBuildings_Storage:
        p.name = nameWithID("[BUILDING STORAGE ID]");
        // Adds what SellBuilding takes off again, so the two must stay mirror images. The same
        // holds for the garage slots below.
        if (item.storageType <= 2 && b.storageListBuf)
            b.storageListBuf->StorageCapacity[item.storageType] += p.capacity;
        break;
    case sbBuildings_Garage:
        p.name = nameWithID("[BUILDING GARAGE ID]");
        ChangeGarageCapacity(owner, item.garageType, p.capacity);
        break;
    case sbBuildings_AnimalRelated:
        // Three columns at the high X side stay without building ground, and the animals stand
        // there. A pen 7 wide at X = 10 gets ground on columns 4 to 7 and leaves 8 to 10.
        area.width = p.widthOnMap - 3;
        p.name = nameWithID("[BUILDING PEN ID]");
        SetUpPen(b, item, mapPos, engine, penID);
        break;
    case sbBuildings_Greenhouse:
        // The greenhouse's cells belong to its field, so no building ground may be laid over them.
        area = {};
        p.name = nameWithID("[BUILDING GREENHOUSE ID]");
        SetUpGreenhouse(b, mapPos);
        break;
    case sbBuildings_Production:
        p.name = nameWithID("[BUILDING PRODUCTION ID]");
        p.productionPlantProperties.FActive = false;
        p.productionPlantProperties.processingTime = item.processingTime;
        // Starting with the full time makes a new plant wait before its first round.
        p.productionPlantProperties.processingTimeLeft = item.processingTime;
        break;
    default: break;
    }
    return area;
}

} // namespace

TBuilding* TBuildingList::AddNewBuilding(const tCommand& command, const tBuildingData& buildingItem, tOwnerType owner)
{
    TSpriteEngine* engine = ObjectEngine();
    if (!engine)
        return nullptr;
    // The constructor enters the building in the global list and gives it its ID. From here the
    // order matters: image and definition come before the placement on the map, and the owner's
    // storage list before the kind's setup.
    auto* b = TSprite::AddNew<TBuilding>(engine, true);
    SetBuildingImage(*b, buildingItem, IsPlayerOwner(owner));
    CopyDefinition(*b, command, buildingItem, owner);
    b->AddObjectToMap(true, true);
    ClaimFootprint(command, b->buildingProperties.ID);

    const tMapCoordinate& mapPos = command.toPos;
    const tGroundArea area = SetUpKind(*b, buildingItem, owner, mapPos, engine, PenID);
    const tBuildingProperties& p = b->buildingProperties;
    // The area starts at the footprint's smallest corner. SetGroundImageInArea takes the height
    // before the width.
    if (area.width > 0 && area.height > 0)
        SetGroundImageInArea(mapPos.X - p.widthOnMap + 1, mapPos.Y - p.heightOnMap + 1, "ground_building_64x32",
                             area.height, area.width);
    if (MissionData)
        MissionData->forceRefresh = true;
    return b;
}

void TBuildingList::DoProductions()
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        TBuilding* b = GetItem(i);
        if (b->buildingProperties.buildingType != sbBuildings_Production)
            continue;
        tProductionPlantProperties& plant = b->buildingProperties.productionPlantProperties;
        // A plant with a processing time of 3 counts down on three calls and produces on the
        // fourth; with 0 it produces on each call. The wait starts again even when the round was
        // held up.
        if (plant.processingTimeLeft != 0) {
            --plant.processingTimeLeft;
        } else {
            b->DoProduction();
            plant.processingTimeLeft = plant.processingTime;
        }
    }
}

void TBuildingList::DoRunningCost()
{
    for (std::int32_t i = 0; i < Count(); ++i) {
        const TBuilding* b = GetItem(i);
        const tBuildingProperties& p = b->buildingProperties;
        if (!IsPlayerOwner(p.FBuildingOwner))
            continue;
        // Only a production plant can be idle; buildings of other kinds pay the active rate all
        // the time.
        const bool idle = p.buildingType == sbBuildings_Production && !p.productionPlantProperties.FActive;
        // A payment the money does not cover is refused and simply not made.
        ChangeMoney(idle ? p.runningCostInactive : p.runningCostActive, kMoneyPay, kRunningCostExpense, false);
    }
}

void TBuildingList::ForgetPanels()
{
    for (std::int32_t i = 0; i < Count(); ++i)
        GetItem(i)->ForgetPanels();
}

void TBuildingList::Clear()
{
    TMapElementItems items;
    // The entries are moved out first, so nothing the buildings do while they are released can
    // change the list being walked.
    items.swap(FItems);
    for (TMapElementClass* b : items) {
        b->ForgetList();
        b->Dead();
    }
    CityMarketBuilding = nullptr;
    selectedBuildingID = showPanelForBuildingID = -1;
}

void TBuildingList::ToStream(TMemoryStream& stream)
{
    stream.WriteInt32(Count());
    for (std::int32_t i = 0; i < Count(); ++i)
        GetItem(i)->ToStream(stream);
    stream.WriteInt32(ID);
}

std::int32_t TBuildingList::FromStream(TMemoryStream& stream)
{
    Clear();
    try {
        // The smallest possible size of a building bounds the count, so a damaged count is refused
        // before any building is made.
        const std::int32_t count = ReadRecordCount(stream, kMinSavedBuilding, "buildings");
        TSpriteEngine* engine = ObjectEngine();
        if (count > 0 && !engine)
            throw EStreamError("saved buildings without a map to stand on");
        for (std::int32_t i = 0; i < count; ++i) {
            auto* b = TSprite::AddNew<TBuilding>(engine, true);
            // The constructor joins the global list, which need not be this one; in that case the
            // building is moved here.
            if (b->inList() != &FItems)
                Add(b);
            b->FromStream(stream);
        }
        // Replaces the value the constructors raised while loading. It must lie above the IDs just
        // read, otherwise a new building could share an ID with a loaded one.
        ID = stream.ReadInt32();
        std::vector<std::int32_t> ids;
        for (const TMapElementClass* item : FItems)
            ids.push_back(static_cast<const TBuilding*>(item)->buildingProperties.ID);
        RequireCounterAbove(ID, ids, "building ID counter");
        return count;
    } catch (...) {
        // Buildings read before the fault are released as well, so a failed load leaves an empty
        // list and the caller still gets the exception.
        Clear();
        throw;
    }
}

bool AddStartingBuilding(const tCommand& command)
{
    tBuildingData definition;
    if (!BuildingList || FindBuildingData(command.itemName.Str(), definition) < 0)
        return false;
    // The farm comes with them: nothing was paid, so a sale refunds nothing and the panel keeps
    // them from being sold at all, whatever price the last purchase left behind.
    tCommand given = command;
    given.selectedItemCost1 = 0;
    return BuildingList->AddNewBuilding(given, definition, otOwnBought) != nullptr;
}

TBuilding* AddTownBuilding(std::int32_t x, std::int32_t y, const std::string& imageName, std::int32_t width,
                           std::int32_t height, std::int32_t pattern, std::int32_t offsetX, std::int32_t offsetY)
{
    TSpriteEngine* engine = ObjectEngine();
    if (!engine || !MissionData)
        return nullptr;
    // A town laid out for a bigger map leaves out what does not fit, so no saved building lies off it.
    const std::int64_t x1 = static_cast<std::int64_t>(x) - width + 1;
    const std::int64_t y1 = static_cast<std::int64_t>(y) - height + 1;
    // A building 4 wide at X = 1 would start at -2 and is left out. This is the same footprint
    // rule CheckBuildingProperties applies when a save is read.
    if (width <= 0 || height <= 0 || x1 < 0 || y1 < 0 || x >= MissionData->MapSizeX || y >= MissionData->MapSizeY)
        return nullptr;
    auto* b = TSprite::AddNew<TBuilding>(engine, true);
    b->SetImageName("Map.asvf" + imageName);
    b->baseProperties.pattIdx = pattern;
    b->baseProperties.mapPos = {x, y, -1};
    b->baseProperties.offsetX = offsetX;
    b->baseProperties.offsetY = offsetY;
    b->baseProperties.offsetZ = -350;
    b->buildingProperties.widthOnMap = width;
    b->buildingProperties.heightOnMap = height;
    b->AddObjectToMap(true, true);
    // Nobody's buildings get no storage list and pay no running cost, and the type sbAll keeps
    // them out of the production rounds.
    b->buildingProperties.SetBuildingOwner(otNobody);
    b->buildingProperties.buildingType = sbAll;
    const std::int32_t id = b->buildingProperties.ID;
    const auto assign = [id](TGround& cell) { cell.properties.assignedToBuilding = id; };
    // The image name alone decides the treatment: residential buildings also get ground for trees
    // and lose the wild plants on their footprint.
    if (imageName.find("residentials") != std::string::npos) {
        ForEachMapCell(x - 3, y - 3, x, y, assign);
        if (width > 0 && height > 0)
            SetGroundImageInArea(x - width + 1, y - height + 1, "ground_for_trees_SPR_72x44", height, width);
        ClearWildPlants(static_cast<std::int64_t>(x) - width + 1, static_cast<std::int64_t>(y) - height + 1, x, y);
    } else {
        ForEachMapCell(x, y, static_cast<std::int64_t>(x) + width - 1, static_cast<std::int64_t>(y) + height - 1,
                       assign);
    }
    return b;
}

} // namespace quorvane
