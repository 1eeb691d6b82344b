/*
 * Carries out the steps a scenario asks for on the live game and prints what came of them as plain
 * text lines. The functions share no state of their own: they read and change the game's global
 * lists and records, such as GameState, BuildingList, VehicleList, Contracts and AI, so those must
 * be set up before a call. Wishes arrive in tOptions, results go to stdout, and a few setup
 * failures go to stderr. Buildings and fleet have to be placed before the jobs, production
 * settings and pen actions that look them up; the Print functions only read the state reached so
 * far.
 */
#include "ScenarioActions.h"

#include "core/UAnimals.h"
#include "core/GfxImages.h"
#include "core/DefinitionRecords.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/MathUtils.h"
#include "screens/GameWindows.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "simulation/UGameProcedures.h"
#include "shell/MidGameScenario.h"
#include "simulation/TerritoryDeals.h"
#include "simulation/UAI.h"
#include "simulation/UBuildings.h"
#include "simulation/UContracts.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UStorage.h"
#include "simulation/UVehicles.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::scenario {

namespace {

// Value 5 has no case of its own, so it prints as "unknown" like anything above 6.
const char* WeatherName(std::uint8_t type)
{
    switch (type) {
    case 0: return "sunny";
    case 1: return "partly-cloudy";
    case 2: return "cloudy";
    case 3: return "rain";
    case 4: return "heavy-rain";
    case 6: return "snow";
    default: return "unknown";
    }
}

// The names are indexed by the numeric value of the status, so their order must follow the enum: 0
// gives "none", 7 gives "collected". The comparison with csAchievementClosed keeps a larger value
// from reading past the table, and a new status needs a name here as well as a new bound.
const char* StatusName(tContractStatus status)
{
    static constexpr const char* kNames[] = {"none",    "offer",       "active",  "failed",
                                             "success", "achievement", "reached", "collected"};
    return status <= csAchievementClosed ? kNames[status] : "unknown";
}

// The tool's fleet, placed without its price as its buildings are: the vehicle or farm worker
// named as in "[VEHICLE NAME]" or "[FARM WORKER NAME]" in the garage, bought or rented; a bought
// vehicle counts towards the vehicle achievements, as the buildings the tool places count. Its
// id, or -1 for an unknown name.
std::int32_t PlaceInFleet(const std::string& name, tOwnerType owner)
{
    tCommand command;
    // Vehicles are searched before workers, so a name known to both lists yields the vehicle. The
    // name is wrapped first: "X" is looked up as "[VEHICLE X]".
    if (const tVehicleData* vehicle = FindVehicleDefinition(FixedString("[VEHICLE " + name + "]"))) {
        command.itemName = vehicle->vehicleName;
        const std::int32_t id = VehicleList->AddNewVehicle(command, *vehicle, owner);
        if (owner == otOwnBought)
            AddAchievementProgress(actVehicle, 1);
        return id;
    }
    if (const tFarmWorkerData* worker = FindFarmWorkerDefinition(FixedString("[FARM WORKER " + name + "]"))) {
        command.itemName = worker->farmWorkerName;
        return VehicleList->AddNewWorker(command, *worker, owner);
    }
    return -1;
}

} // namespace

// Roads are laid before any path is searched, so every path below is found on the map with the new
// roads in place. A refused road is only reported and does not stop the rest.
void RoadsAndPaths(const tOptions& o)
{
    for (const tOptions::tCellPair& road : o.roads) {
        // Entry 1 of the road list serves as tarmac and entry 0 as dirt, so the order of that list
        // matters here.
        const tRoadData& kind = RoadDataList.at(road.tarmac ? 1 : 0);
        const bool laid = BuildRoadBetween(road.from, road.to, kind, false);
        std::printf("road %d,%d -> %d,%d %s %s\n", road.from.X, road.from.Y, road.to.X, road.to.Y,
                    road.tarmac ? "tarmac" : "dirt", laid ? "laid" : "refused");
    }
    for (const tOptions::tCellPair& path : o.paths) {
        // The clock is read right before and right after the search, so the printed time leaves
        // out the formatting of the cells below.
        const auto started = std::chrono::steady_clock::now();
        const auto list = FindWayPath(path.from, path.to, false);
        const double micros =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
        std::string cells;
        // Each point is added as x,y:direction with a leading space, for example " 3,4:2". An
        // empty list leaves the string empty and the line ends after points=0.
        for (std::int32_t i = 0; i < list->Count(); ++i) {
            const tMapCoordinate& c = list->Items(i)->baseProperties.mapPos;
            cells += fmt::format(" {},{}:{}", c.X, c.Y, c.D);
        }
        std::printf("path %d,%d -> %d,%d points=%d%s\n", path.from.X, path.from.Y, path.to.X, path.to.Y, list->Count(),
                    cells.c_str());
        std::printf("time path=%.1fus\n", micros);
    }
}

