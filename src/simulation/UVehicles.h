#pragma once

// The vehicles and farm workers on the map, their fleets and the field jobs they are given.
//
// tVehicleProperties, 597 bytes raw:
//     0 status   1 vehicle type   2 direction (0..3, 255 unset)   3 processActions
//     4 wayPointMapCoordinate (12)   16 Parent (4 bytes, meaningless)   20 vehicleName (256)
//   276 ID (Int32)   280 oldStatus   281 assignedToTerritoryID (Int32)
//   285 condition, 295 moveSpeed, 305 workSpeed, 315 efficiency (10-byte reals)
//   325 isRepairing   326 isMoving   327 ownerType   328 isBusy   329 isWorking
//   330 vehicleSizeType   331 garageTypeReq   332 repairTimeRemaining (double)
//   340 command   341 commandItemName (256)
// A vehicle in a saved game: its sprite and element records (607 + 65), the properties, the
// action queue, its way points and the propeller's sprite and element records.
// tVehicleListProperties, 12 bytes raw: ID, garageCapacityForLand, garageCapacityForAir (Int32);
// a saved list is the properties, an Int32 count and the vehicles.

#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/RecordIO.h"
#include "simulation/GameWorld.h"
#include "simulation/UActions.h"
#include "simulation/UAstar.h"
#include "simulation/UMapElementClass.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvane {

class TTerritory;
class TVehicle;
struct tVehicleData;
struct tFarmWorkerData;

struct tVehicleProperties {
    tVehicleStatus Fstatus = vsLocked;
    tFarmersCenterSubCategory FvehicleType = sbAll;
    std::uint8_t Fdirection = 255;
    bool processActions = false;
    tMapCoordinate wayPointMapCoordinate = kNoCell;
    TVehicle* Parent = nullptr;
    FixedString vehicleName;
    std::int32_t ID = 0;
    tVehicleStatus oldStatus = vsStop;
    std::int32_t assignedToTerritoryID = -1;
    long double condition = 1000.0L;
    long double moveSpeed = 0;
    long double workSpeed = 0;
    long double efficiency = 0;
    bool isRepairing = false;
    bool isMoving = false;
    tOwnerType ownerType = otNobody;
    bool isBusy = false;
    bool isWorking = false;
    std::uint8_t vehicleSizeType = 0;
    tGarageType garageTypeReq = gtNone;
    TDateTime repairTimeRemaining = 0;
    tFarmersCenterCommand command = fccNone;
    FixedString commandItemName;
};

inline constexpr std::int64_t kVehiclePropertiesSize = 597;

void Transfer(TRecordIO& io, tVehicleProperties& r);
// Empty when a read record may be applied; otherwise what is wrong with it.
std::string CheckVehicleProperties(const tVehicleProperties& r);

struct tVehicleListProperties {
    std::int32_t ID = 0;
    std::int32_t garageCapacityForLand = 0;
    std::int32_t garageCapacityForAir = 0;
};

inline constexpr std::int64_t kVehicleListPropertiesSize = 12;

void Transfer(TRecordIO& io, tVehicleListProperties& r);

// The definitions by name key; nil when there is none.
const tVehicleData* FindVehicleDefinition(const FixedString& vehicleName);
const tFarmWorkerData* FindFarmWorkerDefinition(const FixedString& workerName);

// The rotor drawn over an aircraft. It tells its vehicle when the engine frees it first.
class TVehiclePropeller : public TMapElementClass {
public:
    TVehiclePropeller(TSpriteEngine* AParent, TVehicle* owner);
    ~TVehiclePropeller() override;
    void Forget() { owner_ = nullptr; }

private:
    TVehicle* owner_;
};

// A vehicle or farm worker: a map object that runs its action queue on every move.
class TVehicle : public TMapElementClass {
public:
    // The ID comes from VehicleList's counter whichever side the vehicle is for; with putToList
    // it enters VehicleList.
    TVehicle(TSpriteEngine* AParent, bool putToList);
    ~TVehicle() override;

