// The fleet's tick: 100 bought vehicles of four garages on a 250 x 250 map with a road every 12
// cells, each working a 10 x 10 field of its own (the harvesters on ripe fields), the object
// engine moved at move count 20 (the fastest speed, where the computer farmer's machines still
// drive) for 1,000 ticks; a vehicle back in its garage gets its job again at once.

#include "core/UBuildings.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/UVehicles.h"
#include "core/GfxImages.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Random.h"
#include "simulation/UBuildings.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace quorvane;

constexpr int kMapSize = 250;
constexpr int kBlock = 12;
constexpr int kVehicles = 100;
constexpr int kTicks = 1000;

// Sets up the program's global lists for the fleet and keeps one job per vehicle, so that a parked
// vehicle can be sent out again. As the lists are global, one such world may exist at a time.
struct FleetWorld {
    FleetWorld()
    {
        RandSeed(1);
        GameState.gameDate = EncodeDate(2015, 4, 1) + 0.5;
        GameImages = std::make_unique<TGfxImages>();
        MissionData = std::make_unique<TMissionData>(0, 0);
        // Two engines are made: level 0 takes the ground cells, level 1 the garages and plants.
        // They keep a plain pointer to GameImages, which is therefore released after MissionData.
        for (size_t tag = 0; tag < 2; ++tag) {
            MissionData->SpriteEngineOfLevel[tag] = std::make_unique<TSpriteEngine>(nullptr);
            MissionData->SpriteEngineOfLevel[tag]->SetTag(static_cast<int32_t>(tag));
            MissionData->SpriteEngineOfLevel[tag]->SetImages(GameImages.get());
        }
        MissionData->SetMapSize(kMapSize, kMapSize);
        SetPlantGridSize(kMapSize, kMapSize);
        GroundList = std::make_unique<TGroundList>();
        for (int x = 0; x < kMapSize; ++x)
            for (int y = 0; y < kMapSize; ++y) {
                auto* cell = TSprite::AddNew<TGround>(MissionData->SpriteEngineOfLevel[0].get(), true);
                cell->baseProperties.mapPos = {x, y, 0};
                cell->EnterIntoGroundMap();
            }
        // Comes before the loop because BuildRoad is handed RoadDataList[0].
        InitRoadData();
        // k runs 0, 12 and so on up to 240, which gives 21 roads in each direction.
        for (int k = 0; k + 1 < kMapSize; k += kBlock) {
            BuildRoad(0, k, 2, kMapSize, RoadDataList[0], false, false);
            BuildRoad(k, 0, 3, kMapSize, RoadDataList[0], false, false);
        }
        PlantList = std::make_unique<TPlantList>(true);
        WildPlantList = std::make_unique<TPlantList>(true);
        TerritoryList = std::make_unique<TTerritoryList>();
        BuildingList = std::make_unique<TBuildingList>();
        VehicleList = std::make_unique<TVehicleList>();
        VehicleListAI = std::make_unique<TVehicleList>();
        StorageList = std::make_unique<TStorageList>();
        StorageListAI = std::make_unique<TStorageList>();
        StorageList->StorageCapacity = {2000000000, 2000000000, 2000000000};

        auto product = std::make_unique<tProductData>();
        product->productName = "[PRODUCT WHEAT]";
        product->storageType = 0;
        ProductDataList.push_back(std::move(product));
        auto wheat = std::make_unique<tPlantData>();
        wheat->plantName = "[PLANT WHEAT]";
        wheat->plantBaseType = 2;
        wheat->produces = "WHEAT";
        wheat->yieldAmount = 0.5L;
        PlantDataList.push_back(std::move(wheat));
        auto garage = std::make_unique<tBuildingData>();
        garage->buildingName = "[BUILDING GARAGE]";
        garage->buildingType = sbBuildings_Garage;
        garage->garageType = gtGround;
        BuildingDataList.push_back(std::move(garage));
        // The order counts: the plough becomes entry 0 and the harvester entry 1, and the field
        // loop below picks them by these indexes.
        for (const auto& [name, type] : {std::pair{"[VEHICLE PLOUGH]", sbVehicles_Plough},
                                         std::pair{"[VEHICLE HARVESTER]", sbVehicles_HarvesterMechanical}}) {
            auto v = std::make_unique<tVehicleData>();
            v->vehicleName = name;
            v->vehicleType = type;
            v->garageTypeReq = gtGround;
            v->moveSpeed = 6;
            v->workSpeed = 2;
            v->efficiency = 0.9L;
            VehicleDataList.push_back(std::move(v));
        }

        // Garages in the blocks' corners at the four quarters, fields in the other blocks.
        const int blocks = kMapSize / kBlock;
        for (const auto& [bx, by] : {std::pair{4, 4}, std::pair{14, 4}, std::pair{4, 14}, std::pair{14, 14}}) {
            auto* g = TSprite::AddNew<TBuilding>(MissionData->SpriteEngineOfLevel[1].get(), true);
            // Block (4, 4) puts its garage at (51, 51), three cells in from the corner where the
            // roads cross at 48.
            g->baseProperties.mapPos = {bx * kBlock + 3, by * kBlock + 3, 0};
            g->buildingProperties.widthOnMap = 2;
            g->buildingProperties.heightOnMap = 2;
            g->buildingProperties.buildingDataItemName = "[BUILDING GARAGE]";
            g->buildingProperties.FBuildingOwner = otOwnBought;
        }
        // Walks the blocks in rows of 16, from column 2 to column 17, until there are 100 fields.
        // Two garage blocks are passed over on the way, so the last field comes from i = 101,
        // which is block (7, 8).
        for (int i = 0; fields.size() < kVehicles && i < blocks * blocks; ++i) {
            const int bx = 2 + i % 16, by = 2 + i / 16;
            if ((bx == 4 || bx == 14) && (by == 4 || by == 14))
                continue;
            // A field fills its block up to the next road: block 2 has its road at 24, the field
            // on cells 26 to 35 and the next road at 36.
            TTerritory* t =
                TerritoryList->AddNewTerritory({bx * kBlock + 2, by * kBlock + 2, 0}, 10, 10, 0, otOwnRented);
            // Taken before the job is added, so even places get a plough and odd ones a harvester,
            // 50 of each.
            const bool harvest = fields.size() % 2 == 1;
            tCommand command;
            command.itemName = VehicleDataList[harvest ? 1 : 0]->vehicleName;
            const int32_t id = VehicleList->AddNewVehicle(command, *VehicleDataList[harvest ? 1 : 0], otOwnBought);
            // The job is stored first and then ripened through fields.back(), so that the plant
            // pointers end up in the stored job and not in a copy.
            fields.push_back({t, id, harvest ? fccHarvestMechanical : fccPlough, {}});
            if (harvest)
                Ripen(fields.back(), true);
            // Comes last, so a harvester is sent to a field that is already ripe.
            Order(fields.back());
        }
    }

