/*
 * Drives ploughs and farm workers through whole jobs and checks what they leave behind on the
 * field, in the vehicle list and in the log. A test sets up a field and a vehicle, gives the
 * order, and then ticks the world until the vehicle has gone or calls FinishAllVehiclesWork to end
 * the job at once. Giving the order fills the action queue and books the effect on the soil; the
 * ticks then work through that queue. Rented vehicles leave VehicleList when their job ends, so
 * tests that run that far keep the ID and look the vehicle up again instead of using the old
 * reference.
 */
#include "simulation/VehicleFixture.h"

#include <algorithm>
#include <cmath>

namespace quorvane::fixtures {
namespace {

using tCells = std::vector<std::array<int32_t, 2>>;

class VehicleJob : public VehicleWorld {
protected:
    // A 3 x 3 field at (10, 10) with a road along its top edge.
    TTerritory& FieldByRoad(int32_t w = 3, int32_t h = 3)
    {
        RoadAlongX(5, 8, 15);
        TTerritory& t = Field(10, 10, w, h);
        return t;
    }

    // Runs the vehicle's job to its end at the move count; the cells it stood on while working.
    tCells Drive(TVehicle& vehicle, double moveCount = 10)
    {
        tCells worked;
        const int32_t id = vehicle.vehicleProperties.ID;
        TickUntil(
            [&] {
                TVehicle* v = VehicleList->GetItemByID(id);
                if (!v)
                    return true;
                if (v->vehicleProperties.isWorking) {
                    const tMapCoordinate& pos = v->baseProperties.mapPos;
                    if (worked.empty() || worked.back() != std::array<int32_t, 2>{pos.X, pos.Y})
                        worked.push_back({pos.X, pos.Y});
                }
                return v->status() == vsInGarage && v->vehicleActions.Count() == 0;
            },
            5000, moveCount);
        return worked;
    }
};

TEST_F(VehicleJob, ARentedPloughWorksTheFieldInSerpentineOrderAndDisappears)
{
    TTerritory& field = FieldByRoad();
    field.properties.SetAverageSoilNutrientValue(60);
    TVehicle& plough = Buy(SmallPlough(), otOwnRented);
    // The ID is taken while the plough still exists. The reference is of no use once the job ends,
    // because the rented vehicle is then removed from the list.
    const int32_t id = plough.vehicleProperties.ID;
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    // The soil pays when the order is given, before any tick has run: 60 * 0.85 = 51.
    EXPECT_DOUBLE_EQ(static_cast<double>(field.properties.AverageSoilNutrientValue()), 51.0);
    // The queue is read before the first tick, so it still holds the complete job. The working
    // picture is put on before the drive over the field and taken off after it, and the vehicle
    // parks last.
    EXPECT_EQ(Kinds(plough), (std::vector<tActionType>{atSetBusy, atWaitUntilEngineStart, atShow, atSetNewMapPos,
                                                       atDestinationSet, atUseWorkingImage, atGoToWaypoint,
                                                       atUseNormalImage, atClrBusy, atEndWork, atParkToGarage}));
    // The order itself marks the plough as busy, while atSetBusy still waits at the head of the
    // queue. A second order in the same tick therefore finds it taken.
    EXPECT_TRUE(plough.vehicleProperties.isBusy);

    // A single tick gets from atSetBusy to the work on the field, as the actions in between finish
    // at once and do not cost a tick each.
    Tick();
    EXPECT_TRUE(field.properties.isBusy);
    EXPECT_TRUE(plough.Visible());
    EXPECT_TRUE(plough.vehicleProperties.isWorking);
    // Seeded with the first cell because the lambda compares against worked.back(), which needs a
    // list that is not empty.
    tCells worked = {{10, 10}};
    TickUntil([&] {
        TVehicle* v = VehicleList->GetItemByID(id);
        if (!v)
            return true;
        const tMapCoordinate& pos = v->baseProperties.mapPos;
        if (v->vehicleProperties.isWorking && worked.back() != std::array<int32_t, 2>{pos.X, pos.Y})
            worked.push_back({pos.X, pos.Y});
        // Reaching the garage or an empty queue does not end this loop; it ends when the ID is no
        // longer in the list, which is the disappearance under test.
        return false;
    });
    // Column x = 10 is worked with y rising, x = 11 with y falling and x = 12 with y rising again,
    // so each step goes to a neighbouring cell. A cell is recorded when the position changes, not
    // once per tick.
    EXPECT_EQ(worked,
              (tCells{{10, 10}, {10, 11}, {10, 12}, {11, 12}, {11, 11}, {11, 10}, {12, 10}, {12, 11}, {12, 12}}));
    EXPECT_EQ(VehicleList->Count(), 0);
    EXPECT_EQ(field.properties.TerritoryGrowState(), gs_None);
    EXPECT_EQ(field.properties.TerritoryButtonState(), tbsFertilizer);
    EXPECT_TRUE(field.properties.plantName.Str().empty());
    EXPECT_FALSE(field.properties.isBusy);
    // Comparing the whole log also proves that finishing is reported once, and not for each of the
    // nine cells.
    EXPECT_EQ(log, (std::vector<std::string>{"[LOG TEXT FINISHED PLOWING] " + std::to_string(field.properties.ID)}));
}

TEST_F(VehicleJob, InstantaneousActionsRunInOneStepAndEmptyTheQueue)
{
    // The loop queues 400000 actions and Show makes one more. A single call to EvaluateNextAction
    // has to run them all, which works only if it loops over the queue instead of calling itself
    // for the next action.
    TVehicle& v = Buy(SmallPlough());
    // Far more actions than a call per action could stand on the stack.
    for (int i = 0; i < 200000; ++i) {
        v.AddAction_SetDirectionTo(static_cast<uint8_t>(i % 4));
        v.AddAction_Idle();
    }
    v.AddAction_Show();
    v.EvaluateNextAction();
    EXPECT_EQ(v.vehicleActions.Count(), 0);
    // Position and count both return to 0, so the next job starts from a fresh queue, while
    // lastState still remembers the final action.
    EXPECT_EQ(v.vehicleActions.properties.actionPos, 0);
    EXPECT_EQ(v.vehicleActions.properties.lastState, atShow);
    // The last direction queued is 199999 % 4 = 3, yet the vehicle ends with 255, so a finished
    // queue does not leave its last direction standing.
    EXPECT_EQ(v.vehicleProperties.Fdirection, 255);
    EXPECT_TRUE(v.Visible());
}

TEST_F(VehicleJob, RefusedOrdersChangeNothing)
{
    TTerritory& field = FieldByRoad();
    field.properties.SetAverageSoilNutrientValue(60);
    TVehicle& plough = Buy(SmallPlough(), otOwnRented);
    tFarmersCenterCommandParams params;
    params.command = fccPlough;
    tCommand command;
    command.selectedTerritoryID = field.properties.ID;
    // Set by hand so that the only plough of this type counts as taken. The soil must then stay at
    // 60, where an accepted order would have lowered it to 51.
    plough.vehicleProperties.isBusy = true;
    EXPECT_EQ(VehicleList->UseFreeVehicle(params, command, *VehicleDataList[0], otOwnRented), ecNoFreeVehicle);
    EXPECT_EQ(plough.vehicleActions.Count(), 0);
    EXPECT_DOUBLE_EQ(static_cast<double>(field.properties.AverageSoilNutrientValue()), 60.0);
    plough.vehicleProperties.isBusy = false;

    // A vehicle or field that is not there: nothing is given, and the caller must not book it.
    command.selectedTerritoryID = 999;
    EXPECT_EQ(VehicleList->UseVehicle(params, command, plough.vehicleProperties.ID), ecOther);
    command.selectedTerritoryID = field.properties.ID;
    EXPECT_EQ(VehicleList->UseVehicle(params, command, 12345), ecOther);
    EXPECT_EQ(plough.vehicleActions.Count(), 0);
    EXPECT_FALSE(plough.vehicleProperties.isBusy);

    // A job the vehicles do not do is no order at all.
    params.command = fccHarvestManual;
    // ecNone comes back although nothing was queued, so this result alone does not prove that a
    // vehicle has been given a job.
    EXPECT_EQ(VehicleList->UseFreeVehicle(params, command, *VehicleDataList[0], otOwnRented), ecNone);
    EXPECT_EQ(plough.vehicleActions.Count(), 0);
}

// The first cell is also the last here, so there is no next cell to drive to. The job must still
// end, release the field and set its button, all within 20 ticks.
TEST_F(VehicleJob, AOneCellFieldFinishesItsDriveAtOnce)
{
    TTerritory& field = FieldByRoad(1, 1);
    TVehicle& plough = Buy(SmallPlough(), otOwnRented);
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    const int32_t id = plough.vehicleProperties.ID;
    EXPECT_GE(TickUntil([&] { return VehicleList->GetItemByID(id) == nullptr; }, 20), 0);
    EXPECT_FALSE(field.properties.isBusy);
    EXPECT_EQ(field.properties.TerritoryButtonState(), tbsFertilizer);
}

// The soil view puts back the ground each cell was given, the ploughed variant included.
TEST_F(VehicleJob, PloughedGroundComesBackAfterTheSoilView)
{
    TTerritory& field = FieldByRoad(4, 4);
    TVehicle& plough = Buy(SmallPlough(), otOwnRented);
    const int32_t id = plough.vehicleProperties.ID;
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    ASSERT_GE(TickUntil([&] { return VehicleList->GetItemByID(id) == nullptr; }), 0);
    // Ploughed cells share one image and differ in their pattern, so the image name alone would
    // not reveal a changed variant. Both lists are filled in the same order, x outside and y
    // inside, which makes the final comparison go cell by cell over all 16.
    std::vector<int32_t> ploughed;
    for (int32_t x = 10; x < 14; ++x)
        for (int32_t y = 10; y < 14; ++y) {
            ASSERT_EQ(GroundAt(x, y)->ImageName(), "Map.asvfground_plants_64x40");
            ploughed.push_back(GroundAt(x, y)->PatternIndex());
        }
    ShowSoilQualityOnMap(true);
    ShowSoilQualityOnMap(false);
    std::vector<int32_t> shown;
    for (int32_t x = 10; x < 14; ++x)
        for (int32_t y = 10; y < 14; ++y) {
            EXPECT_EQ(GroundAt(x, y)->ImageName(), "Map.asvfground_plants_64x40");
            shown.push_back(GroundAt(x, y)->PatternIndex());
        }
    EXPECT_EQ(shown, ploughed);
}

TEST_F(VehicleJob, FinishWorkWhileWorkingDoesTheWholeField)
{
    TTerritory& field = FieldByRoad();
    TVehicle& plough = Buy(SmallPlough(), otOwnRented);
    ASSERT_EQ(Order(fccPlough, field, plough), ecNone);
    // Five ticks bring the plough onto the field but not through it, so FinishAllVehiclesWork has
    // to complete a job that is partly done.
    for (int i = 0; i < 5; ++i)
        Tick();
    ASSERT_TRUE(plough.vehicleProperties.isWorking);
    VehicleList->FinishAllVehiclesWork();
    // The finished vehicle is only marked as dead at this point. Pass removes it, which is why the
    // reference may still be read here and the list is counted after Pass.
    EXPECT_TRUE(plough.Deaded());
    EXPECT_FALSE(field.properties.isBusy);
    for (int32_t x = 10; x < 13; ++x)
        for (int32_t y = 10; y < 13; ++y)
            EXPECT_EQ(GroundAt(x, y)->properties.baseImgName, "Map.asvfground_plants_64x40") << x << "," << y;
    EXPECT_EQ(log.size(), 1u);
    Pass();
    EXPECT_EQ(VehicleList->Count(), 0);
}

} // namespace
} // namespace quorvane::fixtures

