#include "simulation/UVehicles.h"

#include "core/GfxImages.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UTranslate.h"
#include "core/UVehicles.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/MathUtils.h"
#include "simulation/RecordChecks.h"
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
#include <cmath>

namespace quorvane {

void Transfer(TRecordIO& io, tVehicleProperties& r)
{
    io.At(0);
    TransferEnum(io, r.Fstatus);
    TransferEnum(io, r.FvehicleType);
    Transfer(io, r.Fdirection);
    TransferFlag(io, r.processActions);
    io.At(4);
    Transfer(io, r.wayPointMapCoordinate);
    io.At(16);
    io.Pointer();
    io.At(20);
    Transfer(io, r.vehicleName);
    io.At(276);
    Transfer(io, r.ID);
    TransferEnum(io, r.oldStatus);
    io.At(281);
    Transfer(io, r.assignedToTerritoryID);
    io.At(285);
    Transfer(io, r.condition);
    Transfer(io, r.moveSpeed);
    Transfer(io, r.workSpeed);
    Transfer(io, r.efficiency);
    io.At(325);
    TransferFlag(io, r.isRepairing);
    TransferFlag(io, r.isMoving);
    TransferEnum(io, r.ownerType);
    TransferFlag(io, r.isBusy);
    TransferFlag(io, r.isWorking);
    Transfer(io, r.vehicleSizeType);
    TransferEnum(io, r.garageTypeReq);
    io.At(332);
    Transfer(io, r.repairTimeRemaining);
    io.At(340);
    TransferEnum(io, r.command);
    Transfer(io, r.commandItemName);
    io.At(kVehiclePropertiesSize);
}

std::string CheckVehicleProperties(const tVehicleProperties& r)
{
    if (r.Fstatus > vsWorking || r.oldStatus > vsWorking)
        return "a vehicle's status is out of range";
    const bool knownType = r.FvehicleType == sbAll || r.FvehicleType == sbFarmWorker ||
                           (r.FvehicleType >= sbVehicles_Plough && r.FvehicleType <= sbVehicles_HarvesterMechanical);
    if (!knownType)
        return "a vehicle's type is out of range";
    if (r.Fdirection > 3 && r.Fdirection != 255)
        return "a vehicle's direction is out of range";
    if (r.ownerType > otAIBought || r.garageTypeReq > gtAir || r.command > fccAnimals)
        return "a vehicle's owner, garage or job is out of range";
    for (long double v : {r.condition, r.moveSpeed, r.workSpeed, r.efficiency})
        if (!std::isfinite(v))
            return "a vehicle's speed or condition is not a number";
    if (!std::isfinite(r.repairTimeRemaining))
        return "a vehicle's repair time is not a number";
    return {};
}

void Transfer(TRecordIO& io, tVehicleListProperties& r)
{
    io.At(0);
    Transfer(io, r.ID);
    Transfer(io, r.garageCapacityForLand);
    Transfer(io, r.garageCapacityForAir);
    io.At(kVehicleListPropertiesSize);
}

const tVehicleData* FindVehicleDefinition(const FixedString& vehicleName)
{
    const std::string name = vehicleName.Str();
    for (const auto& vehicle : VehicleDataList)
        if (vehicle->vehicleName == name)
            return vehicle.get();
    return nullptr;
}

const tFarmWorkerData* FindFarmWorkerDefinition(const FixedString& workerName)
{
    const std::string name = workerName.Str();
    for (const auto& worker : FarmWorkerDataList)
        if (worker->farmWorkerName == name)
            return worker.get();
    return nullptr;
}

namespace {

std::string ArchiveName(std::int32_t mediaFileID)
{
    if (mediaFileID < 0 || static_cast<std::size_t>(mediaFileID) >= MediaFiles.size())
        return {};
    return MediaFiles[static_cast<std::size_t>(mediaFileID)].MediaFileName.Str();
}

bool IsPlayersOwner(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought;
}

// Every "?" of the name takes the colour letter of the owner's side.
std::string Coloured(std::string name, tOwnerType owner)
{
    std::string letter;
    GetColourLetter(IsPlayersOwner(owner), letter);
    for (std::size_t at = name.find('?'); at != std::string::npos; at = name.find('?', at + letter.size()))
        name.replace(at, 1, letter);
    return name;
}

TTerritory* TerritoryOf(std::int32_t id)
{
    return TerritoryList ? TerritoryList->GetItemByID(id) : nullptr;
}

TStorageList* StorageOf(bool player)
{
    return player ? StorageList.get() : StorageListAI.get();
}

bool InMission()
{
    return MissionData && MissionData->GameMainArea() == gmaMission;
}

void LogLine(bool player, const char* key, std::int32_t territoryID)
{
    if (player && TerritoryHooks.AddGUILogMessage)
        TerritoryHooks.AddGUILogMessage(lmtInfo, key, territoryID);
}

void Tutorial(const char* event)
{
    if (TerritoryHooks.TutorialEvent)
        TerritoryHooks.TutorialEvent(event);
}

std::string Translated(const std::string& key)
{
    return Translate ? Translate->GetTR(key) : key;
}

bool IsVehicleJob(tFarmersCenterCommand command)
{
    return command == fccPlough || command == fccFertilize_stage2 || command == fccSow_stage2 ||
           command == fccSpray1_stage2 || command == fccSpray2_stage2;
}

bool Usable(const TVehicle* vehicle)
{
    return vehicle && !vehicle->Deaded();
}

// The first idle vehicle or worker of the owner with this type and size, in the list's order.
bool FindFree(const TMapElementItems& items, tFarmersCenterSubCategory type, std::uint8_t sizeType,
              tOwnerType ownerType, std::int32_t& vehicleID)
{
    for (TMapElementClass* item : items) {
        const auto* candidate = static_cast<const TVehicle*>(item);
        const tVehicleProperties& p = candidate->vehicleProperties;
        if (Usable(candidate) && !p.isBusy && p.FvehicleType == type && p.vehicleSizeType == sizeType &&
            p.ownerType == ownerType) {
            vehicleID = p.ID;
            return true;
        }
    }
    vehicleID = -1;
    return false;
}

} // namespace

// ---- TVehiclePropeller ---------------------------------------------------------------------------

TVehiclePropeller::TVehiclePropeller(TSpriteEngine* AParent, TVehicle* owner)
    : TMapElementClass(AParent, false), owner_(owner)
{
    SetVisible(false);
}

TVehiclePropeller::~TVehiclePropeller()
{
    if (owner_)
        owner_->propellerImage = nullptr;
}

// ---- TVehicle ------------------------------------------------------------------------------------

TVehicle::TVehicle(TSpriteEngine* AParent, bool putToList) : TMapElementClass(AParent, putToList)
{
    SetCalculateVisibilityAndStereoPanAndVolume(true);
    SetVolumeRange(2.0);
    MasterVolume = 0.2f;
    propellerImage = TSprite::AddNew<TVehiclePropeller>(AParent, this);
    if (VehicleList)
        vehicleProperties.ID = VehicleList->properties.ID++;
    vehicleProperties.Parent = this;
    vehicleProperties.Fstatus = vsLocked;
    SetVehicleType(sbAll);
    baseProperties.haveToAnim = false;
    baseProperties.offsetZ = 600;
    if (putToList && VehicleList)
        VehicleList->Add(this);
}

TVehicle::~TVehicle()
{
    StopSound();
    SetwayPoints(nullptr);
    if (propellerImage) {
        propellerImage->Forget();
        propellerImage->Dead();
    }
}

void TVehicle::SetwayPoints(std::unique_ptr<TWayPointList> Value)
{
    if (FwayPoints)
        FwayPoints->Clear();
    FwayPoints = std::move(Value);
}

void TVehicle::SetStatus(tVehicleStatus Value)
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    SetX(static_cast<float>(MapToScreenX(pos.X, pos.Y)));
    SetY(static_cast<float>(MapToScreenY(pos.X, pos.Y)));
    vehicleProperties.oldStatus = vehicleProperties.Fstatus;
    vehicleProperties.Fstatus = Value;
    SetProperAnimImageRegardingStatus(gs_None);
}

