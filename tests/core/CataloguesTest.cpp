// What each kind of definition record makes of its own keys: word tables and their
// "other" values, defaults, the order-dependent and the fixed-value keys, and the
// translated type names.

#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/Streams.h"
#include "support/CatalogueFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace quorvane {
namespace {

using fixtures::Lines;

// Feeds short text records to the definition readers and compares single fields with the values
// the tests expect. Read is the common path: it empties the catalogues, puts a kind line and the
// name X before the test's own lines, runs the given reader and hands back the one entry in that
// reader's list. The catalogues are shared, so a reference from Read holds only until the next
// Read clears them, and the tests finish with one record before asking for another. The last tests
// go beyond the readers' fields to plant lookup by name, the stream form of plant properties and
// the translated type names.
class CataloguesTest : public fixtures::CatalogueTest {
protected:
    // The single record the reader made of "[KIND]\n[NAME] X\n" + body.
    template <class T>
    const T& Read(bool (*reader)(const TDefinitionSource&, const std::vector<std::string>&), const char* kind,
                  const std::vector<std::unique_ptr<T>>& list, const std::string& body)
    {
        // Without this, the record of an earlier call would still be in the list, the count below
        // would not be 1 and at(0) would return the old record.
        ClearCatalogues();
        // With an empty body the reader sees nothing but the kind and the name, which is how the
        // tests get at default values.
        EXPECT_TRUE(reader(Source(), Lines(std::string(kind) + "\n[NAME] X\n" + body)));
        // A wrong count marks the test as failed but does not stop it. If the list is empty, at(0)
        // then throws instead of giving out a bad reference.
        EXPECT_EQ(list.size(), 1u);
        return *list.at(0);
    }
};

// The rows keep three situations apart: a known word, an unknown word and a missing key. For
// product storage these give 2 for COOLED, 255 for cooled and 0 with no key at all.
TEST_F(CataloguesTest, WordValuesAndTheirOtherValues)
{
    // got runs in the loop at the end, not while the table is built. It copies the field out as an
    // int, so nothing points into a record that the next row clears away.
    struct Case {
        std::string line;
        std::function<int()> got;
        int expected;
    };
    // What an unknown word gives depends on the field: 255 for product type and storage, worker
    // and vehicle size and plant base type; 0 for vehicle type and the animal, fertilizer and
    // plant sub types; garage types keep what they had.
    const Case cases[] = {
        {"[STORAGE TYPE] COOLED",
         [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "[STORAGE TYPE] COOLED").storageType; },
         2},
        {"product storage other",
         [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "[STORAGE TYPE] cooled").storageType; },
         255},
        {"product storage default",
         [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "").storageType; }, 0},
        {"product type",
         [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "[PRODUCT TYPE] LEAFY").productType; },
         4},
        {"product type other",
         [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "[PRODUCT TYPE] NUT").productType; },
         255},
        {"animal sub type",
         [&] { return Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[SUB TYPE] LARGE").animalSubType; }, 18},
        {"animal sub type other",
         [&] { return Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[SUB TYPE] HUGE").animalSubType; }, 0},
        {"animal base type any",
         [&] { return Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[BASE TYPE] TREE").animalBaseType; }, 4},
        {"worker size",
         [&] {
             return Read(ReadFarmWorkerDefinition, "[FARM WORKER]", FarmWorkerDataList, "[SIZE TYPE] MEDIUM").sizeType;
         },
         1},
        {"worker size other",
         [&] {
             // Letter case counts here too: small is not SMALL, so it is an unknown word and gives
             // 255.
             return Read(ReadFarmWorkerDefinition, "[FARM WORKER]", FarmWorkerDataList, "[SIZE TYPE] small").sizeType;
         },
         255},
        {"fertilizer bio",
         [&] {
             return Read(ReadFertilizerDefinition, "[FERTILIZER]", FertilizerDataList, "[SUB TYPE] BIO").fertilizerType;
         },
         26},
        {"fertilizer other",
         [&] {
             // BIO is the word the fertilizer reader knows. ORGANIC is unknown to it and falls to
             // 0.
             return Read(ReadFertilizerDefinition, "[FERTILIZER]", FertilizerDataList, "[SUB TYPE] ORGANIC")
                 .fertilizerType;
         },
         0},
        {"spray synthetic",
         [&] { return Read(ReadSprayDefinition, "[SPRAY]", SprayDataList, "[SUB TYPE] SYNTHETIC").sprayType; }, 27},
        {"vehicle planter",
         [&] {
             return Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList, "[VEHICLE TYPE] PLANTER TREE")
                 .vehicleType;
         },
         22},
        {"vehicle type other",
         [&] {
             return Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList, "[VEHICLE TYPE] TRACTOR").vehicleType;
         },
         0},
        {"vehicle size other",
         [&] { return Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList, "[SIZE TYPE] XL").vehicleSizeType; },
         255},
        {"vehicle garage air",
         [&] { return Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList, "[GARAGE TYPE] AIR").garageTypeReq; },
         gtAir},
        {"vehicle garage other keeps",
         [&] {
             // Two lines are needed to show that the unknown WATER keeps the earlier value. Had it
             // reset the field, GROUND would be lost and the result would not be gtGround.
             return Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList,
                         "[GARAGE TYPE] GROUND\n[GARAGE TYPE] WATER")
                 .garageTypeReq;
         },
         gtGround},
        {"building type",
         [&] {
             return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "[BUILDING TYPE] ANIMAL RELATED")
                 .buildingType;
         },
         3},
        {"building storage",
         [&] {
             return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "[STORAGE TYPE] COOLED WAREHOUSE")
                 .storageType;
         },
         2},
        {"building storage word of products",
         [&] {
             // Buildings have their own storage words: COOLED WAREHOUSE gives 2, while COOLED,
             // which products accept, gives 255. A building's default is 255 as well, where a
             // product's is 0.
             return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "[STORAGE TYPE] COOLED").storageType;
         },
         255},
        {"building storage default",
         [&] { return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "").storageType; }, 255},
        {"building animal size",
         [&] {
             return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "[ANIMAL SIZE TYPE] LARGE")
                 .animalSizeType;
         },
         2},
        {"building garage other keeps",
         [&] { return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "[GARAGE TYPE] air").garageType; },
         gtNone},
        {"plant base type",
         [&] { return Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[BASE TYPE] SEED").plantBaseType; }, 3},
        {"plant base type other",
         [&] { return Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[BASE TYPE] BUSH").plantBaseType; }, 255},
        {"plant base type default",
         [&] { return Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "").plantBaseType; }, 0},
        {"plant sub type",
         [&] { return Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[SUB TYPE] ROOT VEGETABLE").plantSubType; },
         14},
        {"plant sub type other",
         [&] { return Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[SUB TYPE] DRUPES").plantSubType; }, 0},
        {"plant harvest",
         [&] { return Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[HARVESTABLE BY] MANUAL").harvestableBy; },
         htManual},
        {"plant harvest other",
         [&] {
             // The opposite of the garage rule: the unknown HAND replaces the MANUAL read before
             // it, and the field ends as htAll.
             return Read(LoadPlantDefinition, "[PLANT]", PlantDataList,
                         "[HARVESTABLE BY] MANUAL\n[HARVESTABLE BY] HAND")
                 .harvestableBy;
         },
         htAll},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got(), c.expected) << c.line;
}

// The rule differs by kind: an animal starts unlocked and the word true in lower case locks it, a
// product is unlocked by the mere presence of the key, even with FALSE, and a plant does not react
// to the key.
TEST_F(CataloguesTest, UnlockedFlagsFollowEachKindsRule)
{
    struct Case {
        std::string what;
        std::function<bool()> got;
        bool expected;
    };
    // Used where true is expected: both flags must be set, so a reader that sets just one of them
    // fails.
    const auto animal = [&](const std::string& body) {
        const auto& a = Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, body);
        return a.unlocked && a.unlockedOriginal;
    };
    // Used where false is expected: a single flag left set is enough to fail the row.
    const auto anyAnimal = [&](const std::string& body) {
        const auto& a = Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, body);
        return a.unlocked || a.unlockedOriginal;
    };
    const Case cases[] = {
        {"animal default", [&] { return animal(""); }, true},
        {"animal lower-case true", [&] { return anyAnimal("[UNLOCKED] true"); }, false},
        {"animal TRUE", [&] { return animal("[UNLOCKED] TRUE"); }, true},
        {"product any value",
         [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "[UNLOCKED] FALSE").unlocked; }, true},
        {"product default", [&] { return Read(ReadProductDefinition, "[PRODUCT]", ProductDataList, "").unlocked; },
         false},
        {"fertilizer default",
         [&] { return Read(ReadFertilizerDefinition, "[FERTILIZER]", FertilizerDataList, "").unlocked; }, false},
        {"spray TRUE",
         [&] { return Read(ReadSprayDefinition, "[SPRAY]", SprayDataList, "[UNLOCKED] TRUE").unlockedOriginal; }, true},
        {"worker default",
         [&] { return Read(ReadFarmWorkerDefinition, "[FARM WORKER]", FarmWorkerDataList, "").unlocked; }, false},
        {"vehicle TRUE",
         [&] { return Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList, "[UNLOCKED] TRUE").unlocked; }, true},
        {"building Yes",
         [&] { return Read(ReadBuildingDefinition, "[BUILDING]", BuildingDataList, "[UNLOCKED] Yes").unlocked; },
         false},
        {"plant ignores the key",
         [&] {
             // Reads both flags from the nested properties; neither may be set, although the
             // record says TRUE.
             const auto& p = Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[UNLOCKED] TRUE");
             return p.properties.unlocked || p.properties.unlockedOriginal;
         },
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got(), c.expected) << c.what;
}

// The maturity keys hold percentages that are turned into a share of the lifetime as soon as they
// are read, so the order of the lines changes the result.
TEST_F(CataloguesTest, AnimalMaturityIsAShareOfTheLifetimeReadSoFar)
{
    // The lifetime is still 0 when the 20 percent is worked out, and the later 100 does not repair
    // it.
    EXPECT_EQ(Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[MATURE START] 20\n[LIFETIME] 100").matureStart,
              0);
    // With the lifetime read first, 100 x 20 / 100 gives 20.
    EXPECT_EQ(Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[LIFETIME] 100\n[MATURE START] 20").matureStart,
              20);
    // 50 x 25 / 100 = 12.5 and 50 x 35 / 100 = 17.5 round to the even neighbour.
    const auto& a =
        Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[LIFETIME] 50\n[MATURE START] 25\n[MATURE END] 35");
    // The pair of values pins the rounding down: cutting off would give 12 and 17, rounding halves
    // up would give 13 and 18.
    EXPECT_EQ(a.matureStart, 12);
    EXPECT_EQ(a.matureEnd, 18);
    // The animal reader wraps the bare word into a full product key, whereas a plant keeps its
    // word as written.
    EXPECT_EQ(Read(ReadAnimalDefinition, "[ANIMAL]", AnimalDataList, "[PRODUCES] MILK").produces.Str(),
              "[PRODUCT MILK]");
}

// The record asks for 9 in both offsets, a value that matches neither expected result, so a reader
// that took the keys would be noticed.
TEST_F(CataloguesTest, FarmWorkersStandFortyPixelsUpWhateverTheRecordSays)
{
    const auto& w =
        Read(ReadFarmWorkerDefinition, "[FARM WORKER]", FarmWorkerDataList, "[OFFSETX] 9\n[OFFSETY] 9\n[SPEED] 1.5");
    EXPECT_EQ(w.offsetX, 0);
    EXPECT_EQ(w.offsetY, 40);
    EXPECT_DOUBLE_EQ(double(w.speed), 1.5);
}

// The speed comes after the slots, so a reader that stored it in the slot field would turn the 2
// into 7.
TEST_F(CataloguesTest, VehicleSpeedNeverChangesTheGarageSlots)
{
    const auto& v =
        Read(ReadVehicleDefinition, "[VEHICLE]", VehicleDataList, "[NEEDS GARAGE SLOT] 2\n[VEHICLE SPEED] 7");
    EXPECT_EQ(v.needsGarageSlot, 2);
    EXPECT_EQ(v.vehicleSpeed, 7);
}

// Indexed keys are used with the number in the key as the array index, and numbers outside the
// range or written in another form must leave the arrays alone.
TEST_F(CataloguesTest, PlantStarsIndexedKeysAndGreenhouseFlag)
{
    // A 5 is stored as 3, while text that is no number gives 0, the same as a missing key.
    EXPECT_EQ(Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[STAR TO UNLOCK] 5").starToUnlock, 3);
    EXPECT_EQ(Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "[STAR TO UNLOCK] x").starToUnlock, 0);
    EXPECT_EQ(Read(LoadPlantDefinition, "[PLANT]", PlantDataList, "").starToUnlock, 0);

    // Wrong keys carry values of their own so that a stray write shows up. GROW PHASE 3 lacks its
    // leading zero and its 99 must not replace the 30 from GROW PHASE 03; 00 and 09 lie outside 01
    // to 08.
    const auto& p =
        Read(LoadPlantDefinition, "[PLANT]", PlantDataList,
             "[GROW PHASE 03] 30\n[GROW PHASE 3] 99\n[GROW PHASE 08] 80\n[GROW PHASE 09] 90\n[GROW PHASE 00] 1\n"
             "[GROW PHASE 04] x\n[GROW PHASE ]\n[WATER REQ 4] 2.5\n[WATER REQ 0] 9\n[WATER REQ 5] 9\n"
             "[SUNSHINE REQ 1] 6\n[MIN TEMP 2] -3\n[OPT MIN TEMP 2] 10\n[OPT MAX TEMP 2] 25\n[MAX TEMP 2] 35\n"
             "[MAX TEMP 7] 1\n[MIN TEMP -] 1\n[MIN SOIL QUALITY] 40\n[CAN GROW IN A GREENHOUSE] 1");
    EXPECT_EQ(p.growPhase[3], 30);
    EXPECT_EQ(p.growPhase[8], 80);
    EXPECT_EQ(p.growPhase[4], 0);
    // The 1 given for phase 00 must not slip into the first phase.
    EXPECT_EQ(p.growPhase[1], 0);
    EXPECT_DOUBLE_EQ(double(p.waterRequiredPerDay[4]), 2.5);
    EXPECT_DOUBLE_EQ(double(p.waterRequiredPerDay[1]), 0.0);
    EXPECT_DOUBLE_EQ(double(p.sunshineRequiredPerDay[1]), 6.0);
    EXPECT_EQ(p.minTemp[2], -3);
    EXPECT_EQ(p.minTempOptimal[2], 10);
    EXPECT_EQ(p.maxTempOptimal[2], 25);
    EXPECT_EQ(p.maxTemp[2], 35);
    EXPECT_EQ(p.minSoilQuality, 40);
    EXPECT_TRUE(p.canGrowInGreenhouse);

    // From here on p is no longer valid, because each Read clears the catalogues.
    for (const char* value : {"0", "TRUE", "false", "maybe"}) {
        const bool expected = std::string(value) == "TRUE";
        EXPECT_EQ(
            Read(LoadPlantDefinition, "[PLANT]", PlantDataList, std::string("[CAN GROW IN A GREENHOUSE] ") + value)
                .canGrowInGreenhouse,
            expected)
            << value;
    }
    // Any of the numbers tried except 0 sets the flag, and an unknown word keeps it: -1 sets it
    // and maybe leaves it set. Alone, maybe gives false only because that is the default.
    EXPECT_TRUE(Read(LoadPlantDefinition, "[PLANT]", PlantDataList,
                     "[CAN GROW IN A GREENHOUSE] -1\n[CAN GROW IN A GREENHOUSE] maybe")
                    .canGrowInGreenhouse);
}

// The lookup key is the word PLANT and the record's name in brackets, and the result is the list
// index, or -1 when no record matches.
TEST_F(CataloguesTest, PlantNamesAreFixedStringsComparedByteForByte)
{
    LoadPlantDefinition(Source(), Lines("[PLANT]\n[NAME] CAFÉ\n[PRICE] 12\n[PRODUCES] BEANS"));
    tPlantData found;
    EXPECT_EQ(GetPlantDataByName(FixedString("[PLANT CAFÉ]"), found), 0);
    EXPECT_EQ(found.produces.Str(), "BEANS");
    // The 9.6 is rounded to the nearest whole number; cutting it off would give 9.
    EXPECT_EQ(GetPlantValue(FixedString("[PLANT CAFÉ]"), 3), 10); // 9.6
    // An accented letter and its plain form are different bytes, so this finds nothing.
    EXPECT_EQ(GetPlantDataByName(FixedString("[PLANT CAFE]"), found), -1);
}

// The numbers chosen are exact in binary, so they can be compared without a tolerance after the
// round trip.
TEST_F(CataloguesTest, PlantPropertiesTakeFiftyOneBytesAndComeBackEqual)
{
    tPlantDataProperties p;
    p.preferredType = aMostly;
    p.preferredGeneratedOn = 45000.25;
    p.prefferedGainPercent = 12.5L;
    p.prefferedQuality = 0.75L;
    p.unlocked = true;
    p.warningForValue[19] = 1;
    TMemoryStream stream;
    p.WriteToStream(stream);
    EXPECT_EQ(stream.Size(), tPlantDataProperties::kByteSize);
    // Writing leaves the position at the end, so reading must start again from 0.
    stream.SetPosition(0);
    tPlantDataProperties back;
    back.ReadFromStream(stream);
    EXPECT_EQ(back.preferredType, aMostly);
    EXPECT_EQ(back.preferredGeneratedOn, 45000.25);
    EXPECT_EQ(back.prefferedGainPercent, 12.5L);
    EXPECT_EQ(back.prefferedQuality, 0.75L);
    EXPECT_TRUE(back.unlocked);
    // unlocked was set and this one was not, so a swap of the two flags in the stream would show.
    EXPECT_FALSE(back.unlockedOriginal);
    EXPECT_EQ(back.warningForValue, p.warningForValue);
}

// A name with no dictionary entry comes back as its own key, while most type values foreign to a
// function leave the caller's text as it was.
TEST_F(CataloguesTest, TypeNamesAreTranslatedAndOtherValuesLeaveTheResult)
{
    Dictionary("[ANIMAL TYPE MEDIUM] medium animals\n[VEHICLE TYPE HARVESTER] Harvesters\n"
               "[PLANT TYPE DRUG PLANT] Herbs\n[BUILDING TYPE STORAGE] Stores\n[SPRAY TYPE BIO] organic\n");
    std::string text = "kept";
    GetAnimalTypeName(sbAnimals_Medium, text);
    EXPECT_EQ(text, "medium animals");
    GetAnimalTypeName(sbAnimals_Small, text);
    EXPECT_EQ(text, "[ANIMAL TYPE SMALL]");
    // Set again so that the next five calls, each given a value of another kind, can be seen to
    // write nothing.
    text = "kept";
    GetAnimalTypeName(sbVehicles_Plough, text);
    GetFertilizerTypeName(sbSpraySynthetic, text);
    GetSprayTypeName(sbFertilizerOrganic, text);
    GetBuildingTypeName(sbAll, text);
    GetPlantTypeName(sbAnimals_Small, text);
    EXPECT_EQ(text, "kept");
    GetSprayTypeName(sbSprayOrganic, text);
    EXPECT_EQ(text, "organic");
    GetFertilizerTypeName(sbFertilizerSynthetic, text);
    EXPECT_EQ(text, "[FERTILIZER TYPE SYNTHETIC]");
    GetPlantTypeName(sbSeedsPlantsTrees_DrugPlants, text);
    EXPECT_EQ(text, "Herbs");
    GetBuildingTypeName(sbBuildings_Storage, text);
    EXPECT_EQ(text, "Stores");
    GetVehicleTypeName(sbVehicles_HarvesterMechanical, text);
    EXPECT_EQ(text, "Harvesters");
    // Vehicles differ from the others: a foreign value empties the text instead of leaving
    // Harvesters in place.
    GetVehicleTypeName(sbBuildings_Garage, text);
    EXPECT_EQ(text, "");
}

} // namespace
} // namespace quorvane
