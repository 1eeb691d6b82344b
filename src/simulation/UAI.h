#pragma once

// The computer farmer: the rival farm of a campaign game. From its home in the south-east corner
// it takes fields district by district towards the north-west, works them with its own vehicles,
// builds on fixed plots, keeps large animals and sells its goods.
//
// tAIProperties, 68 bytes raw:
//     0 LastTime (double)        8 ActDistPosX, 12 ActDistPosY (Int32, 0..3)
//    16 NewTerritoryEnabled     17 NewStorageEnabled, 18 NewGarageEnabled, 19 NewVehicleEnabled
//    20 IndexGarage  24 IndexStorage  28 IndexStorageCold  32 IndexSilo  36 IndexPen
//    40 IndexButchery  44 IndexCannery  48 IndexJuiceFactory  52 IndexPasteurizer
//    56 IndexPressAndSort  60 IndexMill  64 IndexVehicle (Int32 each)
//
// tDistrictProperties, 13 bytes raw: 0 PosX, 4 PosY (Int32, the south-east corner cell),
//     8 TerritoriesArray (4 Booleans: slot taken), 12 Enabled.
//
// Save section 16, little-endian: Int32 68 and the properties; for the 16 districts, column
// outer, row inner, Int32 1, Int32 13 and the district's bytes, or Int32 0 for none; Int32 n
// and the n field ids; Int32 m and the m pen building ids.

#include "core/UGameVariables.h"
#include "core/UVehicles.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"
#include "simulation/GameWorld.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class TBuilding;
class TTerritory;

struct tAIProperties {
    TDateTime LastTime = 0;
    std::int32_t ActDistPosX = 0;
    std::int32_t ActDistPosY = 0;
    bool NewTerritoryEnabled = false;
    bool NewStorageEnabled = false;
    bool NewGarageEnabled = false;
    bool NewVehicleEnabled = false;
    std::int32_t IndexGarage = 0;
    std::int32_t IndexStorage = 0;
    std::int32_t IndexStorageCold = 0;
    std::int32_t IndexSilo = 0;
    std::int32_t IndexPen = 0;
    std::int32_t IndexButchery = 0;
    std::int32_t IndexCannery = 0;
    std::int32_t IndexJuiceFactory = 0;
    std::int32_t IndexPasteurizer = 0;
    std::int32_t IndexPressAndSort = 0;
    std::int32_t IndexMill = 0;
    std::int32_t IndexVehicle = 0;
};

inline constexpr std::int64_t kAIPropertiesSize = 68;

void Transfer(TRecordIO& io, tAIProperties& r);

struct tDistrictProperties {
    std::int32_t PosX = 0;
    std::int32_t PosY = 0;
    std::array<bool, 4> TerritoriesArray{};
    bool Enabled = false;
};

inline constexpr std::int64_t kDistrictPropertiesSize = 13;

void Transfer(TRecordIO& io, tDistrictProperties& r);

// A grid position of the district grid.
class TDistPoint {
public:
    TDistPoint(std::int32_t srcX, std::int32_t srcY) : PosX(srcX), PosY(srcY) {}
    std::int32_t PosX;
    std::int32_t PosY;
};

// 50 x 26 cells whose south-east corner is (PosX, PosY), split by its roads into four slots.
class TDistrict {
public:
    TDistrict(std::int32_t srcX, std::int32_t srcY);

    void GenerateBasicRoad();
    // The first slot not yet taken, or -1 when all are taken or the district is not enabled.
    std::int32_t GetFreeTerritoryIndex() const;

    void ToStream(TStream& stream) const;
    // A size other than 13 throws EStreamError.
    void FromStream(TStream& stream);

    tDistrictProperties properties;
};

class TAI {
public:
    static constexpr std::int32_t kGridSize = 4;

    TAI();

    // A new campaign game's farm: money, the home district, roads, buildings and vehicles.
    void Init();
    // Hourly in a campaign game.
    void Check();
    void CheckTerritories();
    void CheckStorage();
    void CheckForNewTerritories();
    void CheckPens();
    TTerritory* GetNewTerritory();

    void ToStream(TStream& stream) const;
    // Reads section 16 into this new farmer. A damaged section throws EStreamError.
    void FromStream(TStream& stream);

    TDistrict* District(std::int32_t gx, std::int32_t gy) const;
    const std::vector<TTerritory*>& Territories() const { return FTerritoriesList; }
    const std::vector<TBuilding*>& Pens() const { return FPenList; }
    const std::vector<std::string>& PlantNames() const { return FPlantNameList; }
    const std::vector<std::string>& AnimalNames() const { return FAnimalNameList; }

    tAIProperties properties;

private:
    TBuilding* AddAIBuilding(const std::string& name, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2);
    void BuildAIBuilding(std::int32_t kind);
    void BuyVehicleSet();
    void AddAIVehicle(const std::string& name);
    TDistPoint FindNewDistrict() const;
    void PlanProductionBuildings();
    void BuildProductionBuilding(const std::string& factoryType);
    void RefreshAnimalNameList();
    void RefreshPlantNameList();
    // Orders a vehicle of the kind onto the field; true when the order was given.
    bool OrderVehicle(TTerritory& territory, const std::string& vehicleName, tFarmersCenterCommand farmersCenterCommand,
                      const std::string& itemName);
    void OpenDistrict(std::int32_t gx, std::int32_t gy);

    std::vector<TTerritory*> FTerritoriesList;
    std::vector<TBuilding*> FPenList;
    std::vector<std::string> FPlantNameList;
    std::vector<std::string> FAnimalNameList;
    std::array<std::array<std::unique_ptr<TDistrict>, kGridSize>, kGridSize> FDistrictArray;
};

// AI: owned by the world (simulation/GameWorld.h).

} // namespace quorvane
