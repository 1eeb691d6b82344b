/*
 * Runs the vehicles and farm workers of both sides: how they are made, drawn, moved, heard, sold
 * and saved. A vehicle's DoMove first lets its action queue advance and then walks the sprite
 * along its waypoints, working cells and finishing the current action as points are reached. The
 * picture is recomputed from the status, job, field and direction whenever one of these may have
 * changed, and a separate propeller sprite is kept in step with it. The lists own no counter of
 * their own in practice: vehicles of both sides draw their IDs from VehicleList, so that list
 * should exist before vehicles are made. Loading reads and checks a vehicle's whole record before
 * any of it is applied, and a failed list load removes what it had made.
 */
#include "simulation/UVehicles.h"

#include "core/DefinitionRecords.h"
#include "core/GfxImages.h"
#include "core/UFarmWorkers.h"
#include "core/UGameProcedures.h"
#include "core/UTranslate.h"
#include "core/UVehicles.h"
#include "core/rtl/MathUtils.h"
#include "simulation/RecordChecks.h"
#include "simulation/UGameProcedures.h"
#include "simulation/UMap.h"
#include "simulation/UMissionData.h"
#include "simulation/UTerritory.h"

#include <algorithm>
#include <fmt/format.h>
#include <cmath>

namespace quorvane {

// The calls to At pin the byte offsets of a packed record, so the order and width of the fields
// are the saved format. For example, the coordinate fills bytes 4 to 16, the name 20 to 276, and
// the four long doubles 285 to 325 at ten bytes each.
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
    // Only the place of a pointer is kept here. Parent itself is not transferred, and
    // TVehicle::FromStream sets it again after reading.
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

// Returns an empty string for a usable record, otherwise the text that TVehicle::FromStream
// throws. It looks at single values only; whether the assigned field exists is settled later, by
// the list.
std::string CheckVehicleProperties(const tVehicleProperties& r)
{
    if (r.Fstatus > vsWorking || r.oldStatus > vsWorking)
        return "a vehicle's status is out of range";
    // The accepted types are not one continuous range: two single values stand beside the span
    // from plough to mechanical harvester.
    const bool knownType = r.FvehicleType == sbAll || r.FvehicleType == sbFarmWorker ||
                           (r.FvehicleType >= sbVehicles_Plough && r.FvehicleType <= sbVehicles_HarvesterMechanical);
    if (!knownType)
        return "a vehicle's type is out of range";
    // 255 is what a direction of -1 becomes when it is cast to one byte, so it has to pass along
    // with 0 to 3.
    if (r.Fdirection > 3 && r.Fdirection != 255)
        return "a vehicle's direction is out of range";
    if (r.ownerType > otAIBought || r.garageTypeReq > gtAir || r.command > fccAnimals)
        return "a vehicle's owner, garage or job is out of range";
    // The speeds feed the step calculation in MoveVehicle, where an infinity or NaN would spread
    // into the sprite's position.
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

// Takes the first definition whose name matches exactly, or null if there is none. The definition
// stays owned by VehicleDataList, so callers must not delete it.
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

bool IsPlayersOwner(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought;
}

// Every "?" of the name takes the colour letter of the owner's side.
std::string Coloured(std::string name, tOwnerType owner)
{
    std::string letter;
    GetColourLetter(IsPlayersOwner(owner), letter);
    // The search goes on behind the inserted letter, so replaced text is not scanned again.
    for (std::size_t at = name.find('?'); at != std::string::npos; at = name.find('?', at + letter.size()))
        name.replace(at, 1, letter);
    return name;
}

TTerritory* TerritoryOf(std::int32_t id)
{
    return TerritoryList ? TerritoryList->GetItemByID(id) : nullptr;
}

// The sound methods ask this first and start nothing outside the mission area.
bool InMission()
{
    return MissionData && MissionData->GameMainArea() == gmaMission;
}

// Without a translator the key itself is shown.
std::string Translated(const std::string& key)
{
    return Translate ? Translate->GetTR(key) : key;
}

// The list may still hold vehicles already marked dead; lookups, sales and garage counts use this
// to pass over them.
bool Usable(const TVehicle* vehicle)
{
    return vehicle && !vehicle->Deaded();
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
    // Clears the vehicle's pointer to this sprite, since the vehicle tests propellerImage before
    // each use and would otherwise reach a destroyed object.
    if (owner_)
        owner_->propellerImage = nullptr;
}

// ---- TVehicle ------------------------------------------------------------------------------------

TVehicle::TVehicle(TSpriteEngine* AParent, bool putToList) : TMapElementClass(AParent, putToList)
{
    SetCalculateVisibilityAndStereoPanAndVolume(true);
    SetVolumeRange(2.0);
    MasterVolume = 0.2f;
    // Every vehicle gets a propeller sprite, even one that needs none. An empty image name is what
    // marks it as unused in the code below.
    propellerImage = TSprite::AddNew<TVehiclePropeller>(AParent, this);
    // Drawing the ID also advances the shared counter, which is why loading a list has to put the
    // counter back afterwards.
    if (VehicleList)
        vehicleProperties.ID = VehicleList->properties.ID++;
    vehicleProperties.Parent = this;
    // Set directly and not through SetStatus, which would also place the sprite and overwrite
    // oldStatus.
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
        // Forget has to come before Dead: the propeller's destructor writes back into its owner,
        // and the owner is being destroyed here.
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

// Places the sprite on its map cell again, so a call in the middle of a step moves it back to the
// cell's position. Setting the same status twice makes oldStatus equal to the current one, and the
// earlier status is lost.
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

// Covers both sides, unlike IsPlayers, which covers rented and bought vehicles of the player
// alone.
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

// Does the same placement as SetStatus without touching the status, and brings the propeller
// along.
void TVehicle::SetProperPosition()
{
    const tMapCoordinate& pos = baseProperties.mapPos;
    SetX(static_cast<float>(MapToScreenX(pos.X, pos.Y)));
    SetY(static_cast<float>(MapToScreenY(pos.X, pos.Y)));
    FollowWithPropeller();
}

void TVehicle::DoMove(double MoveCount)
{
    TMapElementClass::DoMove(MoveCount);
    // The queue and the sound volume are handled before the visibility test, so a hidden vehicle,
    // such as one in a garage, can still start its next action.
    EvaluateNextAction();
    SetNewSoundVolume(1.0f, false);
    if (!Visible())
        return;
    if (!FwayPoints || FwayPoints->Count() == 0) {
        vehicleProperties.isMoving = false;
        return;
    }
    const tActionType kind = GetActualAction().Action;
    // Waypoints are followed only while travelling or stopping; during other actions the trip is
    // left as it is.
    if (kind != atGoToWaypoint && kind != atStop)
        return;
    vehicleProperties.isMoving = true;
    // One call of MoveVehicle is one step, so a MoveCount of 3 gives three steps in this frame.
    // The list is tested again each time because a step can use up the last point or drop the
    // whole trip.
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
    // One above the vehicle's own Z, so the two sprites never share a depth.
    propellerImage->SetZ(Z() + 1);
}

// Takes one step towards the first waypoint and returns early until it is reached. On arrival it
// either ends a stop action or works the cell if needed, removes the point and turns to the next.
// The caller must make sure there is at least one waypoint.
void TVehicle::MoveVehicle()
{
    TWayPoint* point = FwayPoints->Items(0);
    const tMapCoordinate target = point->baseProperties.mapPos;
    const auto tx = static_cast<float>(MapToScreenX(target.X, target.Y) + point->properties.goToOffsetX);
    const auto ty = static_cast<float>(MapToScreenY(target.X, target.Y) + point->properties.goToOffsetY);
    // A point marked waitHere skips the walking and is handled as reached straight away.
    if (!point->properties.waitHere) {
        const tVehicleProperties& p = vehicleProperties;
        const auto speed = static_cast<float>(p.isWorking ? p.workSpeed : p.moveSpeed);
        float dx = 0.0f, dy = 0.0f;
        int32_t rot = 0;
        CalcWalking(X(), Y(), tx, ty, dx, dy, rot, speed);
        // A step cut at the target lands on it exactly.
        if (dx == tx - X() && dy == ty - Y()) {
            // Adding dx to X in floating point may miss tx by a tiny amount, and the exact
            // comparison below would then not see the arrival.
            SetX(tx);
            SetY(ty);
        } else {
            SetX(X() + dx);
            SetY(Y() + dy);
        }
        // The vehicle takes over the target cell shortly before it arrives, once it is less than
        // 16 pixels away across and 8 down. At 10 and 5 pixels it already counts as being there,
        // at 20 and 5 not yet. The offsets are recomputed just once, because the cells are equal
        // from then on.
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
    // A stop ends at the next waypoint and not in mid-step. The rest of the trip is dropped and an
    // idle action queued, and the queue is evaluated at once so that the vehicle is not left
    // without an action until the next frame. The point is no longer valid after SetwayPoints,
    // hence the return.
    if (GetActualAction().Action == atStop) {
        FinishActualAction();
        SetwayPoints(nullptr);
        AddAction_Idle();
        EvaluateNextAction();
        return;
    }
    if (vehicleProperties.isWorking) {
        // The next cell is passed along while there is one; at the last waypoint WorkCell gets
        // null instead.
        const tMapCoordinate next = FwayPoints->Count() > 1 ? FwayPoints->Items(1)->baseProperties.mapPos : kNoCell;
        WorkCell(target, FwayPoints->Count() > 1 ? &next : nullptr);
    }
    // Must follow WorkCell, which relies on this point still being first and the next one second.
    FwayPoints->Remove(point);
    if (FwayPoints->Count() == 0) {
        // The trip is cleared before the action is finished, so the finished action leaves no
        // waypoints behind.
        SetwayPoints(nullptr);
        FinishActualAction();
        return;
    }
    // The direction is taken from the first waypoint, which has just changed, so the picture has
    // to be chosen again.
    SetProperAnimImageRegardingStatus(gs_None);
    FwayPoints->Items(0)->baseProperties.SetHideIt(true);
    // The trip's marker is shown exactly when the last waypoint is visible.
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

// Picks the picture from the definition, the side's colour and the current work, then the pattern
// from the direction. Returns false and leaves the vehicle's picture alone if the definition, the
// worker's field, the engine or the image is missing. The grow state is not used.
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
        // A worker's picture depends on what grows in the assigned field; without a known plant
        // the one for plants is used.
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
    // Only these actions take the direction from the trip. In others, and without waypoints, the
    // vehicle keeps facing the way it did.
    if ((kind == atIdle || kind == atGoToWaypoint || kind == atStop) && FwayPoints && FwayPoints->Count() > 0)
        vehicleProperties.Fdirection = static_cast<std::uint8_t>(FwayPoints->Items(0)->baseProperties.mapPos.D);
    // Directions 1 to 3 are used as they are; 0, 255 and anything else give pattern 0.
    const std::int32_t a =
        vehicleProperties.Fdirection >= 1 && vehicleProperties.Fdirection <= 3 ? vehicleProperties.Fdirection : 0;
    // The propeller has two patterns for each direction, so direction 3 animates patterns 6 and 7.
    // This happens before the image test below and so does not depend on the vehicle's own
    // picture.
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

// ---- sounds --------------------------------------------------------------------------------------

void TVehicle::SetSound(TSoundCell& cell, const std::string& name, bool looped)
{
    SetStereoPanAndVolume();
    PlaySoundOnChannel(cell, name, looped ? kSoundLoop : 0, 0.0f, volumeValue);
}

// Silences the running and working loops, then plays one short sound, unless one is still playing.
// The choice depends on the status at the moment of the call: vsStop and vsInGarage give the start
// sound, every other status the stop sound.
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

// Needs neither a mission nor a definition, so the destructor can call it at any time.
void TVehicle::StopSound()
{
    StopSoundOnChannel(FSoundEngineStartStop);
    StopSoundOnChannel(FSoundEngine);
    StopSoundOnChannel(FSoundWorking);
}

// With a sound setting of 50, a Volume of 0.4 and a modifier of 1, the result is 0.2. Channels
// already at that value are not touched, as this runs on every DoMove. The value is kept because
// SetSound starts new sounds with it.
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
    // FromStream reads in this same order: element, vehicle record, actions, waypoints, propeller.
    // The last two are always written, empty if need be, since the reader has no flag telling it
    // to skip them.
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

// Everything is read into locals and checked first. An error thrown on the way therefore leaves
// this vehicle as it was, though the stream has moved on.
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
    // The record read carries no usable parent, so it is set before the whole record is copied
    // over.
    read.Parent = this;
    vehicleProperties = read;
    vehicleActions = std::move(queue);
    // A vehicle saved without a trip comes back with an empty list and not a null one, which is
    // why other methods test both the pointer and the count.
    SetwayPoints(std::move(trip));
    // The propeller's data has been read in any case, so the stream stays aligned even if there is
    // no sprite to apply it to.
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
    // A negative index turns into a huge unsigned one, so at() throws for it just as for one past
    // the end.
    return static_cast<TVehicle*>(FItems.at(static_cast<std::size_t>(Index)));
}

// Resets the garage capacities but keeps the ID counter. Vehicles with an engine are ended through
// Dead and the others deleted here, after FItems has been emptied, so no destructor runs while the
// list is being walked.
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

// Compares the map element's id and returns a position in the list, or -1. GetItemByID compares
// the vehicle's own ID instead; the two numbers are not interchangeable.
std::int32_t TVehicleList::GetID(std::int32_t ID) const
{
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i]->baseProperties.id == ID)
            return static_cast<std::int32_t>(i);
    return -1;
}

// Searches from the end, so with equal IDs the later entry wins. Dead vehicles are not found.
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
    // Without mission data the vehicle has no engine, and whoever removes it must delete it
    // instead of calling Dead.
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
    // The name has to be set before SetStatus and SetVehicleType, because both choose the picture
    // through the definition of that name.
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
        // Aircraft replace the vertical offset from their definition, which NewHiddenVehicle had
        // already set.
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
    // The picture is set directly, because the usual choice does nothing for a worker who has no
    // field yet.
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

// Goes on after a match, so every entry with this ID is removed.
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
        // Keeps the index within the list after it has shrunk: with 3 entries and a match at 2, i
        // stays 2 and the loop goes on at 1.
        i = std::min(i, FItems.size());
    }
}

