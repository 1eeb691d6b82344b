/*
 * Pins the byte layout of saved buildings and checks that a saved section loads back, that the
 * version 1 layout still loads, and that damaged bytes end in an error. The first test compares
 * one written record with fixed offsets. The others place buildings, write them with ToStream, in
 * part change the bytes, and give them to FromStream. A section is a count, then for each building
 * its sprite part, element record, building record and a tail, and last the list's ID. The damaged
 * cases use the same offsets as the layout test, so a change of layout touches both.
 */
#include "simulation/BuildingFixture.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace quorvane::fixtures {
namespace {

using fixtures::Int32At;

// Where the first building's own record starts in a written section: the count, the sprite
// part and the element record before it.
constexpr std::size_t kFirstRecord = 4 + 607 + 65;

// The fields lie one after another without padding: the owner takes one byte, so the next number
// starts at offset 1. The pen's part begins at 368 and the production part at 1012, and offsets
// inside them are written as sums. If one of these moves, files already saved are misread.
TEST(BuildingRecord, LayoutIsPinned)
{
    tBuildingProperties r;
    r.FBuildingOwner = otAIBought;
    r.FCollectedStars = 7;
    r.ID = 41;
    r.buildingDataItemName = "[BUILDING SILO]";
    r.widthOnMap = 4;
    r.heightOnMap = 3;
    r.buildingType = sbBuildings_Production;
    r.capacity = 200;
    r.runningCostInactive = 40;
    r.runningCostActive = 300;
    r.priceOfBought = 17001;
    r.starDividerCnt = 49;
    r.animalProperties.FActualNumberOfAnimals = 6;
    r.animalProperties.maxNumberOfAnimals = 9;
    r.animalProperties.penName = "Pen 3";
    r.animalProperties.foodAndWaterBuffer = 14;
    r.animalProperties.isAutoFodderOn = true;
    r.productionPlantProperties.FActive = true;
    r.productionPlantProperties.rawMaterialStorageItemID = 77;
    r.productionPlantProperties.productQuality = qSecondClass;
    r.productionPlantProperties.processingTime = 2;
    r.productionPlantProperties.processingTimeLeft = 1;
    r.productionPlantProperties.isAutoActivate = true;
    TMemoryStream s;
    WriteRecord(s, r);
    ASSERT_EQ(s.Size(), kBuildingPropertiesSize);
    const auto byte = [&](std::size_t at) { return s.Memory()[at]; };
    EXPECT_EQ(byte(0), otAIBought);
    EXPECT_EQ(Int32At(s, 1), 7);
    EXPECT_EQ(Int32At(s, 9), 41);
    // A text starts with its length: "[BUILDING SILO]" has 15 characters, and "Pen 3" below has 5.
    EXPECT_EQ(byte(269), 15);
    EXPECT_EQ(Int32At(s, 328), 4);
    EXPECT_EQ(Int32At(s, 332), 3);
    EXPECT_EQ(byte(336), sbBuildings_Production);
    EXPECT_EQ(Int32At(s, 338), 200);
    EXPECT_EQ(Int32At(s, 342), 40);
    EXPECT_EQ(Int32At(s, 346), 300);
    EXPECT_EQ(Int32At(s, 350), 17001);
    EXPECT_EQ(Int32At(s, 364), 49);
    EXPECT_EQ(Int32At(s, 368 + 11), 6);
    EXPECT_EQ(byte(368 + 15), 0);
    EXPECT_EQ(Int32At(s, 368 + 553), 9);
    EXPECT_EQ(byte(368 + 565), 5);
    EXPECT_EQ(Int32At(s, 368 + 617), 14);
    // The last byte of the pen's part, at 368 + 643 = 1011, right before the production part. It
    // is the byte that version 1 does not have.
    EXPECT_EQ(byte(368 + 643), 1);
    EXPECT_EQ(byte(1012), 1);
    EXPECT_EQ(Int32At(s, 1013), 77);
    EXPECT_EQ(byte(1012 + 261), qSecondClass);
    EXPECT_EQ(Int32At(s, 1012 + 303), 2);
    EXPECT_EQ(Int32At(s, 1012 + 307), 1);
    EXPECT_EQ(byte(1012 + 315), 1);

    TMemoryStream pen;
    WriteRecord(pen, r.animalProperties);
    EXPECT_EQ(pen.Size(), kAnimalPropertiesSize);
    TMemoryStream plant;
    WriteRecord(plant, r.productionPlantProperties);
    EXPECT_EQ(plant.Size(), kProductionPlantPropertiesSize);

    TMemoryStream v1;
    TRecordIO io(v1, TRecordIO::TDirection::dWrite);
    TransferVersion1(io, r);
    // Without the auto fodder byte all that follows moves up by one, so the raw material ID goes
    // from 1013 to 1012.
    ASSERT_EQ(v1.Size(), kBuildingPropertiesV1Size);
    EXPECT_EQ(v1.Memory()[1011], 1); // the production record follows the pen's fence flag at once
    EXPECT_EQ(Int32At(v1, 1012), 77);
}

class BuildingSection : public BuildingWorld {
protected:
    // A silo, a pen and a running plant with a setting and a star on the way.
    void PlaceFarm()
    {
        // The order matters, because the tests fetch these by index: silo 0, pen 1, plant 2.
        PlaceAt("SILO", 10, 8, otOwnBought, 17001);
        TBuilding* pen = PlaceAt("PEN", 12, 25);
        pen->buildingProperties.animalProperties.isAutoFodderOn = true;
        TBuilding* plant = PlaceAt("JUICE", 5, 20, otAIRented);
        tProductionPlantProperties& p = plant->buildingProperties.productionPlantProperties;
        p.rawMaterialStorageItemID = 12;
        p.productName = "[PRODUCT JUICE]";
        p.changeRate = 0.8L;
        p.producedQuantity = 3.2L;
        plant->buildingProperties.SetCollectedStars(2);
    }

