/*
 * Pins the byte layout of the vehicle records: fills them with telling values, writes them to
 * memory streams and checks the total size and single bytes, then reads the largest one back.
 * Numbers are expected lowest byte first.
 */
#include "game/VehicleFixture.h"

#include "core/rtl/Streams.h"

#include <cstring>

namespace quorvane::testing {
namespace {

TEST(VehicleRecord, FieldsSitAtTheirOffsets)
{
    tVehicleProperties r;
    r.Fstatus = vsWorking;
    r.FvehicleType = sbVehicles_Sprayer;
    r.Fdirection = 3;
    r.wayPointMapCoordinate = {7, 8, 2};
    r.vehicleName = "[VEHICLE X]";
    r.ID = 0x01020304;
    r.assignedToTerritoryID = 0x0A0B0C0D;
    r.efficiency = 0.85L;
    r.ownerType = otAIBought;
    r.isWorking = true;
    r.garageTypeReq = gtAir;
    r.command = fccHarvestMechanical;
    r.commandItemName = "[SPRAY Y]";
    TMemoryStream stream;
    WriteRecord(stream, r);
    // Fatal, since the indexes below would run past the end of a shorter stream.
    ASSERT_EQ(stream.Size(), kVehiclePropertiesSize);
    const std::vector<uint8_t>& b = stream.Bytes();
    EXPECT_EQ(b[0], vsWorking);
    EXPECT_EQ(b[1], sbVehicles_Sprayer);
    EXPECT_EQ(b[2], 3);
    EXPECT_EQ(b[4], 7);
    // The name's length comes before its text: [VEHICLE X] has 11 characters.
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
    // Exact equality needs the full long double stored; where that is wider than double, a trip
    // through double would change 0.85.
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
    // Three four-byte coordinates from offset 3 end at 14, so the direction follows at 15.
    EXPECT_EQ(actions.Bytes()[15], 2);
    EXPECT_EQ(actions.Bytes()[16], 1);
    // Nothing set above lands here, so 0xFF is the record's own default.
    EXPECT_EQ(actions.Bytes()[25], 0xFF);
    EXPECT_EQ(actions.Bytes()[29], 0x44);

    TMemoryStream queue;
    WriteRecord(queue, tVehicleActionsProperties{7, atIdle, 0x0102});
    ASSERT_EQ(queue.Size(), kVehicleActionsPropertiesSize);
    // The first number fills bytes 0 to 3, and the third starts at the odd offset 5 with no
    // padding.
    EXPECT_EQ(queue.Bytes()[4], atIdle);
    EXPECT_EQ(queue.Bytes()[5], 0x02);
    TMemoryStream list;
    WriteRecord(list, tVehicleListProperties{1, 2, 3});
    ASSERT_EQ(list.Size(), kVehicleListPropertiesSize);
    EXPECT_EQ(list.Bytes()[8], 3);
}

} // namespace
} // namespace quorvane::testing
