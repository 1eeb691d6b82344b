#pragma once

// The animal catalogue, read from "[ANIMAL]" definition records.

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

struct tAnimalData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string animalNameShort;
    std::string animalName; // name key "[ANIMAL " + short name + "]"
    FixedString description;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::string iconFile;
    int32_t iconPattern = 0;
    uint8_t animalBaseType = 0;
    tFarmersCenterSubCategory animalSubType = sbAll;
    int32_t size = 0;
    int32_t starToUnlock = 0;
    int32_t price = 0;
    int32_t lifeTime = 0;
    int32_t matureStart = 0;
    int32_t matureEnd = 0;
    long double matureWeightStart = 0;
    long double matureWeightEnd = 0;
    long double feedingCost = 0;
    int32_t processingQuantityPerRound = 1;
    FixedString produces; // a product name key
    long double producesAmount = 0;
    FixedString50 animImageNameIdle1;
    FixedString50 animImageNameIdle2;
    FixedString50 animImageNameEat;
    bool unlocked = true;
    bool unlockedOriginal = true;
    std::string ambientSoundFile;
    std::vector<std::string> soundFiles;
};

// Sorted by translated name; filled once at start-up.
extern std::vector<std::unique_ptr<tAnimalData>> AnimalDataList;

// Reads the record and files it; false when it had no "[NAME]" line and was dropped.
bool ReadAnimalDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool ReadAnimalDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

// The index of the first entry with the name key, copied into `animal`; -1 and an empty
// record when there is none.
int32_t FindAnimalData(std::string_view animalName, tAnimalData& animal);
// Selector 0 stars to unlock, 1 price, 3 resale value; 0 otherwise or for an unknown key.
int32_t GetAnimalDataValue(std::string_view animalName, int32_t selector);
// The translated size word for the sub types small, medium and large; other values leave
// the result as it was.
void GetAnimalTypeName(tFarmersCenterSubCategory animalSubType, std::string& result);

// This catalogue's part of the saved unlocked flags: one byte per entry, in order of name
// key. Loading reads as many bytes as the catalogue holds.
void SaveAnimalUnlockedFlags(TStream& stream);
void LoadAnimalUnlockedFlags(TStream& stream);

} // namespace quorvane
