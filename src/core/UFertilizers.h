#pragma once

// The fertilizer catalogue, read from "[FERTILIZER]" definition records.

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

struct tFertilizerData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string fertilizerNameShort;
    std::string fertilizerName; // name key "[FERTILIZER " + short name + "]"
    FixedString description;
    std::string iconFile;
    int32_t iconPattern = 0;
    tFarmersCenterSubCategory fertilizerType = sbAll;
    int32_t price = 0;
    int32_t addsNutrition = 0;
    int32_t starToUnlock = 0;
    bool unlocked = false;
    bool unlockedOriginal = false;
};

// Sorted by translated name; filled once at start-up.
extern std::vector<std::unique_ptr<tFertilizerData>> FertilizerDataList;

// Reads the record and files it; false when it had no "[NAME]" line and was dropped.
bool ReadFertilizerDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool ReadFertilizerDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

int32_t FindFertilizerData(std::string_view fertilizerName, tFertilizerData& found);
// Selector 0 stars to unlock, 1 price, 3 resale value; 0 otherwise or for an unknown key.
int32_t GetFertilizerDataValue(std::string_view fertilizerName, int32_t selector);
// The translated type word for the synthetic and the organic kind; other values leave the
// result as it was.
void GetFertilizerTypeName(tFarmersCenterSubCategory fertilizerType, std::string& result);

// This catalogue's part of the saved unlocked flags: one byte per entry, in order of name
// key. Loading reads as many bytes as the catalogue holds.
void SaveFertilizerUnlockedFlags(TStream& stream);
void LoadFertilizerUnlockedFlags(TStream& stream);

} // namespace quorvane
