#pragma once

// The building catalogue, read from "[BUILDING]" definition records.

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

struct tBuildingData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string buildingNameShort;
    std::string buildingName; // name key "[BUILDING " + short name + "]"
    FixedString description;
    std::string imgName;
    std::string fenceImgName;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::string iconFile;
    int32_t iconPattern = 0;
    tFarmersCenterSubCategory buildingType = sbAll;
    FixedString factoryType;
    uint8_t storageType = 255; // 0 silo, 1 warehouse, 2 cooled warehouse, 3 living animal, 255 none
    tGarageType garageType = gtNone;
    uint8_t buildingSizeType = 0; // 0 small, 1 medium, 2 large, 255 other
    uint8_t animalSizeType = 0;
    int32_t runningCostInactive = 0;
    int32_t runningCostActive = 0;
    int32_t widthOnMap = 0;
    int32_t heightOnMap = 0;
    int32_t price = 0;
    int32_t capacity = 0;
    int32_t processingTime = 0;
    int32_t starToUnlock = 0;
    bool unlocked = false;
    bool unlockedOriginal = false;
    std::string soundFile;
};

// Sorted by translated name; filled once at start-up.
extern std::vector<std::unique_ptr<tBuildingData>> BuildingDataList;

// Reads the record and files it; false when it had no "[NAME]" line and was dropped.
bool ReadBuildingDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool ReadBuildingDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

int32_t FindBuildingData(std::string_view buildingName, tBuildingData& building);
// Selector 0 stars to unlock, 1 price, 3 resale value; 0 otherwise or for an unknown key.
int32_t GetBuildingDataValue(std::string_view buildingName, int32_t selector);
// The translated type word for storage, garage, animal related, greenhouse and production;
// other values leave the result as it was.
void GetBuildingTypeName(tFarmersCenterSubCategory buildingType, std::string& result);

// The buildings' part of the saved unlocked flags: a count, then each name key (256-byte
// fixed string) with its flag, so that loading matches by name. Names the catalogue no
// longer holds are skipped; buildings the save does not name keep their flag. Saves of
// version 2 and below hold 48 flags by list position instead.
void SaveBuildingUnlockedFlags(TStream& stream);
void LoadBuildingUnlockedFlags(TStream& stream);

// One entry of that section.
struct tBuildingUnlockedFlag {
    FixedString buildingName;
    bool unlocked = false;
};

inline constexpr std::int64_t kBuildingUnlockedFlagSize = 257;

void Transfer(TRecordIO& io, tBuildingUnlockedFlag& f);

} // namespace quorvane