// Pads with zeros to a fixed width, so 7 March 2024 becomes 2024-03-07 and the dates in the output
// line up and sort as text.
std::string DateText(TDateTime date)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

// Builds the day's line from the climate list, where entry 0 is read as today and entry 1 as
// tomorrow. With an empty list both weather and forecast read "none"; with a single entry only the
// forecast does.
std::string DayLine()
{
    const TDailyClimateList& days = MissionData->dailyClimate;
    std::string weather = "none";
    std::string forecast = "none";
    if (!days.empty()) {
        const tDayWeather& today = days[0].properties.data[1];
        weather = fmt::format("{} rain={} temp={}..{} sun={}", WeatherName(today.weatherType), today.rain,
                              today.tempMin, today.tempMax, today.sunshine);
    }
    if (days.size() > 1) {
        const tDailyClimateProperties& tomorrow = days[1].properties;
        // Each day holds two versions of its weather. Today's line above reads slot 1; tomorrow
        // shows slot 1 only if the accurate forecast was paid for and slot 0 otherwise, so the
        // printed forecast can differ from what the day then brings.
        const tDayWeather& shown = tomorrow.data[tomorrow.forecastPaidAccurate ? 1 : 0];
        forecast = fmt::format("{} {}..{}", WeatherName(shown.weatherType), shown.tempMin, shown.tempMax);
    }
    return fmt::format("{} weather={} forecast={} money={}", DateText(GameState.gameDate), weather, forecast,
                       GameState.money);
}

// Sums up one field: its warnings as a comma list, its soil averages and a count of its plants. It
// changes nothing, so it can be called at any point of a run.
std::string FieldLine(const TTerritory& field)
{
    const tTerritoryProperties& p = field.properties;
    std::string warnings;
    // The first name goes in bare and each later one with a comma before it, so shortage of water
    // plus frost gives "water,frost". An empty list is printed as "none" further down.
    const auto flag = [&warnings](bool on, const char* name) {
        if (on)
            warnings += warnings.empty() ? name : fmt::format(",{}", name);
    };
    flag(p.isWaterShortage, "water");
    flag(p.isSunShortage, "sun");
    flag(p.isFrost, "frost");
    flag(p.isBurnt, "burn");
    flag(p.isIll, "ill");
    flag(p.isHarvestable, "harvestable");
    int plants = 0;
    int shown = 0;
    // The bounds are half open: a field at X 10 with width 4 covers cells 10 to 13. Cells without
    // a plant are skipped.
    for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
        for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
            if (const TPlant* plant = PlantAt(x, y)) {
                ++plants;
                // Counts the plants whose own grow state matches that of the field. When shown is
                // lower than plants, some plants are not in step with the field's state.
                shown += plant->properties.growState == p.TerritoryGrowState() ? 1 : 0;
            }
    return fmt::format("  field state={} left={} gain={:.2f} quality={:.2f} water={:.2f} sun={:.2f} nutrient={:.2f} "
                       "warnings={} cost={:.2f} plants={} shown={}",
                       static_cast<int>(p.TerritoryGrowState()), p.daysLeftForNextState,
                       static_cast<double>(p.gainPercent), static_cast<double>(p.cropQuality),
                       static_cast<double>(p.AverageSoilRainValue()), static_cast<double>(p.AverageSoilSunValue()),
                       static_cast<double>(p.AverageSoilNutrientValue()), warnings.empty() ? "none" : warnings,
                       static_cast<double>(p.sumOfCost), plants, shown);
}

// Sows the whole field at once with no vehicle, job or cost involved, unlike the sowing ordered
// through OrderJob. Gain and quality start at 100, and the crop's name and sowing date are in
// place before the first cell is sown.
void SowField(TTerritory& field, const tPlantData& plant)
{
    tTerritoryProperties& p = field.properties;
    p.sowDate = GameState.gameDate;
    p.plantName = plant.plantName;
    p.gainPercent = 100;
    p.cropQuality = 100;
    for (std::int32_t x = p.territoryPos.X; x < p.territoryPos.X + p.territoryWidth; ++x)
        for (std::int32_t y = p.territoryPos.Y; y < p.territoryPos.Y + p.territoryHeight; ++y)
            field.Sow({x, y, 0});
    // Set last, once every cell of the field has been through Sow.
    p.growingStarted = true;
}