// CanSellVehicle and SellVehicle both choose through this, so they agree on what can be sold as
// long as nothing changes in between.
TVehicle* TVehicleList::VehicleForSale(const tVehicleData& vehicleItem) const
{
    for (auto it = FItems.rbegin(); it != FItems.rend(); ++it) {
        auto* vehicle = static_cast<TVehicle*>(*it);
        const tVehicleProperties& p = vehicle->vehicleProperties;
        // One given a job has not left yet but is no longer there to sell.
        if (Usable(vehicle) && p.vehicleName.Str() == vehicleItem.vehicleName && p.ownerType == otOwnBought &&
            p.Fstatus == vsInGarage && !p.isBusy)
            return vehicle;
    }
    return nullptr;
}

bool TVehicleList::CanSellVehicle(const tVehicleData& vehicleItem) const
{
    return VehicleForSale(vehicleItem) != nullptr;
}

bool TVehicleList::SellVehicle(const tCommand&, const tVehicleData& vehicleItem)
{
    TVehicle* vehicle = VehicleForSale(vehicleItem);
    if (!vehicle)
        return false;
    vehicle->SetinList(nullptr);
    if (vehicle->Engine())
        vehicle->Dead();
    else
        delete vehicle;
    return true;
}

std::int32_t TVehicleList::GetAllGarageSlot(tGarageType garageType) const
{
    switch (garageType) {
    case gtGround: return properties.garageCapacityForLand;
    case gtAir: return properties.garageCapacityForAir;
    default: return 0;
    }
}

