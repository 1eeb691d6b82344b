// A vehicle's jobs: the actions it queues and runs one by one, the work it does on the cells it
// passes and the end of a job; and the fleet handing a field's job to a free vehicle or worker.

#include "simulation/GameView.h"
#include "simulation/ULogMessages.h"
#include "simulation/UVehicles.h"

#include "core/DefinitionRecords.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/USpray.h"
#include "core/UTranslate.h"
#include "core/UVehicles.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "simulation/UContracts.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UGround.h"
#include "simulation/UMap.h"
#include "simulation/UMarket.h"
#include "simulation/UMissionData.h"
#include "simulation/UPlant.h"
#include "simulation/UStorage.h"
#include "simulation/UTerritory.h"

#include <algorithm>

namespace quorvane {

namespace {

// Null stands for a missing list as well as for a field that is not found, so callers test one
// pointer for both.
TTerritory* TerritoryOf(std::int32_t id)
{
    return TerritoryList ? TerritoryList->GetItemByID(id) : nullptr;
}

// The pointer is borrowed and can be null, so both users test it before they book or merge a lot.
TStorageList* StorageOf(bool player)
{
    return player ? StorageList.get() : StorageListAI.get();
}

// Only the player's jobs are logged; the same job on an AI field ends without a line.
void LogLine(bool player, const char* key, std::int32_t territoryID)
{
    if (player)
        AddLogMessage(lmtInfo, TranslatedName(key), otTerritory, territoryID);
}

void Tutorial(tTutorialEvent event)
{
    GameView().TutorialEvent(event);
}

std::string Translated(const std::string& key)
{
    return Translate ? Translate->GetTR(key) : key;
}

// The jobs that a vehicle and a worker can both do. Harvesting is left out because the two differ
// there: UseFreeVehicle adds the mechanical one and UseFreeWorker the manual one.
bool IsVehicleJob(tFarmersCenterCommand command)
{
    return command == fccPlough || command == fccFertilize_stage2 || command == fccSow_stage2 ||
           command == fccSpray1_stage2 || command == fccSpray2_stage2;
}

// A vehicle that has been declared dead can still stand in the list for a while, so searches have
// to pass over it.
bool Usable(const TVehicle* vehicle)
{
    return vehicle && !vehicle->Deaded();
}

// The first idle vehicle or worker of the owner with this type and size, in the list's order.
bool FindFree(const TMapElementItems& items, tFarmersCenterSubCategory type, std::uint8_t sizeType,
              tOwnerType ownerType, std::int32_t& vehicleID)
{
    for (TMapElementClass* item : items) {
        // The cast is unchecked: the list must hold nothing but TVehicle items.
        const auto* candidate = static_cast<const TVehicle*>(item);
        const tVehicleProperties& p = candidate->vehicleProperties;
        // Type and size must match exactly; a free vehicle of another size is not taken in its
        // place.
        if (Usable(candidate) && !p.isBusy && p.FvehicleType == type && p.vehicleSizeType == sizeType &&
            p.ownerType == ownerType) {
            vehicleID = p.ID;
            return true;
        }
    }
    // UseVehicle reads -1 as "none free", so the ID is set even when the search fails.
    vehicleID = -1;
    return false;
}

} // namespace

// ---- TVehicle ------------------------------------------------------------------------------------

namespace {

// The AddAction methods build their entries from this, so the fields that a kind does not use keep
// the defaults of tActions.
tActions NewAction(tActionType kind)
{
    tActions action;
    action.Action = kind;
    return action;
}

} // namespace

// The AddAction methods only append to the queue. Nothing happens to the vehicle until
// EvaluateNextAction reaches the entry, so the order of these calls is the order of the trip.
void TVehicle::AddAction_Show()
{
    vehicleActions.Add(NewAction(atShow));
}
void TVehicle::AddAction_Hide()
{
    vehicleActions.Add(NewAction(atHide));
}
void TVehicle::AddAction_SetDirectionTo(std::uint8_t d)
{
    tActions action = NewAction(atSetDirectionTo);
    action.direction = d;
    vehicleActions.Add(action);
}
void TVehicle::AddAction_SpawnToNearestGarage()
{
    vehicleActions.Add(NewAction(atSpawnToNearestGarage));
}
void TVehicle::AddAction_SetBusy()
{
    // One call queues two entries: the first marks the field as busy, the second holds the queue
    // until the engine's start sound is over.
    vehicleActions.Add(NewAction(atSetBusy));
    vehicleActions.Add(NewAction(atWaitUntilEngineStart));
}
void TVehicle::AddAction_SetDestiantionToNearestGarage()
{
    vehicleActions.Add(NewAction(atSetDestiantionToNearestGarage));
}
void TVehicle::AddAction_DestinationSet(const tMapCoordinate& destination, bool useGroundPassableValues)
{
    tActions action = NewAction(atDestinationSet);
    action.MapCoord = destination;
    // Matters for vehicles of the air garage only: true sends them through FindWayPath like the
    // others instead of in a straight line.
    action.useGroundPassableValues = useGroundPassableValues;
    vehicleActions.Add(action);
}
void TVehicle::AddAction_Idle()
{
    vehicleActions.Add(NewAction(atIdle));
}
// Puts the vehicle on the cell at once, without a trip; QueueJobActions uses it to change between
// the road and the field.
void TVehicle::AddAction_SetNewMapPos(const tMapCoordinate& destination)
{
    tActions action = NewAction(atSetNewMapPos);
    action.MapCoord = destination;
    vehicleActions.Add(action);
}
void TVehicle::AddAction_GoToWaypoint()
{
    vehicleActions.Add(NewAction(atGoToWaypoint));
}
void TVehicle::AddAction_Stop()
{
    vehicleActions.Add(NewAction(atStop));
}
void TVehicle::AddAction_ParkToGarage()
{
    vehicleActions.Add(NewAction(atParkToGarage));
}
void TVehicle::AddAction_UseWorkingImage(bool b)
{
    vehicleActions.Add(NewAction(b ? atUseWorkingImage : atUseNormalImage));
}
// Frees the field, not the vehicle: the vehicle's own isBusy falls when it parks or when
// FinishWork ends the job.
void TVehicle::AddAction_ClrBusy()
{
    vehicleActions.Add(NewAction(atClrBusy));
}
void TVehicle::AddAction_EndWork()
{
    vehicleActions.Add(NewAction(atEndWork));
}
void TVehicle::AddAction_PutProductToStorage()
{
    vehicleActions.Add(NewAction(atPutProductToStorage));
}

// Carries out the start of one action. Most kinds are complete when this returns and are marked
// finished at the bottom; the engine wait and the trip may stay open, and EvaluateNextAction then
// polls them.
void TVehicle::StartAction(tActionType kind, const tActions& action)
{
    tVehicleProperties& p = vehicleProperties;
    TTerritory* territory = TerritoryOf(p.assignedToTerritoryID);
    const tVehicleData* definition = FindVehicleDefinition(p.vehicleName);
    bool finished = true;
    switch (kind) {
    case atNone: return;
    case atShow:
    case atHide:
        SetStatus(vsStop);
        baseProperties.SetHideIt(kind == atHide);
        break;
    case atSetDirectionTo:
    case atIdle:
    case atStop: break;
    case atSpawnToNearestGarage:
    case atSetDestiantionToNearestGarage:
    case atDestinationSet:
    case atSetNewMapPos: StartPlaceAction(kind, action, territory, definition != nullptr); break;
    case atWaitUntilEngineStart:
        PlaySoundEngineStartStop();
        // If no start sound is playing right after the request, there is nothing to wait for and
        // the queue goes on in the same step.
        finished = !IsSoundOnChannelPlaying(FSoundEngineStartStop);
        break;
    case atGoToWaypoint:
        SetStatus(vsMoving);
        // A vehicle that already stands on its destination has no trip to wait for.
        finished = !FwayPoints || FwayPoints->Count() == 0;
        break;
    case atParkToGarage:
        // False means that the vehicle is dead and its queue emptied, so there is no action left
        // to mark as finished.
        if (!ParkInGarage())
            return;
        break;
    case atUseWorkingImage:
    case atUseNormalImage:
        // The flag runs against the action: true goes with the end of work, false with its start.
        PlaySoundWorking(kind == atUseNormalImage);
        p.isWorking = kind == atUseWorkingImage;
        SetStatus(p.isWorking ? vsWorking : vsStop);
        SetProperAnimImageRegardingStatus(gs_None);
        break;
    case atSetBusy:
    case atClrBusy:
        SetStatus(vsStop);
        // This is the field's busy flag. The vehicle's own was already set in UseVehicle when the
        // job was given.
        if (territory) {
            territory->properties.isBusy = kind == atSetBusy;
            territory->RefreshData();
        }
        break;
    case atEndWork:
        SetStatus(vsStop);
        AfterEndWork();
        break;
    case atPutProductToStorage: DoAction_PutProductToStorage(); break;
    }
    if (finished)
        FinishActualAction();
}

// Handles the four actions about places. Two of them move the vehicle at once; the other two only
// lay a path, which a later atGoToWaypoint has to drive.
void TVehicle::StartPlaceAction(tActionType kind, const tActions& action, const TTerritory* territory, bool defined)
{
    tVehicleProperties& p = vehicleProperties;
    SetStatus(vsStop);
    switch (kind) {
    case atSpawnToNearestGarage:
        // Without a field or a vehicle definition nothing moves, yet the action counts as finished
        // and the queue goes on.
        if (territory && defined) {
            baseProperties.mapPos = territory->GetNearestGarageDropPoint(p.garageTypeReq);
            SetProperPosition();
            SetOffsetXYandZ(true);
        }
        break;
    case atSetDestiantionToNearestGarage:
        if (territory && defined) {
            const tMapCoordinate home = territory->GetNearestGarageDropPoint(p.garageTypeReq);
            // No path is laid for a vehicle that is already there.
            if (!(baseProperties.mapPos == home)) {
                p.wayPointMapCoordinate = home;
                // Air vehicles fly home in a straight line; the others need a path found over the
                // map.
                SetwayPoints(p.garageTypeReq == gtAir ? StraightWayPath(baseProperties.mapPos, home)
                                                      : FindWayPath(baseProperties.mapPos, home, false));
            }
        }
        break;
    case atDestinationSet:
        if (!(baseProperties.mapPos == action.MapCoord)) {
            p.wayPointMapCoordinate = action.MapCoord;
            // An air vehicle heads straight for the field's entry, queued with false, but crosses
            // the field through FindWayPath, queued with true. A vehicle without a definition is
            // treated as a ground vehicle.
            const bool overGround = !defined || p.garageTypeReq != gtAir || action.useGroundPassableValues;
            SetwayPoints(overGround ? FindWayPath(baseProperties.mapPos, action.MapCoord, false)
                                    : StraightWayPath(baseProperties.mapPos, action.MapCoord));
        }
        break;
    case atSetNewMapPos:
        baseProperties.mapPos = action.MapCoord;
        SetProperPosition();
        SetOffsetXYandZ(true);
        break;
    default: break;
    }
}

// Ends the trip and tells whether the vehicle lives on. A bought one stays in the list, hidden and
// idle, and keeps its assigned field's ID until the next job; a rented one is given up.
bool TVehicle::ParkInGarage()
{
    tVehicleProperties& p = vehicleProperties;
    PlaySoundEngineStartStop();
    baseProperties.SetHideIt(true);
    // From here on FindFree can offer the vehicle for another job.
    p.isBusy = false;
    p.isMoving = false;
    p.isWorking = false;
    SetStatus(vsInGarage);
    if (IsBought())
        return true;
    // The queue is emptied before the vehicle dies, because EvaluateNextAction looks up its
    // current action again after this call and must find none.
    ClearActionList();
    Dead();
    return false;
}

// Starts each entry once and polls it on later calls until it is finished. For a rented vehicle
// one call marks the field busy and starts the engine wait; a later call finds the sound over and
// runs on through showing, placing, path and working image until the trip over the field holds it.
void TVehicle::EvaluateNextAction()
{
    // A loop rather than a call per action: a long queue of instantaneous actions runs in one step.
    while (vehicleProperties.processActions) {
        tActions* action = vehicleActions.ActualAction();
        if (!action || action->Action == atNone)
            return;
        const tActionType kind = action->Action;
        if (!action->Started) {
            action->Started = true;
            // StartAction works on a copy because parking a rented vehicle clears the queue, which
            // could leave a reference into it dangling.
            const tActions copy = *action;
            StartAction(kind, copy);
            // The old pointer may be stale after the start, so the entry is fetched again; none
            // means that the queue was cleared.
            action = vehicleActions.ActualAction();
            if (!action)
                return;
        } else if (!action->Finished) {
            // The wait is over when the start sound has ended, and the engine sound is called only
            // then.
            if (kind == atWaitUntilEngineStart && !IsSoundOnChannelPlaying(FSoundEngineStartStop)) {
                action->Finished = true;
                PlaySoundEngine(false);
            } else if (kind == atGoToWaypoint && (!FwayPoints || FwayPoints->Count() == 0)) {
                action->Finished = true;
            }
        }
        // An open wait or trip stops the loop here; the next call comes back to the same entry.
        if (!action->Finished)
            return;
        vehicleActions.properties.lastState = kind;
        // Entries below actionPos are done, which PassedAction relies on.
        ++vehicleActions.properties.actionPos;
        // A rented plough queues 11 entries, so the step from 10 to 11 empties the list, and the
        // next job starts with a fresh queue.
        if (vehicleActions.properties.actionPos >= vehicleActions.Count())
            ClearActionList();
    }
}

// Does the job's work on one way point. Fertilizing and spraying fall through to the default,
// because ApplyJobToField has already made their whole change when the job was ordered.
void TVehicle::WorkCell(const tMapCoordinate& cell, const tMapCoordinate* nextCell)
{
    switch (vehicleProperties.command) {
    case fccPlough:
        if (!(cell == kNoCell))
            DoAction_PloughOnCoordinate(cell.X, cell.Y);
        break;
    case fccSow_stage2:
        if (TTerritory* territory = TerritoryOf(vehicleProperties.assignedToTerritoryID))
            territory->Sow(cell);
        // Sowing leaves here and so asks for no forced refresh.
        return;
    case fccHarvestMechanical:
        // A harvester takes two cells per way point: this one and, when there is one, the next.
        DoAction_HarvestOnCoordinate(cell.X, cell.Y);
        if (nextCell)
            DoAction_HarvestOnCoordinate(nextCell->X, nextCell->Y);
        break;
    case fccHarvestManual: DoAction_HarvestOnCoordinate(cell.X, cell.Y); break;
    default: return;
    }
    if (MissionData)
        MissionData->forceRefresh = true;
}

// Gives the cell the bare ground of the country and season and removes its plant. The two parts
// are independent: a cell whose picture cannot be found still loses its plant.
void TVehicle::DoAction_PloughOnCoordinate(std::int32_t x, std::int32_t y)
{
    TGround* cell = GroundAt(x, y);
    if (!cell)
        return;
    // The country ID indexes the climate table, so a negative one or one past the end skips the
    // new picture.
    if (MissionData && MissionData->GameCountryID >= 0 &&
        static_cast<std::size_t>(MissionData->GameCountryID) < ClimateDataArray.size()) {
        const tClimateData& country = ClimateDataArray[static_cast<std::size_t>(MissionData->GameCountryID)];
        // The table is read for seasons 0 to 3; a value of 4 or more falls back to season 0.
        const std::uint8_t season = MissionData->properties.actualSeason < 4 ? MissionData->properties.actualSeason : 0;
        std::string image;
        std::int32_t pattern = 0;
        // Without the season's ground the cell keeps its picture.
        if (ResolveClimateImage(country.groundForPlants[season], image, pattern)) {
            // The shown picture and the base picture are replaced together, so that they agree
            // after ploughing.
            cell->SetImageName(image);
            cell->SetPatternIndex(pattern);
            cell->properties.baseImgPatternIdx = pattern;
            cell->properties.baseImgName = image;
            cell->baseProperties.offsetX = -4;
            cell->baseProperties.offsetY = -6;
            cell->baseProperties.offsetZ = 0;
            cell->SetOffsetXYandZ(false);
        }
    }
    // An ID of -1 means no plant. The list needs the ID for the removal, so the cell forgets it
    // only afterwards.
    if (cell->properties.assignedToPlant != -1) {
        if (PlantList)
            PlantList->RemoveID(cell->properties.assignedToPlant);
        cell->properties.assignedToPlant = -1;
    }
}

// Only marks the plant as picked. The amount, cost and quality of the crop were fixed by
// BookHarvest at the order, so the number of cells visited does not change the yield.
void TVehicle::DoAction_HarvestOnCoordinate(std::int32_t x, std::int32_t y)
{
    if (x == -1 && y == -1)
        return;
    const TGround* cell = GroundAt(x, y);
    if (!cell || cell->properties.assignedToPlant == -1)
        return;
    const std::int32_t id = cell->properties.assignedToPlant;
    // The grid finds the cell's plant at once; the list is asked only when the grid disagrees.
    TPlant* plant = PlantAt(x, y);
    if ((!plant || plant->properties.ID != id) && PlantList)
        plant = PlantList->GetPlantFromID(id);
    if (!plant)
        return;
    const tGrowState state = plant->properties.growState;
    // Plants in other states stay as they are. A picked plant no longer matches, so a cell visited
    // twice, as happens when a harvester takes two cells per way point, changes nothing the second
    // time.
    if (state == gs_Mature || state == gs_Harvestable || state == gs_Overripe) {
        plant->properties.growState = gs_Picked;
        plant->SetProperAnimImageRegardingStatus(gs_Picked);
    }
}

// The lot was entered in the store when the harvest was ordered; here it is only merged, found
// through the index that the field kept.
void TVehicle::DoAction_PutProductToStorage()
{
    SetStatus(vsStop);
    TTerritory* territory = TerritoryOf(vehicleProperties.assignedToTerritoryID);
    if (!territory)
        return;
    territory->properties.isBusy = false;
    if (TStorageList* storage = StorageOf(IsPlayers()))
        storage->MergeStorageID(territory->properties.productStorageIndex);
}

// Moves the field to its next stage once the work is done: the button offered next, the growth and
// the player's log line. It goes by the vehicle's command, so that must stay unchanged until this
// has run.
void TVehicle::AfterEndWork()
{
    TTerritory* territory = TerritoryOf(vehicleProperties.assignedToTerritoryID);
    if (!territory)
        return;
    tTerritoryProperties& t = territory->properties;
    const bool player = IsPlayers();
    // Taken before any reset, so the log line names the field by the ID it had during the job.
    const std::int32_t id = t.ID;
    switch (vehicleProperties.command) {
    case fccPlough:
        territory->TerritoryReset(false, true);
        // Set after the reset, so the fertilizer step stands whatever the reset does to the
        // button.
        t.SetTerritoryButtonState(tbsFertilizer);
        t.plantName.Clear();
        Tutorial(teVehiPlowingEnd);
        LogLine(player, "[LOG TEXT FINISHED PLOWING]", id);
        break;
    case fccFertilize_stage2:
        t.SetTerritoryButtonState(tbsSowing);
        Tutorial(teVehiFertilizerEnd);
        LogLine(player, "[LOG TEXT FINISHED FERTILIZING]", id);
        break;
    case fccSow_stage2:
        // Chooses how the seed waits. With growPhase[1] at 0 and growPhase[2] at 4, a field sown
        // in March waits for the month, while one sown in April keeps its button state. A positive
        // growPhase[1] comes first and makes it wait for days.
        if (const tPlantData* plant = FindPlantDefinition(t.plantName)) {
            // The month is compared as the plant gives it, without the hemisphere's shift.
            if (plant->growPhase[1] > 0)
                t.SetTerritoryButtonState(tbsHibernateForDays);
            else if (plant->growPhase[2] <= 0)
                t.SetTerritoryButtonState(tbsSown);
            else if (MonthOf(GameState.gameDate) != plant->growPhase[2])
                t.SetTerritoryButtonState(tbsHibernateToMonth);
            // Set only when the plant is known; without a definition the field is reported as sown
            // but growth is not started.
            t.growingStarted = true;
        }
        Tutorial(teVehiShowingEnd);
        LogLine(player, "[LOG TEXT FINISHED SOWING]", id);
        break;
    // Spraying moves the field to no new stage, so both sprayings only report their end.
    case fccSpray1_stage2:
        Tutorial(teVehiSpray1End);
        LogLine(player, "[LOG TEXT FINISHED SPRAY ONE]", id);
        break;
    case fccSpray2_stage2:
        Tutorial(teVehiSpray2End);
        LogLine(player, "[LOG TEXT FINISHED SPRAY TWO]", id);
        break;
    case fccHarvestMechanical:
    case fccHarvestManual: {
        const tPlantData* plant = FindPlantDefinition(t.plantName);
        if (!plant) {
            territory->TerritoryReset(false, false);
            t.SetTerritoryButtonState(tbsPlowing);
        } else {
            // Plants of base type 1 get the lanes between trees, and their field takes a different
            // reset after a harvest. Other crops go into a winter of 30 days. Both end with the
            // winter button, while an unknown plant leads straight back to ploughing.
            if (plant->plantBaseType == 1) {
                territory->TerritoryReset(true, false);
            } else {
                territory->TerritoryReset(false, false);
                t.SetTerritoryGrowState(gs_Winter);
                t.daysForNextState = 30;
                t.daysLeftForNextState = 30;
            }
            t.SetTerritoryButtonState(tbsWinter);
        }
        Tutorial(teVehiHarvestEnd);
        // A harvest that stored nothing is not reported as one brought in.
        LogLine(player,
                t.productStorageIndex == -1 ? "[LOG TEXT HARVEST BROUGHT NOTHING]" : "[LOG TEXT FINISHED HARVEST]", id);
        break;
    }
    default: break;
    }
    // Last, so that the refresh sees the new stage.
    territory->RefreshData();
}

// Tells whether the first entry of this kind is done. It suits kinds queued once per job, such as
// atEndWork; atGoToWaypoint can occur three times and would be answered for the first trip only.
// An empty queue gives false.
bool TVehicle::PassedAction(tActionType kind) const
{
    const std::int32_t pos = vehicleActions.properties.actionPos;
    for (std::int32_t i = 0; i < vehicleActions.Count(); ++i) {
        const tActions& action = vehicleActions.actions[static_cast<std::size_t>(i)];
        // For a bought vehicle atEndWork has index 12 and the drive home index 15, so on the way
        // home 12 < 15 gives true.
        if (action.Action == kind)
            return i < pos || action.Finished;
    }
    return false;
}

// Completes a running job at once, without the rest of the trip. If the work on the field has not
// ended, all of it is done here; then the vehicle is put away as if it had parked.
void TVehicle::FinishWork()
{
    StopSound();
    tVehicleProperties& p = vehicleProperties;
    TTerritory* territory = TerritoryOf(p.assignedToTerritoryID);
    if (!territory)
        return;
    const bool harvest = p.command == fccHarvestMechanical || p.command == fccHarvestManual;
    // A vehicle driving home has done its work: only what is left of the job remains.
    if (PassedAction(atEndWork)) {
        // A harvester on its way home has still to bring in its crop, since that entry comes after
        // the drive.
        if (harvest && !PassedAction(atPutProductToStorage))
            DoAction_PutProductToStorage();
    } else {
        territory->properties.isBusy = false;
        const tTerritoryProperties& t = territory->properties;
        // Covers the whole rectangle, including cells the vehicle has already passed: picked
        // plants are skipped and ploughed cells have no plant left to remove.
        for (std::int32_t x = t.territoryPos.X; x < t.territoryPos.X + t.territoryWidth; ++x)
            for (std::int32_t y = t.territoryPos.Y; y < t.territoryPos.Y + t.territoryHeight; ++y) {
                if (p.command == fccPlough)
                    DoAction_PloughOnCoordinate(x, y);
                else if (p.command == fccSow_stage2)
                    territory->Sow({x, y, 0});
                else if (harvest)
                    DoAction_HarvestOnCoordinate(x, y);
            }
        // The merge comes before AfterEndWork here; in the queue it comes after.
        if (harvest)
            DoAction_PutProductToStorage();
        AfterEndWork();
    }
    // Without way points no trip is left that could carry the hidden vehicle on.
    SetwayPoints(nullptr);
    baseProperties.SetHideIt(true);
    p.isBusy = false;
    p.isMoving = false;
    p.isWorking = false;
    SetStatus(vsInGarage);
    // Unlike parking, this also cuts the link to the field, so later lookups by this ID should
    // find none.
    p.assignedToTerritoryID = -1;
    ClearActionList();
    if (MissionData)
        MissionData->forceRefresh = true;
    // A bought vehicle stays in the list for the next job; a rented one ends with this one.
    if (!IsBought())
        Dead();
}

// ---- TVehicleList --------------------------------------------------------------------------------

bool TVehicleList::GetFreeVehicleFromType(const tVehicleData& vehicle, tOwnerType ownerType,
                                          std::int32_t& vehicleID) const
{
    return FindFree(FItems, vehicle.vehicleType, vehicle.vehicleSizeType, ownerType, vehicleID);
}

// Answers only whether one is free, for callers that do not need its ID; nothing is reserved.
bool TVehicleList::GetFreeVehicleFromType(const tVehicleData& vehicle, tOwnerType ownerType) const
{
    std::int32_t id = -1;
    return GetFreeVehicleFromType(vehicle, ownerType, id);
}

bool TVehicleList::GetFreeWorkerFromType(const tFarmWorkerData& worker, tOwnerType ownerType,
                                         std::int32_t& vehicleID) const
{
    // Workers live in the same list as vehicles and are told apart by this type alone.
    return FindFree(FItems, sbFarmWorker, worker.sizeType, ownerType, vehicleID);
}

bool TVehicleList::GetFreeWorkerFromType(const tFarmWorkerData& worker, tOwnerType ownerType) const
{
    std::int32_t id = -1;
    return GetFreeWorkerFromType(worker, ownerType, id);
}

// Looks at all sizes, unlike the search for a free vehicle. A result of 0 means that none is free,
// as long as efficiencies are positive.
long double TVehicleList::BestFreeEfficiency(tFarmersCenterSubCategory type, tOwnerType ownerType) const
{
    long double best = 0;
    for (const TMapElementClass* item : FItems) {
        const auto* candidate = static_cast<const TVehicle*>(item);
        const tVehicleProperties& p = candidate->vehicleProperties;
        if (Usable(candidate) && !p.isBusy && p.FvehicleType == type && p.ownerType == ownerType)
            best = std::max(best, p.efficiency);
    }
    return best;
}

tErrorCode TVehicleList::UseFreeVehicle(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                                        const tVehicleData& vehicleItem, tOwnerType ownerType)
{
    const tFarmersCenterCommand job = farmersCenterCommand.command;
    // Other commands pass with ecNone and leave the fleet alone, so ecNone by itself does not
    // prove that a vehicle was sent.
    if (!IsVehicleJob(job) && job != fccHarvestMechanical)
        return ecNone;
    std::int32_t id = -1;
    // The result can be ignored: a failed search leaves -1, which UseVehicle turns into
    // ecNoFreeVehicle.
    GetFreeVehicleFromType(vehicleItem, ownerType, id);
    return UseVehicle(farmersCenterCommand, command, id);
}

tErrorCode TVehicleList::UseFreeWorker(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                                       const tFarmWorkerData& workerItem, tOwnerType ownerType)
{
    const tFarmersCenterCommand job = farmersCenterCommand.command;
    // The worker's counterpart takes manual harvesting where UseFreeVehicle takes the mechanical
    // one.
    if (!IsVehicleJob(job) && job != fccHarvestManual)
        return ecNone;
    std::int32_t id = -1;
    GetFreeWorkerFromType(workerItem, ownerType, id);
    return UseVehicle(farmersCenterCommand, command, id);
}

namespace {

// The harvest booked at the order; ecNoFreeSpaceInStorageForProduct (and nothing changed) when
// the owner's storage has no room for it. A harvest that brings nothing (a crop not ripe enough,
// or lost) books no lot: its field names none, so its end merges no lot of an earlier harvest.
tErrorCode BookHarvest(TTerritory& territory, long double efficiency, bool player)
{
    tTerritoryProperties& t = territory.properties;
    const tPlantData* plant = FindPlantDefinition(t.plantName);
    const long double yield = territory.GetYieldForHarvest(efficiency);
    const std::string productName = plant ? "[PRODUCT " + plant->produces.Str() + "]" : std::string();
    tProductData product;
    // Returning ecNone lets the trip go ahead even when there is nothing to store.
    if (!plant || FindProductData(productName, product) < 0 || yield <= 0) {
        t.productStorageIndex = -1;
        return ecNone;
    }
    // A missing store counts as a full one. The check comes before the first write, so a refusal
    // leaves the field unchanged.
    TStorageList* storage = StorageOf(player);
    if (!storage || !storage->IsItEnoughSpaceInStorage(product.storageType, yield))
        return ecNoFreeSpaceInStorageForProduct;
    // The efficiency at sowing comes back here: 0.9 was kept as 90 and scales the field's costs by
    // 0.9 before the day modifier.
    const long double cost = t.gainPercent / 100 * t.sumOfCost * territory.GetYieldDayModifier();
    const auto quality = static_cast<tQuality>(GetSoilQualityClass(static_cast<std::int32_t>(Round(t.cropQuality))));
    const std::int32_t lot = storage->AddProductToStorage(productName, cost, yield, quality, t.isOrganic, -1, true);
    // Only the player's lot is priced here. The star and the achievement count at the order, not
    // when the crop reaches the store.
    if (player) {
        TStorageItem* item = nullptr;
        if (Market && storage->GetStorageItemByID(lot, item) >= 0)
            Market->CalculateMarketPrice(item);
        t.SetCollectedStars(t.CollectedStars() + 1);
        AddAchievementProgress(actPlant, 1);
    }
    // DoAction_PutProductToStorage finds the lot through this index at the end of the trip.
    t.productStorageIndex = lot;
    // The costs have passed into the lot; left standing, they would be charged again to the next
    // crop.
    t.sumOfCost = 0;
    return ecNone;
}

void ApplySpraying(tTerritoryProperties& t, const tSprayData& spray, long double efficiency, bool phase1)
{
    const bool organic = spray.sprayType == sbSprayOrganic;
    // A protection level of 60 at an efficiency of 0.5 protects by 30.
    const auto protection = static_cast<std::int32_t>(Round(spray.protectionLevel * efficiency));
    // The phases have separate fields, so the second spraying does not overwrite the first.
    if (phase1) {
        t.isSprayedPhase1Bio = organic;
        t.isSprayedPhase1 = true;
        t.sprayedPhase1Protection = protection;
    } else {
        t.isSprayedPhase2Bio = organic;
        t.isSprayedPhase2 = true;
        t.sprayedPhase2Protection = protection;
    }
    // One spray that is not organic costs the field its organic mark, and a later organic one does
    // not bring it back.
    t.isOrganic = t.isOrganic && organic;
}

void NoStorageMessage(const TTerritory& territory)
{
    const tPlantData* plant = FindPlantDefinition(territory.properties.plantName);
    tProductData product;
    std::string text = Translated("[VEHICLE NO FREE STORAGE SPACE]");
    // The hint about the kind of store needs a known product; without one the player reads the
    // general sentence only.
    if (plant && FindProductData("[PRODUCT " + plant->produces.Str() + "]", product) >= 0) {
        static constexpr const char* kHints[3] = {"[GUI MARKET IMAGE HINT STORAGE SILO]",
                                                  "[GUI MARKET IMAGE HINT STORAGE WAREHOUSE]",
                                                  "[GUI MARKET IMAGE HINT STORAGE COOLED]"};
        // Guards the index into the three hints; a storage type of 3 or more adds none.
        if (product.storageType < 3)
            text += Translated(kHints[product.storageType]);
    }
    AddLogMessage(lmtWarning, text, otNone, -1);
    if (MissionData)
        MissionData->CreateTextWindow(text, false, true);
}

// The job's change of the field, made when it is ordered with the vehicle's efficiency: the
// soil, the seed, the sprayings, a harvest booked into store. A harvest without room changes
// nothing and says so.
tErrorCode ApplyJobToField(tFarmersCenterCommand job, const FixedString& item, TTerritory& territory,
                           const TVehicle& vehicle)
{
    tTerritoryProperties& t = territory.properties;
    const long double e = vehicle.vehicleProperties.efficiency;
    switch (job) {
    case fccPlough:
        t.growingStarted = false;
        t.isHarvested = false;
        // The lanes must fit the end cell that GetEndPosForVehicle gives for the same job, and
        // they are laid before the trip is queued. False gives the serpentine: on a field 5 wide
        // and 4 high it ends at column 4, row 3.
        territory.GeneratePathwayForVehicles(false);
        // Ploughing lowers the nutrients unless the efficiency is at least 1: 80 at 0.5 becomes
        // 40.
        t.SetAverageSoilNutrientValue(t.AverageSoilNutrientValue() * e);
        break;
    case fccFertilize_stage2: {
        tFertilizerData fertilizer;
        if (FindFertilizerData(item.Str(), fertilizer) >= 0) {
            // True asks for tree lanes where the plant has base type 1. On a field 5 wide and 4
            // high they turn at row 2 and end at column 4, row 2, as GetEndPosForVehicle works
            // out.
            territory.GeneratePathwayForVehicles(true);
            t.fertilizedLast = DateOf(GameState.gameDate);
            // Capped at 100: a fertilizer adding 30 at an efficiency of 0.5 lifts 90 to 100, not
            // to 105.
            t.SetAverageSoilNutrientValue(
                std::min<long double>(fertilizer.addsNutrition * e + t.AverageSoilNutrientValue(), 100));
            if (fertilizer.fertilizerType == sbFertilizerSynthetic)
                t.isOrganic = false;
        }
        break;
    }
    case fccSow_stage2:
        territory.GeneratePathwayForVehicles(false);
        t.sowDate = GameState.gameDate;
        t.plantName = item;
        // Kept until the harvest, where BookHarvest turns it back into a factor on the costs.
        t.gainPercent = e * 100;
        t.cropQuality = 100;
        break;
    case fccSpray1_stage2:
    case fccSpray2_stage2: {
        tSprayData spray;
        // An unknown spray leaves the lanes and the field's marks as they were.
        if (FindSprayData(item.Str(), spray) >= 0) {
            territory.GeneratePathwayForVehicles(true);
            ApplySpraying(t, spray, e, job == fccSpray1_stage2);
        }
        break;
    }
    case fccHarvestMechanical:
    case fccHarvestManual:
        // The room is looked for before the field changes: a refused harvest leaves it as it was.
        if (BookHarvest(territory, e, vehicle.IsPlayers()) != ecNone) {
            // An AI owner gets no message, only the refusal as the return value.
            if (vehicle.IsPlayers())
                NoStorageMessage(territory);
            return ecNoFreeSpaceInStorageForProduct;
        }
        t.growingStarted = false;
        t.isHarvested = true;
        t.isHarvestable = false;
        t.isHarvestableRead = true;
        // A harvest runs over the serpentine even among trees, which matches its end cell.
        territory.GeneratePathwayForVehicles(false);
        break;
    default: break;
    }
    return ecNone;
}

// The vehicle's trip for the job: a bought one leaves its garage for the field and drives home
// after, a rented one appears on the field; both work it from end to end, and a harvester brings
// its crop to store before it parks.
void QueueJobActions(TVehicle& vehicle, const TTerritory& territory, tFarmersCenterCommand job)
{
    // Read once, because a bought vehicle both arrives and leaves by this cell.
    const tMapCoordinate entry = territory.GetEntryPointForVehicle();
    const bool bought = vehicle.IsBought();
    if (bought) {
        // Comes before the vehicle is shown, so that it appears at the garage and not where it
        // last stood.
        vehicle.AddAction_SpawnToNearestGarage();
        vehicle.AddAction_SetBusy();
        vehicle.AddAction_Show();
        vehicle.AddAction_DestinationSet(entry, false);
        vehicle.AddAction_GoToWaypoint();
    } else {
        vehicle.AddAction_SetBusy();
        vehicle.AddAction_Show();
    }
    // The lanes start at the field's first cell, so the vehicle is set there instead of driving in
    // from the road.
    vehicle.AddAction_SetNewMapPos(territory.GetStarterPosForVehicle());
    vehicle.AddAction_DestinationSet(territory.GetEndPosForVehicle(job), true);
    // The working state has to be on before the trip over the field and off again before the drive
    // home.
    vehicle.AddAction_UseWorkingImage(true);
    vehicle.AddAction_GoToWaypoint();
    vehicle.AddAction_UseWorkingImage(false);
    vehicle.AddAction_ClrBusy();
    vehicle.AddAction_EndWork();
    if (bought) {
        // Back to the road first, so that the path home is searched from there and not from inside
        // the field.
        vehicle.AddAction_SetNewMapPos(entry);
        vehicle.AddAction_SetDestiantionToNearestGarage();
        vehicle.AddAction_GoToWaypoint();
    }
    // For a bought vehicle this comes after the drive home, for a rented one right after the work.
    if (job == fccHarvestMechanical || job == fccHarvestManual)
        vehicle.AddAction_PutProductToStorage();
    // Must stay last: parking a rented vehicle clears the queue, and anything behind it would be
    // lost.
    vehicle.AddAction_ParkToGarage();
}

} // namespace

// Gives the job in three steps: check the vehicle and field, change the field, then mark the
// vehicle and queue its trip. A refusal in the first two returns before the vehicle is touched, so
// it stays free.
tErrorCode TVehicleList::UseVehicle(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                                    std::int32_t vehicleID)
{
    if (vehicleID == -1)
        return ecNoFreeVehicle;
    TVehicle* vehicle = GetItemByID(vehicleID);
    TTerritory* territory = TerritoryOf(command.selectedTerritoryID);
    // Nothing was given, so the caller must not book the job.
    if (!vehicle || !territory)
        return ecOther;
    territory->RefreshData();
    const tFarmersCenterCommand job = farmersCenterCommand.command;
    const FixedString& item = command.selectedItemName1;
    if (const tErrorCode refused = ApplyJobToField(job, item, *territory, *vehicle); refused != ecNone)
        return refused;

    tVehicleProperties& p = vehicle->vehicleProperties;
    p.command = job;
    p.commandItemName = item;
    // Set at the order, before the first action runs, so that the next search does not hand out
    // the same vehicle again.
    p.isBusy = true;
    // The queued actions find their field through this ID each time they start.
    p.assignedToTerritoryID = territory->properties.ID;
    vehicle->SetProperAnimImageRegardingStatus(gs_None);
    QueueJobActions(*vehicle, *territory, job);
    return ecNone;
}

void TVehicleList::FinishAllVehiclesWork()
{
    // FinishWork may free a rented vehicle's place in the list only at the engine's next pass,
    // so the list stands still while it runs.
    const TMapElementItems items = FItems;
    for (TMapElementClass* item : items) {
        auto* vehicle = static_cast<TVehicle*>(item);
        // Idle vehicles have no job to complete, and dead ones only wait to leave the list.
        if (Usable(vehicle) && vehicle->vehicleProperties.isBusy)
            vehicle->FinishWork();
    }
}

} // namespace quorvane
