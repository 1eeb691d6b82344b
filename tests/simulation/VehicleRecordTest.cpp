/*
 * Guards the saved form of vehicles, both the place of each value in the bytes and the behaviour
 * of a list that is read back. The first test writes single records and looks at fixed offsets, so
 * moving a field breaks it even where writing and reading still agree with each other. The
 * VehicleSave tests share a plough saved in the middle of its trip. They reload it and compare its
 * further course, save it again and compare the bytes, or damage single values and expect the load
 * to fail without leaving anything behind.
 */
#include "simulation/VehicleFixture.h"

#include "core/rtl/Streams.h"

#include <cstring>

namespace quorvane::fixtures {
namespace {

TEST(VehicleRecord, FieldsSitAtTheirOffsets)
{
    tVehicleProperties r;
    r.Fstatus = vsWorking;
    r.FvehicleType = sbVehicles_Sprayer;
    r.Fdirection = 3;
    r.wayPointMapCoordinate = {7, 8, 2};
    r.vehicleName = "[VEHICLE X]";
    // The bytes of the number all differ, so a check of one byte also shows the byte order: the
    // lowest, 0x04, comes first.
    r.ID = 0x01020304;
    r.assignedToTerritoryID = 0x0A0B0C0D;
    // Written as a long double and compared exactly after reading, so storing it with less
    // precision would fail where long double is wider than double.
    r.efficiency = 0.85L;
    r.ownerType = otAIBought;
    r.isWorking = true;
    r.garageTypeReq = gtAir;
    r.command = fccHarvestMechanical;
    r.commandItemName = "[SPRAY Y]";
    TMemoryStream stream;
    WriteRecord(stream, r);
    ASSERT_EQ(stream.Size(), kVehiclePropertiesSize);
    const std::vector<uint8_t>& b = stream.Bytes();
    EXPECT_EQ(b[0], vsWorking);
    EXPECT_EQ(b[1], sbVehicles_Sprayer);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[4], 7);
    // Strings are stored with their length in front: [VEHICLE X] has 11 characters. The ID follows
    // at 276, which is 20 plus one length byte and 255 bytes of text. In the same way the 9 at
    // offset 341 is the length of [SPRAY Y].
    EXPECT_EQ(b[20], 11);
    EXPECT_EQ(b[276], 0x04);
    EXPECT_EQ(b[281], 0x0D);
    EXPECT_EQ(b[327], otAIBought);
    EXPECT_EQ(b[329], 1);
    EXPECT_EQ(b[331], gtAir);
    EXPECT_EQ(b[340], fccHarvestMechanical);
    EXPECT_EQ(b[341], 9);
    stream.SetPosition(0);
    const tVehicleProperties back = ReadRecord<tVehicleProperties>(stream);
    EXPECT_EQ(back.efficiency, 0.85L);
    EXPECT_EQ(back.commandItemName.Str(), "[SPRAY Y]");
    EXPECT_EQ(back.Parent, nullptr);

    tActions a;
    a.Action = atDestinationSet;
    a.MapCoord = {5, 6, 1};
    a.direction = 2;
    a.useGroundPassableValues = true;
    a.AssignedTerritoryID = 0x11223344;
    TMemoryStream actions;
    WriteRecord(actions, a);
    ASSERT_EQ(actions.Size(), kActionsSize);
    EXPECT_EQ(actions.Bytes()[0], atDestinationSet);
    EXPECT_EQ(actions.Bytes()[3], 5);
    // The coordinate starts at 3 and takes three numbers of four bytes, so the direction follows
    // at 3 + 12 = 15, without padding.
    EXPECT_EQ(actions.Bytes()[15], 2);
    EXPECT_EQ(actions.Bytes()[16], 1);
    // Nothing above sets this byte; it shows that a default of 0xFF is written out as well.
    EXPECT_EQ(actions.Bytes()[25], 0xFF);
    EXPECT_EQ(actions.Bytes()[29], 0x44);

    TMemoryStream queue;
    WriteRecord(queue, tVehicleActionsProperties{7, atIdle, 0x0102});
    ASSERT_EQ(queue.Size(), kVehicleActionsPropertiesSize);
    EXPECT_EQ(queue.Bytes()[4], atIdle);
    // The number after the one-byte action kind begins at the odd offset 5, so the record is
    // packed. VehicleSave patches the action position at this same offset.
    EXPECT_EQ(queue.Bytes()[5], 0x02);
    TMemoryStream list;
    WriteRecord(list, tVehicleListProperties{1, 2, 3});
    ASSERT_EQ(list.Size(), kVehicleListPropertiesSize);
    EXPECT_EQ(list.Bytes()[8], 3);
}

} // namespace
} // namespace quorvane::fixtures

