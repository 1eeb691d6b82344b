#include "shell/MidGameScenario.h"

#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UVehicles.h"
#include "core/rtl/DateUtils.h"
#include "simulation/CatalogueUnlocks.h"
#include "simulation/FarmersCentreDeals.h"
#include "simulation/GameClock.h"
#include "simulation/MarketDeals.h"
#include "simulation/TerritoryDeals.h"
#include "shell/HeadlessGame.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace quorvane {

namespace {

constexpr std::int32_t kFields = 40;
constexpr std::int32_t kFieldWidth = 12;
constexpr std::int32_t kFieldHeight = 8;
// The farmer's district grid reaches up to row 96; the player stays north of it.
constexpr std::int32_t kLastPlayerRow = 93;
constexpr std::int32_t kStartingCapital = 2500000;
constexpr std::uint8_t kOtherIncome = 16;
constexpr std::uint8_t kMarketSales = 3;
constexpr std::uint8_t kVehicleExpense = 11;
constexpr std::uint8_t kBuildingExpense = 12;
constexpr long double kPlantStock = 400;

constexpr std::array<const char*, 5> kCrops = {"WHEAT", "BARLEY", "CORN", "POTATO", "SOYBEAN"};
constexpr std::array<const char*, 5> kVehicleKinds = {"PLOUGH", "FERTILIZER", "PLANTER GREEN", "HARVESTER", "SPRAYER"};

struct tPenPlan {
    const char* building;
    const char* animal;
};
constexpr std::array<tPenPlan, 10> kPens = {{{"PEN FOR LARGE ANIMALS MEDIUM", "COW"},
                                             {"PEN FOR MEDIUM ANIMALS MEDIUM", "SHEEP"},
                                             {"PEN FOR SMALL ANIMALS MEDIUM", "CHICKEN"},
                                             {"PEN FOR LARGE ANIMALS MEDIUM", "COW"},
                                             {"PEN FOR MEDIUM ANIMALS MEDIUM", "PIG"},
                                             {"PEN FOR SMALL ANIMALS MEDIUM", "TURKEY"},
                                             {"PEN FOR MEDIUM ANIMALS MEDIUM", "GOAT"},
                                             {"PEN FOR LARGE ANIMALS MEDIUM", "BULL"},
                                             {"PEN FOR MEDIUM ANIMALS MEDIUM", "SHEEP"},
                                             {"PEN FOR SMALL ANIMALS MEDIUM", "CHICKEN"}}};

struct tPlantPlan {
    const char* building;
    const char* raw;
    const char* product;
};
constexpr std::array<tPlantPlan, 5> kPlants = {{{"PROCESSING MILL MEDIUM", "WHEAT", "FLOUR"},
                                                {"PROCESSING JUICE MEDIUM", "APPLE", "APPLE JUICE"},
                                                {"PROCESSING PASTEURISATION MEDIUM", "MILK", "PASTEURISED MILK"},
                                                {"PROCESSING CANNERY MEDIUM", "CORN", "CANNED CORN"},
                                                {"PROCESSING PRESS AND SORTING MEDIUM", "POTATO", "SORTED POTATOES"}}};

// Storage first, for the first harvests; garages as the fleet grows.
struct tBuildingPlan {
    std::int32_t day;
    const char* building;
};
constexpr std::array<tBuildingPlan, 9> kBuildings = {{{0, "SILO LARGE"},
                                                      {0, "WAREHOUSE LARGE"},
                                                      {0, "WAREHOUSE COOLED LARGE"},
                                                      {0, "GARAGE LARGE"},
                                                      {90, "SILO LARGE"},
                                                      {120, "WAREHOUSE LARGE"},
                                                      {150, "WAREHOUSE COOLED LARGE"},
                                                      {180, "GARAGE LARGE"},
                                                      {360, "GARAGE LARGE"}}};

// The fleet in the order bought: four vehicles and a farm worker a round, small ones first.
std::vector<std::string> FleetPlan()
{
    std::vector<std::string> names;
    for (std::int32_t v = 0; v < 40; ++v) {
        names.push_back(std::string(kVehicleKinds[static_cast<std::size_t>(v) % kVehicleKinds.size()]) +
                        (v < 20 ? " SMALL" : " MEDIUM"));
        if (v % 4 == 3)
            names.emplace_back("SEASONAL WORKER");
    }
    return names;
}

// The first free plot of the size north of the farmer's districts, a cell clear all round.
bool FindPlot(std::int32_t width, std::int32_t height, tMapCoordinate& at)
{
    const std::int32_t lastX = MissionData->MapSizeX - width - 2;
    const std::int32_t lastY = std::min(kLastPlayerRow, MissionData->MapSizeY - 2) - height;
    for (std::int32_t y = 2; y <= lastY; ++y)
        for (std::int32_t x = 2; x <= lastX; ++x)
            if (IsAreaFreeForPlacement(x - 1, y - 1, x + width, y + height, false, false)) {
                at = {x, y, -1};
                return true;
            }
    return false;
}

// What the player buys is unlocked first, as in the farmers centre; the stars come with the
// scenario as its capital does, so the player's own stars stay the game's.
void Unlock(tFarmersCenterMainCategory category, const std::string& name)
{
    UnlockEntry(category, name, tUnlockStars::given);
}

TBuilding* BuildForPlayer(const std::string& shortName)
{
    tBuildingData definition;
    const std::string key = "[BUILDING " + shortName + "]";
    tMapCoordinate at;
    if (FindBuildingData(key, definition) < 0 || !FindPlot(definition.widthOnMap, definition.heightOnMap, at) ||
        !ChangeMoney(definition.price, 0, kBuildingExpense, false))
        return nullptr;
    tCommand command;
    command.itemName = key;
    command.fromPos = at;
    command.toPos = {at.X + definition.widthOnMap - 1, at.Y + definition.heightOnMap - 1, -1};
    command.selectedItemCost1 = definition.price;
    TBuilding* building = BuildingList->AddNewBuilding(command, definition, otOwnBought);
    if (building) {
        Unlock(mcBuildings, key);
        AddAchievementProgress(
            building->buildingProperties.buildingType == sbBuildings_AnimalRelated ? actPen : actBuilding, 1);
    }
    return building;
}

TTerritory* TakeField(std::int32_t index)
{
    tMapCoordinate at;
    if (!FindPlot(kFieldWidth, kFieldHeight, at))
        return nullptr;
    const auto soil = static_cast<std::int32_t>(GetAverageSoilNutrient(at, kFieldWidth, kFieldHeight));
    // Every other field is rented, its rent paid daily by the game.
    const bool rented = index % 2 == 1;
    const std::int32_t price = CalculateLandPrice(rented ? 0 : 1, soil, kFieldWidth, kFieldHeight);
    return rented ? RentLand(at, kFieldWidth, kFieldHeight, price) : BuyLand(at, kFieldWidth, kFieldHeight, price);
}

// The farmers centre rents farm workers for a job only: the scenario's seasonal workers are its
// own, bought into the fleet at their price.
void BuySeasonalWorker(const tFarmWorkerData& worker)
{
    if (!ChangeMoney(worker.price, 0, kVehicleExpense, false))
        return;
    tCommand command;
    command.itemName = worker.farmWorkerName;
    VehicleList->AddNewWorker(command, worker, otOwnBought);
    Unlock(mcFarmWorkers, worker.farmWorkerName);
}

// A vehicle bought as the farmers centre sells it in free shopping, or a seasonal worker; its
// kind unlocked.
void BuyIntoFleet(const std::string& name)
{
    if (const tVehicleData* vehicle = FindVehicleDefinition(FixedString("[VEHICLE " + name + "]"))) {
        const tFarmersCenterCommandParams freeShopping;
        tCommand command;
        if (BuyVehicle(freeShopping, command, vehicle->vehicleName, vehicle->price) == tShopDeal::done)
            Unlock(mcVehicles, vehicle->vehicleName);
    } else if (const tFarmWorkerData* worker = FindFarmWorkerDefinition(FixedString("[FARM WORKER " + name + "]"))) {
        BuySeasonalWorker(*worker);
    }
}

// A herd for the pen, its kind unlocked.
void BuyHerd(TBuilding& pen, const char* animal)
{
    const std::string key = std::string("[ANIMAL ") + animal + "]";
    if (pen.BuyAnimalToPen(key))
        Unlock(mcAnimals, key);
}

// A job for the field with the fleet's small machine of the kind, else its medium one; the
// seed, fertilizer or spray the job uses (of the category) is unlocked once it is given.
bool OrderJob(const TTerritory& field, tFarmersCenterCommand job, const std::string& kind,
              tFarmersCenterMainCategory category, const std::string& item)
{
    for (const char* size : {" SMALL", " MEDIUM"})
        if (OrderFleetJob(field, job, kind + size, item) == ecNone) {
            if (!item.empty())
                Unlock(category, item);
            return true;
        }
    return false;
}

// The field's next job as its state asks for it, with the fleet's small machines.
void WorkField(const TTerritory& field, const std::string& crop)
{
    const tTerritoryProperties& p = field.properties;
    if (p.isBusy)
        return;
    switch (p.TerritoryButtonState()) {
    case tbsNone:
    case tbsPlowing: OrderJob(field, fccPlough, "PLOUGH", mcNone, ""); break;
    case tbsFertilizer:
        OrderJob(field, fccFertilize_stage2, "FERTILIZER", mcFertilizers, "[FERTILIZER SYNTHETIC MEDIUM]");
        break;
    case tbsSowing: OrderJob(field, fccSow_stage2, "PLANTER GREEN", mcPlants, "[PLANT " + crop + "]"); break;
    case tbsBloom:
    case tbsRipen: {
        const bool first = p.TerritoryButtonState() == tbsBloom;
        if (!(first ? p.isSprayedPhase1 : p.isSprayedPhase2))
            OrderJob(field, first ? fccSpray1_stage2 : fccSpray2_stage2, "SPRAYER", mcSpray, "[SPRAY SYNTHETIC SMALL]");
        break;
    }
    case tbsHarvestable:
        if (p.isHarvestable)
            OrderJob(field, fccHarvestMechanical, "HARVESTER", mcNone, "");
        break;
    default: break;
    }
}

bool IsPlantRawLot(const std::vector<TBuilding*>& plants, std::int32_t lotID)
{
    return std::any_of(plants.begin(), plants.end(), [lotID](const TBuilding* plant) {
        return plant->buildingProperties.productionPlantProperties.rawMaterialStorageItemID == lotID;
    });
}

// The goods the month's sale takes, booked whole on the market's sell page: every free lot of
// the player but the plants' raw material and the herds. False when there is none.
bool BookGoodsForSale(const std::vector<TBuilding*>& plants)
{
    bool booked = false;
    for (std::int32_t i = 0; i < StorageList->Count(); ++i) {
        tStorageItemProperties& lot = StorageList->GetItem(i)->properties;
        if (lot.isHidden || lot.assignedToBuilding != -1 || lot.storageType > 2 || lot.quantity <= 0 ||
            StorageList->GetItem(i)->contractedItems.Count() > 0 || IsPlantRawLot(plants, lot.FID))
            continue;
        lot.bookedQuantity = lot.quantity;
        booked = true;
    }
    return booked;
}

// A plant whose raw material runs short is stocked anew from the market and started again.
void StockPlant(TBuilding& plant, const tPlantPlan& plan)
{
    const tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    TStorageItem* raw = nullptr;
    if (p.FActive && StorageList->GetStorageItemByID(p.rawMaterialStorageItemID, raw) >= 0 &&
        raw->properties.quantity > 100)
        return;
    if (ChangeMoney(static_cast<std::int32_t>(kPlantStock * 10), 0, kMarketSales, false))
        SetUpProduction(plant, plan.raw, kPlantStock, plan.product, 1);
}

// The month's care of a pen: a worn fence mended, a herd that has gone replaced.
void CarePen(TBuilding& pen, const tPenPlan& plan)
{
    const tAnimalProperties& herd = pen.buildingProperties.animalProperties;
    if (herd.FFenceQuality < 50)
        pen.RepairFence();
    if (herd.ActualNumberOfAnimals() == 0) {
        pen.ClearPen();
        BuyHerd(pen, plan.animal);
    }
}

// The month's business: goods sold, plants stocked, pens cared for.
void MonthlyBusiness(const std::vector<TBuilding*>& plants, const std::vector<TBuilding*>& pens)
{
    if (BookGoodsForSale(plants))
        SellBookedGoods(*StorageList);
    for (std::size_t i = 0; i < plants.size(); ++i)
        StockPlant(*plants[i], kPlants[i]);
    for (std::size_t i = 0; i < pens.size(); ++i)
        CarePen(*pens[i], kPens[i]);
}

// Ticks until the daily work of the next date has run; a warning that slows the game down is
// answered by speeding it up again, as a player does. False when the game has ended.
bool PlayDayAtFullSpeed(THeadlessGame& game)
{
    const TDateTime next = DateOf(GameState.gameDate) + 1;
    while (!game.GameEndShown()) {
        game.Tick();
        GameState.gameSpeed = kSpeedFastest;
        if (DateOf(GameState.gameDate) >= next && !NewDayUpdatePending)
            return true;
    }
    return false;
}

} // namespace

