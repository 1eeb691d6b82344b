/*
 * Runs the computer farmer's turn: Check clamps its money, decides on growth, then looks for a
 * field, orders field work, tends the pens and sells stock, in that order. Init sets up the farm
 * once for a new game, while ToStream and FromStream carry it through a save. The counters in
 * properties tell which fixed plot or vehicle set comes next, and the district grid tells which
 * land has been tried. Fields and pens are held as plain pointers into the world's lists and are
 * saved by ID, so those lists have to be filled before FromStream runs. Orders and purchases share
 * the global AICommand, which is filled in just before use.
 */
#include "simulation/UAI.h"

#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "simulation/UBuildings.h"
#include "simulation/UVehicles.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"

#include <algorithm>

namespace quorvane {

namespace {

// The farmer's vehicles are made in the player's list, as every vehicle is, then moved to its own.
void AddAIVehicleToFleet(const tCommand& command, const tVehicleData& vehicleItem)
{
    // Both lists are needed: the vehicle is created through the one and looked up there by its new
    // ID before it joins the other.
    if (!VehicleList || !VehicleListAI)
        return;
    const std::int32_t id = VehicleList->AddNewVehicle(command, vehicleItem, otAIBought);
    if (TVehicle* vehicle = VehicleList->GetItemByID(id))
        VehicleListAI->Add(vehicle);
}

// Wraps the command in the parameter record the fleet expects and hands back the fleet's answer. A
// missing fleet gives ecOther, which OrderVehicle treats like any other refusal.
tErrorCode UseFreeAIVehicle(tFarmersCenterCommand farmersCenterCommand, const tCommand& command,
                            const tVehicleData& vehicleItem)
{
    if (!VehicleListAI)
        return ecOther;
    tFarmersCenterCommandParams params;
    params.command = farmersCenterCommand;
    return VehicleListAI->UseFreeVehicle(params, command, vehicleItem, otAIBought);
}

// Check forces the balance into this range at the start of a run. Costs booked later in the same
// run can still carry it past either end until the next one.
constexpr std::int32_t kMoneyFloor = 20000;
constexpr std::int32_t kMoneyCap = 300000;
// Growth needs more than this sum. Init starts the farm with 200000 and charges its first
// buildings to that, so the farmer has to earn before it expands.
constexpr std::int32_t kBuildMoney = 210000;
constexpr std::int32_t kTerritoryMoney = 212000;

const char* const kPlough = "[VEHICLE PLOUGH SMALL]";
const char* const kFertilizer = "[VEHICLE FERTILIZER SMALL]";
const char* const kPlanter = "[VEHICLE PLANTER GREEN SMALL]";
const char* const kSprayer = "[VEHICLE SPRAYER MEDIUM]";
const char* const kHarvester = "[VEHICLE HARVESTER SMALL]";

// Both corners belong to the plot: 207, 211 to 213, 215 is 7 x 5 cells.
struct tPlot {
    const char* name;
    std::int32_t x1, y1, x2, y2;
};

// The fixed plots of each building kind, in index order.
const std::vector<std::vector<tPlot>>& Plots()
{
    // The position in the outer list is the building kind passed to BuildAIBuilding: 0 garage, 1
    // silo, 2 pen, 3 warehouse, 4 cooled warehouse, 5 to 10 the processing plants. KindIndex and
    // the table in BuildProductionBuilding use the same numbers, so the order must change in all
    // three together.
    static const std::vector<std::vector<tPlot>> plots = {
        {{"[BUILDING GARAGE LARGE]", 207, 211, 213, 215},
         {"[BUILDING GARAGE MEDIUM]", 209, 202, 213, 205},
         {"[BUILDING GARAGE LARGE]", 199, 211, 205, 215},
         {"[BUILDING GARAGE MEDIUM]", 204, 202, 208, 205},
         {"[BUILDING GARAGE MEDIUM]", 199, 202, 203, 205}},
        {{"[BUILDING SILO LARGE]", 217, 204, 223, 211},
         {"[BUILDING SILO LARGE]", 228, 204, 234, 211},
         {"[BUILDING SILO LARGE]", 239, 204, 245, 211}},
        {{"[BUILDING PEN FOR LARGE ANIMALS MEDIUM]", 219, 214, 225, 217},
         {"[BUILDING PEN FOR LARGE ANIMALS MEDIUM]", 228, 214, 234, 217},
         {"[BUILDING PEN FOR LARGE ANIMALS MEDIUM]", 237, 214, 243, 217}},
        {{"[BUILDING WAREHOUSE LARGE]", 217, 226, 222, 234},
         {"[BUILDING WAREHOUSE LARGE]", 225, 226, 230, 234},
         {"[BUILDING WAREHOUSE LARGE]", 232, 226, 238, 234}},
        {{"[BUILDING WAREHOUSE COOLED LARGE]", 217, 237, 222, 245},
         {"[BUILDING WAREHOUSE COOLED LARGE]", 225, 237, 230, 245},
         {"[BUILDING WAREHOUSE COOLED LARGE]", 232, 237, 238, 245}},
        {{"[BUILDING PROCESSING BUTCHERY MEDIUM]", 208, 220, 211, 225}},
        {{"[BUILDING PROCESSING MILL MEDIUM]", 208, 239, 211, 245}},
        {{"[BUILDING PROCESSING JUICE MEDIUM]", 208, 230, 212, 234}},
        {{"[BUILDING PROCESSING PASTEURISATION MEDIUM]", 200, 220, 205, 227}},
        {{"[BUILDING PROCESSING CANNERY MEDIUM]", 200, 230, 205, 236}},
        {{"[BUILDING PROCESSING PRESS AND SORTING MEDIUM]", 200, 238, 205, 245}},
    };
    return plots;
}

// Gives the counter itself, not a copy, so that an increment by the caller lands in the saved
// properties. The order follows Plots and differs from the order in the save record. The kind must
// be 0 to 10, as nothing checks it here.
std::int32_t& KindIndex(tAIProperties& p, std::int32_t kind)
{
    std::int32_t* const indices[] = {&p.IndexGarage,      &p.IndexSilo,     &p.IndexPen,         &p.IndexStorage,
                                     &p.IndexStorageCold, &p.IndexButchery, &p.IndexMill,        &p.IndexJuiceFactory,
                                     &p.IndexPasteurizer, &p.IndexCannery,  &p.IndexPressAndSort};
    return *indices[kind];
}

std::int32_t AIMoney()
{
    return GameState.aiMoney;
}

// The directions are 0 west, 1 north, 2 east and 3 south, with y growing southwards. Length counts
// the starting cell: from x 199 eastwards, 51 cells end at 249.
void LayRoad(const tRoadData& road, std::int32_t x, std::int32_t y, std::uint8_t direction, std::int32_t length)
{
    BuildRoad(x, y, direction, length, road, false, true);
}

// Checks a count against the bytes left before a vector is sized by it, so a damaged save cannot
// ask for a huge allocation. With 12 bytes left and 4-byte items, 3 passes and 4 throws. The
// product is taken in 64 bits so that a large count cannot wrap round.
std::int32_t ReadCount(TStream& stream, std::int64_t itemSize)
{
    const std::int32_t n = stream.ReadInt32();
    if (n < 0 || static_cast<std::int64_t>(n) * itemSize > stream.Remaining())
        throw EStreamError("computer farmer: count out of range");
    return n;
}

} // namespace

// Each At call pins the next field to its offset in the record, independent of how the compiler
// lays out the struct.
void Transfer(TRecordIO& io, tAIProperties& r)
{
    io.At(0);
    Transfer(io, r.LastTime);
    io.At(8);
    Transfer(io, r.ActDistPosX);
    Transfer(io, r.ActDistPosY);
    io.At(16);
    Transfer(io, r.NewTerritoryEnabled);
    Transfer(io, r.NewStorageEnabled);
    Transfer(io, r.NewGarageEnabled);
    Transfer(io, r.NewVehicleEnabled);
    io.At(20);
    // This is the order of the save record, not that of KindIndex. The eleven counters fill bytes
    // 20 to 63; swapping two of them would silently exchange their values in existing saves.
    for (std::int32_t* index :
         {&r.IndexGarage, &r.IndexStorage, &r.IndexStorageCold, &r.IndexSilo, &r.IndexPen, &r.IndexButchery,
          &r.IndexCannery, &r.IndexJuiceFactory, &r.IndexPasteurizer, &r.IndexPressAndSort, &r.IndexMill}) {
        Transfer(io, *index);
    }
    io.At(64);
    Transfer(io, r.IndexVehicle);
    io.At(kAIPropertiesSize);
}

// The record ends right after the Enabled byte, at 13, whereas the struct in memory is padded for
// alignment. That is why it goes field by field instead of as one block.
void Transfer(TRecordIO& io, tDistrictProperties& r)
{
    io.At(0);
    Transfer(io, r.PosX);
    Transfer(io, r.PosY);
    io.At(8);
    for (bool& taken : r.TerritoriesArray)
        Transfer(io, taken);
    io.At(12);
    Transfer(io, r.Enabled);
    io.At(kDistrictPropertiesSize);
}

// A district starts enabled with its four slots free; OpenDistrict switches it off when the land
// turns out to be blocked.
TDistrict::TDistrict(std::int32_t srcX, std::int32_t srcY)
{
    properties.PosX = srcX;
    properties.PosY = srcY;
    properties.Enabled = true;
}

// Lays a cross from the middle of the district: one road north from the south edge over all 26
// rows, one west and one east over 24 columns. They run in the two-cell strips, columns x - 25 and
// x - 24 and rows y - 13 and y - 12, that the field slots leave open. Without the dirt road in the
// catalogue nothing is laid.
void TDistrict::GenerateBasicRoad()
{
    tRoadData road;
    if (GetRoadDataByName("[ROAD DIRT]", road) < 0)
        return;
    const std::int32_t x = properties.PosX;
    const std::int32_t y = properties.PosY;
    LayRoad(road, x - 25, y, 1, 26);
    LayRoad(road, x - 26, y - 13, 0, 24);
    LayRoad(road, x - 23, y - 13, 2, 24);
}

// Slots are handed out in the order south-west, south-east, north-west, north-east, as
// GetNewTerritory turns the index into a position.
std::int32_t TDistrict::GetFreeTerritoryIndex() const
{
    if (!properties.Enabled)
        return -1;
    for (std::int32_t i = 0; i < 4; ++i) {
        if (!properties.TerritoriesArray[static_cast<std::size_t>(i)])
            return i;
    }
    return -1;
}

void TDistrict::ToStream(TStream& stream) const
{
    stream.WriteInt32(static_cast<std::int32_t>(kDistrictPropertiesSize));
    WriteRecord(stream, properties);
}

// The size is checked before the record is read, so a wrong one throws with the properties still
// untouched.
void TDistrict::FromStream(TStream& stream)
{
    if (stream.ReadInt32() != kDistrictPropertiesSize)
        throw EStreamError("computer farmer: a district record is not 13 bytes");
    ReadRecordInto(stream, properties);
}

// Lets the first Check look for a field at once instead of waiting for the date and money test
// there.
TAI::TAI()
{
    properties.NewTerritoryEnabled = true;
}

// Null means either a position off the grid or a district not opened yet. The grid keeps ownership
// of what is returned.
TDistrict* TAI::District(std::int32_t gx, std::int32_t gy) const
{
    if (gx < 0 || gx >= kGridSize || gy < 0 || gy >= kGridSize)
        return nullptr;
    return FDistrictArray[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)].get();
}