void TVehicle::SetVehicleType(tFarmersCenterSubCategory Value)
{
    vehicleProperties.FvehicleType = Value;
    SetProperAnimImageRegardingStatus(gs_None);
}

bool TVehicle::IsBought() const
{
    return vehicleProperties.ownerType == otOwnBought || vehicleProperties.ownerType == otAIBought;
}

bool TVehicle::IsPlayers() const
{
    return IsPlayersOwner(vehicleProperties.ownerType);
}

void TVehicle::SetHideItOfAttached(bool hide)
{
    if (propellerImage && !propellerImage->ImageName().empty()) {
        propellerImage->baseProperties.SetHideIt(hide);
        // A hidden vehicle's propeller stands still; it turns again when the vehicle shows.
        propellerImage->SetDoAnimate(!hide);
    }
}

namespace {

tActions NewAction(tActionType kind)
{
    tActions action;
    action.Action = kind;
    return action;
}

} // namespace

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
    action.useGroundPassableValues = useGroundPassableValues;
    vehicleActions.Add(action);
}
void TVehicle::AddAction_Idle()
{
    vehicleActions.Add(NewAction(atIdle));
}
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

void TVehicle::SetProperPosition()
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    SetX(static_cast<float>(MapToScreenX(pos.X, pos.Y)));
    SetY(static_cast<float>(MapToScreenY(pos.X, pos.Y)));
    FollowWithPropeller();
}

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
        SetStatus(vsStop);
        if (territory && definition) {
            baseProperties.mapPos = territory->GetNearestGarageDropPoint(p.garageTypeReq);
            SetProperPosition();
            SetOffsetXYandZ(true);
        }
        break;
    case atWaitUntilEngineStart:
        PlaySoundEngineStartStop();
        finished = !IsSoundOnChannelPlaying(FSoundEngineStartStop);
        break;
    case atSetDestiantionToNearestGarage:
        SetStatus(vsStop);
        if (territory && definition) {
            const tMapCoordinate home = territory->GetNearestGarageDropPoint(p.garageTypeReq);
            if (!(baseProperties.mapPos == home)) {
                p.wayPointMapCoordinate = home;
                SetwayPoints(p.garageTypeReq == gtAir ? StraightWayPath(baseProperties.mapPos, home)
                                                      : FindWayPath(baseProperties.mapPos, home, false));
            }
        }
        break;
    case atDestinationSet:
        SetStatus(vsStop);
        if (!(baseProperties.mapPos == action.MapCoord)) {
            p.wayPointMapCoordinate = action.MapCoord;
            const bool overGround = !definition || p.garageTypeReq != gtAir || action.useGroundPassableValues;
            SetwayPoints(overGround ? FindWayPath(baseProperties.mapPos, action.MapCoord, false)
                                    : StraightWayPath(baseProperties.mapPos, action.MapCoord));
        }
        break;
    case atSetNewMapPos:
        SetStatus(vsStop);
        baseProperties.mapPos = action.MapCoord;
        SetProperPosition();
        SetOffsetXYandZ(true);
        break;
    case atGoToWaypoint:
        SetStatus(vsMoving);
        // A vehicle that already stands on its destination has no trip to wait for.
        finished = !FwayPoints || FwayPoints->Count() == 0;
        break;
    case atParkToGarage:
        PlaySoundEngineStartStop();
        baseProperties.SetHideIt(true);
        p.isBusy = false;
        p.isMoving = false;
        p.isWorking = false;
        SetStatus(vsInGarage);
        if (!IsBought()) {
            ClearActionList();
            Dead();
            return;
        }
        break;
    case atUseWorkingImage:
    case atUseNormalImage:
        PlaySoundWorking(kind == atUseNormalImage);
        p.isWorking = kind == atUseWorkingImage;
        SetStatus(p.isWorking ? vsWorking : vsStop);
        SetProperAnimImageRegardingStatus(gs_None);
        break;
    case atSetBusy:
    case atClrBusy:
        SetStatus(vsStop);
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
            const tActions copy = *action;
            StartAction(kind, copy);
            action = vehicleActions.ActualAction();
            if (!action)
                return;
        } else if (!action->Finished) {
            if (kind == atWaitUntilEngineStart && !IsSoundOnChannelPlaying(FSoundEngineStartStop)) {
                action->Finished = true;
                PlaySoundEngine(false);
            } else if (kind == atGoToWaypoint && (!FwayPoints || FwayPoints->Count() == 0)) {
                action->Finished = true;
            }
        }
        if (!action->Finished)
            return;
        vehicleActions.properties.lastState = kind;
        ++vehicleActions.properties.actionPos;
        if (vehicleActions.properties.actionPos >= vehicleActions.Count())
            ClearActionList();
    }
}