// Opens the helper's confirmation window without a click from a player and makes it the current
// GUIConfirm, replacing whatever that pointer held.
void OpenAdviceConfirmation()
{
    auto* confirm = GUIRoot->AddNew<TGUIpConfirm>(uint8_t{8}, nullptr, 1, GameImages->GetImage("gui_64x64"),
                                                  GameImages->GetImage("gui_buttons_48x32"), 0, 4,
                                                  TranslatedName("[GUI header confirmation]"), "", false);
    GUIConfirm = confirm;
    confirm->ID = 500;
    confirm->forceShow = true;
    confirm->NoButtonClick = MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick);
    confirm->SetOutText(TranslatedName("[GUI HELPER PERSON GET HELP DESC]") + " <br> " + TranslatedName("[COST]") +
                        " 500" + GetCurrencyName());
    // Yes gets the same handler as No, so either answer runs the same code and no separate action
    // hangs on accepting.
    confirm->SetYesButtonClick(MouseEventsHandler(&TGUIMouseEvents::GUImbConfirmNoClick));
}

// Places the listed vehicles and workers in order and stops at the first unknown name. Those
// placed before it stay in the fleet, so a false result leaves a partly filled garage.
bool JoinFleet(const tOptions& o)
{
    for (const tOptions::tVehicleBuy& buy : o.vehicles) {
        const std::int32_t id = PlaceInFleet(buy.name, buy.bought ? otOwnBought : otOwnRented);
        if (id < 0) {
            std::fprintf(stderr, "scenario: no vehicle or farm worker %s\n", buy.name.c_str());
            return false;
        }
        std::printf("vehicle %s %s id=%d\n", buy.name.c_str(), buy.bought ? "bought" : "rented", id);
    }
    return true;
}

// The one place where a job is handed to the fleet and logged; NextFarmJob and OrderListedJob both
// go through it. The item is the full bracketed name, or empty for a job that needs none. The
// result is passed on unchanged so the caller can react to a refusal.
tErrorCode OrderJob(const TTerritory& field, tFarmersCenterCommand job, const std::string& name,
                    const std::string& item)
{
    const tErrorCode result = OrderFleetJob(field, job, name, item);
    std::printf("job %s %s%s%s -> %s\n", DateText(GameState.gameDate).c_str(), name.c_str(), item.empty() ? "" : " ",
                item.c_str(),
                result == ecNone                             ? "given"
                : result == ecNoFreeVehicle                  ? "no free vehicle"
                : result == ecNoFreeSpaceInStorageForProduct ? "no storage room"
                                                             : "refused");
    return result;
}

// Turns the short item name of a listed job into the bracketed key of its kind and checks that it
// exists before ordering. Item "X" for sowing becomes "[PLANT X]", for either spray job "[SPRAY
// X]".
tErrorCode OrderListedJob(const TTerritory& field, const tOptions::tJob& job)
{
    if (job.item.empty())
        return OrderJob(field, job.job, job.name, "");
    std::string key;
    // Stays false for a job that takes no item, so an item given to ploughing, for example, is
    // reported as unknown and the job is not ordered.
    bool known = false;
    if (job.job == fccSow_stage2) {
        key = "[PLANT " + job.item + "]";
        known = FindPlantDefinition(FixedString(key)) != nullptr;
    } else if (job.job == fccFertilize_stage2) {
        key = "[FERTILIZER " + job.item + "]";
        tFertilizerData fertilizer;
        known = FindFertilizerData(key, fertilizer) >= 0;
    } else if (job.job == fccSpray1_stage2 || job.job == fccSpray2_stage2) {
        key = "[SPRAY " + job.item + "]";
        tSprayData spray;
        known = FindSprayData(key, spray) >= 0;
    }
    if (!known) {
        std::printf("job %s %s %s -> unknown item\n", DateText(GameState.gameDate).c_str(), job.name.c_str(),
                    job.item.c_str());
        // No order has been given at this point, so the fleet and the field are untouched.
        return ecOther;
    }
    return OrderJob(field, job.job, job.name, key);
}