// The money has to be set before the first building, because AddAIBuilding charges for it.
void TAI::Init()
{
    GameState.aiMoney = 200000;
    // A date far in the past, so that the waiting time in Check counts as over from the beginning.
    properties.LastTime = EncodeDate(100, 1, 1);
    FDistrictArray[0][0] = std::make_unique<TDistrict>(244, 199);
    FDistrictArray[0][0]->GenerateBasicRoad();
    properties.ActDistPosX = 0;
    properties.ActDistPosY = 0;
    if (GroundList) {
        // The first area is the 50 x 26 cells of the home district, the second the farmyard south
        // of it, where the plots lie.
        GroundList->SetAssignedToAI(195, 174, 244, 199);
        GroundList->SetAssignedToAI(195, 200, 249, 249);
    }
    tRoadData tarmac;
    if (GetRoadDataByName("[ROAD TARMAC]", tarmac) >= 0) {
        LayRoad(tarmac, 199, 200, 2, 51);
        LayRoad(tarmac, 215, 245, 1, 44);
        LayRoad(tarmac, 217, 212, 2, 29);
        LayRoad(tarmac, 217, 235, 2, 22);
        LayRoad(tarmac, 214, 216, 0, 16);
        LayRoad(tarmac, 206, 218, 3, 28);
    }
    // One each of garage, silo, pen, warehouse and cooled warehouse. Processing plants wait until
    // PlanProductionBuildings finds goods for them.
    for (std::int32_t kind = 0; kind <= 4; ++kind)
        BuildAIBuilding(kind);
    BuyVehicleSet();
    RefreshAnimalNameList();
}