    TWayPointList* wayPoints() const { return FwayPoints.get(); }
    // The old trip's way points and marker die with it.
    void SetwayPoints(std::unique_ptr<TWayPointList> Value);

    tVehicleStatus status() const { return vehicleProperties.Fstatus; }
    // Snaps the sprite to its cell first.
    void SetStatus(tVehicleStatus Value);
    void SetVehicleType(tFarmersCenterSubCategory Value);
    void SetDirection(std::uint8_t Value) { vehicleProperties.Fdirection = Value; }

    void AddAction_Show();
    void AddAction_Hide();
    void AddAction_SetDirectionTo(std::uint8_t d);
    void AddAction_SpawnToNearestGarage();
    void AddAction_SetBusy();
    void AddAction_SetDestiantionToNearestGarage();
    void AddAction_DestinationSet(const tMapCoordinate& destination, bool useGroundPassableValues);
    void AddAction_Idle();
    void AddAction_SetNewMapPos(const tMapCoordinate& destination);
    void AddAction_GoToWaypoint();
    void AddAction_Stop();
    void AddAction_ParkToGarage();
    void AddAction_UseWorkingImage(bool b);
    void AddAction_ClrBusy();
    void AddAction_EndWork();
    void AddAction_PutProductToStorage();

    tActions GetActualAction() const { return vehicleActions.GetActualAction(); }
    void FinishActualAction() { vehicleActions.FinishActualAction(); }
    void ClearActionList() { vehicleActions.ClearActionList(); }

    // Runs the queue through its instantaneous actions up to the first one that waits.
    void EvaluateNextAction();
    void DoMove(double MoveCount) override;
    bool MovesNow() const override { return true; }
    // One driving step towards the first way point.
    void MoveVehicle();
    void SetProperPosition();
    void AddObjectToMap(bool toMap, bool setAnim) override;
    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;

    void DoAction_PloughOnCoordinate(std::int32_t x, std::int32_t y);
    void DoAction_HarvestOnCoordinate(std::int32_t x, std::int32_t y);
    void DoAction_PutProductToStorage();
    // The job done at once: what is left of the work, its end, and parking.
    void FinishWork();
    void AfterEndWork();

    void PlaySoundEngineStartStop();
    void PlaySoundEngine(bool stop);
    void PlaySoundWorking(bool stop);
    void StopSound();
    void SetNewSoundVolume(float modifier, bool silent);
    void PauseSounds();
    void ResumeSounds();

    int32_t ToStream(TMemoryStream& Stream) override;
    // Reads the whole vehicle before applying any of it; a damaged one throws EStreamError and
    // stays as it was.
    int32_t FromStream(TMemoryStream& Stream) override;

    bool IsBought() const;
    bool IsPlayers() const;

    TSoundCell FSoundEngineStartStop{0};
    TSoundCell FSoundEngine{0};
    TSoundCell FSoundWorking{0};
    float volumeValue = -1.0f;
    tVehicleProperties vehicleProperties;
    TVehicleActions vehicleActions;
    TVehiclePropeller* propellerImage = nullptr;

protected:
    void SetHideItOfAttached(bool hide) override;

private:
    friend class TVehiclePropeller;
    // Starts the current action, and ends at once one that takes no time.
    void StartAction(tActionType kind, const tActions& action);
    // The actions that place the vehicle or set its route: on the field's nearest garage, to
    // that garage, to the action's cell, or onto the cell at once. A vehicle of no known kind
    // goes over the ground and has no garage to take.
    void StartPlaceAction(tActionType kind, const tActions& action, const TTerritory* territory, bool defined);
    // Parks the vehicle at the end of its job; false when it was rented and leaves the map.
    bool ParkInGarage();
    bool PassedAction(tActionType kind) const;
    void WorkCell(const tMapCoordinate& cell, const tMapCoordinate* nextCell);
    void SetSound(TSoundCell& cell, const std::string& name, bool looped);
    void FollowWithPropeller();
    std::string ImageFor(const std::string& name) const;