// Subtracts the slots of each bought vehicle of this garage type, whether it is parked or out.
// With a capacity of 5 and vehicles needing 1 and 2 slots, 2 are left. Rented ones take no slot,
// and the result is negative when the capacity has dropped below what is needed.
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
        // Every status other than vsInGarage counts as on the road.
        if (vehicle->status() == vsInGarage)
            ++inGarage;
        else
            ++onRoad;
    }
    return Translated("[VEHICLES IN GARAGE]") + std::to_string(inGarage) + " <br> " +
           Translated("[VEHICLES ON THE ROAD]") + std::to_string(onRoad);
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

// Leaves the first two on-screen vehicles audible and marks everything from the third one on,
// including later ones off screen. For on, off, on, on, off the count runs 1, 1, 2, 3, 3, so the
// last two become silent. The volume argument is not used.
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
    // Taken after Clear, so a failed load leaves an empty list with no garage capacity but with
    // its former ID counter.
    const tVehicleListProperties before = properties;
    properties = ReadRecord<tVehicleListProperties>(Stream);
    // The least a saved vehicle can take up. Sprite part and element record appear twice because
    // the propeller's follow the vehicle's own.
    constexpr std::int64_t kSmallestVehicle = kSpritePartSize + kMapElementPropertiesSize + kVehiclePropertiesSize +
                                              kVehicleActionsPropertiesSize + 4 + 4 + 1 + kSpritePartSize +
                                              kMapElementPropertiesSize;
    std::int32_t count = 0;
    try {
        // The vehicles about to be made count on from the player's counter before it is checked
        // against their IDs.
        if (this == VehicleList.get())
            RequireInRange(properties.ID, 0, kSavedCounterLimit, "vehicle ID counter");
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
            // Noted before its data is read, so that a vehicle whose reading fails is also removed
            // by the handler below.
            made.push_back(vehicle);
            vehicle->FromStream(Stream);
            vehicle->baseProperties.Parent = vehicle;
            vehicle->SetProperAnimImageRegardingStatus(gs_None);
            const tOwnerType owner = vehicle->vehicleProperties.ownerType;
            if ((owner == otAIRented || owner == otAIBought) && VehicleListAI)
                VehicleListAI->Add(vehicle);
        }
        // The vehicles of both sides number from the player's counter. A vehicle keeps the field
        // of its last job after driving home, and that field may since have been given up.
        std::vector<std::int32_t> ids;
        // A separate pass once all vehicles are read. A field number that no longer leads to a
        // territory becomes -1, the value for no field.
        for (TVehicle* vehicle : made) {
            ids.push_back(vehicle->vehicleProperties.ID);
            std::int32_t& field = vehicle->vehicleProperties.assignedToTerritoryID;
            if (field != -1 && !TerritoryOf(field))
                field = -1;
        }
        RequireCounterAbove(nextID, ids, "vehicle ID counter");
    } catch (const EStreamError&) {
        for (TVehicle* vehicle : made) {
            vehicle->SetinList(nullptr);
            if (vehicle->Engine())
                vehicle->Dead();
            else
                delete vehicle;
        }
        // Must come before properties is restored: if this is the player's list, nextID is the
        // counter just read, and the old one has to win.
        keepNextID();
        properties = before;
        throw;
    }
    keepNextID();
    doGUIRefresh = true;
    return count;
}

namespace {

TVehicleList* FleetOf(tOwnerType owner)
{
    return owner == otOwnRented || owner == otOwnBought ? VehicleList.get() : VehicleListAI.get();
}

} // namespace

// Adds to the present capacity, so a negative value takes garage space away. Garage types other
// than ground and air change nothing.
void ChangeGarageCapacity(tOwnerType owner, tGarageType garageType, std::int32_t capacity)
{
    TVehicleList* fleet = FleetOf(owner);
    if (!fleet)
        return;
    if (garageType == gtGround)
        fleet->properties.garageCapacityForLand += capacity;
    else if (garageType == gtAir)
        fleet->properties.garageCapacityForAir += capacity;
}

// Answers 0 when that side has no list, the same as a full garage.
std::int32_t GetFreeGarageSlot(tOwnerType owner, tGarageType garageType)
{
    const TVehicleList* fleet = FleetOf(owner);
    return fleet ? fleet->GetFreeGarageSlot(garageType) : 0;
}

} // namespace quorvane