// AIMoney is read afresh in each condition, so one purchase can bring the balance below the limit
// and hold back the next.
void TAI::Check()
{
    GameState.aiMoney = std::clamp(GameState.aiMoney, kMoneyFloor, kMoneyCap);
    const std::int32_t n = TerritoryList ? TerritoryList->GetCntByOwner(true) : 0;
    tAIProperties& p = properties;
    // The number of fields has to outgrow what is already there. After Init the counter is 1, so
    // the second warehouse needs more than 10 fields and the third more than 20.
    if (AIMoney() > kBuildMoney && n > 10 * p.IndexStorage && p.IndexStorage < 3)
        BuildAIBuilding(3);
    if (AIMoney() > kBuildMoney && n > 10 * p.IndexStorageCold && p.IndexStorageCold < 3)
        BuildAIBuilding(4);
    // Garages follow at more than 7, 14, 21 and 28 fields; the vehicle sets below at more than 8,
    // 16, 24 and 32.
    if (AIMoney() > kBuildMoney && n > 7 * p.IndexGarage && p.IndexGarage < 5)
        BuildAIBuilding(0);
    if (AIMoney() > kBuildMoney && n > 8 * p.IndexVehicle && p.IndexVehicle < 5)
        BuyVehicleSet();
    // Once more than 60 days have passed, a coin toss decides. A miss restarts the waiting time;
    // otherwise the toss would be repeated on the next hourly run and soon succeed.
    if (!p.NewTerritoryEnabled && AIMoney() > kTerritoryMoney && DaysBetween(GameState.gameDate, p.LastTime) > 60) {
        if (Random(100) < 50)
            p.NewTerritoryEnabled = true;
        else
            p.LastTime = GameState.gameDate;
    }
    if (AIMoney() > kBuildMoney)
        PlanProductionBuildings();
    // The search comes before the field work, so a field taken now can get its first ploughing in
    // the same run.
    CheckForNewTerritories();
    CheckTerritories();
    CheckPens();
    CheckStorage();
}

