/*
 * Plays whole vehicle jobs and checks the routes, the bookings and the fleet lists. A test builds
 * a field, orders a job and lets Run record position, working flag and visibility at every tick;
 * Cells then reduces the record to the cells visited, which are compared with the expected route.
 * Some effects are due at the order, before any tick, and others only once the queued actions have
 * run, so the place of a check relative to the ticks matters. The later tests leave the driving
 * aside and cover selling, garage slots and vehicle IDs.
 */
#include "simulation/VehicleFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

namespace quorvane::fixtures {
namespace {

class VehicleFleet : public VehicleWorld {
protected:
    // A 3 x 3 field at (10, 10) under a two-lane road along rows 8 and 9, and the player's garage
    // whose vehicles leave from the road at (6, 8).
    TTerritory& FarmByRoad(int32_t w = 3, int32_t h = 3)
    {
        RoadAlongX(5, 8, 15);
        // With its far corner at (7, 7) the garage sends its vehicles out at (6, 8), a cell of the
        // upper lane.
        Garage({7, 7, 0});
        return Field(10, 10, w, h);
    }

    struct tStep {
        tMapCoordinate pos;
        bool working;
        bool visible;
    };
    // Every tick of the job: where the vehicle stood, whether it worked and was seen.
    std::vector<tStep> Run(TVehicle& vehicle, double moveCount = 10)
    {
        std::vector<tStep> steps;
        // The ID is read up front and the vehicle looked up at every tick, because a rented one is
        // removed when its job ends. After Run the caller's reference to a rented vehicle must not
        // be used.
        const int32_t id = vehicle.vehicleProperties.ID;
        TickUntil(
            [&] {
                TVehicle* v = VehicleList->GetItemByID(id);
                if (!v)
                    return true;
                steps.push_back({v->baseProperties.mapPos, v->vehicleProperties.isWorking, v->Visible()});
                // A bought vehicle is done when it is back in the garage with no action left.
                // Asking for two steps keeps the record from ending on the state before the first
                // tick. A job still running after 5000 ticks simply yields the steps so far.
                return v->status() == vsInGarage && v->vehicleActions.Count() == 0 && steps.size() > 1;
            },
            5000, moveCount);
        return steps;
    }
    // The cells in the order first stood on, of the steps that pass the filter.
    template <class Fn>
    static std::vector<std::array<int32_t, 2>> Cells(const std::vector<tStep>& steps, Fn&& keep)
    {
        std::vector<std::array<int32_t, 2>> cells;
        for (const tStep& s : steps)
            if (keep(s) && (cells.empty() || cells.back() != std::array<int32_t, 2>{s.pos.X, s.pos.Y}))
                cells.push_back({s.pos.X, s.pos.Y});
        return cells;
    }
};

TEST_F(VehicleFleet, ABoughtPloughDrivesOutWorksTheFieldAndParks)
{
    TTerritory& field = FarmByRoad();
    field.properties.SetAverageSoilNutrientValue(60);
    field.properties.plantName = "[PLANT OLD]";
    TVehicle& plough = Buy(SmallPlough());
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    // The soil is charged at the order, before any tick: 60 x 0.85, the plough's efficiency, is
    // 51.
    EXPECT_DOUBLE_EQ(static_cast<double>(field.properties.AverageSoilNutrientValue()), 51.0);
    // The plan holds three drives, one for each atGoToWaypoint: out to the field, over the field
    // between the working and the normal image, and home to the garage.
    EXPECT_EQ(Kinds(plough),
              (std::vector<tActionType>{
                  atSpawnToNearestGarage, atSetBusy, atWaitUntilEngineStart, atShow, atDestinationSet, atGoToWaypoint,
                  atSetNewMapPos, atDestinationSet, atUseWorkingImage, atGoToWaypoint, atUseNormalImage, atClrBusy,
                  atEndWork, atSetNewMapPos, atSetDestiantionToNearestGarage, atGoToWaypoint, atParkToGarage}));

    const std::vector<tStep> steps = Run(plough);
    ASSERT_GT(steps.size(), 3u);
    // The first step is taken before any tick, when the plough has not yet been spawned at the
    // garage and still stands on the origin.
    EXPECT_EQ(steps.front().pos, (tMapCoordinate{0, 0, 0}));
    const auto driving = [](const tStep& s) { return s.visible && !s.working; };
    const auto cells = Cells(steps, driving);
    ASSERT_GE(cells.size(), 2u);
    EXPECT_EQ(cells.front(), (std::array<int32_t, 2>{6, 8}));
    // (10, 9) is the road cell right above the field's first cell, where the drive on the road
    // hands over to the work route.
    EXPECT_TRUE(std::find(cells.begin(), cells.end(), std::array<int32_t, 2>{10, 9}) != cells.end());
    EXPECT_EQ(cells.back(), (std::array<int32_t, 2>{6, 8}));
    // The work route goes down one column and up the next, so neighbouring steps always touch:
    // after (10, 12) comes (11, 12), not (11, 10).
    EXPECT_EQ(Cells(steps, [](const tStep& s) { return s.working; }),
              (std::vector<std::array<int32_t, 2>>{
                  {10, 10}, {10, 11}, {10, 12}, {11, 12}, {11, 11}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}));
    for (const tStep& s : steps)
        if (s.working) {
            EXPECT_TRUE(s.pos.X >= 10 && s.pos.X < 13 && s.pos.Y >= 10 && s.pos.Y < 13);
        }

    // A bought vehicle stays in the fleet after the job, unseen and idle, so the reference is
    // still good here. The field has lost its old plant name and offers fertilizer as the next
    // step.
    EXPECT_EQ(VehicleList->Count(), 1);
    EXPECT_FALSE(plough.Visible());
    EXPECT_FALSE(plough.vehicleProperties.isBusy);
    EXPECT_EQ(plough.status(), vsInGarage);
    EXPECT_EQ(field.properties.TerritoryGrowState(), gs_None);
    EXPECT_EQ(field.properties.TerritoryButtonState(), tbsFertilizer);
    EXPECT_TRUE(field.properties.plantName.Str().empty());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(VehicleFleet, WithNeitherGarageNorRoadTheDrivesFinishAtOnce)
{
    TTerritory& field = Field(10, 10, 3, 3);
    TVehicle& plough = Buy(SmallPlough());
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    // With no way to drive, the queue must still run dry within 400 ticks; TickUntil gives -1 if
    // it does not. A stuck drive would leave both the plough and the field busy.
    EXPECT_GE(TickUntil([&] { return plough.vehicleActions.Count() == 0; }, 400), 0);
    EXPECT_EQ(plough.status(), vsInGarage);
    EXPECT_FALSE(plough.vehicleProperties.isBusy);
    EXPECT_FALSE(field.properties.isBusy);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(VehicleFleet, TheNearestGarageOfTheFieldsSideSendsItsVehicles)
{
    RoadAlongX(0, 8, 30);
    Garage({3, 7, 0});
    Garage({25, 7, 0});
    Garage({13, 7, 0}, otAIBought);
    Garage({11, 7, 0}, otOwnBought, gtAir);
    const TTerritory& field = Field(18, 10, 3, 3);
    // The player's ground garages send from (2, 8) and (24, 8), and from column 18 the second is
    // nearer. The other side's garage at column 12 and the hangar at column 10 do not count here.
    EXPECT_EQ(field.GetNearestGarageDropPoint(gtGround), (tMapCoordinate{24, 8, 0}));
    EXPECT_EQ(field.GetNearestGarageDropPoint(gtAir), (tMapCoordinate{10, 8, 0}));
    const TTerritory& theirs = Field(2, 12, 2, 2, otAIRented);
    // The player's garage at (2, 8) is far closer to this field, yet the other side's is returned.
    // A rented field and a bought garage count as the same side.
    EXPECT_EQ(theirs.GetNearestGarageDropPoint(gtGround), (tMapCoordinate{12, 8, 0}));
    // That side has no hangar, and the answer is then kNoCell rather than a garage of the wrong
    // type or owner.
    EXPECT_EQ(Field(2, 20, 2, 2, otAIBought).GetNearestGarageDropPoint(gtAir), kNoCell);
}

TEST_F(VehicleFleet, FinishingAllJobsKeepsACropSownWhileThePloughDrivesHome)
{
    TTerritory& field = FarmByRoad();
    tPlantData& wheat = Crop("WHEAT", {0, 0, 5, 10, 10, 10, 10, 10});
    TVehicle& plough = Buy(SmallPlough());
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    // Stops at the moment when the work is over and the way home begins. atClrBusy stands earlier
    // in the plan, yet the plough's own busy flag is still set, so it is still part of the jobs to
    // be finished.
    ASSERT_GE(TickUntil([&] { return plough.vehicleActions.properties.lastState == atSetDestiantionToNearestGarage; }),
              0);
    ASSERT_TRUE(plough.vehicleProperties.isBusy);
    SowField(field, wheat);
    // (11, 11) is the middle cell of the field; remembering the ID of its plant shows whether the
    // sowing survives.
    const int32_t plantedCell = GroundAt(11, 11)->properties.assignedToPlant;
    // Finishing may run only the actions still ahead. Ending the field work a second time would
    // clear the new crop's name and its plants, and log a second line.
    VehicleList->FinishAllVehiclesWork();
    EXPECT_EQ(field.properties.plantName.Str(), wheat.plantName);
    EXPECT_EQ(GroundAt(11, 11)->properties.assignedToPlant, plantedCell);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(plough.status(), vsInGarage);
    EXPECT_FALSE(plough.vehicleProperties.isBusy);
    EXPECT_EQ(plough.vehicleActions.Count(), 0);
}

TEST_F(VehicleFleet, TheMechanicalHarvesterBooksAtTheOrderAndPicksEveryPlant)
{
    RoadAlongX(5, 8, 15);
    tPlantData& cabbage = Crop("CABBAGE", {0, 0, 5, 10, 10, 10, 10, 10});
    cabbage.yieldAmount = 0.5L;
    cabbage.produces = "CABBAGE";
    AddProduct("CABBAGE", 1);
    // Sets the room under the same number that the product was added with, so that the harvest
    // fits.
    StorageList->StorageCapacity[1] = 100;
    TTerritory& field = Growing(cabbage, gs_Harvestable, 3, 3);
    field.properties.gainPercent = 80;
    field.properties.sumOfCost = 50;
    field.properties.cropQuality = 100;
    std::vector<TPlant*> plants;
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 3; ++y)
            plants.push_back(&PlantOn(field, x, y, gs_Harvestable));
    TVehicle& harvester =
        Buy(Vehicle("HARVESTER", sbVehicles_HarvesterMechanical, 0, 6, 2, 0.9L, "harvester_?"), otOwnRented);
    const int32_t id = harvester.vehicleProperties.ID;
    ASSERT_EQ(Order(fccHarvestMechanical, field, harvester), ecNone);

    ASSERT_EQ(StorageList->Count(), 1);
    const tStorageItemProperties& lot = StorageList->GetItem(0)->properties;
    // Nine cells x 0.5 yield x 0.8 gain x 0.9 efficiency make 3.24. The lot is booked in full at
    // the order, while all the plants still stand.
    EXPECT_DOUBLE_EQ(static_cast<double>(lot.quantity), 3.24);
    // The cost is kept per unit, so it is multiplied back: the whole lot carries 40, which is 80
    // percent of the 50 spent on the field. The field's own sum then starts again from 0.
    EXPECT_NEAR(static_cast<double>(lot.firstCost * lot.quantity), 40.0, 1e-9);
    // The lot is hidden while the harvester is on its way, although its quantity already counts in
    // the storage.
    EXPECT_TRUE(lot.isHidden);
    EXPECT_EQ(lot.quality, static_cast<tQuality>(GetSoilQualityClass(100)));
    EXPECT_EQ(field.properties.CollectedStars(), 1);
    EXPECT_EQ(field.properties.sumOfCost, 0);
    EXPECT_TRUE(field.properties.isHarvested);
    // The field keeps the ID of its lot, the link between the field and the hidden entry in the
    // storage.
    EXPECT_EQ(field.properties.productStorageIndex, lot.FID);

    Tick();
    EXPECT_TRUE(StorageList->GetItem(0)->properties.isHidden);
    // The harvester is rented, so the end of its job shows as its disappearance from the fleet.
    // The ID was saved before, since the reference is dead by then.
    ASSERT_GE(TickUntil([&] { return VehicleList->GetItemByID(id) == nullptr; }), 0);
    for (TPlant* plant : plants)
        EXPECT_EQ(plant->properties.growState, gs_Picked);
    // Only now is the lot shown, and the plants have been picked one by one along the route.
    EXPECT_FALSE(StorageList->GetItem(0)->properties.isHidden);
    EXPECT_EQ(field.properties.TerritoryGrowState(), gs_Winter);
    EXPECT_EQ(field.properties.daysLeftForNextState, 30);
    EXPECT_EQ(field.properties.TerritoryButtonState(), tbsWinter);
    EXPECT_EQ(VehicleList->Count(), 0);
}

TEST_F(VehicleFleet, AHarvestWithoutRoomIsRefusedAndTheFieldIsUntouched)
{
    tPlantData& cabbage = Crop("CABBAGE", {0, 0, 5, 10, 10, 10, 10, 10});
    cabbage.yieldAmount = 0.5L;
    cabbage.produces = "CABBAGE";
    AddProduct("CABBAGE", 1);
    // The same crop as in the harvest above, but with room for just 1, so the order must fail
    // before it changes anything.
    StorageList->StorageCapacity[1] = 1;
    // Made before the order, so that it catches the warning and the text window the refusal
    // brings.
    TRecordingView harvestView;
    TTerritory& field = Growing(cabbage, gs_Harvestable, 3, 3);
    field.properties.isHarvestable = true;
    // The pathway is laid before the order and its flags are copied, so a refused order that
    // rebuilt or cleared the passable cells would show.
    field.GeneratePathwayForVehicles(true);
    const auto flags = GroundAt(1, 1)->properties.passable;
    TVehicle& harvester =
        Buy(Vehicle("HARVESTER", sbVehicles_HarvesterMechanical, 0, 6, 2, 0.9L, "harvester_?"), otOwnRented);
    EXPECT_EQ(Order(fccHarvestMechanical, field, harvester), ecNoFreeSpaceInStorageForProduct);
    EXPECT_TRUE(field.properties.growingStarted);
    EXPECT_FALSE(field.properties.isHarvested);
    EXPECT_TRUE(field.properties.isHarvestable);
    EXPECT_EQ(GroundAt(1, 1)->properties.passable, flags);
    EXPECT_EQ(StorageList->Count(), 0);
    // No action was queued and the vehicle is not busy, so it can take another order at once.
    EXPECT_EQ(harvester.vehicleActions.Count(), 0);
    EXPECT_FALSE(harvester.vehicleProperties.isBusy);
    ASSERT_EQ(harvestView.log.size(), 1u);
    EXPECT_EQ(harvestView.log[0].type, lmtWarning);
    EXPECT_EQ(harvestView.log[0].text, "[VEHICLE NO FREE STORAGE SPACE][GUI MARKET IMAGE HINT STORAGE WAREHOUSE]");
    EXPECT_EQ(harvestView.log[0].objectType, otNone) << "the line refers to nothing";
    EXPECT_EQ(harvestView.log[0].objectID, -1);
    EXPECT_EQ(harvestView.textWindows.size(), 1u);
}

TEST_F(VehicleFleet, OnATreeFieldSprayingTakesTheLanesAndTheHarvestTheSerpentine)
{
    const tPlantData& apple = Crop("APPLE", {0, 0, 5, 5, 5, 5, 5, 5}, 1);
    auto spray = std::make_unique<tSprayData>();
    spray->sprayName = "[SPRAY S]";
    spray->protectionLevel = 50;
    SprayDataList.push_back(std::move(spray));
    // At (0, 0), so the cells are the field's own.
    TTerritory& orchard = Growing(apple, gs_Harvestable, 7, 4);
    const auto worked = [](const std::vector<tStep>& steps) {
        // Keeps just the cells on which the vehicle was working; the drives there and back drop
        // out.
        return Cells(steps, [](const tStep& s) { return s.working; });
    };
    TVehicle& sprayer = Buy(Vehicle("SPRAYER", sbVehicles_Sprayer, 0, 6, 2, 1, "sprayer_?"), otOwnRented);
    ASSERT_EQ(Order(fccSpray1_stage2, orchard, sprayer, "[SPRAY S]"), ecNone);
    const auto lanes = worked(Run(sprayer));
    // On 7 x 4 cells the lanes use columns 0, 2, 4 and 6 over rows 0 to 2, which is 12 cells, and
    // 3 crossings in the odd columns: 15. The fourth lane runs upwards, so it ends at (6, 0).
    ASSERT_EQ(lanes.size(), 15u);
    EXPECT_EQ(lanes.back(), (std::array<int32_t, 2>{6, 0}));
    // Cells with both coordinates odd are where the trees stand, and the sprayer must pass beside
    // them.
    for (const auto& c : lanes)
        EXPECT_FALSE(c[0] % 2 == 1 && c[1] % 2 == 1) << c[0] << "," << c[1];

    TVehicle& harvester =
        Buy(Vehicle("HARVESTER", sbVehicles_HarvesterMechanical, 0, 6, 2, 1, "harvester_?"), otOwnRented);
    ASSERT_EQ(Order(fccHarvestMechanical, orchard, harvester), ecNone);
    const auto serpentine = worked(Run(harvester));
    // The harvester covers all 7 x 4 = 28 cells. Column 0 takes the first four, so the fifth is
    // (1, 3), and the seventh column runs down to (6, 3).
    ASSERT_EQ(serpentine.size(), 28u);
    EXPECT_EQ(serpentine[4], (std::array<int32_t, 2>{1, 3}));
    EXPECT_EQ(serpentine.back(), (std::array<int32_t, 2>{6, 3}));
    // The harvested tree field ends in gs_Picked, while the cabbage field above went to gs_Winter;
    // both show the winter button.
    EXPECT_EQ(orchard.properties.TerritoryGrowState(), gs_Picked);
    EXPECT_EQ(orchard.properties.TerritoryButtonState(), tbsWinter);
}

TEST_F(VehicleFleet, EveryOrchardJobDrivesItsWholeRouteToItsEnd)
{
    using tCell = std::array<int32_t, 2>;
    const tPlantData& apple = Crop("APPLE", {0, 0, 5, 5, 5, 5, 5, 5}, 1);
    auto fertilizer = std::make_unique<tFertilizerData>();
    fertilizer->fertilizerName = "[FERTILIZER F]";
    FertilizerDataList.push_back(std::move(fertilizer));
    auto spray = std::make_unique<tSprayData>();
    spray->sprayName = "[SPRAY S]";
    SprayDataList.push_back(std::move(spray));
    const tVehicleData& spreader = Vehicle("SPREADER", sbVehicles_Fertilizer, 0, 6, 2, 1, "sprayer_?");
    const tVehicleData& sprayer = Vehicle("SPRAYER", sbVehicles_Sprayer, 0, 6, 2, 1, "sprayer_?");
    const tVehicleData& harvester = Vehicle("HARVESTER", sbVehicles_HarvesterMechanical, 0, 6, 2, 1, "harvester_?");
    // The cells the job's vehicle stood on while it worked; a route of one cell ends in the tick
    // it starts, so it counts as its start.
    const auto drive = [&](tFarmersCenterCommand job, const TTerritory& field, const tVehicleData& definition,
                           const std::string& item) {
        TVehicle& vehicle = Buy(definition, otOwnRented);
        EXPECT_EQ(Order(job, field, vehicle, item), ecNone);
        auto cells = Cells(Run(vehicle), [](const tStep& s) { return s.working; });
        return cells.empty() ? std::vector<tCell>{{0, 0}} : cells;
    };
    for (int32_t w = 1; w <= 8; ++w)
        for (int32_t h = 1; h <= 5; ++h) {
            SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
            // Each size starts from a cleared map, since the new field begins on the same cells as
            // the one before.
            ClearFields();
            TTerritory& orchard = Growing(apple, gs_Harvestable, w, h);
            std::vector<TPlant*> trees;
            // Trees stand on the odd columns and rows only, so a field one cell wide or high has
            // none.
            for (int32_t x = 1; x < w; x += 2)
                for (int32_t y = 1; y < h; y += 2)
                    trees.push_back(&PlantOn(orchard, x, y, gs_Harvestable));
            // The tree lanes run down and up the even columns to the last even row and cross
            // the odd columns at their turns; the trees of an even height's bottom row are passed by none.
            const int32_t turn = h - 1 - (h - 1) % 2;
            const int32_t k = (w - 1) / 2;
            // Both treatments run before the harvest, which picks the trees and ends the field's
            // harvestable state.
            for (const auto& [job, definition, item] : {std::tuple{fccFertilize_stage2, &spreader, "[FERTILIZER F]"},
                                                        std::tuple{fccSpray1_stage2, &sprayer, "[SPRAY S]"}}) {
                const std::vector<tCell> lanes = drive(job, orchard, *definition, item);
                const std::set<tCell> seen(lanes.begin(), lanes.end());
                // Equal sizes mean that no cell was driven twice. With the count below, the route
                // is neither cut short nor doubled back.
                EXPECT_EQ(seen.size(), lanes.size()) << job;
                // In the 4 x 4 example this is 2 x 3 + 1 = 7 cells. A 1 x 1 field gives 1, which
                // is the start cell that drive() fills in.
                EXPECT_EQ(lanes.size(), static_cast<size_t>((k + 1) * (turn + 1) + k)) << job;
                // Lanes go down first and then up in turn, so an even k ends at the bottom of its
                // lane and an odd one at row 0: (2, 0) for 4 x 4.
                EXPECT_EQ(lanes.back(), (tCell{2 * k, k % 2 == 0 ? turn : 0})) << job;
                for (const TPlant* tree : trees) {
                    const tCell at{tree->properties.mapX, tree->properties.mapY};
                    EXPECT_EQ(seen.count(at), 0u) << job;
                    if (at[1] <= turn) {
                        // A tree is served from the lane on its left, at the same height. On 4 x 4
                        // the tree at (3, 1) needs (2, 1), while the trees in row 3 lie below the
                        // turn and are not asked for.
                        EXPECT_EQ(seen.count({at[0] - 1, at[1]}), 1u) << job;
                    }
                }
            }
            // The harvester drives the serpentine over every cell and picks every tree.
            const std::vector<tCell> serpentine = drive(fccHarvestMechanical, orchard, harvester, {});
            // The set shows that every cell was reached and the equal list size that each was
            // reached once.
            EXPECT_EQ(std::set<tCell>(serpentine.begin(), serpentine.end()).size(), static_cast<size_t>(w * h));
            EXPECT_EQ(serpentine.size(), static_cast<size_t>(w * h));
            // An odd width ends on a column driven downwards, an even one on a column driven
            // upwards: (3, 0) for 4 x 4.
            EXPECT_EQ(serpentine.back(), (tCell{w - 1, w % 2 != 0 ? h - 1 : 0}));
            for (const TPlant* tree : trees)
                EXPECT_EQ(tree->properties.growState, gs_Picked)
                    << tree->properties.mapX << "," << tree->properties.mapY;
        }
}

TEST_F(VehicleFleet, AnAircraftFliesStraightButWorksTheFieldsLanes)
{
    RoadAlongX(0, 8, 30);
    // The hangar sends from (2, 8), on the upper road; the field lies beside the lower one.
    Garage({3, 7, 0}, otOwnBought, gtAir);
    TTerritory& field = Field(10, 14, 3, 3);
    // The field's road is far below the garage's: the flight crosses open ground.
    RoadAlongX(8, 12, 8);
    auto fertilizer = std::make_unique<tFertilizerData>();
    fertilizer->fertilizerName = "[FERTILIZER F]";
    FertilizerDataList.push_back(std::move(fertilizer));
    TVehicle& plane = Buy(Vehicle("PLANE", sbVehicles_Fertilizer, 1, 8, 4, 1, "plane_?", gtAir, 1));
    EXPECT_EQ(plane.baseProperties.offsetZ, 30000);
    // High above the ground, then stood on its cell like every map object (32 - 64 for its height).
    EXPECT_EQ(plane.baseProperties.offsetY, -80 + 32 - 64);
    ASSERT_EQ(Order(fccFertilize_stage2, field, plane, "[FERTILIZER F]"), ecNone);
    const std::vector<tStep> steps = Run(plane);
    const auto flown = Cells(steps, [](const tStep& s) { return s.visible && !s.working; });
    // The roads take rows 8 and 9 and rows 12 and 13, so a straight flight has to cross rows 10
    // and 11, where there is no road.
    EXPECT_TRUE(std::any_of(flown.begin(), flown.end(), [](const auto& c) { return !IsRoadCell(c[0], c[1]); }));
    // Over the field the plane keeps to the same down and up route as the plough on a field of
    // this size.
    EXPECT_EQ(Cells(steps, [](const tStep& s) { return s.working; }),
              (std::vector<std::array<int32_t, 2>>{
                  {10, 14}, {10, 15}, {10, 16}, {11, 16}, {11, 15}, {11, 14}, {12, 14}, {12, 15}, {12, 16}}));
    // The flight home ends at the hangar's cell; being bought, the plane is still in the fleet and
    // can be asked for its status.
    EXPECT_EQ(flown.back(), (std::array<int32_t, 2>{2, 8}));
    EXPECT_EQ(plane.status(), vsInGarage);
}

TEST_F(VehicleFleet, APropellerTurnsOnlyWhileItsVehicleShows)
{
    tVehicleData& definition = Vehicle("PLANE", sbVehicles_Fertilizer, 1, 8, 4, 1, "plane_?", gtAir, 1);
    // Set before buying, because the propeller is made together with its vehicle. The name has no
    // "?", so it is the same for either side.
    definition.imgNamePropeller = "rotor_64x64";
    TVehicle& plane = Buy(definition);
    ASSERT_NE(plane.propellerImage, nullptr);
    const TVehiclePropeller& propeller = *plane.propellerImage;
    for (const bool hide : {false, true, false, true}) {
        // Hiding the vehicle must reach the propeller too, and stop its animation. Going through
        // both states twice shows that it also starts again.
        plane.baseProperties.SetHideIt(hide);
        EXPECT_EQ(propeller.Visible(), !hide) << hide;
        EXPECT_EQ(propeller.DoAnimate(), !hide) << hide;
        EXPECT_EQ(propeller.baseProperties.HideIt(), hide) << hide;
    }
}

TEST_F(VehicleFleet, SellingTakesTheLastBoughtOneOfThatModelInTheGarage)
{
    tVehicleData& small = SmallPlough();
    tVehicleData& large = Vehicle("PLOUGH LARGE", sbVehicles_Plough, 2, 6, 2, 0.9L);
    TVehicle& first = Buy(small);
    TVehicle& second = Buy(small);
    Buy(large);
    Buy(small, otOwnRented);
    const int32_t firstID = first.vehicleProperties.ID;
    const int32_t secondID = second.vehicleProperties.ID;
    // With the second plough on the road, the first is the only bought one of this model left in
    // the garage. The large one is another model and the fourth is rented.
    second.SetStatus(vsMoving);
    tCommand command;
    EXPECT_TRUE(VehicleList->SellVehicle(command, small));
    // The sold vehicle is gone from the list at once, without a pass of the engine, so the
    // reference to it is dead from here on.
    EXPECT_EQ(VehicleList->GetItemByID(firstID), nullptr);
    EXPECT_NE(VehicleList->GetItemByID(secondID), nullptr);
    EXPECT_EQ(VehicleList->Count(), 3);
    // The other small one is on the road and the rented one is not the player's to sell.
    EXPECT_FALSE(VehicleList->SellVehicle(command, small));
    EXPECT_EQ(VehicleList->Count(), 3);

    // A vehicle marked dead is neither chosen nor sold nor counted.
    TVehicle& third = Buy(small);
    // Only marks the vehicle; it stays in memory until Pass() below frees it, and until then every
    // query must skip it.
    third.Dead();
    EXPECT_FALSE(VehicleList->SellVehicle(command, small));
    int32_t id = 0;
    // The second plough is found although its status is vsMoving: having no job is enough to be
    // free for one, while selling asks for a vehicle in the garage.
    EXPECT_TRUE(VehicleList->GetFreeVehicleFromType(small, otOwnBought, id));
    EXPECT_EQ(id, secondID);
    // The one in the garage is the rented plough, so unlike selling this text counts rented
    // vehicles too; the one on the road is the second.
    EXPECT_EQ(VehicleList->GetVehicleStat(small.vehicleName.c_str()),
              "[VEHICLES IN GARAGE]1 <br> [VEHICLES ON THE ROAD]1");
    Pass();
    // The second plough, the large one and the rented one remain.
    EXPECT_EQ(VehicleList->Count(), 3);
}

TEST_F(VehicleFleet, GarageSlotsCountTheBoughtVehiclesOnly)
{
    VehicleList->properties.garageCapacityForLand = 5;
    VehicleList->properties.garageCapacityForAir = 3;
    Buy(SmallPlough());
    Buy(Vehicle("PLOUGH LARGE", sbVehicles_Plough, 2, 6, 2, 0.9L, "plough_?", gtGround, 2));
    Buy(SmallPlough(), otOwnRented);
    EXPECT_EQ(VehicleList->GetAllGarageSlot(gtGround), 5);
    // The bought ploughs need 1 + 2 slots, which leaves 5 - 3 = 2. The rented one would make it 1
    // if it counted.
    EXPECT_EQ(VehicleList->GetFreeGarageSlot(gtGround), 2);
    EXPECT_EQ(VehicleList->GetFreeGarageSlot(gtAir), 3);
    EXPECT_EQ(VehicleList->GetFreeGarageSlot(gtNone), 0);
    MissionData->Clear();
    // Clearing the mission resets the capacity of both garage kinds along with it.
    EXPECT_EQ(VehicleList->GetAllGarageSlot(gtGround), 0);
    EXPECT_EQ(VehicleList->GetAllGarageSlot(gtAir), 0);
}

TEST_F(VehicleFleet, EveryVehicleTakesItsIDFromThePlayersCounter)
{
    VehicleList->properties.ID = 40;
    TVehicle& mine = Buy(SmallPlough());
    tCommand command;
    command.itemName = SmallPlough().vehicleName;
    // Asked of the other side's list on purpose: the vehicle still lands in the player's list and
    // takes the next number there, 41 after 40. The other list keeps a count and a counter of 0.
    // The last definition is the one the line above has just added.
    const int32_t theirs = VehicleListAI->AddNewVehicle(command, *VehicleDataList.back(), otAIBought);
    EXPECT_EQ(mine.vehicleProperties.ID, 40);
    EXPECT_EQ(theirs, 41);
    EXPECT_EQ(VehicleList->Count(), 2);
    EXPECT_EQ(VehicleListAI->Count(), 0);
    EXPECT_EQ(VehicleListAI->properties.ID, 0);
    // Every "?" takes the side's colour letter.
    EXPECT_EQ(mine.ImageName(), "plough_g");
    // The owner picks the letter even though both vehicles share a list: "plough_?" becomes
    // plough_g for colour 0 and plough_r for colour 1.
    EXPECT_EQ(VehicleList->GetItemByID(41)->ImageName(), "plough_r");
}

} // namespace
} // namespace quorvane::fixtures