// Moves a field through plough, fertilize, sow and harvest, one order per call at most. The caller
// keeps stage between calls, starting at 0, and calls again as time passes; true means an order
// went out in this call. False covers both "not yet" and "finished", and stage 4 tells the second
// from the first.
bool NextFarmJob(const TTerritory& field, const tPlantData& plant, int& stage)
{
    // One busy vehicle anywhere in the fleet, not just on this field, holds back the next job. The
    // steps therefore run strictly one after another.
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i)
        if (VehicleList->GetVehicle(i)->vehicleProperties.isBusy)
            return false;
    if (field.properties.isBusy)
        return false;
    // Indexed by stage, so the order of this list is the order of the work. Its length is the 4
    // that the test below and the end of the function use.
    static constexpr tFarmersCenterCommand kRun[] = {fccPlough, fccFertilize_stage2, fccSow_stage2,
                                                     fccHarvestMechanical};
    if (stage >= 4)
        return false;
    const tFarmersCenterCommand job = kRun[stage];
    const tGrowState state = field.properties.TerritoryGrowState();
    // The harvest waits for the ripe crop: a mature one brings only the share of its days so far,
    // nothing on its first.
    if (job == fccHarvestMechanical && state != gs_Harvestable && state != gs_Overripe)
        return false;
    // Each job needs one kind of vehicle. Sowing is split by the plant: base type 1 takes the tree
    // planter and other types take the planter for greens.
    const tFarmersCenterSubCategory wanted =
        job == fccPlough             ? sbVehicles_Plough
        : job == fccFertilize_stage2 ? sbVehicles_Fertilizer
        : job == fccSow_stage2       ? plant.plantBaseType == 1 ? sbVehicles_PlanterTree : sbVehicles_PlanterGreen
                                     : sbVehicles_HarvesterMechanical;
    // Only fertilizing and sowing carry an item. Fertilizing takes the first entry of the list,
    // and if the list is empty the job is ordered with no item.
    std::string item;
    if (job == fccFertilize_stage2 && !FertilizerDataList.empty())
        item = FertilizerDataList.front()->fertilizerName;
    if (job == fccSow_stage2)
        item = plant.plantName.Str();
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i) {
        const TVehicle* v = VehicleList->GetVehicle(i);
        if (v->vehicleProperties.FvehicleType != wanted)
            continue;
        const std::string key = v->vehicleProperties.vehicleName.Str();
        // The stage moves on before the order and whatever its result, so a refused job is logged
        // once and not tried again; the next call goes to the following step.
        ++stage;
        // Cuts the bare name out of the key: "[VEHICLE " is 9 characters and the closing bracket
        // is one more. For "[VEHICLE ABC]", 13 long, this takes 3 characters from position 9,
        // which gives "ABC".
        OrderJob(field, job, key.substr(9, key.size() - 10), item);
        return true;
    }
    std::printf("farm run: no vehicle for job %d\n", stage);
    // Without a fitting vehicle the whole run ends here, as later calls return at the stage test.
    // The steps after the missing one are not attempted.
    stage = 4;
    return false;
}

// Describes one vehicle on an indented line. A status beyond vsWorking prints as "?" so that the
// name table is not read past its end.
std::string VehicleLine(const TVehicle& v)
{
    static constexpr const char* kStatus[] = {"stop", "moving", "garage", "locked", "broken", "working"};
    const tVehicleProperties& p = v.vehicleProperties;
    // A bought vehicle waits in the garage on no cell until its first job takes it out.
    const tMapCoordinate& cell = v.baseProperties.mapPos;
    // The cell 0,0 with direction -1 stands for no place on the map; 0,0 with another direction is
    // still printed as a real cell.
    const bool placed = !(cell == tMapCoordinate{0, 0, -1});
    return fmt::format(
        "  vehicle {} {} {} cell={}{}{}", p.ID, p.vehicleName.Str(), p.Fstatus <= vsWorking ? kStatus[p.Fstatus] : "?",
        placed ? fmt::format("{},{}", cell.X, cell.Y) : "-", p.isBusy ? " busy" : "", p.isWorking ? " working" : "");
}

// Puts up all buildings first and sets up production afterwards, so a setting can refer to a plant
// from the same options. The first failure returns false and leaves what was already built
// standing.
bool PlaceBuildings(const tOptions& o)
{
    for (const tOptions::tBuildingPlace& place : o.buildings) {
        tBuildingData definition;
        const std::string key = "[BUILDING " + place.name + "]";
        tCommand command;
        command.itemName = key;
        command.fromPos = place.from;
        command.toPos = place.to;
        // This lookup also fills the definition, so it must come before the price is copied into
        // the command on the next line.
        const bool known = FindBuildingData(key, definition) >= 0;
        command.selectedItemCost1 = definition.price;
        const TBuilding* b =
            known ? BuildingList->AddNewBuilding(command, definition, place.ai ? otAIBought : otOwnBought) : nullptr;
        std::printf("building %s %s %d,%d -> %d,%d %s\n", place.name.c_str(), place.ai ? "ai" : "player", place.from.X,
                    place.from.Y, place.to.X, place.to.Y,
                    b ? fmt::format("id={}", b->buildingProperties.ID).c_str() : "unknown");
        if (!b)
            return false;
        // Only the player's buildings count towards achievements, and a pen counts for a different
        // one than the other types.
        if (!place.ai)
            AddAchievementProgress(
                b->buildingProperties.buildingType == sbBuildings_AnimalRelated ? actPen : actBuilding, 1);
    }
    for (const tOptions::tProductionSetting& setting : o.productions) {
        // The cell is turned into an id and the id into a building. The test below then demands a
        // production building that has its own storage before anything is set up on it.
        TBuilding* plant = BuildingList->GetItemByID(BuildingList->GetIDFromCoordinate(setting.x, setting.y));
        if (!plant || plant->buildingProperties.buildingType != sbBuildings_Production || !plant->storageListBuf) {
            std::fprintf(stderr, "scenario: no production plant stands on %d,%d\n", setting.x, setting.y);
            return false;
        }
        const std::int32_t lot =
            SetUpProduction(*plant, setting.raw, setting.tonnes, setting.product, setting.changeRate);
        std::printf("production %d,%d %s -> %s rate=%.3f lot=%d\n", setting.x, setting.y, setting.raw.c_str(),
                    setting.product.c_str(), static_cast<double>(setting.changeRate), lot);
        // The line above is printed even for lot -1, so the output shows which setting failed.
        if (lot == -1)
            return false;
    }
    return true;
}