// The plot is tested before the money is taken, so a blocked plot costs nothing, and a refused
// payment builds nothing. The second argument of ChangeAIMoney is 0 for a cost and 1 for income.
TBuilding* TAI::AddAIBuilding(const std::string& name, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                              std::int32_t y2)
{
    AICommand.itemName = name;
    AICommand.fromPos = {x1, y1, -1};
    AICommand.toPos = {x2, y2, -1};
    tBuildingData kind;
    // A plot that is not free, or lies off a smaller map, is skipped.
    if (!BuildingList || FindBuildingData(name, kind) < 0 || !IsAreaFreeForPlacement(x1, y1, x2, y2, true, false))
        return nullptr;
    if (!ChangeAIMoney(kind.price, 0))
        return nullptr;
    return BuildingList->AddNewBuilding(AICommand, kind, otAIBought);
}

// Tries the next plot of the kind. Pens are also kept in FPenList, which is where CheckPens finds
// them.
void TAI::BuildAIBuilding(std::int32_t kind)
{
    const std::vector<tPlot>& plots = Plots()[static_cast<std::size_t>(kind)];
    std::int32_t& index = KindIndex(properties, kind);
    if (index >= 0 && index < static_cast<std::int32_t>(plots.size())) {
        const tPlot& plot = plots[static_cast<std::size_t>(index)];
        TBuilding* building = AddAIBuilding(plot.name, plot.x1, plot.y1, plot.x2, plot.y2);
        if (building && kind == 2)
            FPenList.push_back(building);
    }
    // The counter moves on even when nothing was built, so a blocked plot does not hold up those
    // after it. It counts plots tried, not buildings standing.
    ++index;
}

void TAI::BuyVehicleSet()
{
    if (properties.IndexVehicle >= 5)
        return;
    for (const char* name : {kPlough, kFertilizer, kPlanter, kSprayer, kHarvester})
        AddAIVehicle(name);
    ++properties.IndexVehicle;
}

void TAI::AddAIVehicle(const std::string& name)
{
    AICommand.itemName = name;
    tVehicleData kind;
    if (FindVehicleData(name, kind) < 0)
        return;
    AddAIVehicleToFleet(AICommand, kind);
}

// Starts from an empty list because both Init and FromStream call it; names would otherwise pile
// up twice.
void TAI::RefreshAnimalNameList()
{
    FAnimalNameList.clear();
    for (const auto& animal : AnimalDataList) {
        if (animal->animalSubType == sbAnimals_Large)
            FAnimalNameList.push_back(animal->animalName);
    }
}