    std::unique_ptr<TWayPointList> FwayPoints;
};

// The vehicles of one side and its garage capacities. The sprite engine frees the vehicles;
// a vehicle leaves its list when freed, and one marked dead is never chosen, sold or counted.
class TVehicleList {
public:
    TVehicleList() = default;
    ~TVehicleList();
    TVehicleList(const TVehicleList&) = delete;
    TVehicleList& operator=(const TVehicleList&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
    TVehicle* GetVehicle(std::int32_t Index) const;
    void Add(TVehicle* Item) { Item->SetinList(&FItems); }
    TMapElementItems& Items() { return FItems; }

    // Zeroes both capacities and marks every vehicle dead; the ID counter stays.
    void Clear();
    std::int32_t GetID(std::int32_t ID) const;
    TVehicle* GetItemByID(std::int32_t ID) const;
    std::int32_t AddNewVehicle(const tCommand& command, const tVehicleData& vehicleItem, tOwnerType ownerType);
    std::int32_t AddNewWorker(const tCommand& command, const tFarmWorkerData& workerItem, tOwnerType ownerType);
    void DeleteByID(std::int32_t ID);
    // The last bought one of that definition standing in the garage, not given a job.
    bool SellVehicle(const tCommand& command, const tVehicleData& vehicleItem);
    // Whether SellVehicle would find one to sell.
    bool CanSellVehicle(const tVehicleData& vehicleItem) const;
    std::int32_t GetAllGarageSlot(tGarageType garageType) const;
    std::int32_t GetFreeGarageSlot(tGarageType garageType) const;
    std::string GetVehicleStat(const FixedString& vehicleName) const;
    bool GetFreeVehicleFromType(const tVehicleData& vehicle, tOwnerType ownerType, std::int32_t& vehicleID) const;
    bool GetFreeVehicleFromType(const tVehicleData& vehicle, tOwnerType ownerType) const;
    bool GetFreeWorkerFromType(const tFarmWorkerData& worker, tOwnerType ownerType, std::int32_t& vehicleID) const;
    bool GetFreeWorkerFromType(const tFarmWorkerData& worker, tOwnerType ownerType) const;
    // The best efficiency among the owner's free vehicles (or farm workers) of the type, 0 when
    // none is free.
    long double BestFreeEfficiency(tFarmersCenterSubCategory type, tOwnerType ownerType) const;
    tErrorCode UseFreeVehicle(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                              const tVehicleData& vehicleItem, tOwnerType ownerType);
    tErrorCode UseFreeWorker(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                             const tFarmWorkerData& workerItem, tOwnerType ownerType);
    tErrorCode UseVehicle(tFarmersCenterCommandParams farmersCenterCommand, const tCommand& command,
                          std::int32_t vehicleID);
    void FinishAllVehiclesWork();
    void PauseSounds();
    void ResumeSound();
    void SetNewSoundVolumes(float modifier);

    void ToStream(TMemoryStream& Stream) const;
    // Clears the list and reads the section; the computer farmer's vehicles go to
    // VehicleListAI. A damaged section throws EStreamError and leaves no vehicle of it behind.
    std::int32_t FromStream(TMemoryStream& Stream);

    tVehicleListProperties properties;
    bool doGUIRefresh = false;

private:
    TVehicle* VehicleForSale(const tVehicleData& vehicleItem) const;

    TMapElementItems FItems;
};

// VehicleList and VehicleListAI: owned by the world (simulation/GameWorld.h).

// The garages of a side's fleet (VehicleList for the player's owners, VehicleListAI otherwise):
// its capacity of the type grows by capacity (shrinks when negative), and its free slots.
// Without the fleet nothing changes and no slot is taken, so a garage may always be sold.
void ChangeGarageCapacity(tOwnerType owner, tGarageType garageType, std::int32_t capacity);
std::int32_t GetFreeGarageSlot(tOwnerType owner, tGarageType garageType);

} // namespace quorvane
