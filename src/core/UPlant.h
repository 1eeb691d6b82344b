#pragma once

// The plant catalogue, read from "[PLANT]" definition records. A plant's unlocked flags
// live in its properties, which the plant catalogue's part of a saved game carries.

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

class TStream;
struct TDefinitionSource;

// A fixed array indexed from Lo to Hi, as the growth model numbers its phases and seasons.
template <class T, int Lo, int Hi>
class TIndexedArray {
public:
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static bool InRange(int i) { return i >= Lo && i <= Hi; }
    T& operator[](int i) { return FItems.at(Slot(i)); }
    const T& operator[](int i) const { return FItems.at(Slot(i)); }

private:
    static std::size_t Slot(int i)
    {
        if (!InRange(i))
            throw std::out_of_range("index outside the array");
        return static_cast<std::size_t>(i - Lo);
    }
    std::array<T, Hi - Lo + 1> FItems{};
};

// The forecast advice and the unlocked flags of a plant (51 bytes in a saved game).
struct tPlantDataProperties {
    static constexpr int kByteSize = 51;

    tAdvice preferredType = aLess;
    double preferredGeneratedOn = 0.0;
    long double prefferedGainPercent = 0;
    long double prefferedQuality = 0;
    bool unlocked = false;
    bool unlockedOriginal = false;
    std::array<uint8_t, 20> warningForValue{};

    void WriteToStream(TStream& stream) const;
    // An advice byte out of range reads as aLess.
    void ReadFromStream(TStream& stream);
};

void Transfer(TRecordIO& io, tPlantDataProperties& p);

struct tPlantData {
    int32_t mediaFileID = 0;
    FixedString objectID;
    std::string plantNameShort;
    FixedString plantName; // name key "[PLANT " + short name + "]", compared byte for byte
    FixedString description;
    std::string imageName;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    std::string iconFile;
    int32_t iconPattern = 0;
    uint8_t plantBaseType = 0; // 1 tree, 2 plant, 3 seed, 4 animal, 255 other, 0 not given
    tFarmersCenterSubCategory plantSubType = sbAll;
    bool canGrowInGreenhouse = false;
    tHarvestableBy harvestableBy = htAll;
    int32_t starToUnlock = 0;
    int32_t price = 0;
    FixedString produces; // a product's name as the record writes it, without "[PRODUCT "
    long double yieldAmount = 0;
    TIndexedArray<int32_t, 1, 8> growPhase;
    TIndexedArray<long double, 1, 4> waterRequiredPerDay;
    TIndexedArray<long double, 1, 4> sunshineRequiredPerDay;
    TIndexedArray<int32_t, 1, 4> minTemp;
    TIndexedArray<int32_t, 1, 4> minTempOptimal;
    TIndexedArray<int32_t, 1, 4> maxTempOptimal;
    TIndexedArray<int32_t, 1, 4> maxTemp;
    int32_t minSoilQuality = 0;
    tPlantDataProperties properties;
};

// Sorted by translated name; filled once at start-up.
extern std::vector<std::unique_ptr<tPlantData>> PlantDataList;

// Reads the record and files it; false when it had no "[NAME]" line and was dropped.
bool LoadPlantDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines);
bool LoadPlantDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines);

int32_t GetPlantDataByName(const FixedString& plantName, tPlantData& plant);
// Selector 0 stars to unlock, 1 price, 3 resale value; 0 otherwise or for an unknown key.
int32_t GetPlantValue(const FixedString& plantName, int32_t selector);
// The translated kind for the ten plant sub types; other values leave the result as it was.
void GetPlantTypeName(tFarmersCenterSubCategory plantSubType, std::string& result);

} // namespace quorvane
