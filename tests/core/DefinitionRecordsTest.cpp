// The reading rules that every kind of definition record shares, seen through the readers:
// line syntax, key matching, value conversion, naming and sorted filing.

#include "core/DefinitionRecords.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "support/CatalogueFixtures.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::Lines;

// Adds nothing to the base fixture. The tests count on starting with empty catalogues, since the
// readers append to global lists such as ProductDataList and the checks expect exact sizes or look
// at element 0.
class DefinitionRecordsTest : public fixtures::CatalogueTest {};

TEST_F(DefinitionRecordsTest, TheSeparatorAfterTheBracketIsSkippedWhateverItIs)
{
    struct Case {
        std::string nameLine;
        std::string shortName;
        std::string nameKey;
    };
    // The first "]" ends the key, one character after it is dropped, and the rest is the value. So
    // "[NAME]CABBAGE" loses its C, and the two-byte letter goes as a whole, not by half. A later
    // "]" belongs to the value, which is why the last name key closes twice.
    const Case cases[] = {
        {"[NAME] CABBAGE", "CABBAGE", "[PRODUCT CABBAGE]"},
        {"[NAME]:CABBAGE", "CABBAGE", "[PRODUCT CABBAGE]"},
        {"[NAME]CABBAGE", "ABBAGE", "[PRODUCT ABBAGE]"},
        {"[NAME]\xC3\xA9"
         "CABBAGE",
         "CABBAGE", "[PRODUCT CABBAGE]"}, // a two-byte separator
        {"[NAME] ", "", "[PRODUCT ]"},
        {"[NAME]", "", "[PRODUCT ]"},
        {"[NAME] CABBAGE] LEAVES", "CABBAGE] LEAVES", "[PRODUCT CABBAGE] LEAVES]"},
    };
    for (const Case& c : cases) {
        // Without this the second case would find two records, and element 0 would still be the
        // first case's.
        ClearCatalogues();
        ASSERT_TRUE(ReadProductDefinition(Source(), Lines("[PRODUCT]\n" + c.nameLine))) << c.nameLine;
        ASSERT_EQ(ProductDataList.size(), 1u);
        EXPECT_EQ(ProductDataList[0]->productNameShort, c.shortName) << c.nameLine;
        EXPECT_EQ(ProductDataList[0]->productName, c.nameKey) << c.nameLine;
    }
}

TEST_F(DefinitionRecordsTest, KeysMatchExactlyAndOnlyBracketedLinesCount)
{
    // A record without an exact [NAME] line is refused, and nothing is filed for it.
    EXPECT_FALSE(ReadProductDefinition(Source(), Lines("[PRODUCT]\n[name] CABBAGE")));
    // Three near misses: a space before the bracket, no opening bracket, no closing bracket.
    EXPECT_FALSE(ReadProductDefinition(Source(), Lines("[PRODUCT]\n [NAME] CABBAGE\nNAME] CABBAGE\n[NAME CABBAGE")));
    EXPECT_FALSE(ReadProductDefinition(Source(), Lines("")));
    EXPECT_TRUE(ProductDataList.empty());

    // A key in the wrong case is passed over without spoiling the record; the exact keys after it
    // still set the name and price.
    ASSERT_TRUE(
        ReadProductDefinition(Source(), Lines("[PRODUCT]\n[name] X\n[Base Price] 7\n[BASE PRICE] 9\n[NAME] CABBAGE")));
    ASSERT_EQ(ProductDataList.size(), 1u);
    EXPECT_EQ(ProductDataList[0]->productName, "[PRODUCT CABBAGE]");
    EXPECT_EQ(ProductDataList[0]->basePrice, 9);
}