tErrorCode OrderFleetJob(const TTerritory& field, tFarmersCenterCommand job, const std::string& name,
                         const std::string& item)
{
    tFarmersCenterCommandParams params;
    params.command = job;
    tCommand command;
    command.selectedTerritoryID = field.properties.ID;
    command.selectedItemName1 = item;
    tErrorCode result = ecNoFreeVehicle;
    const tVehicleData* vehicle = FindVehicleDefinition(FixedString("[VEHICLE " + name + "]"));
    const tFarmWorkerData* worker =
        vehicle ? nullptr : FindFarmWorkerDefinition(FixedString("[FARM WORKER " + name + "]"));
    for (const tOwnerType owner : {otOwnBought, otOwnRented}) {
        if (vehicle)
            result = VehicleList->UseFreeVehicle(params, command, *vehicle, owner);
        else if (worker)
            result = VehicleList->UseFreeWorker(params, command, *worker, owner);
        else
            result = ecOther;
        if (result != ecNoFreeVehicle)
            break;
    }
    if (result == ecNone && GameState.gameSpeed == kSpeedFastest)
        VehicleList->FinishAllVehiclesWork();
    return result;
}

std::int32_t SetUpProduction(TBuilding& plant, const std::string& raw, long double tonnes, const std::string& product,
                             long double changeRate)
{
    if (!plant.storageListBuf)
        return -1;
    const std::string rawName = "[PRODUCT " + raw + "]";
    std::int32_t lot = plant.storageListBuf->AddProductToStorage(rawName, 0, tonnes, qFirstClass, false, -1, false);
    if (lot == -1) {
        // The tonnes went into the lot of the same goods already stored.
        std::vector<TStorageItem*> lots;
        plant.storageListBuf->GetStorageItemsByData(FixedString(rawName), qFirstClass, false, lots, true);
        const auto stored = std::find_if(lots.begin(), lots.end(), [](const TStorageItem* l) {
            return !l->properties.isHidden && l->properties.assignedToBuilding == -1;
        });
        if (stored != lots.end())
            lot = (*stored)->properties.FID;
    }
    // The choices the window makes, with the caller's change rate in place of the catalogue's.
    tProductionPlantProperties& p = plant.buildingProperties.productionPlantProperties;
    if (!PickProductionRawMaterial(plant, lot))
        p.rawMaterialStorageItemID = -1;
    PickProductionProduct(plant, "[PRODUCT " + product + "]");
    p.changeRate = changeRate;
    SetProductionChoice(plant, true);
    CloseProductionChoice(plant);
    return lot;
}