void TVehicle::DoMove(double MoveCount)
{
    TMapElementClass::DoMove(MoveCount);
    EvaluateNextAction();
    SetNewSoundVolume(1.0f, false);
    if (!Visible())
        return;
    if (!FwayPoints || FwayPoints->Count() == 0) {
        vehicleProperties.isMoving = false;
        return;
    }
    const tActionType kind = GetActualAction().Action;
    if (kind != atGoToWaypoint && kind != atStop)
        return;
    vehicleProperties.isMoving = true;
    for (auto steps = static_cast<std::int64_t>(Round(MoveCount)); steps > 0; --steps) {
        if (!FwayPoints || FwayPoints->Count() == 0)
            break;
        MoveVehicle();
    }
}

void TVehicle::FollowWithPropeller()
{
    if (!propellerImage || propellerImage->ImageName().empty())
        return;
    propellerImage->SetX(X());
    propellerImage->SetY(Y());
    propellerImage->SetOffsetX(OffsetX());
    propellerImage->SetOffsetY(OffsetY());
    propellerImage->SetZ(Z() + 1);
}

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

void TVehicle::MoveVehicle()
{
    TWayPoint* point = FwayPoints->Items(0);
    const tMapCoordinate target = point->baseProperties.mapPos;
    const auto tx = static_cast<float>(MapToScreenX(target.X, target.Y) + point->properties.goToOffsetX);
    const auto ty = static_cast<float>(MapToScreenY(target.X, target.Y) + point->properties.goToOffsetY);
    if (!point->properties.waitHere) {
        const tVehicleProperties& p = vehicleProperties;
        const auto speed = static_cast<float>(p.isWorking ? p.workSpeed : p.moveSpeed);
        float dx = 0.0f, dy = 0.0f;
        int32_t rot = 0;
        CalcWalking(X(), Y(), tx, ty, dx, dy, rot, speed);
        // A step cut at the target lands on it exactly.
        if (dx == tx - X() && dy == ty - Y()) {
            SetX(tx);
            SetY(ty);
        } else {
            SetX(X() + dx);
            SetY(Y() + dy);
        }
        if (std::fabs(tx - X()) < 16.0f && std::fabs(ty - Y()) < 8.0f && !(target == baseProperties.mapPos)) {
            baseProperties.mapPos = target;
            SetOffsetXYandZ(true);
        }
        FollowWithPropeller();
        if (X() != tx || Y() != ty)
            return;
    }
    if (VehicleList)
        VehicleList->doGUIRefresh = true;
    if (GetActualAction().Action == atStop) {
        FinishActualAction();
        SetwayPoints(nullptr);
        AddAction_Idle();
        EvaluateNextAction();
        return;
    }
    if (vehicleProperties.isWorking) {
        const tMapCoordinate next = FwayPoints->Count() > 1 ? FwayPoints->Items(1)->baseProperties.mapPos : kNoCell;
        WorkCell(target, FwayPoints->Count() > 1 ? &next : nullptr);
    }
    FwayPoints->Remove(point);
    if (FwayPoints->Count() == 0) {
        SetwayPoints(nullptr);
        FinishActualAction();
        return;
    }
    SetProperAnimImageRegardingStatus(gs_None);
    FwayPoints->Items(0)->baseProperties.SetHideIt(true);
    if (TEnvironmentMapObject* marker = FwayPoints->waypoint_pointer)
        marker->SetVisible(FwayPoints->Items(FwayPoints->Count() - 1)->Visible());
}

void TVehicle::AddObjectToMap(bool toMap, bool setAnim)
{
    TMapElementClass::AddObjectToMap(toMap, setAnim);
    SetProperAnimImageRegardingStatus(gs_None);
}

std::string TVehicle::ImageFor(const std::string& name) const
{
    return Coloured(name, vehicleProperties.ownerType);
}

bool TVehicle::SetProperAnimImageRegardingStatus(tGrowState)
{
    const tVehicleProperties& p = vehicleProperties;
    const bool worker = p.FvehicleType == sbFarmWorker;
    std::string name;
    if (worker) {
        const tFarmWorkerData* definition = FindFarmWorkerDefinition(p.vehicleName);
        const TTerritory* territory = TerritoryOf(p.assignedToTerritoryID);
        if (!definition || !territory)
            return false;
        const tPlantData* plant = FindPlantDefinition(territory->properties.plantName);
        const bool trees = plant && plant->plantBaseType == 1;
        name = ArchiveName(definition->mediaFileID) +
               ImageFor(trees ? definition->imgNameForTrees : definition->imgNameForPlants);
    } else {
        const tVehicleData* definition = FindVehicleDefinition(p.vehicleName);
        if (!definition)
            return false;
        name = ArchiveName(definition->mediaFileID) +
               ImageFor(p.isWorking ? definition->imgNameAtWork : definition->imgName);
    }
    const tActionType kind = GetActualAction().Action;
    if ((kind == atIdle || kind == atGoToWaypoint || kind == atStop) && FwayPoints && FwayPoints->Count() > 0)
        vehicleProperties.Fdirection = static_cast<std::uint8_t>(FwayPoints->Items(0)->baseProperties.mapPos.D);
    const std::int32_t a =
        vehicleProperties.Fdirection >= 1 && vehicleProperties.Fdirection <= 3 ? vehicleProperties.Fdirection : 0;
    if (propellerImage && !propellerImage->ImageName().empty())
        propellerImage->SetAnim(propellerImage->ImageName(), 2 * a, 2, 0.5f, true, pmForward);
    const TGfxImages* images = Engine() ? Engine()->Images() : nullptr;
    if (!images || !images->GetImage(name))
        return false;
    if (worker) {
        // The run is counted on the new picture, not on the one the worker shows now.
        SetAnim(name, 0, std::max(images->GetImage(name)->PatternCount() - 1, 1), 0.5f, true, pmForward);
    } else {
        SetImageName(name);
        SetDoAnimate(false);
        SetPatternIndex(a);
    }
    return true;
}