    ~FleetWorld()
    {
        // The vehicles are cleared first, and the engines' Dead passes run while MissionData still
        // owns the engines. The data lists and images go after the objects that were set up from
        // them.
        VehicleList->Clear();
        VehicleListAI->Clear();
        MissionData->SpriteEngineOfLevel[1]->Dead();
        MissionData->SpriteEngineOfLevel[0]->Dead();
        BuildingList->Clear();
        PlantList->Clear();
        GroundList.reset();
        MissionData.reset();
        PlantList.reset();
        WildPlantList.reset();
        TerritoryList.reset();
        BuildingList.reset();
        VehicleList.reset();
        VehicleListAI.reset();
        StorageList.reset();
        StorageListAI.reset();
        RoadDataList.clear();
        ProductDataList.clear();
        PlantDataList.clear();
        BuildingDataList.clear();
        VehicleDataList.clear();
        GameImages.reset();
    }

    // Ties a vehicle to its field. The vehicle is kept by ID and looked up again on each tick,
    // while the field and plants are plain pointers that must stay valid as long as the job is
    // used. A plough's job has no plants.
    struct tJob {
        TTerritory* field;
        int32_t vehicleID;
        tFarmersCenterCommand command;
        std::vector<TPlant*> plants;
    };

    // The harvester's field ripe again: its state and, the first time, a plant on every cell.
    static void Ripen(tJob& job, bool sow)
    {
        tTerritoryProperties& p = job.field->properties;
        p.plantName = "[PLANT WHEAT]";
        p.FTerritoryGrowState = gs_Harvestable;
        p.gainPercent = 80;
        p.cropQuality = 100;
        // With sow false the outer loop does not start, so a later call adds no plants and just
        // resets the states of those from the first call.
        for (int x = 0; sow && x < 10; ++x)
            for (int y = 0; y < 10; ++y) {
                auto* plant = TSprite::AddNew<TPlant>(MissionData->SpriteEngineOfLevel[1].get(), true);
                plant->properties.plantType = 1;
                plant->properties.plantName = p.plantName;
                // AddObjectToMap is given no position, so the plant's own must be set before it.
                // The ground cell then refers to the plant by its ID.
                plant->baseProperties.mapPos = {p.territoryPos.X + x, p.territoryPos.Y + y, 0};
                plant->AddObjectToMap(true, false);
                GroundAt(p.territoryPos.X + x, p.territoryPos.Y + y)->properties.assignedToPlant = plant->properties.ID;
                job.plants.push_back(plant);
            }
        for (TPlant* plant : job.plants)
            plant->properties.growState = gs_Harvestable;
    }