namespace quorvane::fixtures {
namespace {

// Holds a bought plough with a garage to return to, so it parks at the end of its job and stays in
// the list, unlike a rented one.
class VehicleSave : public VehicleWorld {
protected:
    void SetUp() override
    {
        VehicleWorld::SetUp();
        RoadAlongX(5, 8, 15);
        Garage({7, 7, 0});
        field = &Field(10, 10, 3, 3);
        TVehicle& plough = Buy(SmallPlough());
        ASSERT_EQ(Order(fccPlough, *field, plough), ecNone);
        for (int i = 0; i < 8; ++i)
            Tick();
        // Eight ticks must leave the plough with a trip under way, or the stream would hold no way
        // points for the tests to check. A failed assertion here keeps the test body from running.
        ASSERT_NE(plough.wayPoints(), nullptr);
        VehicleList->ToStream(saved);
    }

    // Positions are compared exactly, without tolerance: a reloaded vehicle has to repeat the same
    // floating-point steps.
    struct tStep {
        tMapCoordinate pos;
        float x, y;
        tVehicleStatus status;
        bool working;
        bool operator==(const tStep& o) const
        {
            return pos == o.pos && x == o.x && y == o.y && status == o.status && working == o.working;
        }
    };
    // Records one step per check of the condition, so two runs are equal only if they also take
    // the same number of ticks.
    std::vector<tStep> RunToTheEnd()
    {
        std::vector<tStep> steps;
        TVehicle& v = *VehicleList->GetVehicle(0);
        TickUntil([&] {
            steps.push_back({v.baseProperties.mapPos, v.X(), v.Y(), v.status(), v.vehicleProperties.isWorking});
            return v.status() == vsInGarage && v.vehicleActions.Count() == 0;
        });
        return steps;
    }
    // Clear alone is not enough, as the old vehicles go away in Pass. The stream is rewound
    // because writing or an earlier read leaves its position elsewhere.
    void Reload(TMemoryStream& stream)
    {
        VehicleList->Clear();
        Pass();
        stream.SetPosition(0);
        VehicleList->FromStream(stream);
    }
    // Loading fails with nothing of the section left behind.
    void ExpectRefused(TMemoryStream& stream)
    {
        VehicleList->Clear();
        Pass();
        // Level 1 and level 0 are both counted because loading puts objects on both, the way
        // points on level 0. The counts are taken after the old vehicles are gone and compared
        // after another Pass, so anything left by the failed load shows as a difference.
        const int32_t sprites = MissionData->SpriteEngineOfLevel[1]->Count();
        const int32_t points = MissionData->SpriteEngineOfLevel[0]->Count();
        const int32_t counter = VehicleList->properties.ID;
        stream.SetPosition(0);
        EXPECT_THROW(VehicleList->FromStream(stream), EStreamError);
        Pass();
        EXPECT_EQ(VehicleList->Count(), 0);
        EXPECT_EQ(VehicleList->properties.ID, counter);
        EXPECT_EQ(MissionData->SpriteEngineOfLevel[1]->Count(), sprites);
        EXPECT_EQ(MissionData->SpriteEngineOfLevel[0]->Count(), points);
    }
    // Works on a copy, so the saved stream stays intact for the next case. With a width of 1 only
    // the first byte of the value in memory is written.
    static std::vector<uint8_t> Patched(const TMemoryStream& source, int64_t offset, int32_t value, int width)
    {
        std::vector<uint8_t> bytes = source.Bytes();
        std::memcpy(bytes.data() + offset, &value, static_cast<size_t>(width));
        return bytes;
    }