void TVehicle::DoAction_PloughOnCoordinate(std::int32_t x, std::int32_t y)
{
    TGround* cell = GroundAt(x, y);
    if (!cell)
        return;
    if (MissionData && MissionData->GameCountryID >= 0 &&
        static_cast<std::size_t>(MissionData->GameCountryID) < ClimateDataArray.size()) {
        const tClimateData& country = ClimateDataArray[static_cast<std::size_t>(MissionData->GameCountryID)];
        const std::uint8_t season = MissionData->properties.actualSeason < 4 ? MissionData->properties.actualSeason : 0;
        std::string image;
        std::int32_t pattern = 0;
        // Without the season's ground the cell keeps its picture.
        if (ResolveClimateImage(country.groundForPlants[season], image, pattern)) {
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
    if (cell->properties.assignedToPlant != -1) {
        if (PlantList)
            PlantList->RemoveID(cell->properties.assignedToPlant);
        cell->properties.assignedToPlant = -1;
    }
}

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
    if (state == gs_Mature || state == gs_Harvestable || state == gs_Overripe) {
        plant->properties.growState = gs_Picked;
        plant->SetProperAnimImageRegardingStatus(gs_Picked);
    }
}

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

void TVehicle::AfterEndWork()
{
    TTerritory* territory = TerritoryOf(vehicleProperties.assignedToTerritoryID);
    if (!territory)
        return;
    tTerritoryProperties& t = territory->properties;
    const bool player = IsPlayers();
    const std::int32_t id = t.ID;
    switch (vehicleProperties.command) {
    case fccPlough:
        territory->TerritoryReset(false, true);
        t.SetTerritoryButtonState(tbsFertilizer);
        t.plantName.Clear();
        Tutorial("teVehiPlowingEnd");
        LogLine(player, "[LOG TEXT FINISHED PLOWING]", id);
        break;
    case fccFertilize_stage2:
        t.SetTerritoryButtonState(tbsSowing);
        Tutorial("teVehiFertilizerEnd");
        LogLine(player, "[LOG TEXT FINISHED FERTILIZING]", id);
        break;
    case fccSow_stage2:
        if (const tPlantData* plant = FindPlantDefinition(t.plantName)) {
            // The month is compared as the plant gives it, without the hemisphere's shift.
            if (plant->growPhase[1] > 0)
                t.SetTerritoryButtonState(tbsHibernateForDays);
            else if (plant->growPhase[2] <= 0)
                t.SetTerritoryButtonState(tbsSown);
            else if (MonthOf(GameState.gameDate) != plant->growPhase[2])
                t.SetTerritoryButtonState(tbsHibernateToMonth);
            t.growingStarted = true;
        }
        Tutorial("teVehiShowingEnd");
        LogLine(player, "[LOG TEXT FINISHED SOWING]", id);
        break;
    case fccSpray1_stage2:
        Tutorial("teVehiSpray1End");
        LogLine(player, "[LOG TEXT FINISHED SPRAY ONE]", id);
        break;
    case fccSpray2_stage2:
        Tutorial("teVehiSpray2End");
        LogLine(player, "[LOG TEXT FINISHED SPRAY TWO]", id);
        break;
    case fccHarvestMechanical:
    case fccHarvestManual: {
        const tPlantData* plant = FindPlantDefinition(t.plantName);
        if (!plant) {
            territory->TerritoryReset(false, false);
            t.SetTerritoryButtonState(tbsPlowing);
        } else {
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
        Tutorial("teVehiHarvestEnd");
        LogLine(player, "[LOG TEXT FINISHED HARVEST]", id);
        break;
    }
    default: break;
    }
    territory->RefreshData();
}

bool TVehicle::PassedAction(tActionType kind) const
{
    const std::int32_t pos = vehicleActions.properties.actionPos;
    for (std::int32_t i = 0; i < vehicleActions.Count(); ++i) {
        const tActions& action = vehicleActions.actions[static_cast<std::size_t>(i)];
        if (action.Action == kind)
            return i < pos || action.Finished;
    }
    return false;
}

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
        if (harvest && !PassedAction(atPutProductToStorage))
            DoAction_PutProductToStorage();
    } else {
        territory->properties.isBusy = false;
        const tTerritoryProperties& t = territory->properties;
        for (std::int32_t x = t.territoryPos.X; x < t.territoryPos.X + t.territoryWidth; ++x)
            for (std::int32_t y = t.territoryPos.Y; y < t.territoryPos.Y + t.territoryHeight; ++y) {
                if (p.command == fccPlough)
                    DoAction_PloughOnCoordinate(x, y);
                else if (p.command == fccSow_stage2)
                    territory->Sow({x, y, 0});
                else if (harvest)
                    DoAction_HarvestOnCoordinate(x, y);
            }
        if (harvest)
            DoAction_PutProductToStorage();
        AfterEndWork();
    }
    SetwayPoints(nullptr);
    baseProperties.SetHideIt(true);
    p.isBusy = false;
    p.isMoving = false;
    p.isWorking = false;
    SetStatus(vsInGarage);
    p.assignedToTerritoryID = -1;
    ClearActionList();
    if (MissionData)
        MissionData->forceRefresh = true;
    if (!IsBought())
        Dead();
}

// ---- sounds --------------------------------------------------------------------------------------

void TVehicle::SetSound(TSoundCell& cell, const std::string& name, bool looped)
{
    SetStereoPanAndVolume();
    PlaySoundOnChannel(cell, name, looped ? kSoundLoop : 0, 0.0f, volumeValue);
}