// Totals the buildings of both sides in one pass and prints them as player/AI pairs, so
// "storage=2/1" means two on the first side and one on the AI's.
void PrintBuildings(std::int64_t runningCostsPaid)
{
    static constexpr const char* kTypes[] = {"town", "storage", "garage", "pen", "greenhouse", "production"};
    std::int32_t counts[2][6] = {};
    std::int32_t garages[2][3] = {};
    std::int64_t rounds = 0;
    long double produced = 0;
    std::int32_t stars = 0;
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding& b = *BuildingList->GetItem(i);
        const tBuildingProperties& p = b.buildingProperties;
        // Side 1 is the AI's, rented or bought. Every other owner value falls to side 0, which is
        // therefore wider than just what the player bought.
        const int side = p.BuildingOwner() == otAIRented || p.BuildingOwner() == otAIBought ? 1 : 0;
        // Types above 5 are folded into the last column, so they are counted as "production"
        // instead of writing outside the array.
        ++counts[side][std::min<int>(p.buildingType, 5)];
        stars += p.CollectedStars();
        if (p.buildingType == sbBuildings_Garage) {
            tBuildingData definition;
            if (FindBuildingData(p.buildingDataItemName.Str(), definition) >= 0)
                garages[side][std::min<int>(definition.garageType, 2)] += p.capacity;
        }
        if (p.buildingType == sbBuildings_Production) {
            // A plant's rounds are rebuilt from its stars, taken as 50 rounds each, plus the count
            // towards the next one: 2 stars and a counter of 7 give 107.
            rounds += 50 * p.CollectedStars() + p.starDividerCnt;
            produced += p.productionPlantProperties.producedQuantity;
        }
    }
    std::string line = "buildings";
    for (int type = 0; type < 6; ++type)
        line += fmt::format(" {}={}/{}", kTypes[type], counts[0][type], counts[1][type]);
    std::printf("%s\n", line.c_str());
    // The storage lists may be null, in which case "none" is printed in place of the three
    // capacities.
    const auto capacity = [](const std::unique_ptr<TStorageList>& list) {
        return list ? fmt::format("{},{},{}", list->StorageCapacity[0], list->StorageCapacity[1],
                                  list->StorageCapacity[2])
                    : std::string("none");
    };
    std::printf("capacity storage=%s storageAI=%s garage=%d,%d garageAI=%d,%d\n", capacity(StorageList).c_str(),
                capacity(StorageListAI).c_str(), garages[0][gtGround], garages[0][gtAir], garages[1][gtGround],
                garages[1][gtAir]);
    std::printf("running costs paid=%lld\n", static_cast<long long>(runningCostsPaid));
    std::printf("production rounds=%lld tonnes=%.3f stars=%d\n", static_cast<long long>(rounds),
                static_cast<double>(produced), stars);
}

// Goes through the contracts once and presses whichever buttons the options allow, adding a line
// for each press that took effect, or for a finish that was tried. Each action stands last in its
// condition or inside the block, so it runs only when the option and the status agree.
void PressContractButtons(const tOptions& o, std::vector<std::string>& lines)
{
    for (std::int32_t i = 0; i < Contracts->Count(); ++i) {
        TContract& contract = *Contracts->GetItem(i);
        // A reference to the live contract, not a copy: each test below sees the status left by
        // the one before, and rewardGot is read after the contract was finished.
        const tContractProperties& p = contract.properties;
        if (o.acceptOffers && p.status == csAvailable && Contracts->AcceptContract(i))
            lines.push_back(fmt::format("contract {} accepted", p.ID));
        if (o.finishContracts && p.status == csActive && p.isCanFinish) {
            // The reward is worked out before the contract is finished, and the printed rewardGot
            // is read after both calls.
            Contracts->SetContractReward(contract);
            const bool finished = Contracts->FinishContract(i);
            lines.push_back(
                fmt::format("contract {} {} reward={}", p.ID, finished ? "finished" : "not finished", p.rewardGot));
        }
        if (o.collectAchievements && p.status == csAchievementSuccess && Contracts->CollectAchievement(i))
            lines.push_back(fmt::format("achievement {} collected money={} stars={}", p.achievementIndex,
                                        p.rewardOriginal, p.rewardStar));
    }
}

