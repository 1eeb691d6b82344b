/*
 * Gives vehicle tests a small world in which a job can be ordered and then played tick by tick.
 * SetUp puts the global definition lists aside and adds the images and roads; the helpers then
 * fill the empty lists with definitions, buy or hire vehicles from them and place garages, plants
 * and roads. Order hands a job to the player's fleet, and Tick or TickUntil moves the object
 * engine until it is done. TearDown removes the vehicles first and only then puts the saved lists
 * back.
 */
#pragma once

// A 30 x 30 map with the territory services, a road catalogue, vehicle and farm-worker
// definitions the tests make, both fleets and a clock for the object engine.

#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "simulation/TerritoryFixture.h"
#include "simulation/UBuildings.h"
#include "simulation/UPlant.h"
#include "simulation/URoad.h"
#include "simulation/UVehicles.h"
#include "support/ImageFixtures.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane::fixtures {

class VehicleWorld : public TerritoryWorld {
protected:
    // Set in the constructor so that the size already stands when SetUp of the base classes runs.
    VehicleWorld() { mapSize = 30; }

    void SetUp() override
    {
        TerritoryWorld::SetUp();
        // The saved lists start empty, so each swap leaves the global list empty for the test and
        // keeps its former content here. No definition from outside can then match a name the test
        // uses.
        savedVehicles.swap(VehicleDataList);
        savedWorkers.swap(FarmWorkerDataList);
        savedFertilizers.swap(FertilizerDataList);
        savedSprays.swap(SprayDataList);
        savedBuildingData.swap(BuildingDataList);
        fixtures::AddPatternImage(*GameImages, "road_dirt_64x32", 64, 32, 64, 32, 19);
        fixtures::AddPatternImage(*GameImages, "road_tarmac_64x32", 64, 32, 64, 32, 19);
        // Images are looked up by their full name, so each "?" name used by a definition needs its
        // colour variant here, and its "work" variant if the vehicle works. The last argument is 8
        // for the rotor, the one name starting with r, and 4 for the others.
        for (const char* name : {"plough_g", "plough_work_g", "plough_r", "harvester_g", "harvester_work_g", "plane_g",
                                 "plane_work_g", "rotor_64x64", "sprayer_g", "sprayer_work_g"})
            fixtures::AddPatternImage(*GameImages, name, 64, 64, 64, 64, name[0] == 'r' ? 8 : 4);
        fixtures::AddPatternImage(*GameImages, "picker_plants_g", 32, 48, 32, 48, 4);
        fixtures::AddPatternImage(*GameImages, "picker_trees_g", 32, 48, 32, 48, 4);
        InitRoadData();
        // With these colours the player's images end in g and the other side's in r, which is why
        // the names above carry those letters.
        GameState.playerColour = 0;
        GameState.aiColour = 1;
        MissionData->SetGameMainArea(gmaMission);
    }

    void TearDown() override
    {
        // Vehicles go before their definitions: both fleets are cleared and the engines passed
        // while the test's lists are still in place. The swaps then put back what SetUp saved, and
        // the test's definitions live on in the members until the fixture is destroyed.
        VehicleList->Clear();
        VehicleListAI->Clear();
        Pass();
        BuildingDataList.swap(savedBuildingData);
        VehicleDataList.swap(savedVehicles);
        FarmWorkerDataList.swap(savedWorkers);
        FertilizerDataList.swap(savedFertilizers);
        SprayDataList.swap(savedSprays);
        // InitRoadData fills this list anew in each SetUp, so it is emptied rather than swapped.
        RoadDataList.clear();
        TerritoryWorld::TearDown();
    }