void TVehicle::PlaySoundEngineStartStop()
{
    const tVehicleData* definition = FindVehicleDefinition(vehicleProperties.vehicleName);
    if (!InMission() || !definition)
        return;
    StopSoundOnChannel(FSoundEngine);
    StopSoundOnChannel(FSoundWorking);
    if (IsSoundOnChannelPlaying(FSoundEngineStartStop))
        return;
    const tVehicleStatus s = vehicleProperties.Fstatus;
    SetSound(FSoundEngineStartStop, s != vsStop && s != vsInGarage ? definition->soundStop : definition->soundStart,
             false);
}

void TVehicle::PlaySoundEngine(bool stop)
{
    const tVehicleData* definition = FindVehicleDefinition(vehicleProperties.vehicleName);
    if (!InMission() || !definition)
        return;
    if (stop)
        StopSoundOnChannel(FSoundEngine);
    else
        SetSound(FSoundEngine, definition->soundLoop, true);
}

void TVehicle::PlaySoundWorking(bool stop)
{
    const tVehicleData* definition = FindVehicleDefinition(vehicleProperties.vehicleName);
    if (!InMission() || !definition)
        return;
    if (stop)
        StopSoundOnChannel(FSoundWorking);
    else
        SetSound(FSoundWorking, definition->soundWorking, true);
}

void TVehicle::StopSound()
{
    StopSoundOnChannel(FSoundEngineStartStop);
    StopSoundOnChannel(FSoundEngine);
    StopSoundOnChannel(FSoundWorking);
}

void TVehicle::SetNewSoundVolume(float modifier, bool silent)
{
    const float v = silent ? 0.0f : GameSettings.soundVolume / 100.0f * Volume * modifier;
    for (TSoundCell* cell : {&FSoundEngineStartStop, &FSoundEngine, &FSoundWorking})
        if (IsSoundOnChannelPlaying(*cell) && SoundOnChannelVolume(*cell) != v)
            SetSoundOnChannelVolume(*cell, v);
    volumeValue = v;
}

void TVehicle::PauseSounds()
{
    for (TSoundCell* cell : {&FSoundEngineStartStop, &FSoundEngine, &FSoundWorking})
        PauseSoundOnChannel(*cell);
}

void TVehicle::ResumeSounds()
{
    for (TSoundCell* cell : {&FSoundEngineStartStop, &FSoundEngine, &FSoundWorking})
        ResumeSoundOnChannel(*cell);
}

// ---- saved record --------------------------------------------------------------------------------

int32_t TVehicle::ToStream(TMemoryStream& Stream)
{
    TMapElementClass::ToStream(Stream);
    WriteRecord(Stream, vehicleProperties);
    vehicleActions.ToStream(Stream);
    if (FwayPoints) {
        FwayPoints->ToStream(Stream);
    } else {
        TWayPointList none;
        none.ToStream(Stream);
    }
    if (propellerImage) {
        propellerImage->ToStream(Stream);
    } else {
        TMapElementClass blank(nullptr, false);
        blank.ToStream(Stream);
    }
    return 1;
}

int32_t TVehicle::FromStream(TMemoryStream& Stream)
{
    const tSpritePart part = ReadRecord<tSpritePart>(Stream);
    const tMapElementProperties element = ReadRecord<tMapElementProperties>(Stream);
    tVehicleProperties read = ReadRecord<tVehicleProperties>(Stream);
    std::string fault = CheckSpritePart(part);
    if (fault.empty())
        fault = CheckMapElementProperties(element);
    if (fault.empty())
        fault = CheckVehicleProperties(read);
    if (!fault.empty())
        throw EStreamError(fault);
    TVehicleActions queue;
    queue.FromStream(Stream);
    auto trip = std::make_unique<TWayPointList>();
    trip->FromStream(Stream);
    const tSpritePart propellerPart = ReadRecord<tSpritePart>(Stream);
    const tMapElementProperties propellerElement = ReadRecord<tMapElementProperties>(Stream);
    fault = CheckSpritePart(propellerPart);
    if (fault.empty())
        fault = CheckMapElementProperties(propellerElement);
    if (!fault.empty())
        throw EStreamError(fault);

    ApplySpritePart(part);
    ApplyElementProperties(element);
    read.Parent = this;
    vehicleProperties = read;
    vehicleActions = std::move(queue);
    SetwayPoints(std::move(trip));
    if (propellerImage) {
        propellerImage->ApplySpritePart(propellerPart);
        propellerImage->ApplyElementProperties(propellerElement);
    }
    return 1;
}

// ---- TVehicleList --------------------------------------------------------------------------------

TVehicleList::~TVehicleList()
{
    Clear();
}

TVehicle* TVehicleList::GetVehicle(std::int32_t Index) const
{
    return static_cast<TVehicle*>(FItems.at(static_cast<std::size_t>(Index)));
}

void TVehicleList::Clear()
{
    properties.garageCapacityForLand = 0;
    properties.garageCapacityForAir = 0;
    std::vector<TMapElementClass*> loose;
    for (TMapElementClass* vehicle : FItems) {
        vehicle->ForgetList();
        if (vehicle->Engine())
            vehicle->Dead();
        else
            loose.push_back(vehicle);
    }
    TMapElementItems().swap(FItems);
    for (TMapElementClass* vehicle : loose)
        delete vehicle;
}

std::int32_t TVehicleList::GetID(std::int32_t ID) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->baseProperties.id == ID)
            return static_cast<std::int32_t>(i);
    return -1;
}

TVehicle* TVehicleList::GetItemByID(std::int32_t ID) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        auto* vehicle = static_cast<TVehicle*>(*it);
        if (Usable(vehicle) && vehicle->vehicleProperties.ID == ID)
            return vehicle;
    }
    return nullptr;
}

