// The saved unlocked flags, the reset of a new game, the dispatch of text records by their
// first line and the product chains linked after reading.

#include "core/DefinitionDispatch.h"
#include "core/GfxArchives.h"
#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/Streams.h"
#include "support/CatalogueFixtures.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using fixtures::Lines;

// Adds to the catalogue fixture what these tests change beyond the catalogues: the save version,
// the open archives and the country reader.
class UnlockedFlagsTest : public fixtures::CatalogueTest {
protected:
    void TearDown() override
    {
        SaveFileVersion = 3;
        MediaFiles.clear();
        // The reader set by the dispatch test captures a local of that test by reference, so it
        // must not outlive it.
        CountryDefinitionReader = nullptr;
        CatalogueTest::TearDown();
    }

    // Four fertilizers whose translated names sort them D, C, B, A in the first language
    // and A, B, C, D in the second.
    void ReadFertilizers(bool reversed)
    {
        // Emptied first, so that the second reading builds a new list with fresh flags instead of
        // adding to the old one.
        ClearCatalogues();
        // The texts are the translated names, and the list is sorted by them: with A as "4" and D
        // as "1", D comes first.
        Dictionary(reversed ? "[FERTILIZER A] 4\n[FERTILIZER B] 3\n[FERTILIZER C] 2\n[FERTILIZER D] 1\n"
                            : "[FERTILIZER A] 1\n[FERTILIZER B] 2\n[FERTILIZER C] 3\n[FERTILIZER D] 4\n");
        for (const char* name : {"A", "B", "C", "D"})
            ReadFertilizerDefinition(Source(), Lines(std::string("[FERTILIZER]\n[NAME] ") + name));
    }

    // Looks the entry up by its untranslated key and reads the flag from the list itself, not from
    // the copy in f. An unknown key counts as locked.
    static bool FertilizerUnlocked(const char* nameKey)
    {
        tFertilizerData f;
        const int32_t i = FindFertilizerData(nameKey, f);
        return i >= 0 && FertilizerDataList[std::size_t(i)]->unlocked;
    }
};

TEST_F(UnlockedFlagsTest, PerEntryFlagsFollowTheNameKeyAcrossALanguageChange)
{
    ReadFertilizers(true);
    ASSERT_EQ(FertilizerDataList[0]->fertilizerNameShort, "D");
    // In list order D, C, B, A the flags are now 1, 0, 1, 0. Had they been saved that way, loading
    // them into the order A, B, C, D would unlock A and C.
    for (auto& f : FertilizerDataList)
        f->unlocked = f->fertilizerNameShort == "B" || f->fertilizerNameShort == "D";
    TMemoryStream stream;
    SaveFertilizerUnlockedFlags(stream);
    ASSERT_EQ(stream.Size(), 4);
    // In order of name key: A, B, C, D.
    EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{0, 1, 0, 1}));

    ReadFertilizers(false);
    ASSERT_EQ(FertilizerDataList[0]->fertilizerNameShort, "A");
    // Saving leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    LoadFertilizerUnlockedFlags(stream);
    EXPECT_FALSE(FertilizerUnlocked("[FERTILIZER A]"));
    EXPECT_TRUE(FertilizerUnlocked("[FERTILIZER B]"));
    EXPECT_FALSE(FertilizerUnlocked("[FERTILIZER C]"));
    EXPECT_TRUE(FertilizerUnlocked("[FERTILIZER D]"));
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST_F(UnlockedFlagsTest, TheWholeSectionComesBackInOrder)
{
    ReadSprayDefinition(Source(), Lines("[SPRAY]\n[NAME] S1\n[UNLOCKED] TRUE"));
    ReadAnimalDefinition(Source(), Lines("[ANIMAL]\n[NAME] COW"));
    ReadAnimalDefinition(Source(), Lines("[ANIMAL]\n[NAME] HEN\n[UNLOCKED] FALSE"));
    ReadBuildingDefinition(Source(), Lines("[BUILDING]\n[NAME] SILO\n[UNLOCKED] TRUE"));
    ReadVehicleDefinition(Source(), Lines("[VEHICLE]\n[NAME] V2"));
    ReadVehicleDefinition(Source(), Lines("[VEHICLE]\n[NAME] V1\n[UNLOCKED] TRUE"));
    ReadFarmWorkerDefinition(Source(), Lines("[FARM WORKER]\n[NAME] W"));
    ReadFertilizerDefinition(Source(), Lines("[FERTILIZER]\n[NAME] F"));

    TMemoryStream stream;
    // Apart from the buildings the sections hold bare flags without a count or a name, so loading
    // must follow the same order with the same catalogues.
    const auto saveAll = [&] {
        SaveFertilizerUnlockedFlags(stream);
        SaveSprayUnlockedFlags(stream);
        SaveAnimalUnlockedFlags(stream);
        SaveBuildingUnlockedFlags(stream);
        SaveVehicleUnlockedFlags(stream);
        SaveFarmWorkerUnlockedFlags(stream);
    };
    saveAll();
    // One byte for each entry, but the buildings write a four-byte count and then 257 bytes each,
    // a 256-byte name field and the flag: 268 in all.
    EXPECT_EQ(stream.Size(), 1 + 1 + 2 + (4 + 257) + 2 + 1);
    const std::vector<uint8_t> saved = stream.Bytes();

    // Unlocks everything first, so that a loader that left the flags alone would be noticed.
    ResetCatalogueUnlockedFlags(true);
    stream.SetPosition(0);
    LoadFertilizerUnlockedFlags(stream);
    LoadSprayUnlockedFlags(stream);
    LoadAnimalUnlockedFlags(stream);
    LoadBuildingUnlockedFlags(stream);
    LoadVehicleUnlockedFlags(stream);
    LoadFarmWorkerUnlockedFlags(stream);
    EXPECT_EQ(stream.Remaining(), 0);

    // Saving again and comparing the bytes covers every flag of the six sections at once.
    stream.Clear();
    saveAll();
    EXPECT_EQ(stream.Bytes(), saved);
    // Index 0 is V2, which has no [UNLOCKED] line and so starts locked; index 1 is V1.
    EXPECT_FALSE(VehicleDataList[0]->unlocked);
    EXPECT_TRUE(VehicleDataList[1]->unlocked);
    EXPECT_FALSE(FarmWorkerDataList[0]->unlocked);
}

