/*
 * Keeps a vehicle's action queue: a vector of actions, with actionPos in the properties marking
 * the current one. Both accessors treat a position outside the vector as no current action, so a
 * queue is run through once actionPos equals Count(). Saving and loading go record by record
 * through the two Transfer functions.
 */
#include "simulation/UActions.h"

#include "simulation/RecordChecks.h"

namespace quorvane {

void Transfer(TRecordIO& io, tActions& r)
{
    // The figures given to At are raw offsets: three single bytes end at 3, the 12-byte cell at
    // 15, direction and flag at 17, four Int32 at 33.
    io.At(0);
    TransferEnum(io, r.Action);
    TransferFlag(io, r.Started);
    TransferFlag(io, r.Finished);
    io.At(3);
    Transfer(io, r.MapCoord);
    io.At(15);
    Transfer(io, r.direction);
    TransferFlag(io, r.useGroundPassableValues);
    io.At(17);
    Transfer(io, r.OffsetX);
    Transfer(io, r.OffsetY);
    Transfer(io, r.AssignedVehicleID);
    Transfer(io, r.AssignedTerritoryID);
    io.At(kActionsSize);
}

void Transfer(TRecordIO& io, tVehicleActionsProperties& r)
{
    io.At(0);
    Transfer(io, r.itemID);
    TransferEnum(io, r.lastState);
    io.At(5);
    Transfer(io, r.actionPos);
    io.At(kVehicleActionsPropertiesSize);
}

tActions TVehicleActions::GetActualAction() const
{
    const std::int32_t pos = properties.actionPos;
    if (pos < 0 || pos >= Count())
        return tActions{};
    return actions[static_cast<std::size_t>(pos)];
}

// The pointer leads into the vector, so a later Add or ClearActionList can leave it dangling.
tActions* TVehicleActions::ActualAction()
{
    const std::int32_t pos = properties.actionPos;
    if (pos < 0 || pos >= Count())
        return nullptr;
    return &actions[static_cast<std::size_t>(pos)];
}

// Sets the flag alone; actionPos stays, so the finished action is still the current one
// afterwards.
void TVehicleActions::FinishActualAction()
{
    if (tActions* action = ActualAction())
        action->Finished = true;
}

// itemID and lastState keep their values; only the position goes back to 0.
void TVehicleActions::ClearActionList()
{
    actions.clear();
    properties.actionPos = 0;
}

void TVehicleActions::ToStream(TStream& stream) const
{
    WriteRecord(stream, properties);
    stream.WriteInt32(Count());
    for (const tActions& action : actions)
        WriteRecord(stream, action);
}

void TVehicleActions::FromStream(TStream& stream)
{
    const tVehicleActionsProperties read = ReadRecord<tVehicleActionsProperties>(stream);
    RequireInRange(read.lastState, 0, kLastActionType, "last action kind");
    const std::int32_t count = ReadRecordCount(stream, kActionsSize, "action queue");
    std::vector<tActions> list;
    list.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        list.push_back(ReadRecord<tActions>(stream));
        RequireInRange(list.back().Action, 0, kLastActionType, "action kind");
    }
    // A run-through queue stands at its end; anything past it is damage.
    RequireInRange(read.actionPos, 0, count, "action position");
    actions = std::move(list);
    properties = read;
}

} // namespace quorvane