namespace {

TVehicle* NewHiddenVehicle(tOwnerType ownerType, std::int32_t offsetX, std::int32_t offsetY)
{
    TSpriteEngine* objects = MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
    auto* vehicle = TSprite::AddNew<TVehicle>(objects, true);
    vehicle->baseProperties.Parent = vehicle;
    vehicle->baseProperties.SetHideIt(true);
    vehicle->baseProperties.offsetX = offsetX;
    vehicle->baseProperties.offsetY = offsetY;
    vehicle->baseProperties.mapPos = {0, 0, -1};
    vehicle->vehicleProperties.ownerType = ownerType;
    return vehicle;
}

} // namespace

std::int32_t TVehicleList::AddNewVehicle(const tCommand& command, const tVehicleData& vehicleItem, tOwnerType ownerType)
{
    TVehicle* vehicle = NewHiddenVehicle(ownerType, vehicleItem.offsetX, vehicleItem.offsetY);
    const std::string archive = ArchiveName(vehicleItem.mediaFileID);
    vehicle->SetImageName(archive + Coloured(vehicleItem.imgName, ownerType));
    vehicle->SetPatternIndex(0);
    tVehicleProperties& p = vehicle->vehicleProperties;
    p.vehicleName = command.itemName;
    vehicle->SetStatus(vsInGarage);
    vehicle->SetVehicleType(vehicleItem.vehicleType);
    p.vehicleSizeType = vehicleItem.vehicleSizeType;
    p.garageTypeReq = vehicleItem.garageTypeReq;
    p.workSpeed = vehicleItem.workSpeed;
    p.moveSpeed = vehicleItem.moveSpeed;
    p.efficiency = vehicleItem.efficiency;
    p.processActions = true;
    if (!vehicleItem.imgNamePropeller.empty() && vehicle->propellerImage) {
        TVehiclePropeller& propeller = *vehicle->propellerImage;
        propeller.SetAnim(archive + vehicleItem.imgNamePropeller, 0, 2, 1.0f, true, pmForward);
        propeller.baseProperties.SetHideIt(true);
    }
    if (vehicleItem.garageTypeReq == gtAir) {
        vehicle->baseProperties.offsetZ = 30000;
        vehicle->baseProperties.offsetY = -80;
    }
    vehicle->AddObjectToMap(true, true);
    return p.ID;
}

std::int32_t TVehicleList::AddNewWorker(const tCommand& command, const tFarmWorkerData& workerItem,
                                        tOwnerType ownerType)
{
    TVehicle* vehicle = NewHiddenVehicle(ownerType, workerItem.offsetX, workerItem.offsetY);
    vehicle->SetImageName(ArchiveName(workerItem.mediaFileID) + Coloured(workerItem.imgNameForPlants, ownerType));
    vehicle->SetPatternIndex(0);
    vehicle->baseProperties.offsetZ = 300;
    tVehicleProperties& p = vehicle->vehicleProperties;
    p.vehicleName = command.itemName;
    vehicle->SetStatus(vsInGarage);
    vehicle->SetVehicleType(sbFarmWorker);
    p.vehicleSizeType = workerItem.sizeType;
    p.garageTypeReq = gtNone;
    p.workSpeed = workerItem.speed;
    p.moveSpeed = workerItem.speed;
    p.efficiency = workerItem.efficiency;
    p.processActions = true;
    vehicle->AddObjectToMap(true, true);
    vehicle->SetAnimSpeed(0.2f);
    return p.ID;
}

void TVehicleList::DeleteByID(std::int32_t ID)
{
    for (std::size_t i = FItems.size(); i-- > 0;) {
        auto* vehicle = static_cast<TVehicle*>(FItems[i]);
        if (vehicle->vehicleProperties.ID != ID)
            continue;
        vehicle->SetinList(nullptr);
        if (vehicle->Engine())
            vehicle->Dead();
        else
            delete vehicle;
        i = std::min(i, FItems.size());
    }
}

bool TVehicleList::SellVehicle(const tCommand&, const tVehicleData& vehicleItem)
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        auto* vehicle = static_cast<TVehicle*>(*it);
        const tVehicleProperties& p = vehicle->vehicleProperties;
        if (!Usable(vehicle) || p.vehicleName.Str() != vehicleItem.vehicleName || p.ownerType != otOwnBought ||
            p.Fstatus != vsInGarage)
            continue;
        vehicle->SetinList(nullptr);
        if (vehicle->Engine())
            vehicle->Dead();
        else
            delete vehicle;
        return true;
    }
    return false;
}

std::int32_t TVehicleList::GetAllGarageSlot(tGarageType garageType) const
{
    switch (garageType) {
    case gtGround: return properties.garageCapacityForLand;
    case gtAir: return properties.garageCapacityForAir;
    default: return 0;
    }
}

std::int32_t TVehicleList::GetFreeGarageSlot(tGarageType garageType) const
{
    std::int32_t free = GetAllGarageSlot(garageType);
    for (TMapElementClass* item : FItems) {
        const auto* vehicle = static_cast<const TVehicle*>(item);
        const tVehicleProperties& p = vehicle->vehicleProperties;
        if (!Usable(vehicle) || !vehicle->IsBought() || p.garageTypeReq != garageType)
            continue;
        if (const tVehicleData* definition = FindVehicleDefinition(p.vehicleName))
            free -= definition->needsGarageSlot;
    }
    return free;
}

std::string TVehicleList::GetVehicleStat(const FixedString& vehicleName) const
{
    std::int32_t inGarage = 0;
    std::int32_t onRoad = 0;
    for (TMapElementClass* item : FItems) {
        const auto* vehicle = static_cast<const TVehicle*>(item);
        if (!Usable(vehicle) || !(vehicle->vehicleProperties.vehicleName == vehicleName))
            continue;
        if (vehicle->status() == vsInGarage)
            ++inGarage;
        else
            ++onRoad;
    }
    return Translated("[VEHICLES IN GARAGE]") + std::to_string(inGarage) + " <br> " +
           Translated("[VEHICLES ON THE ROAD]") + std::to_string(onRoad);
}

bool TVehicleList::GetFreeVehicleFromType(const tVehicleData& vehicle, tOwnerType ownerType,
                                          std::int32_t& vehicleID) const
{
    return FindFree(FItems, vehicle.vehicleType, vehicle.vehicleSizeType, ownerType, vehicleID);
}