TEST_F(UnlockedFlagsTest, BuildingsAreMatchedByName)
{
    for (const char* name : {"A", "B", "C"})
        ReadBuildingDefinition(Source(), Lines(std::string("[BUILDING]\n[NAME] ") + name));
    TMemoryStream stream;
    // Builds the section by hand: the count, then a fixed-length name and a flag byte for each
    // building.
    stream.WriteInt32(3);
    // The order differs from the list, GONE has no building, and the flag 2 shows that a value
    // other than 1 also unlocks.
    for (const auto& [name, flag] : {std::pair{"[BUILDING C]", 1}, {"[BUILDING GONE]", 1}, {"[BUILDING A]", 2}}) {
        stream.WriteFixedString(FixedString(name));
        stream.WriteUInt8(uint8_t(flag));
    }
    BuildingDataList[1]->unlocked = true; // B is not in the save and keeps its flag
    stream.SetPosition(0);
    LoadBuildingUnlockedFlags(stream);
    // The entry for the unknown building must be read past as well, or the next section would
    // start in the wrong place.
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_TRUE(BuildingDataList[0]->unlocked);
    EXPECT_TRUE(BuildingDataList[1]->unlocked);
    EXPECT_TRUE(BuildingDataList[2]->unlocked);

    // A count beyond the bytes ends in a stream error, not a long loop or a crash.
    TMemoryStream hostile;
    hostile.WriteInt32(0x7FFFFFFF);
    hostile.SetPosition(0);
    EXPECT_THROW(LoadBuildingUnlockedFlags(hostile), EStreamError);
}

TEST_F(UnlockedFlagsTest, OldSavesHoldFortyEightBuildingFlagsByPosition)
{
    for (const char* name : {"A", "B"})
        ReadBuildingDefinition(Source(), Lines(std::string("[BUILDING]\n[NAME] ") + name));
    // Version 2 selects the old layout, plain flag bytes without count or names. TearDown sets the
    // version back to 3.
    SaveFileVersion = 2;
    std::vector<uint8_t> bytes(48 + 1, 0);
    // Position 1 belongs to B, the second building read.
    bytes[1] = 1;
    bytes[48] = 0xAB; // the next section's first byte
    TMemoryStream stream(bytes);
    LoadBuildingUnlockedFlags(stream);
    EXPECT_FALSE(BuildingDataList[0]->unlocked);
    EXPECT_TRUE(BuildingDataList[1]->unlocked);
    // All 48 bytes are consumed although just two buildings exist, so the next read gets the byte
    // after them.
    EXPECT_EQ(stream.ReadUInt8(), 0xAB);
}