    TTerritory* field = nullptr;
    TMemoryStream saved;
    // The first vehicle's records: its sprite and element, the properties, then the queue.
    static constexpr int64_t kVehicle = kVehicleListPropertiesSize + 4;
    static constexpr int64_t kProperties = kVehicle + kSpritePartSize + kMapElementPropertiesSize;
    static constexpr int64_t kQueue = kProperties + kVehiclePropertiesSize;
};

TEST_F(VehicleSave, AVehicleSavedMidTripEndsAsOneNeverSaved)
{
    // The first run continues from the very state that SetUp saved, so it is the measure for the
    // run after the reload.
    const std::vector<tStep> straight = RunToTheEnd();
    const std::string fieldImage = GroundAt(12, 12)->properties.baseImgName.Str();
    Reload(saved);
    ASSERT_EQ(VehicleList->Count(), 1);
    // The counter as saved: the vehicle made at load takes its saved ID.
    EXPECT_EQ(VehicleList->properties.ID, 1);
    EXPECT_EQ(RunToTheEnd(), straight);
    EXPECT_EQ(GroundAt(12, 12)->properties.baseImgName, fieldImage);
}

// The trip under way stands off the engines until saved, and on them once read: it saves the same.
TEST_F(VehicleSave, ATripReadBackSavesAsItWasSaved)
{
    // This reference ends with the vehicle in Reload, so the trip is fetched anew afterwards.
    const TWayPointList& trip = *VehicleList->GetVehicle(0)->wayPoints();
    ASSERT_GT(trip.Count(), 1);
    EXPECT_EQ(trip.Items(0)->Engine(), nullptr);
    Reload(saved);
    EXPECT_EQ(VehicleList->GetVehicle(0)->wayPoints()->Items(0)->Engine(), MissionData->SpriteEngineOfLevel[0].get());
    TMemoryStream again;
    VehicleList->ToStream(again);
    EXPECT_EQ(again.Bytes(), saved.Bytes());
}

TEST_F(VehicleSave, ReadingKeepsTheCounterAndSortsTheComputerFarmersOut)
{
    tCommand command;
    command.itemName = VehicleDataList[0]->vehicleName;
    VehicleList->AddNewVehicle(command, *VehicleDataList[0], otAIRented);
    // The new vehicle begins in the player's list and is handed to the computer farmers' list
    // before that one is saved. The target is not cleared before reading and must still hold one
    // vehicle afterwards, not two.
    VehicleList->GetVehicle(1)->SetinList(&VehicleListAI->Items());
    const int32_t next = VehicleList->properties.ID;
    TMemoryStream theirs;
    VehicleListAI->ToStream(theirs);
    theirs.SetPosition(0);
    VehicleListAI->FromStream(theirs);
    EXPECT_EQ(VehicleList->Count(), 1);
    ASSERT_EQ(VehicleListAI->Count(), 1);
    EXPECT_EQ(VehicleListAI->GetVehicle(0)->vehicleProperties.ownerType, otAIRented);
    // Its vehicle, made with the player's counter, takes its saved ID: the counter stays.
    EXPECT_EQ(VehicleList->properties.ID, next);
}

TEST_F(VehicleSave, HostileRecordsFailCleanly)
{
    const int32_t actions = VehicleList->GetVehicle(0)->vehicleActions.Count();
    // Skips the queue's properties, the action count of four bytes and all the actions, which
    // gives the start of the trip. It has to be computed because the number of queued actions
    // depends on how far the plough has come.
    const int64_t trip = kQueue + kVehicleActionsPropertiesSize + 4 + actions * kActionsSize;
    struct tCase {
        const char* what;
        int64_t offset;
        int32_t value;
        int width;
    };
    // Each row spoils one value and leaves the rest valid, so a refusal can be traced to that
    // value. Several lie just past the permitted range, such as direction 4, where 3 is the
    // highest, or an action position one beyond the count.
    for (const tCase& c :
         {tCase{"count beyond the stream", kVehicleListPropertiesSize, 1000, 4},
          tCase{"negative count", kVehicleListPropertiesSize, -1, 4}, tCase{"status", kProperties, 9, 1},
          tCase{"owner", kProperties + 327, 7, 1}, tCase{"direction", kProperties + 2, 4, 1},
          tCase{"action kind", kQueue + kVehicleActionsPropertiesSize + 4, 40, 1},
          tCase{"action position", kQueue + 5, actions + 1, 4},
          tCase{"action count", kQueue + kVehicleActionsPropertiesSize, 1 << 30, 4},
          tCase{"way point engine", trip + 4, 2, 4}}) {
        SCOPED_TRACE(c.what);
        TMemoryStream bad(Patched(saved, c.offset, c.value, c.width));
        ExpectRefused(bad);
    }
    // Here all values are right but the last three bytes are absent, so the failure comes only at
    // the end, after the vehicle has already been partly built.
    TMemoryStream cut;
    cut.WriteBuffer(saved.Bytes().data(), saved.Size() - 3);
    ExpectRefused(cut);
}

} // namespace
} // namespace quorvane::fixtures