bool TVehicleList::GetFreeVehicleFromType(const tVehicleData& vehicle, tOwnerType ownerType) const
{
    std::int32_t id = -1;
    return GetFreeVehicleFromType(vehicle, ownerType, id);
}

bool TVehicleList::GetFreeWorkerFromType(const tFarmWorkerData& worker, tOwnerType ownerType,
                                         std::int32_t& vehicleID) const
{
    return FindFree(FItems, sbFarmWorker, worker.sizeType, ownerType, vehicleID);
}

bool TVehicleList::GetFreeWorkerFromType(const tFarmWorkerData& worker, tOwnerType ownerType) const
{
    std::int32_t id = -1;
    return GetFreeWorkerFromType(worker, ownerType, id);
}

tErrorCode TVehicleList::UseFreeVehicle(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                                        const tVehicleData& vehicleItem, tOwnerType ownerType)
{
    const tFarmersCenterCommand job = farmersCenterCommand.command;
    if (!IsVehicleJob(job) && job != fccHarvestMechanical)
        return ecNone;
    std::int32_t id = -1;
    GetFreeVehicleFromType(vehicleItem, ownerType, id);
    return UseVehicle(farmersCenterCommand, command, id);
}

tErrorCode TVehicleList::UseFreeWorker(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                                       const tFarmWorkerData& workerItem, tOwnerType ownerType)
{
    const tFarmersCenterCommand job = farmersCenterCommand.command;
    if (!IsVehicleJob(job) && job != fccHarvestManual)
        return ecNone;
    std::int32_t id = -1;
    GetFreeWorkerFromType(workerItem, ownerType, id);
    return UseVehicle(farmersCenterCommand, command, id);
}

namespace {

// The harvest booked at the order; ecNoFreeSpaceInStorageForProduct (and nothing changed) when
// the owner's storage has no room for it.
tErrorCode BookHarvest(TTerritory& territory, long double efficiency, bool player)
{
    tTerritoryProperties& t = territory.properties;
    const tPlantData* plant = FindPlantDefinition(t.plantName);
    if (!plant)
        return ecNone;
    const long double yield = territory.GetYieldForHarvest(efficiency);
    const std::string productName = "[PRODUCT " + plant->produces.Str() + "]";
    tProductData product;
    if (FindProductData(productName, product) < 0 || yield <= 0)
        return ecNone;
    TStorageList* storage = StorageOf(player);
    if (!storage || !storage->IsItEnoughSpaceInStorage(product.storageType, yield))
        return ecNoFreeSpaceInStorageForProduct;
    const long double cost = t.gainPercent / 100 * t.sumOfCost * territory.GetYieldDayModifier();
    const auto quality = static_cast<tQuality>(GetSoilQualityClass(static_cast<std::int32_t>(Round(t.cropQuality))));
    const std::int32_t lot = storage->AddProductToStorage(productName, cost, yield, quality, t.isOrganic, -1, true);
    if (player) {
        TStorageItem* item = nullptr;
        if (Market && storage->GetStorageItemByID(lot, item) >= 0)
            Market->CalculateMarketPrice(item);
        t.SetCollectedStars(t.CollectedStars() + 1);
        AddAchievementProgress(actPlant, 1);
    }
    t.productStorageIndex = lot;
    t.sumOfCost = 0;
    return ecNone;
}

void ApplySpraying(tTerritoryProperties& t, const tSprayData& spray, long double efficiency, bool phase1)
{
    const bool organic = spray.sprayType == sbSprayOrganic;
    const auto protection = static_cast<std::int32_t>(Round(spray.protectionLevel * efficiency));
    if (phase1) {
        t.isSprayedPhase1Bio = organic;
        t.isSprayedPhase1 = true;
        t.sprayedPhase1Protection = protection;
    } else {
        t.isSprayedPhase2Bio = organic;
        t.isSprayedPhase2 = true;
        t.sprayedPhase2Protection = protection;
    }
    t.isOrganic = t.isOrganic && organic;
}

void NoStorageMessage(const TTerritory& territory)
{
    const tPlantData* plant = FindPlantDefinition(territory.properties.plantName);
    tProductData product;
    std::string text = Translated("[VEHICLE NO FREE STORAGE SPACE]");
    if (plant && FindProductData("[PRODUCT " + plant->produces.Str() + "]", product) >= 0) {
        static constexpr const char* kHints[3] = {"[GUI MARKET IMAGE HINT STORAGE SILO]",
                                                  "[GUI MARKET IMAGE HINT STORAGE WAREHOUSE]",
                                                  "[GUI MARKET IMAGE HINT STORAGE COOLED]"};
        if (product.storageType < 3)
            text += Translated(kHints[product.storageType]);
    }
    if (MissionHooks.AddGUILogMessage)
        MissionHooks.AddGUILogMessage(lmtWarning, text, otNone, -1);
    if (MissionData)
        MissionData->CreateTextWindow(text, false, true);
}

} // namespace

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
    tTerritoryProperties& t = territory->properties;
    const long double e = vehicle->vehicleProperties.efficiency;
    const tFarmersCenterCommand job = farmersCenterCommand.command;
    const FixedString& item = command.selectedItemName1;
    switch (job) {
    case fccPlough:
        t.growingStarted = false;
        t.isHarvested = false;
        territory->GeneratePathwayForVehicles(false);
        t.SetAverageSoilNutrientValue(t.AverageSoilNutrientValue() * e);
        break;
    case fccFertilize_stage2: {
        tFertilizerData fertilizer;
        if (FindFertilizerData(item.Str(), fertilizer) >= 0) {
            territory->GeneratePathwayForVehicles(true);
            t.fertilizedLast = DateOf(GameState.gameDate);
            t.SetAverageSoilNutrientValue(
                std::min<long double>(fertilizer.addsNutrition * e + t.AverageSoilNutrientValue(), 100));
            if (fertilizer.fertilizerType == sbFertilizerSynthetic)
                t.isOrganic = false;
        }
        break;
    }
    case fccSow_stage2:
        territory->GeneratePathwayForVehicles(false);
        t.sowDate = GameState.gameDate;
        t.plantName = item;
        t.gainPercent = e * 100;
        t.cropQuality = 100;
        break;
    case fccSpray1_stage2:
    case fccSpray2_stage2: {
        tSprayData spray;
        if (FindSprayData(item.Str(), spray) >= 0) {
            territory->GeneratePathwayForVehicles(true);
            ApplySpraying(t, spray, e, job == fccSpray1_stage2);
        }
        break;
    }
    case fccHarvestMechanical:
    case fccHarvestManual:
        // The room is looked for before the field changes: a refused harvest leaves it as it was.
        if (BookHarvest(*territory, e, vehicle->IsPlayers()) != ecNone) {
            if (vehicle->IsPlayers())
                NoStorageMessage(*territory);
            return ecNoFreeSpaceInStorageForProduct;
        }
        t.growingStarted = false;
        t.isHarvested = true;
        t.isHarvestable = false;
        t.isHarvestableRead = true;
        territory->GeneratePathwayForVehicles(false);
        break;
    default: break;
    }

    tVehicleProperties& p = vehicle->vehicleProperties;
    p.command = job;
    p.commandItemName = item;
    p.isBusy = true;
    p.assignedToTerritoryID = t.ID;
    vehicle->SetProperAnimImageRegardingStatus(gs_None);
    const tMapCoordinate entry = territory->GetEntryPointForVehicle();
    const bool bought = vehicle->IsBought();
    if (bought) {
        vehicle->AddAction_SpawnToNearestGarage();
        vehicle->AddAction_SetBusy();
        vehicle->AddAction_Show();
        vehicle->AddAction_DestinationSet(entry, false);
        vehicle->AddAction_GoToWaypoint();
    } else {
        vehicle->AddAction_SetBusy();
        vehicle->AddAction_Show();
    }
    vehicle->AddAction_SetNewMapPos(territory->GetStarterPosForVehicle());
    vehicle->AddAction_DestinationSet(territory->GetEndPosForVehicle(job), true);
    vehicle->AddAction_UseWorkingImage(true);
    vehicle->AddAction_GoToWaypoint();
    vehicle->AddAction_UseWorkingImage(false);
    vehicle->AddAction_ClrBusy();
    vehicle->AddAction_EndWork();
    if (bought) {
        vehicle->AddAction_SetNewMapPos(entry);
        vehicle->AddAction_SetDestiantionToNearestGarage();
        vehicle->AddAction_GoToWaypoint();
    }
    if (job == fccHarvestMechanical || job == fccHarvestManual)
        vehicle->AddAction_PutProductToStorage();
    vehicle->AddAction_ParkToGarage();
    return ecNone;
}

