/*
 * Holds the plant catalogue and turns the text lines of definition records into its entries.
 * LoadPlantDefinition runs the lines through kKeys, where a key is paired with a handler that
 * converts one value and writes it into the record; the finished record then goes into
 * PlantDataList at its sorted place. The lookups search that list by name key, so they find a
 * plant only after it has been loaded. Transfer separately fixes the byte layout of the part a
 * saved game carries.
 */
#include "core/UPlant.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/NumberFormat.h"
#include "core/rtl/RecordIO.h"

#include <type_traits>

namespace quorvane {

// Records are held by pointer, so an insertion in the middle shifts pointers only and a record
// keeps its address.
std::vector<std::unique_ptr<tPlantData>> PlantDataList;

// The order and widths here are the saved format: one byte of advice and an eight-byte double end
// at 9, two ten-byte long doubles at 29, and two flags with twenty warning bytes at 51, which is
// kByteSize. Adding or moving a field shifts what follows it.
void Transfer(TRecordIO& io, tPlantDataProperties& p)
{
    io.At(0);
    TransferEnum(io, p.preferredType);
    Transfer(io, p.preferredGeneratedOn);
    io.At(9);
    Transfer(io, p.prefferedGainPercent);
    Transfer(io, p.prefferedQuality);
    io.At(29);
    Transfer(io, p.unlocked);
    Transfer(io, p.unlockedOriginal);
    Transfer(io, p.warningForValue);
    io.At(tPlantDataProperties::kByteSize);
}

void tPlantDataProperties::WriteToStream(TStream& stream) const
{
    WriteRecord(stream, *this);
}

void tPlantDataProperties::ReadFromStream(TStream& stream)
{
    ReadRecordInto(stream, *this);
    // The check follows the read because the stored byte may hold a number beyond aMostly, the
    // last value accepted.
    if (preferredType > aMostly)
        preferredType = aLess;
}

namespace {

using P = tPlantData;

constexpr TWordValue<uint8_t> kBaseTypes[] = {{"TREE", 1}, {"PLANT", 2}, {"SEED", 3}, {"ANIMAL", 4}};

// A word missing from this table gives sbAll, which is also the default of plantSubType, so an
// unknown word and an absent line look the same. With kBaseTypes they differ: 255 against 0.
constexpr TWordValue<tFarmersCenterSubCategory> kSubTypes[] = {{"DRUPE", sbSeedsPlantsTrees_Drupes},
                                                               {"POME", sbSeedsPlantsTrees_Pomes},
                                                               {"CITRUS", sbSeedsPlantsTrees_Citrus},
                                                               {"NUT", sbSeedsPlantsTrees_Nuts},
                                                               {"CEREAL", sbSeedsPlantsTrees_Cereals},
                                                               {"LEGUME", sbSeedsPlantsTrees_Legumes},
                                                               {"BERRY", sbSeedsPlantsTrees_Berries},
                                                               {"VEGETABLE", sbSeedsPlantsTrees_Vegetables},
                                                               {"ROOT VEGETABLE", sbSeedsPlantsTrees_RootVegetables},
                                                               {"DRUG PLANT", sbSeedsPlantsTrees_DrugPlants}};

constexpr TWordValue<tHarvestableBy> kHarvestableBy[] = {{"MECHANIC", htMechanic}, {"MANUAL", htManual}};

// The index of an indexed key: `count` characters from position `at` (1 at the "["). The
// line counts only when both the index and the value convert and the index lies inside the
// array; any other line is ignored like a value that does not convert.
template <class A>
bool IndexOf(std::string_view key, std::size_t at, std::size_t count, int& index)
{
    // Checked first because substr throws when its start lies past the end and returns fewer
    // characters when the key is short.
    if (key.size() < at - 1 + count)
        return false;
    int32_t i = 0;
    // For "[GROW PHASE 03]" with at 13 and count 2, substr(12, 2) gives "03", so i is 3 and lies
    // within 1 to 8.
    if (!TryStrToInt(key.substr(at - 1, count), i) || !A::InRange(i))
        return false;
    index = i;
    return true;
}

// F points to the array member and r.*F reaches it, so one template serves several fields. The
// array's own type supplies InRange, which keeps operator[] from throwing.
template <auto F, std::size_t At, std::size_t Count>
void IndexedIntField(P& r, std::string_view key, std::string_view v)
{
    auto& array = r.*F;
    int index = 0;
    int32_t value = 0;
    if (IndexOf<std::remove_reference_t<decltype(array)>>(key, At, Count, index) && TryStrToInt(v, value))
        array[index] = value;
}

template <auto F, std::size_t At>
void IndexedDecimalField(P& r, std::string_view key, std::string_view v)
{
    auto& array = r.*F;
    int index = 0;
    long double value = 0;
    if (IndexOf<std::remove_reference_t<decltype(array)>>(key, At, 1, index) && ReadDecimalValue(v, value))
        array[index] = value;
}

// Entries flagged true hold only the text before an index, and the handler's first number is the
// position right behind it: "[WATER REQ " has 11 characters, so the index is at 12. Changing such
// a key means changing that number too.
const TDefinitionKey<P> kKeys[] = {
    {"[NAME]", false,
     [](P& r, std::string_view, std::string_view v) {
         // The name key is derived from the short name: "Wheat" becomes "[PLANT Wheat]", the form
         // GetPlantDataByName compares.
         r.plantNameShort = std::string(v);
         r.plantName.Assign("[PLANT " + r.plantNameShort + "]");
     }},
    {"[DESCRIPTION]", false, FixedField<P, &P::description>},
    {"[ICON FILE]", false, TextField<P, &P::iconFile>},
    {"[ICON PATTERN]", false, IntField<P, &P::iconPattern>},
    {"[IMAGE]", false, TextField<P, &P::imageName>},
    {"[OFFSETX]", false, IntField<P, &P::offsetX>},
    {"[OFFSETY]", false, IntField<P, &P::offsetY>},
    {"[BASE TYPE]", false,
     [](P& r, std::string_view, std::string_view v) { r.plantBaseType = WordValue(v, kBaseTypes, uint8_t(255)); }},
    {"[SUB TYPE]", false,
     [](P& r, std::string_view, std::string_view v) { r.plantSubType = WordValue(v, kSubTypes, sbAll); }},
    {"[CAN GROW IN A GREENHOUSE]", false,
     [](P& r, std::string_view, std::string_view v) { ReadBoolValue(v, r.canGrowInGreenhouse); }},
    {"[HARVESTABLE BY]", false,
     [](P& r, std::string_view, std::string_view v) { r.harvestableBy = WordValue(v, kHarvestableBy, htAll); }},
    // Any whole number means three stars: the game's balance rests on it.
    {"[STAR TO UNLOCK]", false,
     [](P& r, std::string_view, std::string_view v) {
         int32_t stars = 0;
         if (TryStrToInt(v, stars))
             r.starToUnlock = 3;
     }},
    {"[PRICE]", false, IntField<P, &P::price>},
    {"[PRODUCES]", false, FixedField<P, &P::produces>},
    {"[YIELD AMOUNT]", false, DecimalField<P, &P::yieldAmount>},
    {"[GROW PHASE ", true, IndexedIntField<&P::growPhase, 13, 2>},
    {"[WATER REQ ", true, IndexedDecimalField<&P::waterRequiredPerDay, 12>},
    {"[SUNSHINE REQ ", true, IndexedDecimalField<&P::sunshineRequiredPerDay, 15>},
    {"[MIN TEMP ", true, IndexedIntField<&P::minTemp, 11, 1>},
    {"[OPT MIN TEMP ", true, IndexedIntField<&P::minTempOptimal, 15, 1>},
    {"[OPT MAX TEMP ", true, IndexedIntField<&P::maxTempOptimal, 15, 1>},
    {"[MAX TEMP ", true, IndexedIntField<&P::maxTemp, 11, 1>},
    {"[MIN SOIL QUALITY]", false, IntField<P, &P::minSoilQuality>},
};

std::string NameOf(const P& p)
{
    return p.plantName.Str();
}

} // namespace

bool LoadPlantDefinition(const TDefinitionSource& source, const std::vector<std::string>& lines)
{
    auto record = ReadDefinitionRecord(source, lines, kKeys);
    if (!record)
        return false;
    InsertSorted(PlantDataList, std::move(record), NameOf);
    return true;
}

bool LoadPlantDefinition(int32_t archiveIndex, int32_t recordIndex, const std::vector<std::string>& lines)
{
    return LoadPlantDefinition(DefinitionSourceOf(archiveIndex, recordIndex), lines);
}

int32_t GetPlantDataByName(const FixedString& plantName, tPlantData& plant)
{
    // A negative result means that no plant matched; GetPlantValue relies on this.
    return FindByName(PlantDataList, plantName.Raw(), plant, [](const P& p) { return p.plantName.Raw(); });
}

int32_t GetPlantValue(const FixedString& plantName, int32_t selector)
{
    tPlantData plant;
    if (GetPlantDataByName(plantName, plant) < 0)
        return 0;
    return CatalogueValue(plant.starToUnlock, plant.price, selector);
}

void GetPlantTypeName(tFarmersCenterSubCategory plantSubType, std::string& result)
{
    // The keys follow the order of the enum from sbSeedsPlantsTrees_Drupes on, since only that
    // first value is passed with them; a new sub type needs its key at the matching place.
    static constexpr std::string_view keys[] = {
        "[PLANT TYPE DRUPES]",         "[PLANT TYPE POME]",      "[PLANT TYPE CITRUS]", "[PLANT TYPE NUT]",
        "[PLANT TYPE CEREAL]",         "[PLANT TYPE LEGUME]",    "[PLANT TYPE BERRY]",  "[PLANT TYPE VEGETABLE]",
        "[PLANT TYPE ROOT VEGETABLE]", "[PLANT TYPE DRUG PLANT]"};
    TypeNameInRange(plantSubType, sbSeedsPlantsTrees_Drupes, keys, result);
}

} // namespace quorvane
