#pragma once

// The message log of the running game: every message, oldest first, saved as the last section
// of a saved game. The world owns the list (simulation/GameWorld.h) and this unit alone writes
// it, with or without a HUD; the view is told of every change (GameView.h) and the HUD shows it.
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
#include <string>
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

// A message of the game date with the info icon appended to the log, and handed to the view;
// objectID -1 with otNone when it refers to nothing. Text beyond 255 characters is cut.
void AddLogMessage(tLogMessageType type, const std::string& text, tObjectType objectType, std::int32_t objectID);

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
// The log becomes the messages, as a load page gives back the log it put aside for a load that
// failed; the view shows the newest.
void ReplaceLogMessages(std::vector<tLogMessage> messages);

} // namespace quorvane