TEST_F(UnlockedFlagsTest, ResetCopiesTheDefinitionsOrUnlocksEverything)
{
    ReadAnimalDefinition(Source(), Lines("[ANIMAL]\n[NAME] COW\n[UNLOCKED] FALSE"));
    ReadVehicleDefinition(Source(), Lines("[VEHICLE]\n[NAME] V\n[UNLOCKED] TRUE"));
    LoadPlantDefinition(Source(), Lines("[PLANT]\n[NAME] P"));

    // With true, even the cow that is defined as locked is unlocked.
    ResetCatalogueUnlockedFlags(true);
    EXPECT_TRUE(AnimalDataList[0]->unlocked);
    EXPECT_TRUE(PlantDataList[0]->properties.unlocked);
    // Locked by hand, so that the reset has to bring TRUE back from the definition instead of
    // finding it in place.
    VehicleDataList[0]->unlocked = false;
    ResetCatalogueUnlockedFlags(false);
    EXPECT_FALSE(AnimalDataList[0]->unlocked);
    EXPECT_TRUE(VehicleDataList[0]->unlocked);
    // A definition without an [UNLOCKED] line resets to locked.
    EXPECT_FALSE(PlantDataList[0]->properties.unlocked);
}

TEST_F(UnlockedFlagsTest, RecordsAreDispatchedByTheirUpperCasedFirstLine)
{
    std::vector<std::string> countries;
    // Countries go to a reader that can be set from outside; this one notes the second line of
    // each record it is given.
    CountryDefinitionReader = [&](int32_t, int32_t, const std::vector<std::string>& lines) {
        countries.push_back(lines.at(1));
    };
    // The two -1 stand for no archive and no record, and the media number is stored in the entry
    // as given.
    EXPECT_TRUE(DispatchDefinitionLines(-1, -1, Lines("[plant]\n[NAME] P")));
    EXPECT_TRUE(DispatchDefinitionLines(-1, -1, Lines("[Farm Worker]\n[NAME] W")));
    EXPECT_TRUE(DispatchDefinitionLines(-1, -1, Lines("[COUNTRY]\n[NAME] ISLAND")));
    // Case does not matter, but a leading blank does: the first line is compared without trimming.
    // An unknown heading and an empty record also give false.
    EXPECT_FALSE(DispatchDefinitionLines(-1, -1, Lines(" [PLANT]\n[NAME] Q")));
    EXPECT_FALSE(DispatchDefinitionLines(-1, -1, Lines("[TREE]\n[NAME] Q")));
    EXPECT_FALSE(DispatchDefinitionLines(-1, -1, {}));
    EXPECT_EQ(PlantDataList.size(), 1u);
    EXPECT_EQ(FarmWorkerDataList.size(), 1u);
    EXPECT_EQ(countries, (std::vector<std::string>{"[NAME] ISLAND"}));
    EXPECT_EQ(PlantDataList[0]->mediaFileID, -1);

    // A whole archive: text records are read and keyed by their record, images are not.
    const auto path = root / "Animals.asvf";
    std::filesystem::create_directories(root);
    {
        // The inner block destroys the writer before the same file is opened for reading below.
        TGfxArchive writer;
        writer.SetFileName(path.string());
        // The byte order mark and the CRLF ends must be removed before the first line can match
        // [ANIMAL].
        const std::string cow = "\xEF\xBB\xBF[ANIMAL]\r\n[NAME] COW\r\n";
        const std::string note = "notes about cows";
        ASSERT_TRUE(writer.WriteRecord("cow.txt", cow.data(), cow.size(), artFile));
        ASSERT_TRUE(writer.WriteRecord("readme.txt", note.data(), note.size(), artFile));
        // Holds the same bytes as cow.txt, so the record type alone keeps it from becoming a
        // second cow.
        ASSERT_TRUE(writer.WriteRecord("cow.image", cow.data(), cow.size(), artImage));
    }
    // The first entry stays without an archive. It must be passed over, and it makes the expected
    // media number 1 instead of 0.
    MediaFiles.emplace_back();
    MediaFiles.emplace_back();
    MediaFiles[1].MediaFileName = FixedString("Animals.asvf");
    MediaFiles[1].MediaFile = std::make_unique<TGfxArchive>();
    MediaFiles[1].MediaFile->SetOpenMode(aomReadOnly);
    MediaFiles[1].MediaFile->SetFileName(path.string());
    ASSERT_TRUE(MediaFiles[1].MediaFile->Ready());
    // Counts the records that were accepted: cow.txt is, readme.txt has no known first line, and
    // the image is not read.
    EXPECT_EQ(ReadAllDefinitionRecords(), 1);
    ASSERT_EQ(AnimalDataList.size(), 1u);
    EXPECT_EQ(AnimalDataList[0]->mediaFileID, 1);
    // The object id is the record name without its extension.
    EXPECT_EQ(AnimalDataList[0]->objectID.Str(), "cow");
    // A record number past the three records and a media number past the two entries both give
    // false.
    EXPECT_FALSE(DispatchDefinitionRecord(1, 99));
    EXPECT_FALSE(DispatchDefinitionRecord(5, 0));
}