// Rebuilt before a field search and before a crop is picked, so the choice follows the advice
// valid at that moment.
void TAI::RefreshPlantNameList()
{
    FPlantNameList.clear();
    for (const auto& plant : PlantDataList) {
        if (plant->plantBaseType != 2 && plant->plantBaseType != 3)
            continue;
        // Rated on a copy: the catalogue keeps the advice the player paid for.
        tPlantData rated = *plant;
        if (MissionData)
            MissionData->GetAdviceForPlant(rated);
        const tAdvice advice = rated.properties.preferredType;
        if (advice == aModerately || advice == aMostly)
            FPlantNameList.push_back(plant->plantName.Str());
    }
}

// Goes from a stored product to the first product it can be made into, and from that to the
// factory type. Several lots of the same goods do no harm: after the first one the kind's counter
// is no longer 0.
void TAI::PlanProductionBuildings()
{
    if (!StorageListAI)
        return;
    for (std::int32_t i = 0; i < StorageListAI->Count(); ++i) {
        tProductData stored;
        if (FindProductData(StorageListAI->GetItem(i)->properties.itemName.Str(), stored) < 0)
            continue;
        if (stored.produces.empty() || stored.produces.front().Empty())
            continue;
        tProductData made;
        if (FindProductData(stored.produces.front().Str(), made) >= 0 && !made.factoryType.Empty())
            BuildProductionBuilding(made.factoryType.Str());
    }
}

// The numbers are the kinds of Plots. A counter of 0 means the kind has not been tried yet, so
// each plant gets a single attempt.
void TAI::BuildProductionBuilding(const std::string& factoryType)
{
    static const std::pair<const char*, std::int32_t> kinds[] = {
        {"JUICE", 7}, {"BUTCHERY", 5}, {"MILL", 6}, {"PASTEURISATION", 8}, {"CANNERY", 9}, {"PRESS AND SORTING", 10}};
    for (const auto& [type, kind] : kinds) {
        if (factoryType == type && KindIndex(properties, kind) == 0)
            BuildAIBuilding(kind);
    }
}

void TAI::CheckForNewTerritories()
{
    if (!properties.NewTerritoryEnabled)
        return;
    RefreshPlantNameList();
    // After a failure the flag stays set and the next run tries again. It does not repeat the same
    // spot, as GetNewTerritory marks a slot taken before testing it.
    if (GetNewTerritory()) {
        properties.NewTerritoryEnabled = false;
        properties.LastTime = GameState.gameDate;
    }
}

void TAI::OpenDistrict(std::int32_t gx, std::int32_t gy)
{
    // Districts adjoin without gaps, 50 columns and 26 rows apart. Grid position (1, 2) gives the
    // corner 194, 147 and covers 145 to 194 by 122 to 147.
    auto district = std::make_unique<TDistrict>(244 - 50 * gx, 199 - 26 * gy);
    const std::int32_t x = district->properties.PosX;
    const std::int32_t y = district->properties.PosY;
    if (IsAreaFreeForPlacement(x - 49, y - 25, x, y, true, false)) {
        district->GenerateBasicRoad();
        if (GroundList)
            GroundList->SetAssignedToAI(x - 49, y - 25, x, y);
    } else {
        // A blocked district is still stored. Its place then counts as opened, so FindNewDistrict
        // does not offer it again, nor does it spread from there.
        district->properties.Enabled = false;
    }
    FDistrictArray[static_cast<std::size_t>(gx)][static_cast<std::size_t>(gy)] = std::move(district);
    // This happens for a blocked district too; having no free slot, it sends the next search on to
    // another one.
    properties.ActDistPosX = gx;
    properties.ActDistPosY = gy;
}