    static void Order(const tJob& job)
    {
        // The kind of work travels in the params and the target field in the command, while the
        // vehicle is named by its ID.
        tFarmersCenterCommandParams params;
        params.command = job.command;
        tCommand command;
        command.selectedTerritoryID = job.field->properties.ID;
        VehicleList->UseVehicle(params, command, job.vehicleID);
    }

    // One tick: the engine's move, its pass that frees the dead, and new jobs for parked vehicles.
    void Tick()
    {
        // The move and both freeing passes come before the jobs are checked, so a vehicle that
        // parks in this tick can be sent out in the same tick.
        MissionData->SpriteEngineOfLevel[1]->Move(20);
        MissionData->SpriteEngineOfLevel[1]->Dead();
        MissionData->SpriteEngineOfLevel[0]->Dead();
        for (tJob& job : fields) {
            const TVehicle* v = VehicleList->GetItemByID(job.vehicleID);
            // A vehicle counts as parked when it is not busy and has no actions left; one that is
            // idle but still has an action queued is left alone. A job whose vehicle is no longer
            // found is passed over.
            if (!v || v->vehicleProperties.isBusy || v->vehicleActions.Count() > 0)
                continue;
            // A harvester needs its field ripe again before the order, while a plough goes
            // straight back to its field.
            if (job.command == fccHarvestMechanical)
                Ripen(job, false);
            Order(job);
            ++jobsGiven;
        }
    }

    std::vector<tJob> fields;
    // Counts the repeat jobs given by Tick; the first 100 orders from the constructor are not
    // included.
    int64_t jobsGiven = 0;
};

void BM_FleetTick(benchmark::State& state)
{
    FleetWorld world;
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < kTicks; ++i) {
            // Each tick is timed by itself, because the benchmark's own figure covers the whole
            // run of 1,000 ticks and would hide a single slow one.
            const auto start = std::chrono::steady_clock::now();
            world.Tick();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    // Sorted after the timed loop, so the sorting is not measured. The median is then entry 500 of
    // 1,000, the upper of the two middle values, and the last entry is the slowest tick.
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
    state.counters["jobs_given"] = static_cast<double>(world.jobsGiven);
    state.counters["vehicles"] = VehicleList->Count();
}
// One iteration is the full 1,000 ticks. Fixing the count keeps the library from running more of
// them on a world that has already moved on.
BENCHMARK(BM_FleetTick)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
