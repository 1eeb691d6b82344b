/*
 * Turns the text lines of a spray definition record into a tSprayData and keeps the finished
 * records in the shared SprayDataList. The kKeys table drives the parsing, and NameOf supplies the
 * one name by which records are inserted, looked up and matched to their saved unlocked flags. The
 * list has to be filled before a lookup or a flag load can find a record.
 */
#include "core/USpray.h"

#include "core/DefinitionRecords.h"

namespace quorvane {

std::vector<std::unique_ptr<tSprayData>> SprayDataList;

namespace {

using R = tSprayData;

constexpr TWordValue<tFarmersCenterSubCategory> kSubTypes[] = {{"SYNTHETIC", sbSpraySynthetic},
                                                               {"BIO", sbSprayOrganic}};

const TDefinitionKey<R> kKeys[] = {
    {"[NAME]", false,
     [](R& r, std::string_view, std::string_view v) {
         // A value of X gives the key "[SPRAY X]". Lookups have to pass this bracketed form, not
         // the short name.
         r.sprayNameShort = std::string(v);
         r.sprayName = "[SPRAY " + r.sprayNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<R, &R::description>},
    {"[ICON FILE]", false, TextField<R, &R::iconFile>},
    {"[ICON PATTERN]", false, IntField<R, &R::iconPattern>},
    {"[SUB TYPE]", false,
     [](R& r, std::string_view, std::string_view v) { r.sprayType = WordValue(v, kSubTypes, sbAll); }},
    {"[PROTECTION LEVEL]", false, IntField<R, &R::protectionLevel>},
    {"[PRICE]", false, IntField<R, &R::price>},
    {"[UNLOCKED]", false, UnlockedField<R>},
    {"[STAR TO UNLOCK]", false, IntField<R, &R::starToUnlock>},
};

std::string_view NameOf(const R& r)
{
    return r.sprayName;
}

} // namespace

bool ReadSprayDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    if (!record)
        return false;
    InsertSorted(SprayDataList, std::move(record), NameOf);
    return true;
}

bool ReadSprayDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadSprayDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindSprayData(std::string_view sprayName, tSprayData& found)
{
    return FindByName(SprayDataList, sprayName, found, NameOf);
}

int32_t GetSprayDataValue(std::string_view sprayName, int32_t selector)
{
    tSprayData item;
    // A negative index means the name is unknown; such a spray counts as 0 whatever the selector.
    if (FindSprayData(sprayName, item) < 0)
        return 0;
    return CatalogueValue(item.starToUnlock, item.price, selector);
}

void GetSprayTypeName(tFarmersCenterSubCategory sprayType, std::string& result)
{
    // TypeNameInRange gets only the first enum value and this list, so the keys have to stand in
    // enum order from sbSpraySynthetic on.
    static constexpr std::string_view keys[] = {"[SPRAY TYPE SYNTHETIC]", "[SPRAY TYPE BIO]"};
    TypeNameInRange(sprayType, sbSpraySynthetic, keys, result);
}

void SaveSprayUnlockedFlags(TStream& stream)
{
    SaveUnlockedFlagsByName(stream, SprayDataList, NameOf);
}

void LoadSprayUnlockedFlags(TStream& stream)
{
    LoadUnlockedFlagsByName(stream, SprayDataList, NameOf);
}

} // namespace quorvane
