/*
 * Parses vehicle definition records by the kKeys table and appends them to the shared
 * VehicleDataList, which lookups and the saved unlocked flags then use. The flags are transferred
 * by position, not by name, so a save fits only a catalogue that was read with the same records in
 * the same order. The list therefore has to be complete before flags are loaded.
 */
#include "core/UVehicles.h"

#include "core/DefinitionRecords.h"

namespace quorvane {

std::vector<std::unique_ptr<tVehicleData>> VehicleDataList;

namespace {

using V = tVehicleData;

// The words of the definition files, paired with their enum values. The display keys in
// GetVehicleTypeName are a separate list, so a new type needs an entry in both.
constexpr TWordValue<tFarmersCenterSubCategory> kTypes[] = {{"PLOUGH", sbVehicles_Plough},
                                                            {"FERTILIZER", sbVehicles_Fertilizer},
                                                            {"PLANTER GREEN", sbVehicles_PlanterGreen},
                                                            {"PLANTER TREE", sbVehicles_PlanterTree},
                                                            {"SPRAYER", sbVehicles_Sprayer},
                                                            {"HARVESTER", sbVehicles_HarvesterMechanical}};

const TDefinitionKey<V> kKeys[] = {
    {"[NAME]", false,
     [](V& r, std::string_view, std::string_view v) {
         // The key is built from the field set here, so this line has to come first. A value of X
         // gives "[VEHICLE X]".
         r.vehicleNameShort = std::string(v);
         r.vehicleName = "[VEHICLE " + r.vehicleNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<V, &V::description>},
    {"[ICON FILE]", false, TextField<V, &V::iconFile>},
    {"[ICON PATTERN]", false, IntField<V, &V::iconPattern>},
    {"[IMAGE]", false, TextField<V, &V::imgName>},
    {"[IMAGE PROPELLER]", false, TextField<V, &V::imgNamePropeller>},
    {"[IMAGE AT WORK]", false, TextField<V, &V::imgNameAtWork>},
    {"[VEHICLE TYPE]", false,
     [](V& r, std::string_view, std::string_view v) { r.vehicleType = WordValue(v, kTypes, sbAll); }},
    {"[SIZE TYPE]", false, SizeField<V, &V::vehicleSizeType>},
    {"[GARAGE TYPE]", false, [](V& r, std::string_view, std::string_view v) { ReadGarageType(v, r.garageTypeReq); }},
    {"[OFFSETX]", false, IntField<V, &V::offsetX>},
    {"[OFFSETY]", false, IntField<V, &V::offsetY>},
    {"[MOVE SPEED]", false, DecimalField<V, &V::moveSpeed>},
    {"[WORK SPEED]", false, DecimalField<V, &V::workSpeed>},
    {"[EFFICIENCY]", false, DecimalField<V, &V::efficiency>},
    {"[PRICE]", false, IntField<V, &V::price>},
    {"[NEEDS GARAGE SLOT]", false, IntField<V, &V::needsGarageSlot>},
    {"[VEHICLE SPEED]", false, IntField<V, &V::vehicleSpeed>},
    {"[UNLOCKED]", false, UnlockedField<V>},
    {"[STAR TO UNLOCK]", false, IntField<V, &V::starToUnlock>},
    {"[SOUND START]", false, TextField<V, &V::soundStart>},
    {"[SOUND STOP]", false, TextField<V, &V::soundStop>},
    {"[SOUND LOOP]", false, TextField<V, &V::soundLoop>},
    {"[SOUND WORKING]", false, TextField<V, &V::soundWorking>},
};

std::string_view NameOf(const V& v)
{
    return v.vehicleName;
}

} // namespace

bool ReadVehicleDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    // A dropped record takes no position in the list, so it does not shift the flags of the
    // vehicles after it.
    if (!record)
        return false;
    // Sorting or inserting elsewhere would change the positions that the saved flags rely on.
    VehicleDataList.push_back(std::move(record));
    return true;
}

bool ReadVehicleDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadVehicleDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindVehicleData(std::string_view vehicleName, tVehicleData& vehicle)
{
    // The name to pass is the bracketed key, since NameOf returns vehicleName and not the short
    // name.
    return FindByName(VehicleDataList, vehicleName, vehicle, NameOf);
}

void GetVehicleTypeName(tFarmersCenterSubCategory vehicleType, std::string& result)
{
    // The keys have to follow the enum order from sbVehicles_Plough on, as only that first value
    // is handed over with them.
    static constexpr std::string_view keys[] = {"[VEHICLE TYPE PLOUGH]",        "[VEHICLE TYPE FERTILIZER]",
                                                "[VEHICLE TYPE PLANTER GREEN]", "[VEHICLE TYPE PLANTER TREE]",
                                                "[VEHICLE TYPE SPRAYER]",       "[VEHICLE TYPE HARVESTER]"};
    // Clearing keeps a text the caller had in result from passing as the name of an unknown type.
    if (!TypeNameInRange(vehicleType, sbVehicles_Plough, keys, result))
        result.clear();
}

void SaveVehicleUnlockedFlags(TStream& stream)
{
    TRecordIO io(stream, TRecordIO::TDirection::dWrite);
    TransferUnlockedFlags(io, VehicleDataList, ListOrder(VehicleDataList.size()));
}

void LoadVehicleUnlockedFlags(TStream& stream)
{
    // Only the direction differs from saving; the shared transfer call and list order keep both
    // layouts the same.
    TRecordIO io(stream, TRecordIO::TDirection::dRead);
    TransferUnlockedFlags(io, VehicleDataList, ListOrder(VehicleDataList.size()));
}

} // namespace quorvane
