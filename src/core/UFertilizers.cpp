/*
 * Builds the fertilizer list from definition records and serves lookups, values, type words and
 * unlock flags from it. ReadFertilizerDefinition runs the key table over the lines and moves the
 * result into the list, which the other functions then search or walk. The type is held as a
 * sub-category value shared with the other catalogues, so the word table on reading and the key
 * array on display must both fit that enum.
 */
#include "core/UFertilizers.h"

#include "core/DefinitionRecords.h"

namespace quorvane {

std::vector<std::unique_ptr<tFertilizerData>> FertilizerDataList;

namespace {

using R = tFertilizerData;

// The record's word "BIO" stands for the organic value. A word missing from this table leaves the
// type at sbAll, which has no type word.
constexpr TWordValue<tFarmersCenterSubCategory> kSubTypes[] = {{"SYNTHETIC", sbFertilizerSynthetic},
                                                               {"BIO", sbFertilizerOrganic}};

const TDefinitionKey<R> kKeys[] = {
    {"[NAME]", false,
     [](R& r, std::string_view, std::string_view v) {
         r.fertilizerNameShort = std::string(v);
         r.fertilizerName = "[FERTILIZER " + r.fertilizerNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<R, &R::description>},
    {"[ICON FILE]", false, TextField<R, &R::iconFile>},
    {"[ICON PATTERN]", false, IntField<R, &R::iconPattern>},
    {"[SUB TYPE]", false,
     [](R& r, std::string_view, std::string_view v) { r.fertilizerType = WordValue(v, kSubTypes, sbAll); }},
    {"[ADDS NUTRITION]", false, IntField<R, &R::addsNutrition>},
    {"[PRICE]", false, IntField<R, &R::price>},
    {"[UNLOCKED]", false, UnlockedField<R>},
    {"[STAR TO UNLOCK]", false, IntField<R, &R::starToUnlock>},
};

// The view points into the record's own string, so it is valid only while that record lives and
// its name is unchanged.
std::string_view NameOf(const R& r)
{
    return r.fertilizerName;
}

} // namespace

bool ReadFertilizerDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    if (!record)
        return false;
    InsertSorted(FertilizerDataList, std::move(record), NameOf);
    return true;
}

bool ReadFertilizerDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadFertilizerDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindFertilizerData(std::string_view fertilizerName, tFertilizerData& found)
{
    return FindByName(FertilizerDataList, fertilizerName, found, NameOf);
}

int32_t GetFertilizerDataValue(std::string_view fertilizerName, int32_t selector)
{
    tFertilizerData item;
    // The lookup fills a local copy, so nothing done to item reaches the catalogue.
    if (FindFertilizerData(fertilizerName, item) < 0)
        return 0;
    return CatalogueValue(item.starToUnlock, item.price, selector);
}

void GetFertilizerTypeName(tFarmersCenterSubCategory fertilizerType, std::string& result)
{
    // The order must follow the enum from sbFertilizerSynthetic on: offset 0 is synthetic and
    // offset 1 is organic. A new kind needs its key at the matching place.
    static constexpr std::string_view keys[] = {"[FERTILIZER TYPE SYNTHETIC]", "[FERTILIZER TYPE BIO]"};
    TypeNameInRange(fertilizerType, sbFertilizerSynthetic, keys, result);
}

void SaveFertilizerUnlockedFlags(TStream& stream)
{
    // The list order depends on the translated names, so flags are written by name key instead and
    // a save does not depend on the language in use.
    SaveUnlockedFlagsByName(stream, FertilizerDataList, NameOf);
}

void LoadFertilizerUnlockedFlags(TStream& stream)
{
    LoadUnlockedFlagsByName(stream, FertilizerDataList, NameOf);
}

} // namespace quorvane
