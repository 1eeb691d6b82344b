/*
 * Checks that a territory record lies at fixed byte offsets and reads back unchanged, that a
 * stored section of records either loads whole or is refused, and that the territory list and the
 * ground cells answer queries as expected. Sample supplies a filled record for the byte tests and
 * is the base that the damage cases spoil. The other tests make territories through Field, which
 * registers them in the global TerritoryList and hands back a reference. Streams are written,
 * rewound with SetPosition(0) and then read, since writing leaves the position at the end.
 */
#include "simulation/TerritoryFixture.h"

#include "core/rtl/Streams.h"
#include "simulation/UPlant.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace quorvane::fixtures {
namespace {

// The fractions used here, such as 61.25 and 87.5, are exact in binary, so the tests can compare
// them with plain equality. The two hexadecimal integers have four different bytes each, so a
// wrong offset or byte order shows up at once.
tTerritoryProperties Sample()
{
    tTerritoryProperties r;
    r.FterritoryOwner = otOwnBought;
    r.FTerritoryGrowState = gs_Ripen;
    r.FAverageSoilNutrientValue = 61.25L;
    r.FCollectedStars = 0x01020304;
    r.ID = 9;
    r.territoryPos = {3, 4, 0};
    r.territoryWidth = 5;
    r.territoryHeight = 6;
    r.price = 17;
    r.plantName = "[PLANT WHEAT]";
    r.sowDate = 41730.5;
    r.gainPercent = 87.5L;
    r.actStatusBarPercent = 0x0A0B0C0D;
    r.lastAITime = 41000.25;
    r.isFirsPlowing = true;
    return r;
}

TEST(TerritoryRecord, TakesItsBytesAtTheirOffsets)
{
    TMemoryStream stream;
    WriteRecord(stream, Sample());
    ASSERT_EQ(stream.Size(), kTerritoryPropertiesSize);
    const std::vector<uint8_t>& bytes = stream.Bytes();
    EXPECT_EQ(bytes[0], otOwnBought);
    EXPECT_EQ(bytes[1], gs_Ripen);
    // The low byte comes first: 0x01020304 fills bytes 33 to 36 as 04 03 02 01.
    EXPECT_EQ(bytes[33], 0x04);
    EXPECT_EQ(bytes[36], 0x01);
    // A name is stored as a length byte followed by its characters. "[PLANT WHEAT]" has 13 of
    // them, so byte 80 holds 13 and the text begins at 81.
    EXPECT_EQ(bytes[80], 13);
    EXPECT_EQ(bytes[81], '[');
    double sowDate = 0;
    // Copying the eight bytes out avoids reading a double through a pointer into a byte buffer,
    // which need not be aligned or typed for it.
    std::memcpy(&sowDate, bytes.data() + 592, 8);
    EXPECT_EQ(sowDate, 41730.5);
    EXPECT_EQ(bytes[684], 0x0D);
    EXPECT_EQ(bytes[687], 0x0A);
    EXPECT_EQ(bytes[689], 1);

    stream.SetPosition(0);
    const tTerritoryProperties back = ReadRecord<tTerritoryProperties>(stream);
    EXPECT_EQ(back.FAverageSoilNutrientValue, 61.25L);
    // The extra parentheses keep the commas inside the braces from being taken as macro argument
    // separators.
    EXPECT_EQ(back.territoryPos, (tMapCoordinate{3, 4, 0}));
    EXPECT_EQ(back.plantName.Str(), "[PLANT WHEAT]");
    EXPECT_EQ(back.gainPercent, 87.5L);
    EXPECT_EQ(back.lastAITime, 41000.25);
    EXPECT_EQ(back.Parent, nullptr);
    TMemoryStream again;
    WriteRecord(again, back);
    // Comparing the second writing byte for byte also covers the fields that have no check of
    // their own above.
    EXPECT_EQ(again.Bytes(), bytes);
}

using TerritorySection = TerritoryWorld;

// The suite name is an alias of TerritoryWorld, so gtest reports these tests as a group of their
// own while they share that fixture.
TEST_F(TerritorySection, RoundTripsTheListAndItsCounter)
{
    // The reference is read again after the second Field call, so a territory must keep its
    // address while the list grows.
    TTerritory& a = Field(1, 1, 4, 3, otOwnRented, 12);
    a.properties.gainPercent = 66;
    Field(8, 8, 2, 5, otAIBought);
    TMemoryStream stream;
    TerritoryList->ToStream(stream);
    // A section is a four-byte count, the records, and then the four-byte ID counter.
    EXPECT_EQ(stream.Size(), 4 + 2 * kTerritoryPropertiesSize + 4);

    const int32_t nextID = TerritoryList->ID;
    TTerritoryList loaded;
    stream.SetPosition(0);
    EXPECT_EQ(loaded.FromStream(stream), 2);
    ASSERT_EQ(loaded.Count(), 2);
    EXPECT_EQ(loaded.ID, nextID);
    const TTerritory* first = loaded.GetGround(0);
    // The parent pointer has no meaning in a stream; loading has to point it at the newly made
    // territory.
    EXPECT_EQ(first->properties.Parent, first);
    EXPECT_EQ(first->properties.ID, a.properties.ID);
    EXPECT_EQ(first->properties.gainPercent, 66);
    EXPECT_EQ(first->properties.price, 12);
    EXPECT_EQ(loaded.GetGround(1)->properties.territoryOwner(), otAIBought);
}

TEST_F(TerritorySection, RefusesADamagedSectionBeforeMakingATerritory)
{
    // Damage is applied after the first record is written, so the second one alone is bad. A
    // reader that made territories as it went would already have made one by then.
    const auto section = [](const std::function<void(tTerritoryProperties&)>& damage, int32_t count = 2) {
        TMemoryStream stream;
        stream.WriteInt32(count);
        tTerritoryProperties good = Sample();
        WriteRecord(stream, good);
        damage(good);
        WriteRecord(stream, good);
        stream.WriteInt32(20);
        stream.SetPosition(0);
        return stream;
    };
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void(tTerritoryProperties&)> damage;
        int32_t count;
    };
    const std::vector<Case> cases = {
        {"count beyond the stream", [](tTerritoryProperties&) {}, 3},
        {"negative count", [](tTerritoryProperties&) {}, -1},
        {"owner", [](tTerritoryProperties& r) { r.FterritoryOwner = static_cast<tOwnerType>(5); }, 2},
        {"state", [](tTerritoryProperties& r) { r.FTerritoryGrowState = static_cast<tGrowState>(15); }, 2},
        {"previous state", [](tTerritoryProperties& r) { r.territoryGrowStatePrevious = static_cast<tGrowState>(99); },
         2},
        {"button", [](tTerritoryProperties& r) { r.FTerritoryButtonState = static_cast<tTerritoryButtonState>(14); },
         2},
        {"off the map",
         [](tTerritoryProperties& r) {
             r.territoryPos = {18, 0, 0};
         },
         2},
        {"negative corner",
         [](tTerritoryProperties& r) {
             r.territoryPos = {-1, 0, 0};
         },
         2},
        {"empty", [](tTerritoryProperties& r) { r.territoryWidth = 0; }, 2},
        {"huge", [](tTerritoryProperties& r) { r.territoryHeight = std::numeric_limits<int32_t>::max(); }, 2},
        {"not a number", [nan](tTerritoryProperties& r) { r.gainPercent = nan; }, 2},
        {"infinite soil", [](tTerritoryProperties& r) { r.FAverageSoilRainValue = HUGE_VALL; }, 2},
        {"date", [](tTerritoryProperties& r) { r.fertilizedLast = std::numeric_limits<double>::infinity(); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A territory is put in the list before each load, so the count of 0 afterwards shows that
        // a failed load leaves neither old nor half-read entries.
        Field(0, 0, 2, 2);
        TMemoryStream stream = section(c.damage, c.count);
        EXPECT_THROW(TerritoryList->FromStream(stream), EStreamError);
        EXPECT_EQ(TerritoryList->Count(), 0);
    }
    // The same builder without damage must load, which proves that the refusals above come from
    // the damage. Both records carry ID 9, and that is accepted.
    TMemoryStream fine = section([](tTerritoryProperties&) {});
    EXPECT_EQ(TerritoryList->FromStream(fine), 2);
}

using TerritoryListQueries = TerritoryWorld;

// The fields cover cells 0 to 3 and 2 to 5 on both axes, so 3, 3 lies in both.
TEST_F(TerritoryListQueries, OverlappingFieldsAnswerFirstForIDAndLastForOwner)
{
    TTerritory& a = Field(0, 0, 4, 4, otOwnRented);
    Field(2, 2, 4, 4, otAIRented);
    EXPECT_EQ(TerritoryList->GetIDFromCoordinate(3, 3), a.properties.ID);
    EXPECT_EQ(TerritoryList->GetOwnerTypeFromMapPos(3, 3), otAIRented);
    EXPECT_EQ(TerritoryList->GetIDFromCoordinate(10, 10), -1);
    EXPECT_EQ(TerritoryList->GetOwnerTypeFromMapPos(10, 10), otNobody);
    // With true passed, the AI's field is left out: one field counts, and its size is 4 * 4 = 16
    // cells.
    EXPECT_EQ(TerritoryList->GetCntByOwner(true), 1);
    EXPECT_EQ(TerritoryList->GetSumOfTerritoriesSize(true), 16);
    EXPECT_EQ(GroundAt(3, 3)->properties.assignedToTerritory, a.properties.ID + 1);
    EXPECT_EQ(TerritoryOwnerOfGroundCell(*GroundAt(1, 1)), otOwnRented);
    EXPECT_EQ(TerritoryOwnerOfGroundCell(*GroundAt(12, 12)), otNobody);
}

TEST_F(TerritoryListQueries, ANewFieldTakesTheAverageSoilAndTheCountrysSunshine)
{
    // This must precede Field, which averages the soil on creation. The 90 and three cells of 50
    // give 240 / 4 = 60, and that average is then written back to the cells, turning the 90 into
    // 60.
    GroundAt(0, 0)->properties.groundProperties[0] = 90;
    TTerritory& t = Field(0, 0, 2, 2);
    EXPECT_EQ(t.properties.AverageSoilNutrientValue(), 60);
    EXPECT_EQ(t.properties.AverageSoilRainValue(), 40);
    EXPECT_EQ(t.properties.AverageSoilSunValue(), 30);
    EXPECT_EQ(GroundAt(0, 0)->properties.groundProperties[0], 60);
    EXPECT_TRUE(t.properties.isOrganic);
    EXPECT_EQ(t.properties.productStorageIndex, -1);
    EXPECT_EQ(YearOf(t.properties.fertilizedLast), 100);
}

TEST_F(TerritoryListQueries, AResetKeepsTheFrostCounter)
{
    TTerritory& t = Field(0, 0, 2, 2);
    // Both counters start at the same 5, so the check shows that the reset clears one and leaves
    // the other.
    t.properties.isForstMsgVisibilityCounter = 5;
    t.properties.isBurntMsgVisibilityCounter = 5;
    t.properties.isFrost = true;
    t.properties.sumOfCost = 30;
    t.TerritoryReset(false, false);
    EXPECT_EQ(t.properties.isForstMsgVisibilityCounter, 5);
    EXPECT_EQ(t.properties.isBurntMsgVisibilityCounter, 0);
    EXPECT_FALSE(t.properties.isFrost);
    EXPECT_TRUE(t.properties.isFrostRead);
    EXPECT_EQ(t.properties.sumOfCost, 0);
}

TEST_F(TerritoryListQueries, GivingBackAFieldReturnsItsGround)
{
    const tPlantData& plant = Crop("RYE", {0, 0, 5, 10, 10, 10, 10, 10});
    // A pointer variable is needed because RemoveTerritory sets the caller's pointer to null.
    TTerritory* t = &Field(0, 0, 2, 2);
    SowField(*t, plant);
    // Without this the later checks for -1 would also pass if the sowing had never reached the
    // cell.
    ASSERT_NE(GroundAt(1, 1)->properties.assignedToPlant, -1);
    // The ground is given back first, while t still points at the territory.
    t->InitializeGroundForTerritory(true);
    TerritoryList->RemoveTerritory(t);
    EXPECT_EQ(t, nullptr);
    EXPECT_EQ(TerritoryList->Count(), 0);
    EXPECT_EQ(GroundAt(1, 1)->properties.assignedToTerritory, -1);
    EXPECT_EQ(GroundAt(1, 1)->properties.assignedToPlant, -1);
    EXPECT_EQ(PlantAt(1, 1), nullptr);
    EXPECT_EQ(GroundAt(1, 1)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(1, 1)->baseProperties.offsetZ, 0);
}

} // namespace
} // namespace quorvane::fixtures