// Uses the current district while it has a free slot and otherwise opens a neighbouring one. Null
// means no field this time.
TTerritory* TAI::GetNewTerritory()
{
    TDistrict* district = District(properties.ActDistPosX, properties.ActDistPosY);
    if (!district || district->GetFreeTerritoryIndex() < 0) {
        const TDistPoint next = FindNewDistrict();
        if (next.PosX < 0)
            return nullptr;
        OpenDistrict(next.PosX, next.PosY);
        district = District(next.PosX, next.PosY);
    }
    if (!district->properties.Enabled)
        return nullptr;
    const std::int32_t slot = district->GetFreeTerritoryIndex();
    if (slot < 0)
        return nullptr;
    // Marked before the land is tested, so a slot that proves unusable is passed over from now on.
    district->properties.TerritoriesArray[static_cast<std::size_t>(slot)] = true;
    // For the home corner 244, 199, slot 0 starts at 195, 188 and slot 3 at 221, 174. A full slot
    // is 24 x 12 cells.
    const std::int32_t x0 = district->properties.PosX - (slot % 2 == 0 ? 49 : 23);
    const std::int32_t y0 = district->properties.PosY - (slot < 2 ? 11 : 25);
    // Trims the field either by up to 11 columns in the west or by up to 5 rows in the north. Just
    // one of the two is cut, so that the south-east slot, with its road strips to the west and
    // north, still touches one of them. With e = 5, slot 0 of the home district runs from x 200 to
    // 218 and is 19 wide.
    std::int32_t e = 0;
    std::int32_t r = 0;
    if (Random(100) < 50)
        e = Random(12);
    else
        r = Random(6);
    // The whole field must be free, not only the part inside the slot's west edge.
    if (!TerritoryList || !IsAreaFreeForPlacement(x0 + e, y0 + r, x0 + 23, y0 + 11, true, true))
        return nullptr;
    const std::int32_t width = 24 - e;
    const std::int32_t height = 12 - r;
    TTerritory* territory = TerritoryList->AddNewTerritory({x0 + e, y0 + r, -1}, width, height, 5, otAIBought);
    if (!territory)
        return nullptr;
    FTerritoriesList.push_back(territory);
    // The price goes by the trimmed size, not by the full slot.
    ChangeAIMoney(CalculateLandPrice(1, 80, width, height), 0);
    return territory;
}

// Collects the unopened neighbours of the enabled districts and draws one. A place bordering two
// enabled districts is listed twice and is twice as likely: with (1, 0) and (0, 1) enabled, (1, 1)
// appears two times. With nothing left the result is (-1, -1), which the caller tests by PosX.
TDistPoint TAI::FindNewDistrict() const
{
    std::vector<TDistPoint> candidates;
    const auto consider = [&](std::int32_t x, std::int32_t y) {
        if (!District(x, y))
            candidates.emplace_back(x, y);
    };
    for (std::int32_t x = 0; x < kGridSize; ++x) {
        for (std::int32_t y = 0; y < kGridSize; ++y) {
            const TDistrict* d = District(x, y);
            if (!d || !d->properties.Enabled)
                continue;
            if (x > 0)
                consider(x - 1, y);
            if (x < kGridSize - 1)
                consider(x + 1, y);
            if (y > 0)
                consider(x, y - 1);
            if (y < kGridSize - 1)
                consider(x, y + 1);
        }
    }
    if (candidates.empty())
        return {-1, -1};
    return candidates[static_cast<std::size_t>(Random(static_cast<std::int32_t>(candidates.size())))];
}

bool TAI::OrderVehicle(TTerritory& territory, const std::string& vehicleName,
                       tFarmersCenterCommand farmersCenterCommand, const std::string& itemName)
{
    // Clears what the previous order or building purchase left in the shared command.
    AICommand.Reset();
    AICommand.selectedTerritoryID = territory.properties.ID;
    AICommand.selectedBuildingID = -1;
    AICommand.itemName = vehicleName;
    AICommand.selectedItemName1 = itemName;
    tVehicleData kind;
    if (FindVehicleData(vehicleName, kind) < 0)
        return false;
    if (UseFreeAIVehicle(farmersCenterCommand, AICommand, kind) != ecNone)
        return false;
    // Sets how long CheckTerritories leaves the field alone: 60 to 69 days after a harvest order,
    // one day after other work, no wait after ploughing. A refused order returns earlier and
    // leaves the date as it was, so it is tried again on the next run.
    switch (farmersCenterCommand) {
    case fccHarvestMechanical: territory.properties.lastAITime = GameState.gameDate + 60 + Random(10); break;
    case fccPlough: break;
    default: territory.properties.lastAITime = GameState.gameDate + 1; break;
    }
    return true;
}