bool BuildMidGameScenario(THeadlessGame& game, std::uint64_t seed, std::string& error)
{
    tHeadlessGameSetup setup;
    setup.seed = seed;
    return BuildMidGameScenario(game, setup, error);
}

TMidGamePlayer::TMidGamePlayer() : fleet_(FleetPlan())
{
    ChangeMoney(kStartingCapital, 1, kOtherIncome, false);
}

bool TMidGamePlayer::PlayDay(THeadlessGame& game)
{
    for (const tBuildingPlan& plan : kBuildings)
        if (plan.day == day_)
            BuildForPlayer(plan.building);
    // A field every 17 days, a vehicle every 14, a pen every 40 and a plant every 60.
    if (day_ % 17 == 5 && static_cast<std::int32_t>(fields_.size()) < kFields)
        if (TTerritory* field = TakeField(static_cast<std::int32_t>(fields_.size())))
            fields_.push_back(field);
    if (day_ % 14 == 1 && static_cast<std::size_t>(day_ / 14) < fleet_.size())
        BuyIntoFleet(fleet_[static_cast<std::size_t>(day_ / 14)]);
    if (day_ % 40 == 30 && static_cast<std::size_t>(day_ / 40) < kPens.size()) {
        const tPenPlan& plan = kPens[static_cast<std::size_t>(day_ / 40)];
        if (TBuilding* pen = BuildForPlayer(plan.building)) {
            pen->buildingProperties.animalProperties.isAutoFodderOn = true;
            BuyHerd(*pen, plan.animal);
            pens_.push_back(pen);
        }
    }
    if (day_ % 60 == 59 && static_cast<std::size_t>(day_ / 60) < kPlants.size())
        if (TBuilding* plant = BuildForPlayer(kPlants[static_cast<std::size_t>(day_ / 60)].building))
            plants_.push_back(plant);
    if (DayOf(GameState.gameDate) == 1)
        MonthStart();
    for (std::size_t i = 0; i < fields_.size(); ++i)
        WorkField(*fields_[i], kCrops[i % kCrops.size()]);
    ++day_;
    return PlayDayAtFullSpeed(game);
}