void PrintContracts()
{
    // One counter for each status up to csAchievementClosed, indexed directly by the status value.
    std::int32_t counts[csAchievementClosed + 1] = {};
    for (std::int32_t i = 0; i < Contracts->Count(); ++i)
        ++counts[Contracts->GetItem(i)->properties.status];
    std::printf("contracts offers=%d active=%d failed=%d success=%d next=%d\n", counts[csAvailable], counts[csActive],
                counts[csFailed], counts[csSuccess], Contracts->ID);
    // Runs through the list once per status, so the output is grouped by status and keeps the
    // list's order within each group. Contracts in other states are not listed.
    for (const tContractStatus status : {csAvailable, csActive, csFailed, csSuccess})
        for (std::int32_t i = 0; i < Contracts->Count(); ++i) {
            const tContractProperties& p = Contracts->GetItem(i)->properties;
            if (p.status == status)
                std::printf("  contract %d %s %s %.3f t%s until %s reward=%d paid=%d\n", p.ID, StatusName(p.status),
                            p.contractedType.Str().c_str(), static_cast<double>(p.contractedQuantity),
                            p.isContractedOrganic ? " organic" : "", DateText(p.contractShouldFinish).c_str(),
                            p.rewardOriginal, p.rewardGot);
        }
    std::string line = "achievements";
    // The position in the list is also the index into AchievementTable, so both must keep the same
    // order. An entry reads index:progress/threshold, with "+" when reached but not collected and
    // "*" when closed: "3:12/50" is number 3 at 12 of 50.
    for (std::int32_t i = 0; i < AchievementList->Count(); ++i) {
        const tContractProperties& p = AchievementList->GetItem(i)->properties;
        line += fmt::format(" {}:{:.0f}/{}{}", i, static_cast<double>(p.rewardData),
                            AchievementTable[static_cast<std::size_t>(i)].threshold,
                            p.status == csAchievementSuccess  ? "+"
                            : p.status == csAchievementClosed ? "*"
                                                              : "");
    }
    std::printf("%s\n", line.c_str());
}

// Reports the computer-run farmer from its money down to its stored goods. Without an AI it prints
// "farmer none" and leaves, since everything below the first block reads through that pointer.
void PrintFarmer()
{
    if (!AI) {
        std::printf("farmer none\n");
        return;
    }
    std::int32_t districts = 0;
    std::int32_t enabled = 0;
    for (std::int32_t x = 0; x < TAI::kGridSize; ++x)
        for (std::int32_t y = 0; y < TAI::kGridSize; ++y)
            if (const TDistrict* d = AI->District(x, y)) {
                ++districts;
                enabled += d->properties.Enabled ? 1 : 0;
            }
    const tAIProperties& p = AI->properties;
    std::printf("farmer money=%d districts=%d enabled=%d current=%d,%d fields=%zu looking=%d\n", GameState.aiMoney,
                districts, enabled, p.ActDistPosX, p.ActDistPosY, AI->Territories().size(),
                p.NewTerritoryEnabled ? 1 : 0);
    for (const TTerritory* t : AI->Territories()) {
        const tTerritoryProperties& f = t->properties;
        std::printf("farmer field %d,%d %dx%d state=%d crop=%s busy=%d water=%.1f\n", f.territoryPos.X,
                    f.territoryPos.Y, f.territoryWidth, f.territoryHeight, static_cast<int>(f.TerritoryButtonState()),
                    f.plantNameLast.Empty() ? "-" : f.plantNameLast.Str().c_str(), f.isBusy ? 1 : 0,
                    static_cast<double>(f.AverageSoilRainValue()));
    }
    std::printf("farmer buildings garage=%d silo=%d pen=%d warehouse=%d cooled=%d butchery=%d mill=%d juice=%d "
                "pasteuriser=%d cannery=%d press=%d vehicleSets=%d\n",
                p.IndexGarage, p.IndexSilo, p.IndexPen, p.IndexStorage, p.IndexStorageCold, p.IndexButchery,
                p.IndexMill, p.IndexJuiceFactory, p.IndexPasteurizer, p.IndexCannery, p.IndexPressAndSort,
                p.IndexVehicle);
    for (const TBuilding* pen : AI->Pens()) {
        const tAnimalProperties& herd = pen->buildingProperties.animalProperties;
        std::printf("farmer herd %s animals=%d state=%d\n",
                    herd.animalName.Empty() ? "-" : herd.animalName.Str().c_str(), herd.ActualNumberOfAnimals(),
                    static_cast<int>(herd.EvolveState()));
    }
    long double tonnes = 0;
    // The AI's storage list may be missing even when the AI exists, and then both lots and tonnes
    // are printed as 0.
    for (std::int32_t i = 0; StorageListAI && i < StorageListAI->Count(); ++i)
        tonnes += StorageListAI->GetItem(i)->properties.quantity;
    std::printf("farmer store lots=%d tonnes=%.3f\n", StorageListAI ? StorageListAI->Count() : 0,
                static_cast<double>(tonnes));
}