void TVehicleList::FinishAllVehiclesWork()
{
    // FinishWork may free a rented vehicle's place in the list only at the engine's next pass,
    // so the list stands still while it runs.
    const TMapElementItems items = FItems;
    for (TMapElementClass* item : items) {
        auto* vehicle = static_cast<TVehicle*>(item);
        if (Usable(vehicle) && vehicle->vehicleProperties.isBusy)
            vehicle->FinishWork();
    }
}

void TVehicleList::PauseSounds()
{
    for (TMapElementClass* item : FItems)
        static_cast<TVehicle*>(item)->PauseSounds();
}

void TVehicleList::ResumeSound()
{
    for (TMapElementClass* item : FItems)
        static_cast<TVehicle*>(item)->ResumeSounds();
}

void TVehicleList::SetNewSoundVolumes(float)
{
    std::int32_t heard = 0;
    for (TMapElementClass* item : FItems) {
        auto* vehicle = static_cast<TVehicle*>(item);
        if (vehicle->isOnScreen())
            ++heard;
        vehicle->Silent = heard > 2;
    }
}

void TVehicleList::ToStream(TMemoryStream& Stream) const
{
    WriteRecord(Stream, properties);
    Stream.WriteInt32(Count());
    for (TMapElementClass* item : FItems)
        static_cast<TVehicle*>(item)->ToStream(Stream);
}

std::int32_t TVehicleList::FromStream(TMemoryStream& Stream)
{
    Clear();
    const tVehicleListProperties before = properties;
    properties = ReadRecord<tVehicleListProperties>(Stream);
    constexpr std::int64_t kSmallestVehicle = kSpritePartSize + kMapElementPropertiesSize + kVehiclePropertiesSize +
                                              kVehicleActionsPropertiesSize + 4 + 4 + 1 + kSpritePartSize +
                                              kMapElementPropertiesSize;
    std::int32_t count = 0;
    try {
        count = ReadRecordCount(Stream, kSmallestVehicle, "vehicle list");
    } catch (const EStreamError&) {
        properties = before;
        throw;
    }
    TSpriteEngine* objects = MissionData ? MissionData->SpriteEngineOfLevel[1].get() : nullptr;
    // Each vehicle made draws an ID from the player's list, then takes its saved one: the
    // counter, as saved (or as this list just read it), is put back.
    const std::int32_t nextID = VehicleList ? VehicleList->properties.ID : 0;
    const auto keepNextID = [nextID] {
        if (VehicleList)
            VehicleList->properties.ID = nextID;
    };
    std::vector<TVehicle*> made;
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            auto* vehicle = TSprite::AddNew<TVehicle>(objects, true);
            made.push_back(vehicle);
            vehicle->FromStream(Stream);
            vehicle->baseProperties.Parent = vehicle;
            vehicle->SetProperAnimImageRegardingStatus(gs_None);
            const tOwnerType owner = vehicle->vehicleProperties.ownerType;
            if ((owner == otAIRented || owner == otAIBought) && VehicleListAI)
                VehicleListAI->Add(vehicle);
        }
    } catch (const EStreamError&) {
        for (TVehicle* vehicle : made) {
            vehicle->SetinList(nullptr);
            if (vehicle->Engine())
                vehicle->Dead();
            else
                delete vehicle;
        }
        keepNextID();
        properties = before;
        throw;
    }
    keepNextID();
    doGUIRefresh = true;
    return count;
}

} // namespace quorvane