void TMidGamePlayer::MonthStart()
{
    MonthlyBusiness(plants_, pens_);
}

bool BuildMidGameScenario(THeadlessGame& game, const tHeadlessGameSetup& view, std::string& error)
{
    tHeadlessGameSetup setup = view;
    setup.country = "AUSTRALIA";
    setup.difficulty = 1;
    setup.freePlay = false;
    setup.tutorial = false;
    if (!game.Start(setup, error))
        return false;
    // The monthly autosaves of the two years change nothing in the game and would take most of
    // the time; the game saves again from the next month on.
    struct tAutosaveBack {
        bool autosave = std::exchange(MonthlyAutosave, false);
        ~tAutosaveBack() { MonthlyAutosave = autosave; }
    } autosaveBack;
    TMidGamePlayer player;
    for (std::int32_t day = 0; day < kMidGameDays; ++day) {
        if (!player.PlayDay(game)) {
            error = "the game ended on day " + std::to_string(day);
            return false;
        }
        game.TakeLines();
    }
    // Everything goes on working from here.
    player.MonthStart();
    return true;
}

tMidGameFigures CountMidGameFigures()
{
    tMidGameFigures f;
    if (TerritoryList) {
        f.playerFields = TerritoryList->GetCntByOwner(false);
        f.farmerFields = TerritoryList->GetCntByOwner(true);
    }
    f.playerVehicles = VehicleList ? VehicleList->Count() : 0;
    f.farmerVehicles = VehicleListAI ? VehicleListAI->Count() : 0;
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding& b = *BuildingList->GetItem(i);
        const tBuildingProperties& p = b.buildingProperties;
        const std::int32_t animals = p.animalProperties.ActualNumberOfAnimals();
        f.animals += p.buildingType == sbBuildings_AnimalRelated ? animals : 0;
        if (!b.IsPlayers())
            continue;
        ++f.playerBuildings;
        f.stockedPens += p.buildingType == sbBuildings_AnimalRelated && animals > 0 ? 1 : 0;
        f.runningPlants += p.buildingType == sbBuildings_Production && p.productionPlantProperties.FActive ? 1 : 0;
    }
    for (std::int32_t i = 0; AchievementList && i < AchievementList->Count(); ++i)
        if (AchievementTable[static_cast<std::size_t>(i)].kind == actPlant) {
            f.harvests = static_cast<std::int32_t>(AchievementList->GetItem(i)->properties.rewardData);
            break;
        }
    return f;
}

} // namespace quorvane