void TAI::CheckTerritories()
{
    for (TTerritory* territory : FTerritoriesList) {
        tTerritoryProperties& p = territory->properties;
        // Watering comes before the busy test, so a field is watered even while a vehicle works
        // it. A value of 8 rises to 33.
        if (p.AverageSoilRainValue() <= 10) {
            p.SetAverageSoilRainValue(p.AverageSoilRainValue() + 25);
            ChangeAIMoney(territory->GetWateringPrice(), 0);
            p.isWateredToday = true;
        }
        if (p.isBusy)
            continue;
        // The first ploughing ignores the waiting date but needs at least one crop worth growing.
        // The flag is set on success, so a refused order is repeated.
        if (!p.isFirsPlowing && !FPlantNameList.empty()) {
            if (OrderVehicle(*territory, kPlough, fccPlough, ""))
                p.isFirsPlowing = true;
        }
        if (!(GameState.gameDate > p.lastAITime))
            continue;
        switch (p.TerritoryButtonState()) {
        case tbsNone:
        case tbsPlowing: {
            tPlantData last;
            // A field without a known last crop gets no order here; its first ploughing is ordered
            // above.
            if (GetPlantDataByName(p.plantNameLast, last) < 0)
                break;
            // A growPhase[2] of 0 allows ploughing in any month; otherwise it must be the current
            // month, and the field is looked at again after a day.
            if (last.growPhase[2] == 0 || last.growPhase[2] == MonthOf(GameState.gameDate))
                OrderVehicle(*territory, kPlough, fccPlough, "");
            else
                p.lastAITime = GameState.gameDate + 1;
            break;
        }
        case tbsFertilizer:
            // Fertilizer lasts through day 180. Within that time the state moves straight to
            // sowing, which the next run picks up.
            if (DaysBetween(GameState.gameDate, p.fertilizedLast) <= 180)
                p.SetTerritoryButtonState(tbsSowing);
            else
                OrderVehicle(*territory, kFertilizer, fccFertilize_stage2, "[FERTILIZER SYNTHETIC MEDIUM]");
            break;
        case tbsSowing: {
            tVehicleData planter;
            if (FindVehicleData(kPlanter, planter) < 0)
                break;
            // The crop is drawn when the field has none yet and is then kept in plantNameLast, so
            // later sowings here repeat it.
            if (p.plantNameLast.Empty()) {
                RefreshPlantNameList();
                if (!FPlantNameList.empty()) {
                    const std::string& crop = FPlantNameList[static_cast<std::size_t>(
                        Random(static_cast<std::int32_t>(FPlantNameList.size())))];
                    p.plantName = crop;
                    p.plantNameLast = crop;
                }
            }
            if (!p.plantNameLast.Empty())
                OrderVehicle(*territory, kPlanter, fccSow_stage2, p.plantNameLast.Str());
            break;
        }
        case tbsBloom:
            if (!p.isSprayedPhase1)
                OrderVehicle(*territory, kSprayer, fccSpray1_stage2, "[SPRAY SYNTHETIC SMALL]");
            break;
        case tbsRipen:
            if (!p.isSprayedPhase2)
                OrderVehicle(*territory, kSprayer, fccSpray2_stage2, "[SPRAY SYNTHETIC SMALL]");
            break;
        case tbsHarvestable:
            if (p.isHarvestable)
                OrderVehicle(*territory, kHarvester, fccHarvestMechanical, "");
            break;
        default: break;
        }
    }
}

void TAI::CheckPens()
{
    for (TBuilding* pen : FPenList) {
        tAnimalProperties& herd = pen->buildingProperties.animalProperties;
        if (herd.animalName.Empty()) {
            // Content without large animals leaves the pens empty.
            if (FAnimalNameList.empty())
                continue;
            const std::size_t pick =
                static_cast<std::size_t>(Random(static_cast<std::int32_t>(FAnimalNameList.size())));
            pen->BuyAnimalToPen(FAnimalNameList[pick]);
        } else if (herd.foodAndWaterBuffer < 4) {
            // A buffer below 4 is set to 14, not raised by 14, and no money is booked for it here.
            herd.foodAndWaterBuffer = 14;
        }
    }
}