TEST_F(DefinitionRecordsTest, LaterLinesOverwriteListKeysAppendAndBadValuesKeepTheField)
{
    // A value must convert as a whole or the field keeps what it had. After 100, the prices
    // "12.5", "lots" and "7 " with its trailing space all fail, so 100 stays. "1,5" fails for its
    // comma, 2.25 is taken, and "x" then leaves 2.25 in place.
    ASSERT_TRUE(ReadAnimalDefinition(Source(), Lines("[ANIMAL]\n[NAME] COW\n[NAME] SHEEP\n"
                                                     "[PRICE] 100\n[PRICE] 12.5\n[PRICE] lots\n[PRICE] 7 \n"
                                                     "[PROCESSING QUANTITY PER ROUND] many\n"
                                                     "[FEEDING COST] 1,5\n[FEEDING COST] 2.25\n[FEEDING COST] x\n"
                                                     "[SOUND FILE] moo1.wav\n[SOUND FILE] moo2.wav")));
    const tAnimalData& a = *AnimalDataList.at(0);
    EXPECT_EQ(a.animalName, "[ANIMAL SHEEP]");
    EXPECT_EQ(a.price, 100);
    // No line gave this field a usable number, so 1 is what a fresh record starts with.
    EXPECT_EQ(a.processingQuantityPerRound, 1);
    EXPECT_DOUBLE_EQ(double(a.feedingCost), 2.25);
    EXPECT_EQ(a.soundFiles, (std::vector<std::string>{"moo1.wav", "moo2.wav"}));

    ASSERT_TRUE(
        ReadProductDefinition(Source(), Lines("[PRODUCT]\n[NAME] MILK\n[CAN PRODUCE] CHEESE\n[CAN PRODUCE] BUTTER")));
    const auto& produces = ProductDataList.at(0)->produces;
    ASSERT_EQ(produces.size(), 2u);
    // The file gives bare names; the reader wraps them into product keys, in file order.
    EXPECT_EQ(produces[0].Str(), "[PRODUCT CHEESE]");
    EXPECT_EQ(produces[1].Str(), "[PRODUCT BUTTER]");
}

TEST_F(DefinitionRecordsTest, RecordsGetTheirArchiveIndexAndTheKeyBeforeItsFirstDot)
{
    ReadSprayDefinition(Source("Sprays/shield.v2.txt", 7), Lines("[SPRAY]\n[NAME] A"));
    ReadSprayDefinition(Source("shield", 3), Lines("[SPRAY]\n[NAME] B"));
    ASSERT_EQ(SprayDataList.size(), 2u);
    EXPECT_EQ(SprayDataList[0]->mediaFileID, 7);
    // Only the text from the first dot on is cut, so ".v2" goes too while the folder stays.
    EXPECT_EQ(SprayDataList[0]->objectID.Str(), "Sprays/shield");
    EXPECT_EQ(SprayDataList[1]->mediaFileID, 3);
    // A name without a dot gives an empty key, not the whole name.
    EXPECT_EQ(SprayDataList[1]->objectID.Str(), "");
}

TEST_F(DefinitionRecordsTest, SortedCataloguesOrderByTranslatedNameOrdinallyAndKeepReadingOrderAmongEquals)
{
    // B and D share one translation, so only their reading order can decide between them.
    Dictionary("[FERTILIZER A] zeta\n[FERTILIZER B] Beta\n[FERTILIZER C] alpha\n[FERTILIZER D] Beta\n");
    for (const char* name : {"A", "B", "C", "D", "[FERTILIZER E]"})
        ReadFertilizerDefinition(Source(), Lines(std::string("[FERTILIZER]\n[NAME] ") + name));
    // Upper case sorts before lower case; E has no translation and sorts by its key, whose
    // "[" lies between the capitals and the small letters.
    std::vector<std::string> order;
    for (const auto& f : FertilizerDataList)
        order.push_back(f->fertilizerNameShort);
    // The short names stay as the files give them, so the order by translation (Beta, Beta, the
    // untranslated key, alpha, zeta) shows up here as B, D, E, C, A.
    EXPECT_EQ(order, (std::vector<std::string>{"B", "D", "[FERTILIZER E]", "C", "A"}));

    // Vehicles keep reading order whatever their names.
    for (const char* name : {"ZED", "ALPHA", "MID"})
        ReadVehicleDefinition(Source(), Lines(std::string("[VEHICLE]\n[NAME] ") + name));
    ASSERT_EQ(VehicleDataList.size(), 3u);
    EXPECT_EQ(VehicleDataList[0]->vehicleNameShort, "ZED");
    EXPECT_EQ(VehicleDataList[2]->vehicleNameShort, "MID");
}

