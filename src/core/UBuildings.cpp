/*
 * Builds the building catalogue from definition lines, looks entries up by name key and carries
 * their unlocked flags through saves. Reading fills a tBuildingData by way of kKeys and inserts it
 * into BuildingDataList, which the lookups and the flag functions share. Flags are written with
 * their names, so loading needs a filled catalogue but not the same order. SaveFileVersion must
 * already hold the save's version when loading starts, as it selects the layout.
 */
#include "core/UBuildings.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/Streams.h"

#include <algorithm>

namespace quorvane {

std::vector<std::unique_ptr<tBuildingData>> BuildingDataList;

namespace {

using B = tBuildingData;

constexpr TWordValue<tFarmersCenterSubCategory> kTypes[] = {{"STORAGE", sbBuildings_Storage},
                                                            {"GARAGE", sbBuildings_Garage},
                                                            {"ANIMAL RELATED", sbBuildings_AnimalRelated},
                                                            {"GREENHOUSE", sbBuildings_Greenhouse},
                                                            {"PRODUCTION", sbBuildings_Production}};

// These numbers are the values kept in storageType, so changing one changes the meaning for code
// that tests that field.
constexpr TWordValue<uint8_t> kStorageTypes[] = {
    {"SILO", 0}, {"WAREHOUSE", 1}, {"COOLED WAREHOUSE", 2}, {"LIVING ANIMAL", 3}};

// Saves before version 3 stored this many flags, one per catalogue position.
constexpr std::size_t kOldBuildingFlagCount = 48;

// Links each line key to the function that fills its field. Word-valued keys go through the tables
// above, with sbAll or 255 passed along as the value for other words.
const TDefinitionKey<B> kKeys[] = {
    {"[NAME]", false,
     [](B& r, std::string_view, std::string_view v) {
         // Both names come from the one line: "SILO" is kept as the short name and gives the key
         // "[BUILDING SILO]".
         r.buildingNameShort = std::string(v);
         r.buildingName = "[BUILDING " + r.buildingNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<B, &B::description>},
    {"[ICON FILE]", false, TextField<B, &B::iconFile>},
    {"[ICON PATTERN]", false, IntField<B, &B::iconPattern>},
    {"[IMAGE]", false, TextField<B, &B::imgName>},
    {"[FENCE IMAGE]", false, TextField<B, &B::fenceImgName>},
    {"[BUILDING TYPE]", false,
     [](B& r, std::string_view, std::string_view v) { r.buildingType = WordValue(v, kTypes, sbAll); }},
    {"[FACTORY TYPE]", false, FixedField<B, &B::factoryType>},
    {"[STORAGE TYPE]", false,
     [](B& r, std::string_view, std::string_view v) { r.storageType = WordValue(v, kStorageTypes, uint8_t(255)); }},
    {"[GARAGE TYPE]", false, [](B& r, std::string_view, std::string_view v) { ReadGarageType(v, r.garageType); }},
    {"[BUILDING SIZE TYPE]", false, SizeField<B, &B::buildingSizeType>},
    {"[ANIMAL SIZE TYPE]", false, SizeField<B, &B::animalSizeType>},
    {"[RUNNING COST INACTIVE]", false, IntField<B, &B::runningCostInactive>},
    {"[RUNNING COST ACTIVE]", false, IntField<B, &B::runningCostActive>},
    {"[MAP WIDTH]", false, IntField<B, &B::widthOnMap>},
    {"[MAP HEIGHT]", false, IntField<B, &B::heightOnMap>},
    {"[OFFSETX]", false, IntField<B, &B::offsetX>},
    {"[OFFSETY]", false, IntField<B, &B::offsetY>},
    {"[CAPACITY]", false, IntField<B, &B::capacity>},
    {"[PROCESSING TIME]", false, IntField<B, &B::processingTime>},
    {"[PRICE]", false, IntField<B, &B::price>},
    {"[UNLOCKED]", false, UnlockedField<B>},
    {"[SOUND FILE]", false, TextField<B, &B::soundFile>},
    {"[STAR TO UNLOCK]", false, IntField<B, &B::starToUnlock>},
};

// This is the key used for matching, not the translated text shown to the player. The view is
// valid while the record lives and its name is unchanged.
std::string_view NameOf(const B& b)
{
    return b.buildingName;
}

} // namespace

bool ReadBuildingDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    // Without a record nothing is inserted, so a dropped definition leaves the catalogue
    // unchanged.
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    if (!record)
        return false;
    InsertSorted(BuildingDataList, std::move(record), NameOf);
    return true;
}

bool ReadBuildingDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadBuildingDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindBuildingData(std::string_view buildingName, tBuildingData& building)
{
    return FindByName(BuildingDataList, buildingName, building, NameOf);
}

int32_t GetBuildingDataValue(std::string_view buildingName, int32_t selector)
{
    // Receives a copy of the entry, so nothing done here reaches the catalogue.
    tBuildingData building;
    if (FindBuildingData(buildingName, building) < 0)
        return 0;
    return CatalogueValue(building.starToUnlock, building.price, selector);
}

void GetBuildingTypeName(tFarmersCenterSubCategory buildingType, std::string& result)
{
    // The order must follow the enumerators from sbBuildings_Storage on, since only the first one
    // is passed along.
    static constexpr std::string_view keys[] = {"[BUILDING TYPE STORAGE]", "[BUILDING TYPE GARAGE]",
                                                "[BUILDING TYPE ANIMAL RELATED]", "[BUILDING TYPE GREENHOUSE]",
                                                "[BUILDING TYPE PRODUCTION]"};
    TypeNameInRange(buildingType, sbBuildings_Storage, keys, result);
}

void SaveBuildingUnlockedFlags(TStream& stream)
{
    // The count lets loading read the right number of entries even when the catalogue has changed
    // size since. Three buildings take 4 + 3 x 257 = 775 bytes.
    stream.WriteInt32(static_cast<int32_t>(BuildingDataList.size()));
    for (const auto& building : BuildingDataList)
        WriteRecord(stream, tBuildingUnlockedFlag{FixedString(building->buildingName), building->unlocked});
}

void LoadBuildingUnlockedFlags(TStream& stream)
{
    if (SaveFileVersion <= 2) {
        // All 48 flags are read even when the catalogue is smaller, so the stream ends up at the
        // section's end. With 40 buildings the first 40 flags are applied; with 60, the last 12
        // buildings keep theirs.
        const auto flags = ReadRecord<std::array<bool, kOldBuildingFlagCount>>(stream);
        const std::size_t n = std::min<std::size_t>(kOldBuildingFlagCount, BuildingDataList.size());
        for (std::size_t i = 0; i < n; ++i)
            BuildingDataList[i]->unlocked = flags[i];
        return;
    }
    // A count of zero or less runs no iteration and leaves the flags as they are.
    const int32_t count = stream.ReadInt32();
    for (int32_t i = 0; i < count; ++i) {
        // The entry is read before its name is looked up, so an unknown name is still consumed and
        // the next entry starts at the right place.
        const auto entry = ReadRecord<tBuildingUnlockedFlag>(stream);
        tBuildingData found;
        const int32_t index = FindBuildingData(entry.buildingName.Str(), found);
        // found is a copy, so the flag has to be set through the index to reach the catalogue. If
        // a name occurs twice in the save, the later entry wins.
        if (index >= 0)
            BuildingDataList[std::size_t(index)]->unlocked = entry.unlocked;
    }
}

// Fixes the saved layout: the name takes bytes 0 to 255, the flag byte 256, and the entry ends at
// 257. A change to either field must keep these offsets and kBuildingUnlockedFlagSize in step, or
// existing saves no longer line up.
void Transfer(TRecordIO& io, tBuildingUnlockedFlag& f)
{
    io.At(0);
    Transfer(io, f.buildingName);
    io.At(256);
    Transfer(io, f.unlocked);
    io.At(kBuildingUnlockedFlagSize);
}

} // namespace quorvane