namespace quorvane::fixtures {
namespace {

class VehicleWorker : public VehicleWorld {};

TEST_F(VehicleWorker, AWorkerPicksByHandInThePictureOfItsFieldsPlant)
{
    // The trailing 1 is what sets the apple apart from the bean; orders on the apple field use the
    // picture for trees, those on the bean field the one for plants.
    const tPlantData& apple = Crop("APPLE", {0, 0, 5, 5, 5, 5, 5, 5}, 1);
    const tPlantData& bean = Crop("BEAN", {0, 0, 5, 5, 5, 5, 5, 5});
    TTerritory& orchard = Growing(apple, gs_Harvestable, 3, 3);
    TPlant& tree = PlantOn(orchard, 1, 1, gs_Harvestable);
    TVehicle& picker = Hire(Worker("PICKER", 2, 0.8L));
    EXPECT_EQ(picker.vehicleProperties.FvehicleType, sbFarmWorker);
    EXPECT_EQ(picker.baseProperties.offsetZ, 300);
    ASSERT_EQ(Order(fccHarvestManual, orchard, picker), ecNone);
    EXPECT_EQ(picker.ImageName(), "picker_trees_g");
    const int32_t id = picker.vehicleProperties.ID;
    ASSERT_GE(TickUntil([&] { return VehicleList->GetItemByID(id) == nullptr; }), 0);
    EXPECT_EQ(tree.properties.growState, gs_Picked);

    TTerritory& beans = Field(10, 10, 2, 2);
    beans.properties.plantName = bean.plantName;
    TVehicle& second = Hire(*FarmWorkerDataList.back());
    // A plough order still gives the plants picture, so the choice follows the plant named on the
    // field and not the kind of job.
    ASSERT_EQ(Order(fccPlough, beans, second), ecNone);
    EXPECT_EQ(second.ImageName(), "picker_plants_g");
    // Workers are chosen by size and owner, like the vehicles by type, size and owner.
    int32_t free = -1;
    EXPECT_FALSE(VehicleList->GetFreeWorkerFromType(*FarmWorkerDataList.back(), otOwnRented, free));
    EXPECT_EQ(free, -1);
}

TEST_F(VehicleWorker, AWorkersRunTakesThePatternsOfItsNewPicture)
{
    const tPlantData& apple = Crop("APPLE", {0, 0, 5, 5, 5, 5, 5, 5}, 1);
    fixtures::AddPatternImage(*GameImages, "climber_trees_g", 32, 48, 32, 48, 7);
    tFarmWorkerData& climber = Worker("CLIMBER", 2, 0.8L);
    // The question mark is a placeholder, filled in when the order sets the picture:
    // climber_trees_? becomes climber_trees_g.
    climber.imgNameForTrees = "climber_trees_?";
    TTerritory& orchard = Growing(apple, gs_Harvestable, 3, 3);
    TVehicle& worker = Hire(climber);
    // The worker starts with a picture of four patterns. The run of six checked below can
    // therefore come only from the new picture, not from a count kept from the old one.
    ASSERT_EQ(worker.PatternCount(), 4);
    ASSERT_EQ(Order(fccHarvestManual, orchard, worker), ecNone);
    EXPECT_EQ(worker.ImageName(), "climber_trees_g");
    // Patterns 0 .. 5 of the seven.
    EXPECT_EQ(worker.AnimStart(), 0);
    EXPECT_EQ(worker.AnimCount(), 6);
}

} // namespace
} // namespace quorvane::fixtures