void TAI::CheckStorage()
{
    if (!StorageListAI)
        return;
    // Runs backwards because Delete moves the later lots down; going forwards would skip one after
    // each deletion.
    for (std::int32_t i = StorageListAI->Count() - 1; i >= 0; --i) {
        TStorageItem* lot = StorageListAI->GetItem(i);
        tStorageItemProperties& p = lot->properties;
        // Five units of first-class goods are held back: of 12, 7 are sold, while a lot of 4 gives
        // -1 and is passed over below.
        long double sold = p.quality == qFirstClass ? p.quantity - 5 : p.quantity;
        const TBuilding* pen =
            p.assignedToBuilding >= 0 && BuildingList ? BuildingList->GetItemByID(p.assignedToBuilding) : nullptr;
        // A lot that belongs to a pen follows the herd instead: sold whole in evolve state 2,
        // otherwise not at all, whatever its quality.
        if (pen)
            sold = pen->buildingProperties.animalProperties.EvolveState() == 2 ? p.quantity : 0;
        if (!(sold > 0))
            continue;
        if (const TMarketItem* entry = Market ? Market->GetMarketItemFromStorageItem(lot) : nullptr)
            ChangeAIMoney(static_cast<std::int32_t>(Round(static_cast<double>(entry->properties.sellPrice * sold))), 1);
        p.quantity -= sold;
        // The herd follows its lot: a whole sale leaves the pen empty.
        if (pen)
            SetPenAnimalsFromLot(p.assignedToBuilding, p.quantity);
        // Comes last because p refers to the lot's own properties and must not be used once the
        // lot is deleted.
        if (p.quantity <= 0)
            StorageListAI->Delete(i);
    }
}

// The marker before a district tells the reader whether a record follows, so unopened places take
// four bytes each.
void TAI::ToStream(TStream& stream) const
{
    stream.WriteInt32(static_cast<std::int32_t>(kAIPropertiesSize));
    WriteRecord(stream, properties);
    for (std::int32_t x = 0; x < kGridSize; ++x) {
        for (std::int32_t y = 0; y < kGridSize; ++y) {
            const TDistrict* district = District(x, y);
            stream.WriteInt32(district ? 1 : 0);
            if (district)
                district->ToStream(stream);
        }
    }
    stream.WriteInt32(static_cast<std::int32_t>(FTerritoriesList.size()));
    for (const TTerritory* territory : FTerritoriesList)
        stream.WriteInt32(territory->properties.ID);
    stream.WriteInt32(static_cast<std::int32_t>(FPenList.size()));
    for (const TBuilding* pen : FPenList)
        stream.WriteInt32(pen->buildingProperties.ID);
}

// Everything is read and checked in local variables first. A throw on the way leaves the farmer as
// it was, with the stream alone moved on.
void TAI::FromStream(TStream& stream)
{
    if (stream.ReadInt32() != kAIPropertiesSize)
        throw EStreamError("computer farmer: the properties are not 68 bytes");
    tAIProperties read = ReadRecord<tAIProperties>(stream);
    std::array<std::array<std::unique_ptr<TDistrict>, kGridSize>, kGridSize> districts;
    for (auto& column : districts) {
        for (auto& cell : column) {
            const std::int32_t present = stream.ReadInt32();
            if (present != 0 && present != 1)
                throw EStreamError("computer farmer: a district marker is neither 0 nor 1");
            if (present == 1) {
                // The corner 0, 0 is a placeholder that the record overwrites.
                cell = std::make_unique<TDistrict>(0, 0);
                cell->FromStream(stream);
            }
        }
    }
    std::vector<std::int32_t> territoryIDs(static_cast<std::size_t>(ReadCount(stream, 4)));
    for (std::int32_t& id : territoryIDs)
        id = stream.ReadInt32();
    std::vector<std::int32_t> penIDs(static_cast<std::size_t>(ReadCount(stream, 4)));
    for (std::int32_t& id : penIDs)
        id = stream.ReadInt32();
    if (read.ActDistPosX < 0 || read.ActDistPosX >= kGridSize || read.ActDistPosY < 0 || read.ActDistPosY >= kGridSize)
        throw EStreamError("computer farmer: the current district lies outside the grid");

    properties = read;
    FDistrictArray = std::move(districts);
    FTerritoriesList.clear();
    // An ID that the world's list does not know is dropped, so no null pointer gets into the lists
    // that CheckTerritories and CheckPens walk through.
    for (std::int32_t id : territoryIDs) {
        if (TTerritory* territory = TerritoryList ? TerritoryList->GetItemByID(id) : nullptr)
            FTerritoriesList.push_back(territory);
    }
    FPenList.clear();
    for (std::int32_t id : penIDs) {
        if (TBuilding* pen = BuildingList ? BuildingList->GetItemByID(id) : nullptr)
            FPenList.push_back(pen);
    }
    // The animal names are not in the save, so they are rebuilt from the catalogue for the pens to
    // choose from.
    RefreshAnimalNameList();
}

} // namespace quorvane