// Prints the lines fetched from the game, sorted by their first word. Summary and end lines stand
// without indent, while the rest are indented and dropped when quiet, except those starting with
// "speed ".
void PrintLines(THeadlessGame& game, bool quiet)
{
    for (const std::string& line : game.TakeLines()) {
        // The months' summaries and the end stand out of the day's lines, quiet or not.
        if (line.starts_with("summary ") || line.starts_with("gameend "))
            std::printf("%s\n", line.c_str());
        else if (!quiet || line.starts_with("speed "))
            std::printf("  %s\n", line.c_str());
    }
}

// Carries out the pen actions set for this day, in the order listed, so clearing a pen and buying
// new animals can share a day if clearing comes first. Actions for other days are skipped without
// a line.
void RunPenActions(const tOptions& o, std::int64_t day)
{
    for (const tOptions::tPenAction& a : o.penActions) {
        if (a.day != day)
            continue;
        TBuilding* pen = BuildingList->GetItemByID(BuildingList->GetIDFromCoordinate(a.x, a.y));
        bool done = false;
        if (pen && pen->buildingProperties.buildingType == sbBuildings_AnimalRelated) {
            if (a.action == "feed" || a.action == "organic")
                done = pen->BuyFodder(a.action == "organic");
            else if (a.action == "repair")
                done = pen->RepairFence();
            else if (a.action == "clear" || a.action == "auto") {
                if (a.action == "clear")
                    pen->ClearPen();
                else
                    pen->buildingProperties.animalProperties.isAutoFodderOn = true;
                done = true;
            } else
                done = pen->BuyAnimalToPen("[ANIMAL " + a.action + "]");
        }
        std::printf("pen %d,%d %s day %lld %s\n", a.x, a.y, a.action.c_str(), static_cast<long long>(day),
                    done ? "done" : "refused");
    }
}

// Ticks the game on to a time of the current day and returns false if the game ended, whether on
// the way or before. The clock stops on the first tick at or past the time, and a time already
// past returns at once without a tick.
bool PlayDayUntil(THeadlessGame& game, std::int32_t hour, std::int32_t minute)
{
    // A date is a count of days with the time as its fraction, so 18:00 adds 0.75 to midnight. The
    // goal is worked out once, before the ticks move gameDate.
    const TDateTime until = DateOf(GameState.gameDate) + EncodeTime(hour, minute, 0, 0);
    while (GameState.gameDate < until) {
        if (GameState.gameEnded)
            return false;
        game.Tick();
    }
    return !GameState.gameEnded;
}

// Prints the pens of both sides, then the animal goods in the player's storage and the average
// soil values, so the effect of herds on stock and ground can be read together.
void PrintPens()
{
    for (std::int32_t i = 0; BuildingList && i < BuildingList->Count(); ++i) {
        const TBuilding& b = *BuildingList->GetItem(i);
        const tBuildingProperties& p = b.buildingProperties;
        if (p.buildingType != sbBuildings_AnimalRelated)
            continue;
        const tAnimalProperties& h = p.animalProperties;
        const bool ai = p.BuildingOwner() == otAIRented || p.BuildingOwner() == otAIBought;
        std::printf("pen id=%d at=%d,%d %s animal=%s count=%d of %d state=%d weight=%.1f quality=%.2f food=%d auto=%s "
                    "organic=%s fence=%.2f/%d ill=%d:%s:%d,%d:%s:%d sprites=%zu\n",
                    p.ID, b.baseProperties.mapPos.X, b.baseProperties.mapPos.Y, ai ? "ai" : "player",
                    h.animalNameShort.Empty() ? "none" : h.animalNameShort.Str().c_str(), h.FActualNumberOfAnimals,
                    h.maxNumberOfAnimals, h.FEvolveState, static_cast<double>(h.FWeight),
                    static_cast<double>(h.FAnimalsQuality), h.foodAndWaterBuffer, h.isAutoFodderOn ? "on" : "off",
                    h.FIsOrganic ? "yes" : "no", static_cast<double>(h.FFenceQuality), h.FFenceState, h.ill1_day,
                    h.ill1_rolled ? "struck" : "spared", h.ill1_animalLost, h.ill2_day,
                    h.ill2_rolled ? "struck" : "spared", h.ill2_animalLost, b.animalList.size());
    }
    std::string goods;
    for (const auto& animal : AnimalDataList) {
        // Every animal is checked for two goods: what it produces and the product named after
        // itself. Amounts are summed over all lots of that name.
        for (const std::string& name : {animal->produces.Str(), "[PRODUCT " + animal->animalNameShort + "]"}) {
            long double tonnes = 0;
            for (std::int32_t i = 0; StorageList && i < StorageList->Count(); ++i)
                if (StorageList->GetItem(i)->properties.itemName.Str() == name)
                    tonnes += StorageList->GetItem(i)->properties.quantity;
            // Two animals may yield the same product, so a name already in the text is not added
            // again.
            if (tonnes > 0 && goods.find(name) == std::string::npos)
                goods += fmt::format(" {}={:.3f}", name, static_cast<double>(tonnes));
        }
    }
    std::printf("animal goods%s\n", goods.empty() ? " none" : goods.c_str());
    long double nutrient = 0, water = 0;
    // With no ground list, or an empty one, the count is 0 and the averages print as 0 without a
    // division.
    const std::int32_t cells = GroundList ? GroundList->Count() : 0;
    for (std::int32_t i = 0; i < cells; ++i) {
        nutrient += GroundList->GetGround(i)->properties.groundProperties[0];
        water += GroundList->GetGround(i)->properties.groundProperties[1];
    }
    std::printf("soil nutrient=%.2f water=%.2f\n", cells ? static_cast<double>(nutrient / cells) : 0.0,
                cells ? static_cast<double>(water / cells) : 0.0);
}