    std::vector<std::uint8_t> Section()
    {
        TMemoryStream s;
        BuildingList->ToStream(s);
        return s.Bytes();
    }

    std::int32_t Load(std::vector<std::uint8_t> bytes)
    {
        // The stream takes over this copy, so the caller's bytes stay whole for a comparison or
        // another load.
        TMemoryStream s(std::move(bytes));
        return BuildingList->FromStream(s);
    }
};

TEST_F(BuildingSection, RoundTripsByteForByte)
{
    PlaceFarm();
    BuildingList->ID = 9;
    const std::vector<std::uint8_t> written = Section();
    // Loading replaces the buildings that stand, so the count stays 3 and does not grow to 6.
    ASSERT_EQ(Load(written), 3);
    FreeDeadSprites();
    ASSERT_EQ(BuildingList->Count(), 3);
    // Writing the loaded list once more shows a saved value that was lost or changed on the way,
    // without naming it here.
    EXPECT_EQ(Section(), written);
    EXPECT_EQ(BuildingList->ID, 9);

    TBuilding* pen = BuildingList->GetItem(1);
    ASSERT_NE(pen->fenceImage, nullptr);
    EXPECT_EQ(pen->animalPosList.size(), 6u);
    // Pointers cannot come from the file. They have to be set to the newly loaded objects, not to
    // the ones replaced.
    EXPECT_EQ(pen->buildingProperties.Parent, pen);
    EXPECT_EQ(pen->buildingProperties.animalProperties.Parent, pen);
    TBuilding* plant = BuildingList->GetItem(2);
    // The plant was saved as otAIRented, so it must work on the computer farmer's storage again.
    EXPECT_EQ(plant->storageListBuf, StorageListAI.get());
    EXPECT_EQ(plant->animatedStar->ID, plant->buildingProperties.ID);
    EXPECT_TRUE(plant->acquiredStars->ObjectVisible());
    // The silo was placed at (10, 8); another cell of its footprint has to lead back to it after
    // loading.
    EXPECT_EQ(BuildingList->GetIDFromCoordinate(9, 7), BuildingList->GetItem(0)->buildingProperties.ID);
}

TEST_F(BuildingSection, VersionOneRecordLoadsWithoutAutoFodder)
{
    PlaceFarm();
    std::vector<std::uint8_t> bytes = Section();
    // Each record loses its pen's last byte: the pen's fence flag comes before its production.
    std::vector<std::uint8_t> v1;
    TMemoryStream in(bytes);
    TMemoryStream out;
    out.WriteInt32(in.ReadInt32());
    for (std::int32_t i = 0; i < 3; ++i) {
        const std::int64_t start = in.Position();
        std::vector<std::uint8_t> part(static_cast<std::size_t>(607 + 65));
        in.ReadBuffer(part.data(), static_cast<std::int64_t>(part.size()));
        out.WriteBuffer(part.data(), static_cast<std::int64_t>(part.size()));
        // Read in the present layout and written in the old one, so the record differs from the
        // original only by what version 1 leaves out.
        const tBuildingProperties r = ReadRecord<tBuildingProperties>(in);
        TRecordIO io(out, TRecordIO::TDirection::dWrite);
        TransferVersion1(io, const_cast<tBuildingProperties&>(r));
        // The rest of the entry as written.
        const std::int64_t restStart = in.Position();
        TBuilding* b = BuildingList->GetItem(i);
        TMemoryStream entry;
        b->ToStream(entry);
        // The length of the tail is not stored. It is the size of the whole entry, written afresh
        // from the building, less the bytes read so far. This works because the buildings are
        // still the ones Section() wrote.
        const std::int64_t rest = entry.Size() - (restStart - start);
        std::vector<std::uint8_t> tail(static_cast<std::size_t>(rest));
        in.ReadBuffer(tail.data(), rest);
        out.WriteBuffer(tail.data(), rest);
    }
    out.WriteInt32(in.ReadInt32());
    // The section opens with its count and names no version, so the loader has to learn the layout
    // from here. It must be set before Load.
    SaveFileVersion = 1;
    ASSERT_EQ(Load(out.Bytes()), 3);
    TBuilding* pen = BuildingList->GetItem(1);
    // The pen was placed with auto fodder on, so false shows that the byte was not read. The
    // buffer lies before the gap and the plant's fields after it; both must come out right.
    EXPECT_FALSE(pen->buildingProperties.animalProperties.isAutoFodderOn);
    EXPECT_EQ(pen->buildingProperties.animalProperties.foodAndWaterBuffer, 14);
    const tProductionPlantProperties& p = BuildingList->GetItem(2)->buildingProperties.productionPlantProperties;
    EXPECT_EQ(p.rawMaterialStorageItemID, 12);
    EXPECT_EQ(p.productName.Str(), "[PRODUCT JUICE]");
    EXPECT_EQ(p.processingTime, 2);
    EXPECT_TRUE(p.isAutoActivate);
}

TEST_F(BuildingSection, AnUnknownImageLoadsAsNone)
{
    PlaceAt("SILO", 10, 8);
    std::vector<std::uint8_t> bytes = Section();
    // The sprite part opens with the image name: make it one the images do not hold.
    bytes[4 + 1] = 'X';
    ASSERT_EQ(Load(bytes), 1);
    const TBuilding* silo = BuildingList->GetItem(0);
    EXPECT_EQ(silo->Image(), nullptr);
    EXPECT_EQ(silo->PatternCount(), 0);
}

TEST_F(BuildingSection, HostileSectionsFailCleanly)
{
    PlaceFarm();
    const std::vector<std::uint8_t> good = Section();
    const auto with = [&](std::size_t at, std::uint8_t value) {
        std::vector<std::uint8_t> bytes = good;
        // The checked access makes an offset beyond the section throw here, where plain indexing
        // would write outside it.
        bytes.at(at) = value;
        return bytes;
    };
    std::vector<std::uint8_t> hugeCount = good;
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    std::memcpy(hugeCount.data(), &most, 4);
    std::vector<std::uint8_t> offMap = good;
    const std::int32_t farX = 40;
    std::memcpy(offMap.data() + 4 + 607 + 49, &farX, 4); // the silo's mapPos.X
    // Apart from the two cuts, each case spoils one value. An entry takes more than 2000 bytes, so
    // 3000 end before the second is complete. Dropping two bytes at the end leaves half of the
    // list's ID.
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases{
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 3000)},
        {"cut before the ID", std::vector<std::uint8_t>(good.begin(), good.end() - 2)},
        {"count 2^31 - 1", hugeCount},
        {"owner 9", with(kFirstRecord + 0, 9)},
        {"type 6", with(kFirstRecord + 336, 6)},
        {"footprint off the map", offMap},
        {"name length 51", with(kFirstRecord + 269, 51)},
        {"pen name length 51", with(kFirstRecord + 368 + 565, 51)},
        {"fence state 3", with(kFirstRecord + 368 + 10, 3)},
        {"evolve state 4", with(kFirstRecord + 368 + 15, 4)},
        {"product quality 5", with(kFirstRecord + 1012 + 261, 5)},
        {"fence flag 2", with(kFirstRecord + 1328, 2)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        EXPECT_THROW(Load(bytes), EStreamError);
        // Nothing may remain of a failed load, not even the three complete entries read before the
        // cut ID.
        EXPECT_EQ(BuildingList->Count(), 0);
        FreeDeadSprites();
    }
    // The failures before must not keep a good section from loading.
    EXPECT_EQ(Load(good), 3);
}

} // namespace
} // namespace quorvane::fixtures