TEST_F(UnlockedFlagsTest, ProductChainsCarryTheRawMaterialDownThreeSteps)
{
    // The chain runs Z -> Y -> X, against the catalogue's sorted order, so that only the
    // repeated passes reach its end.
    ReadProductDefinition(Source(), Lines("[PRODUCT]\n[NAME] X\n[QUANTITY PRODUCED] 0.5"));
    // In the sorted order X, Y, Z one pass can hand the plant on from Z to Y, and it takes another
    // to get from Y to X.
    ReadProductDefinition(Source(), Lines("[PRODUCT]\n[NAME] Y\n[QUANTITY PRODUCED] 0.8\n[CAN PRODUCE] X"));
    ReadProductDefinition(Source(), Lines("[PRODUCT]\n[NAME] Z\n[CAN PRODUCE] Y\n[CAN PRODUCE] NOWHERE"));
    ReadProductDefinition(Source(), Lines("[PRODUCT]\n[NAME] MILK"));
    // Shares its name with an animal, which links the two without a [PRODUCES] line. GOAT has
    // neither such a product nor a line of its own and counts as a miss.
    ReadProductDefinition(Source(), Lines("[PRODUCT]\n[NAME] COW"));
    LoadPlantDefinition(Source(), Lines("[PLANT]\n[NAME] SEEDLING\n[PRODUCES] Z"));
    LoadPlantDefinition(Source(), Lines("[PLANT]\n[NAME] WEED\n[PRODUCES] NOTHING"));
    ReadAnimalDefinition(Source(), Lines("[ANIMAL]\n[NAME] COW\n[PRODUCES] MILK"));
    ReadAnimalDefinition(Source(), Lines("[ANIMAL]\n[NAME] GOAT"));

    // NOTHING and GOAT once, NOWHERE in each of the three passes.
    EXPECT_EQ(BuildProductChains(), 5);
    // FindProductData fills copies, so they are fetched after the chains are built.
    tProductData z, y, x, milk, cow;
    FindProductData("[PRODUCT Z]", z);
    FindProductData("[PRODUCT Y]", y);
    FindProductData("[PRODUCT X]", x);
    FindProductData("[PRODUCT MILK]", milk);
    FindProductData("[PRODUCT COW]", cow);
    for (const tProductData* p : {&z, &y, &x})
        EXPECT_EQ(p->rawMaterialName.Str(), "[PLANT SEEDLING]");
    // Counts the steps from the raw material: Z comes straight from the plant, Y is one step on
    // and X two.
    EXPECT_EQ(z.cntOfProcessing, 0);
    EXPECT_EQ(y.cntOfProcessing, 1);
    EXPECT_EQ(x.cntOfProcessing, 2);
    // The multiplier is a running product despite the name: Z starts at 1.0, Y has 1.0 * 0.8 = 0.8
    // and X has 0.8 * 0.5 = 0.4.
    EXPECT_DOUBLE_EQ(double(z.processingLostMultiplierSum), 1.0);
    EXPECT_DOUBLE_EQ(double(y.processingLostMultiplierSum), 0.8);
    EXPECT_DOUBLE_EQ(double(x.processingLostMultiplierSum), 0.4);
    EXPECT_EQ(milk.rawMaterialName.Str(), "[ANIMAL COW]");
    // The cow as a product has the animal itself as its raw material, just as the milk does.
    EXPECT_EQ(cow.rawMaterialName.Str(), "[ANIMAL COW]");
}

} // namespace
} // namespace quorvane
