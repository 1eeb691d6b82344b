/*
 * Turns the text lines of animal records into catalogue entries and answers lookups on them. A
 * reader passes the lines through kKeys, whose functions fill one tAnimalData, and then files the
 * record in AnimalDataList. Lookups and the saved flags go by the name key that NameOf returns,
 * not by the translated name that orders the list. The list has to be filled before flags are
 * saved or loaded.
 */
#include "core/UAnimals.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"

namespace quorvane {

// Owns the entries by pointer, so an insertion moves positions but not the records. An index found
// while the catalogue is still being filled may therefore go stale.
std::vector<std::unique_ptr<tAnimalData>> AnimalDataList;

namespace {

using A = tAnimalData;

// "[MATURE START]" and "[MATURE END]" are percentages of the lifetime read so far, so a
// "[LIFETIME]" line further down does not count.
template <int32_t A::*F>
void MatureField(A& r, std::string_view, std::string_view v)
{
    long double percent = 0;
    // A value that cannot be read leaves the field as it was. With a lifetime of 90, "33" gives
    // 29.7, stored as 30; before the lifetime is read, the result is 0.
    if (ReadDecimalValue(v, percent))
        r.*F = static_cast<int32_t>(Round(static_cast<double>(r.lifeTime * percent / 100)));
}

constexpr TWordValue<tFarmersCenterSubCategory> kSubTypes[] = {
    {"SMALL", sbAnimals_Small}, {"MEDIUM", sbAnimals_Medium}, {"LARGE", sbAnimals_Large}};

// Links each line key to the function that stores its value. "[BASE TYPE]" stores 4 whatever its
// value says, and "[SOUND FILE]" appends, so repeated lines build up a list.
const TDefinitionKey<A> kKeys[] = {
    {"[NAME]", false,
     [](A& r, std::string_view, std::string_view v) {
         // The short name is set first because the key is built from it: "COW" gives "[ANIMAL
         // COW]".
         r.animalNameShort = std::string(v);
         r.animalName = "[ANIMAL " + r.animalNameShort + "]";
     }},
    {"[DESCRIPTION]", false, FixedField<A, &A::description>},
    {"[ICON FILE]", false, TextField<A, &A::iconFile>},
    {"[ICON PATTERN]", false, IntField<A, &A::iconPattern>},
    {"[OFFSETX]", false, IntField<A, &A::offsetX>},
    {"[OFFSETY]", false, IntField<A, &A::offsetY>},
    {"[BASE TYPE]", false, [](A& r, std::string_view, std::string_view) { r.animalBaseType = 4; }},
    {"[SUB TYPE]", false,
     [](A& r, std::string_view, std::string_view v) { r.animalSubType = WordValue(v, kSubTypes, sbAll); }},
    {"[SIZE]", false, IntField<A, &A::size>},
    {"[UNLOCKED]", false, UnlockedField<A>},
    {"[STAR TO UNLOCK]", false, IntField<A, &A::starToUnlock>},
    {"[PRICE]", false, IntField<A, &A::price>},
    {"[PRODUCES]", false,
     [](A& r, std::string_view, std::string_view v) { r.produces.Assign("[PRODUCT " + std::string(v) + "]"); }},
    {"[PRODUCES QUANTITY]", false, DecimalField<A, &A::producesAmount>},
    {"[LIFETIME]", false, IntField<A, &A::lifeTime>},
    {"[MATURE START]", false, MatureField<&A::matureStart>},
    {"[MATURE END]", false, MatureField<&A::matureEnd>},
    {"[MATURE WEIGHT START]", false, DecimalField<A, &A::matureWeightStart>},
    {"[MATURE WEIGHT END]", false, DecimalField<A, &A::matureWeightEnd>},
    {"[FEEDING COST]", false, DecimalField<A, &A::feedingCost>},
    {"[ANIM IDLE1]", false, Fixed50Field<A, &A::animImageNameIdle1>},
    {"[ANIM IDLE2]", false, Fixed50Field<A, &A::animImageNameIdle2>},
    {"[ANIM EAT]", false, Fixed50Field<A, &A::animImageNameEat>},
    {"[PROCESSING QUANTITY PER ROUND]", false, IntField<A, &A::processingQuantityPerRound>},
    {"[SOUND FILE]", false, [](A& r, std::string_view, std::string_view v) { r.soundFiles.emplace_back(v); }},
    {"[AMBIENT SOUND FILE]", false, TextField<A, &A::ambientSoundFile>},
};

// The view points into the record's own string, so it must not outlive the record or a change to
// that name.
std::string_view NameOf(const A& a)
{
    return a.animalName;
}

} // namespace

bool ReadAnimalDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    if (!record)
        return false;
    // Ownership passes to the list here; record must not be used afterwards.
    InsertSorted(AnimalDataList, std::move(record), NameOf);
    return true;
}

bool ReadAnimalDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return ReadAnimalDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t FindAnimalData(std::string_view animalName, tAnimalData& animal)
{
    return FindByName(AnimalDataList, animalName, animal, NameOf);
}

int32_t GetAnimalDataValue(std::string_view animalName, int32_t selector)
{
    tAnimalData animal;
    if (FindAnimalData(animalName, animal) < 0)
        return 0;
    return CatalogueValue(animal.starToUnlock, animal.price, selector);
}

void GetAnimalTypeName(tFarmersCenterSubCategory animalSubType, std::string& result)
{
    // The first key belongs to sbAnimals_Small, so the keys must keep the order of the enumerators
    // from there on.
    static constexpr std::string_view keys[] = {"[ANIMAL TYPE SMALL]", "[ANIMAL TYPE MEDIUM]", "[ANIMAL TYPE LARGE]"};
    TypeNameInRange(animalSubType, sbAnimals_Small, keys, result);
}

void SaveAnimalUnlockedFlags(TStream& stream)
{
    SaveUnlockedFlagsByName(stream, AnimalDataList, NameOf);
}

// The bytes carry neither names nor a count, so the catalogue must hold the same animals as when
// the flags were saved.
void LoadAnimalUnlockedFlags(TStream& stream)
{
    LoadUnlockedFlagsByName(stream, AnimalDataList, NameOf);
}

} // namespace quorvane
