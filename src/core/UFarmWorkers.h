#pragma once

// The farm-worker catalogue, read from "[FARM WORKER]" definition records.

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

struct tFarmWorkerData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string farmWorkerNameShort;
    std::string farmWorkerName; // name key "[FARM WORKER " + short name + "]"
    FixedString description;
    std::string imgNameForPlants;
    std::string imgNameForTrees;
    std::string iconFile;
    int32_t iconPattern = 0;
    int32_t price = 0;
    long double speed = 0;
    long double efficiency = 0;
    uint8_t sizeType = 0; // 0 small, 1 medium, 2 large, 255 other
    int32_t offsetX = 0;
    int32_t offsetY = 40;
    int32_t starToUnlock = 0;
    bool unlocked = false;
    bool unlockedOriginal = false;
};

// Sorted by translated name; filled once at start-up.
extern std::vector<std::unique_ptr<tFarmWorkerData>> FarmWorkerDataList;

// Reads the record and files it; false when it had no "[NAME]" line and was dropped.
bool ReadFarmWorkerDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool ReadFarmWorkerDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

int32_t FindFarmWorkerData(std::string_view farmWorkerName, tFarmWorkerData& farmWorker);
// Selector 0 stars to unlock, 1 price, 2 round(price x 0.2), 3 resale value; else 0.
int32_t GetFarmWorkerDataValue(std::string_view farmWorkerName, int32_t selector);

// This catalogue's part of the saved unlocked flags: one byte per entry, in order of name
// key. Loading reads as many bytes as the catalogue holds.
void SaveFarmWorkerUnlockedFlags(TStream& stream);
void LoadFarmWorkerUnlockedFlags(TStream& stream);

} // namespace quorvane