    // Appends a definition and returns a reference to it. The list owns it through a unique_ptr,
    // so the reference stays valid while more definitions are added.
    static tVehicleData& Vehicle(const std::string& name, tFarmersCenterSubCategory type, uint8_t size,
                                 long double move, long double work, long double efficiency,
                                 const std::string& image = "plough_?", tGarageType garage = gtGround,
                                 int32_t slots = 1)
    {
        auto v = std::make_unique<tVehicleData>();
        v->vehicleNameShort = name;
        v->vehicleName = "[VEHICLE " + name + "]";
        v->vehicleType = type;
        v->vehicleSizeType = size;
        v->garageTypeReq = garage;
        v->imgName = image;
        // The image name must end in a single "?", which is cut off and put back after "work_":
        // "plough_?" becomes "plough_work_?".
        v->imgNameAtWork = image.substr(0, image.size() - 1) + "work_?";
        v->moveSpeed = move;
        v->workSpeed = work;
        v->efficiency = efficiency;
        v->needsGarageSlot = slots;
        v->soundStart = "start.wav";
        v->soundStop = "stop.wav";
        v->soundLoop = "engine.wav";
        v->soundWorking = "work.wav";
        VehicleDataList.push_back(std::move(v));
        return *VehicleDataList.back();
    }
    // Each call appends one more definition of the same name. A test that needs two vehicles of
    // one model keeps the reference and buys twice from it.
    static tVehicleData& SmallPlough() { return Vehicle("PLOUGH SMALL", sbVehicles_Plough, 0, 6, 2, 0.85L); }

    static tFarmWorkerData& Worker(const std::string& name, long double speed, long double efficiency)
    {
        auto w = std::make_unique<tFarmWorkerData>();
        w->farmWorkerNameShort = name;
        w->farmWorkerName = "[FARM WORKER " + name + "]";
        w->imgNameForPlants = "picker_plants_?";
        w->imgNameForTrees = "picker_trees_?";
        w->speed = speed;
        w->efficiency = efficiency;
        FarmWorkerDataList.push_back(std::move(w));
        return *FarmWorkerDataList.back();
    }

    // Puts the vehicle into the player's list whatever the owner, and looks it up again by the ID
    // the list returned. The reference is good only as long as the vehicle lives; a rented one is
    // gone after its job.
    TVehicle& Buy(const tVehicleData& definition, tOwnerType owner = otOwnBought)
    {
        tCommand command;
        command.itemName = definition.vehicleName;
        const int32_t id = VehicleList->AddNewVehicle(command, definition, owner);
        return *VehicleList->GetItemByID(id);
    }
    TVehicle& Hire(const tFarmWorkerData& definition, tOwnerType owner = otOwnRented)
    {
        tCommand command;
        command.itemName = definition.farmWorkerName;
        const int32_t id = VehicleList->AddNewWorker(command, definition, owner);
        return *VehicleList->GetItemByID(id);
    }

    // Carries the field by its ID and the fertilizer or spray by its name; the item stays empty
    // for jobs that use none. The result is the error code of the order, and the vehicle moves
    // only with later ticks.
    static tErrorCode Order(tFarmersCenterCommand job, const TTerritory& field, const TVehicle& vehicle,
                            const std::string& item = {})
    {
        tFarmersCenterCommandParams params;
        params.command = job;
        tCommand command;
        command.selectedTerritoryID = field.properties.ID;
        command.selectedItemName1 = item;
        return VehicleList->UseVehicle(params, command, vehicle.vehicleProperties.ID);
    }

    // A 2 x 2 garage of the side whose footprint ends at the far corner; its vehicles leave from
    // the road cell beside it.
    TBuilding& Garage(const tMapCoordinate& farCorner, tOwnerType owner = otOwnBought, tGarageType type = gtGround)
    {
        const std::string name = type == gtAir ? "[BUILDING HANGAR]" : "[BUILDING GARAGE]";
        // Garages of one kind share a definition, found by name, so it is added just for the first
        // of them.
        if (std::none_of(BuildingDataList.begin(), BuildingDataList.end(),
                         [&](const auto& d) { return d->buildingName == name; })) {
            auto d = std::make_unique<tBuildingData>();
            d->buildingName = name;
            d->buildingType = sbBuildings_Garage;
            d->garageType = type;
            d->widthOnMap = 2;
            d->heightOnMap = 2;
            BuildingDataList.push_back(std::move(d));
        }
        auto* garage = TSprite::AddNew<TBuilding>(MissionData->SpriteEngineOfLevel[1].get(), true);
        // The position is the far corner of the footprint: at (7, 7) the garage covers (6, 6) to
        // (7, 7), and its vehicles appear at (6, 8), one column back and one row down.
        garage->baseProperties.mapPos = farCorner;
        garage->buildingProperties.widthOnMap = 2;
        garage->buildingProperties.heightOnMap = 2;
        garage->buildingProperties.buildingDataItemName = name;
        garage->buildingProperties.FBuildingOwner = owner;
        return *garage;
    }