// Carries out the land deals in the order listed, so a field rented by one entry can be bought out
// or given back by a later one. A refusal is written into the deal's own line and the next deal
// goes on.
void DealInLand(const tOptions& o)
{
    using tLandAction = tOptions::tLandAction;
    for (const tOptions::tTerritoryDeal& d : o.territoryDeals) {
        const tMapCoordinate pos{d.x, d.y, -1};
        // The soil average is rounded to a whole number before it enters the price, so small
        // differences in nutrient may leave the price unchanged.
        const auto soil = static_cast<std::int32_t>(Round(static_cast<double>(GetAverageSoilNutrient(pos, d.w, d.h))));
        static constexpr const char* kNames[] = {"rent", "buy", "buyout", "terminate", "sell"};
        std::string line =
            fmt::format("territory {} {},{} {}x{}", kNames[static_cast<int>(d.action)], d.x, d.y, d.w, d.h);
        if (d.action == tLandAction::rent || d.action == tLandAction::buy) {
            const bool rent = d.action == tLandAction::rent;
            const std::int32_t price = CalculateLandPrice(rent ? 0 : 1, soil, d.w, d.h);
            const TTerritory* field = nullptr;
            // The area is tested before any deal is tried, so field stays null both when the land
            // is not free and when the deal itself is turned down.
            if (TerritoryAreaTakeable(pos, d.w, d.h))
                field = rent ? RentLand(pos, d.w, d.h, price) : BuyLand(pos, d.w, d.h, price);
            line += field                                  ? fmt::format(" id={} price={}", field->properties.ID, price)
                    : TerritoryAreaTakeable(pos, d.w, d.h) ? " refused: the money does not cover it"
                                                           : " refused: not free, without a road or out of size";
        } else {
            TTerritory* field = nullptr;
            // Looks for a field with exactly this corner and size that the player rents or owns,
            // and stops at the first. A rectangle that only overlaps a field, or one held by the
            // AI, is not found.
            for (std::int32_t i = 0; i < TerritoryList->Count() && !field; ++i) {
                TTerritory* t = TerritoryList->GetGround(i);
                const tTerritoryProperties& p = t->properties;
                if (p.territoryPos.X == d.x && p.territoryPos.Y == d.y && p.territoryWidth == d.w &&
                    p.territoryHeight == d.h &&
                    (p.territoryOwner() == otOwnRented || p.territoryOwner() == otOwnBought))
                    field = t;
            }
            // A field given back or sold is nil afterwards.
            const bool found = field != nullptr;
            tLandDeal deal = tLandDeal::refused;
            std::int32_t price = 0;
            if (field && d.action == tLandAction::buyout) {
                // A buyout is priced with the same kind, 1, as a direct purchase, while a sale
                // uses kind 3. Ending a rent has no price, so its line shows 0.
                price = CalculateLandPrice(1, soil, d.w, d.h);
                deal = BuyOutLand(*field, price);
            } else if (field && d.action == tLandAction::sell) {
                price = CalculateLandPrice(3, soil, d.w, d.h);
                deal = SellLand(field, price);
            } else if (field) {
                deal = EndRent(field);
            }
            // Indexed by the value of tLandDeal, so these texts must stay in the order of that
            // enum.
            static constexpr const char* kDeals[] = {"done", "refused: a crop stands on it",
                                                     "refused: a vehicle works it", "refused"};
            line += found ? fmt::format(" {} price={}", kDeals[static_cast<int>(deal)], price)
                          : std::string(" refused: no field of the player's");
        }
        std::printf("%s\n", line.c_str());
    }
}

} // namespace quorvane::scenario
