/*
 * Checks the saved form of plants: the byte layout of one record, a round trip of both lists, the
 * refusal of damaged sections, and the catalogue data stored by plant name. Tests write to a
 * memory stream, clear or alter the live state, rewind and read back. A failed read has to leave
 * lists, grids and engine empty, because the game would otherwise go on with half a field.
 */
#include "simulation/PlantFixture.h"
#include "core/rtl/Streams.h"
#include "support/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace quorvane::fixtures {
namespace {

using PlantRecords = PlantWorld;

// Saved games depend on these offsets: 4 bytes of ID, 1 of type, 256 of name (a length byte and
// 255 characters) and 1 of state make 262, and five 4-byte integers bring it to 282. Moving or
// resizing a field makes existing saves unreadable.
TEST(PlantRecordLayout, PinsTheFieldsOfThe282Bytes)
{
    TPlantProperties p;
    p.ID = 7;
    p.plantType = 0;
    p.plantName = "[PLANT OAK]";
    p.growState = gs_Overripe;
    p.assignedToTerritory = -1;
    p.mapX = 11;
    p.mapY = 12;
    p.moisture = 13;
    p.sunshine = 14;
    TMemoryStream s;
    WriteRecord(s, p);
    ASSERT_EQ(s.Size(), 282);
    EXPECT_EQ(fixtures::Int32At(s, 0), 7);
    EXPECT_EQ(s.Memory()[4], 0);
    EXPECT_EQ(s.Memory()[5], 11);
    EXPECT_EQ(std::memcmp(s.Memory() + 6, "[PLANT OAK]", 11), 0);
    EXPECT_EQ(s.Memory()[261], gs_Overripe);
    EXPECT_EQ(fixtures::Int32At(s, 262), -1);
    EXPECT_EQ(fixtures::Int32At(s, 266), 11);
    EXPECT_EQ(fixtures::Int32At(s, 270), 12);
    EXPECT_EQ(fixtures::Int32At(s, 274), 13);
    EXPECT_EQ(fixtures::Int32At(s, 278), 14);
    EXPECT_EQ(kPlantRecordSize, 607 + 65 + 282);
}

TEST_F(PlantRecords, BothListsComeBackFromTheirSections)
{
    TTerritory& t = Field(0, 0, 3, 2);
    SowField(t, Wheat());
    WildTree(10, 10);
    WildTree(12, 3);
    TMemoryStream fields;
    TMemoryStream wild;
    PlantList->ToStream(fields);
    WildPlantList->ToStream(wild);
    // A count goes in front of the six records and four more bytes follow them: 4 + 6 * 954 + 4 =
    // 5732.
    EXPECT_EQ(fields.Size(), 4 + 6 * kPlantRecordSize + 4);
    const int32_t nextID = PlantList->ID;

    PlantList->Clear();
    WildPlantList->Clear();
    fields.SetPosition(0);
    wild.SetPosition(0);
    EXPECT_EQ(PlantList->FromStream(fields), 6);
    EXPECT_EQ(PlantList->ID, nextID);
    // The wild plants are made in the field list, which counts their IDs, and move over.
    EXPECT_EQ(WildPlantList->FromStream(wild), 2);
    EXPECT_EQ(PlantList->ID, nextID + 2);
    EXPECT_EQ(PlantList->Count(), 6);
    EXPECT_EQ(WildPlantList->Count(), 2);
    ASSERT_NE(WildPlantAt(12, 3), nullptr);
    EXPECT_EQ(WildPlantAt(12, 3)->ImageName(), "Map.asvftrees_200x200");
    ASSERT_NE(PlantAt(2, 1), nullptr);
    EXPECT_EQ(PlantAt(2, 1)->properties.assignedToTerritory, t.properties.ID);
    EXPECT_EQ(PlantAt(2, 1)->properties.plantName, Wheat().plantName);
    // The ground cell keeps the plant's ID, so loading must restore the saved ID and not draw a
    // new one, or the cell would point to another plant.
    EXPECT_EQ(PlantAt(2, 1)->properties.ID, GroundAt(2, 1)->properties.assignedToPlant);
    EXPECT_EQ(Objects().Count(), 8);
}

TEST_F(PlantRecords, ADamagedSectionFailsAndLeavesNoPlant)
{
    const auto field = [this] {
        // Each case starts from a fresh 2 x 2 field, and the lists are emptied before the read, so
        // a plant found afterwards can only come from the damaged section.
        ClearFields();
        WildPlantList->Clear();
        SowField(Field(0, 0, 2, 2), Wheat());
        TMemoryStream s;
        PlantList->ToStream(s);
        PlantList->Clear();
        return s;
    };
    // Offsets inside the second plant's own record.
    const int64_t second = 4 + kPlantRecordSize + 607 + 65;
    struct Case {
        const char* what;
        std::function<void(TMemoryStream&)> damage;
    };
    const Case cases[] = {
        {"state above 14", [&](TMemoryStream& s) { s.Memory()[second + 261] = 15; }},
        {"x off the map", [&](TMemoryStream& s) { std::memcpy(s.Memory() + second + 266, "\x14\0\0\0", 4); }},
        {"y below 0", [&](TMemoryStream& s) { std::memcpy(s.Memory() + second + 270, "\xff\xff\xff\xff", 4); }},
        {"count beyond the stream", [](TMemoryStream& s) { std::memcpy(s.Memory(), "\x05\0\0\0", 4); }},
        {"negative count", [](TMemoryStream& s) { std::memcpy(s.Memory(), "\xff\xff\xff\xff", 4); }},
        {"cut short", [](TMemoryStream& s) { s.SetSize(s.Size() - 3); }},
    };
    for (const Case& c : cases) {
        TMemoryStream s = field();
        c.damage(s);
        s.SetPosition(0);
        EXPECT_THROW(PlantList->FromStream(s), EStreamError) << c.what;
        EXPECT_EQ(PlantList->Count(), 0) << c.what;
        EXPECT_EQ(PlantAt(0, 0), nullptr) << c.what;
        EXPECT_EQ(PlantAt(1, 1), nullptr) << c.what;
        // The plants taken back are only marked dead, so the engine has to free them before its
        // count can be 0.
        Objects().Dead();
        EXPECT_EQ(Objects().Count(), 0) << c.what;
    }
}

TEST_F(PlantRecords, TheCatalogueDataSkipsNamesItDoesNotHold)
{
    tPlantData& wheat = Wheat();
    tPlantData& oak = Oak();
    wheat.properties.unlocked = true;
    wheat.properties.preferredType = aMostly;
    oak.properties.prefferedGainPercent = 42;
    TMemoryStream s;
    PlantList->SavePlantDataToStream(s);
    EXPECT_EQ(s.Size(), 4 + 2 * (256 + 51));
    // A third entry for a plant this game does not know, placed first.
    TMemoryStream edited;
    // Entries are matched by name, not by position. The reader must still consume the 51 data
    // bytes of an unknown name, otherwise the two known entries behind it would be read from the
    // wrong offset.
    edited.WriteInt32(3);
    FixedString unknown = "[PLANT NOTHING]";
    WriteRecord(edited, unknown);
    tPlantDataProperties junk;
    junk.unlocked = true;
    junk.WriteToStream(edited);
    edited.Write(s.Memory() + 4, s.Size() - 4);

    wheat.properties = {};
    oak.properties = {};
    edited.SetPosition(0);
    PlantList->LoadPlantDataToStream(edited);
    EXPECT_TRUE(wheat.properties.unlocked);
    EXPECT_EQ(wheat.properties.preferredType, aMostly);
    EXPECT_EQ(oak.properties.prefferedGainPercent, 42);
    EXPECT_FALSE(oak.properties.unlocked);
    EXPECT_EQ(edited.Position(), edited.Size());

    // A count the stream cannot hold changes nothing.
    TMemoryStream bad;
    // Nine entries need 9 * 307 = 2763 bytes and only 614 follow. The count has to be checked
    // before the first entry is applied: wheat is stored as unlocked, so a late check would turn
    // the flag cleared below to true.
    bad.WriteInt32(9);
    bad.Write(s.Memory() + 4, s.Size() - 4);
    bad.SetPosition(0);
    wheat.properties.unlocked = false;
    EXPECT_THROW(PlantList->LoadPlantDataToStream(bad), EStreamError);
    EXPECT_FALSE(wheat.properties.unlocked);
}

} // namespace
} // namespace quorvane::fixtures