    // A field plant of the definition standing on the field's cell in the state.
    TPlant& PlantOn(TTerritory& field, int32_t x, int32_t y, tGrowState state)
    {
        auto* plant = TSprite::AddNew<TPlant>(MissionData->SpriteEngineOfLevel[1].get(), true);
        plant->properties.plantType = 1;
        plant->properties.plantName = field.properties.plantName;
        plant->properties.growState = state;
        plant->properties.assignedToTerritory = field.properties.ID;
        // The same x and y serve as the plant's cell, its map position and the ground lookup, with
        // no field offset added, so they fit a field that starts at (0, 0).
        plant->properties.mapX = x;
        plant->properties.mapY = y;
        plant->baseProperties.mapPos = {x, y, 0};
        plant->AddObjectToMap(true, true);
        // Links the ground cell back to the plant by ID, so the plant can be found from its cell
        // as well as from its field.
        GroundAt(x, y)->properties.assignedToPlant = plant->properties.ID;
        return *plant;
    }

    // A two-lane road along X from (x, y) over length cells.
    static void RoadAlongX(int32_t x, int32_t y, int32_t length)
    {
        // The road takes rows y and y + 1. A failed assertion here leaves only this helper; the
        // test itself runs on.
        ASSERT_TRUE(BuildRoad(x, y, 2, length, RoadDataList[0], false, false));
    }

    // One tick of the object engine at the move count, then its pass that frees the dead.
    void Tick(double moveCount = 10)
    {
        MissionData->SpriteEngineOfLevel[1]->Move(moveCount);
        Pass();
    }
    // The objects first: a vehicle freed there marks its way points dead on the ground engine.
    static void Pass()
    {
        // Dead() on an engine frees what was marked dead, so after a pass, pointers to such
        // objects must not be used.
        MissionData->SpriteEngineOfLevel[1]->Dead();
        MissionData->SpriteEngineOfLevel[0]->Dead();
    }
    // Ticks until the check holds or the ticks run out; the ticks taken, or -1.
    int32_t TickUntil(const std::function<bool()>& done, int32_t limit = 5000, double moveCount = 10)
    {
        // The check runs before each tick, so a condition that already holds gives 0 without
        // moving anything. After the last tick it runs once more, which lets the limit itself be a
        // valid result. A check with side effects, such as one that records steps, therefore sees
        // the state before the first tick too.
        for (int32_t i = 0; i < limit; ++i) {
            if (done())
                return i;
            Tick(moveCount);
        }
        return done() ? limit : -1;
    }

    // Copies the kinds of the queued actions in order, so a test can compare a whole plan before
    // the first tick runs.
    static std::vector<tActionType> Kinds(const TVehicle& vehicle)
    {
        std::vector<tActionType> kinds;
        for (const tActions& action : vehicle.vehicleActions.actions)
            kinds.push_back(action.Action);
        return kinds;
    }

private:
    // Hold the outside definitions during a test and, after TearDown has swapped them back, the
    // test's own until these members are destroyed.
    std::vector<std::unique_ptr<tVehicleData>> savedVehicles;
    std::vector<std::unique_ptr<tFarmWorkerData>> savedWorkers;
    std::vector<std::unique_ptr<tFertilizerData>> savedFertilizers;
    std::vector<std::unique_ptr<tSprayData>> savedSprays;
    std::vector<std::unique_ptr<tBuildingData>> savedBuildingData;
};

} // namespace quorvane::fixtures
