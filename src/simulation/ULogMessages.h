#pragma once

// The message log of the running game: every message, oldest first, saved as the last section
// of a saved game. The world owns the list (simulation/GameWorld.h); the HUD shows it.
//
// tLogMessage, 530 bytes, saved raw (the layout of tWeatherWarningMessage; the texts are held
// packed, a log of decades would otherwise be mostly zero bytes):
//     0 dateTime (Double)          8 logMessageType (Byte)      9 logImgName (256)
//   265 logImagePattIdx (Int32)  269 logMessageStr (256)      525 assignedObjectType (Byte)
//   526 assignedObjectID (Int32)

#include "core/UGameVariables.h"
#include "core/rtl/FixedString.h"
#include "core/rtl/PackedString.h"
#include "core/rtl/RecordIO.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

class TStream;

struct tLogMessage {
    TDateTime dateTime = 0;
    tLogMessageType logMessageType = lmtInfo;
    PackedString logImgName;
    std::int32_t logImagePattIdx = 0;
    PackedString logMessageStr;
    tObjectType assignedObjectType = otNone;
    std::int32_t assignedObjectID = -1;
};
inline constexpr std::int64_t kLogMessageSize = 530;
void Transfer(TRecordIO& io, tLogMessage& m);

// What shows the log (the HUD's message log while it exists): told when a load added messages
// or a failed load dropped them again, after which it shows the newest.
class TLogMessagesView {
public:
    virtual void LogMessagesChanged() = 0;

protected:
    ~TLogMessagesView() = default;
};
// The view told from now on; nil for none. A view that goes unregisters itself.
void SetLogMessagesView(TLogMessagesView* view);
TLogMessagesView* LogMessagesView();

// The messages of a log section, read whole before any is kept: a count that is negative or
// larger than the bytes left can hold throws EStreamError with nothing read; a type byte
// beyond its enum reads as lmtInfo or otNone.
std::vector<tLogMessage> ReadLogMessageSection(TStream& Stream);
// The log section of the messages.
void WriteLogMessageSection(TStream& Stream, const std::vector<tLogMessage>& Messages);
// Section 19 of a saved game: LogMessages written, and read onto their end; the view then shows
// the newest. The count read.
void SaveLogMessages(TStream& Stream);
std::int32_t LoadLogMessages(TStream& Stream);
// Drops the messages after the first count, as a load that fails after its log section was read
// must not keep what it read; the view shows the newest again.
void KeepLogMessages(std::size_t count);

} // namespace quorvane
