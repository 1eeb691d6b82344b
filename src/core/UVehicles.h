#pragma once

// The vehicle catalogue, read from "[VEHICLE]" definition records. Unlike the other
// catalogues it keeps its records in reading order.

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TStream;
struct TDefinitionSource;

struct tVehicleData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string vehicleNameShort;
    std::string vehicleName; // name key "[VEHICLE " + short name + "]"
    tFarmersCenterSubCategory vehicleType = sbAll;
    uint8_t vehicleSizeType = 0; // 0 small, 1 medium, 2 large, 255 other
    tGarageType garageTypeReq = gtNone;
    FixedString description;
    std::string imgName;
    std::string imgNamePropeller;
    std::string imgNameAtWork;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::string iconFile;
    int32_t iconPattern = 0;
    long double moveSpeed = 0;
    long double workSpeed = 0;
    long double efficiency = 0;
    int32_t price = 0;
    int32_t needsGarageSlot = 0;
    int32_t starToUnlock = 0;
    bool unlocked = false;
    bool unlockedOriginal = false;
    std::string soundStart;
    std::string soundStop;
    std::string soundLoop;
    std::string soundWorking;
    // "[VEHICLE SPEED]" is kept apart so that it never changes the garage slots a vehicle
    // needs; moving and working use moveSpeed and workSpeed.
    int32_t vehicleSpeed = 0;
};

// In reading order; filled once at start-up.
extern std::vector<std::unique_ptr<tVehicleData>> VehicleDataList;

// Reads the record and appends it; false when it had no "[NAME]" line and was dropped.
bool ReadVehicleDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool ReadVehicleDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

int32_t FindVehicleData(std::string_view vehicleName, tVehicleData& vehicle);
// The translated type word for the six vehicle types; "" for any other value.
void GetVehicleTypeName(tFarmersCenterSubCategory vehicleType, std::string& result);

// This catalogue's part of the saved unlocked flags: one byte per entry in list (reading)
// order. Loading reads as many bytes as the catalogue holds.
void SaveVehicleUnlockedFlags(TStream& stream);
void LoadVehicleUnlockedFlags(TStream& stream);

} // namespace quorvane