TEST_F(DefinitionRecordsTest, LookupsFindTheFirstEqualKeyAndEmptyTheRecordOtherwise)
{
    // Two records with the same key but different prices, so that the price found tells which one
    // the lookup took.
    ReadBuildingDefinition(Source(), Lines("[BUILDING]\n[NAME] SILO SMALL\n[PRICE] 5000\n[STAR TO UNLOCK] 4"));
    ReadBuildingDefinition(Source(), Lines("[BUILDING]\n[NAME] SILO SMALL\n[PRICE] 9"));
    tBuildingData found;
    EXPECT_EQ(FindBuildingData("[BUILDING SILO SMALL]", found), 0);
    EXPECT_EQ(found.price, 5000);
    // The record still holds the building found above. A failed lookup must clear it, or a caller
    // that ignores -1 would go on with the wrong building; 255 is the storage type of an emptied
    // record.
    EXPECT_EQ(FindBuildingData("[BUILDING silo small]", found), -1);
    EXPECT_TRUE(found.buildingName.empty());
    EXPECT_EQ(found.storageType, 255);

    EXPECT_EQ(GetBuildingDataValue("[BUILDING SILO SMALL]", 0), 4);
    EXPECT_EQ(GetBuildingDataValue("[BUILDING SILO SMALL]", 1), 5000);
    EXPECT_EQ(GetBuildingDataValue("[BUILDING SILO SMALL]", 2), 0);
    // Four fifths of the price: 5000 * 0.8 = 4000. An unknown key gives 0 for the price, below.
    EXPECT_EQ(GetBuildingDataValue("[BUILDING SILO SMALL]", 3), 4000);
    EXPECT_EQ(GetBuildingDataValue("[BUILDING NONE]", 1), 0);

    ReadFarmWorkerDefinition(Source(), Lines("[FARM WORKER]\n[NAME] PICKER\n[PRICE] 1234"));
    // 1234 leaves a fraction in both sums, which shows rounding to the nearest: 246.8 goes up,
    // 987.2 goes down.
    EXPECT_EQ(GetFarmWorkerDataValue("[FARM WORKER PICKER]", 2), 247); // 246.8
    EXPECT_EQ(GetFarmWorkerDataValue("[FARM WORKER PICKER]", 3), 987); // 987.2
}

TEST_F(DefinitionRecordsTest, HostileRecordsNeverCrash)
{
    const std::string huge(2'000'000, 'A');
    const std::string hugeNumber(100'000, '9');
    // The long name and description are cut to 255, the price has far too many digits and keeps
    // its 0, and the long line with no closing bracket is no key line at all.
    ASSERT_TRUE(
        LoadPlantDefinition(Source(), Lines("[PLANT]\n[NAME] " + huge + "\n[DESCRIPTION] " + huge + "\n[PRICE] " +
                                            hugeNumber + "\n[" + huge + "\n[YIELD AMOUNT] 1e999999")));
    const tPlantData& p = *PlantDataList.at(0);
    EXPECT_EQ(p.plantName.Length(), 255u);
    EXPECT_EQ(p.price, 0);
    EXPECT_EQ(p.description.Length(), 255u);

    // Undecodable bytes, lone control characters and a stray NUL read as text.
    const std::string bytes = std::string("[product]\r[NAME] \xFF\xFE\x80") + '\0' + "X\r\n[ICON FILE] \x01\x02";
    // A lone carriage return ends a line just as CR LF does, which gives three lines. The
    // lower-case [product] header does not stop the record.
    const auto lines = DefinitionLines(bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(ReadProductDefinition(Source(), lines));
    // Bytes that are not valid UTF-8 are taken as Windows-1252: FF, FE and 80 become U+00FF,
    // U+00FE and the euro sign, each written back as UTF-8. The NUL stays inside the name and does
    // not end it.
    EXPECT_EQ(ProductDataList.at(0)->productNameShort, std::string("\xC3\xBF\xC3\xBE\xE2\x82\xAC") + '\0' + "X");
}

} // namespace
} // namespace quorvane
