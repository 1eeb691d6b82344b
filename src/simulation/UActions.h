#pragma once

// The action queue of a vehicle or farm worker: what it does next, one action after another.
//
// tActions, 33 bytes raw:
//     0 Action (Byte)   1 Started   2 Finished   3 MapCoord (12)   15 direction (Byte)
//    16 useGroundPassableValues   17 OffsetX, 21 OffsetY, 25 AssignedVehicleID,
//    29 AssignedTerritoryID (Int32)
// tVehicleActionsProperties, 9 bytes raw: 0 itemID (Int32), 4 lastState (Byte), 5 actionPos (Int32).
// The queue in a saved game: the 9-byte properties, an Int32 count n and n actions.

#include "core/UGameVariables.h"
#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"

#include <cstdint>
#include <vector>

namespace quorvane {

enum tActionType : std::uint8_t {
    atNone,
    atShow,
    atHide,
    atSetDirectionTo,
    atSpawnToNearestGarage,
    atWaitUntilEngineStart,
    atSetDestiantionToNearestGarage,
    atDestinationSet,
    atIdle,
    atSetNewMapPos,
    atGoToWaypoint,
    atStop,
    atParkToGarage,
    atUseWorkingImage,
    atUseNormalImage,
    atSetBusy,
    atClrBusy,
    atEndWork,
    atPutProductToStorage
};
inline constexpr std::uint8_t kLastActionType = atPutProductToStorage;

struct tActions {
    tActionType Action = atNone;
    bool Started = false;
    bool Finished = false;
    tMapCoordinate MapCoord = kNoCell;
    std::uint8_t direction = 0;
    bool useGroundPassableValues = false;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    std::int32_t AssignedVehicleID = -1;
    std::int32_t AssignedTerritoryID = -1;
};

inline constexpr std::int64_t kActionsSize = 33;

struct tVehicleActionsProperties {
    std::int32_t itemID = -1;
    tActionType lastState = atNone;
    std::int32_t actionPos = 0;
};

inline constexpr std::int64_t kVehicleActionsPropertiesSize = 9;

void Transfer(TRecordIO& io, tActions& r);
void Transfer(TRecordIO& io, tVehicleActionsProperties& r);

class TVehicleActions {
public:
    // The current action, or one of kind atNone when the queue is empty or run through.
    tActions GetActualAction() const;
    tActions* ActualAction();
    void FinishActualAction();
    void ClearActionList();
    void Add(const tActions& action) { actions.push_back(action); }
    std::int32_t Count() const { return static_cast<std::int32_t>(actions.size()); }

    void ToStream(TStream& stream) const;
    // Reads and checks the whole queue before it replaces this one: a count beyond the stream,
    // an action kind out of range or a position beyond the queue throws EStreamError and leaves
    // the queue as it was.
    void FromStream(TStream& stream);

    std::vector<tActions> actions;
    tVehicleActionsProperties properties;
};

} // namespace quorvane
