/*
 * Builds, stores and reloads the running game's log as an Int32 count followed by fixed-size
 * records. Transfer walks the fields for reading and writing alike, so both directions share one
 * layout. A load parses its whole section into a separate list before LogMessages grows, so a
 * throw leaves the log as it was.
 */
#include "simulation/ULogMessages.h"

#include "core/rtl/Streams.h"
#include "simulation/GameView.h"
#include "simulation/GameWorld.h"

#include <utility>

namespace quorvane {

namespace {

constexpr const char* kLogIcon = "log_info_32x32";

} // namespace

void Transfer(TRecordIO& io, tLogMessage& m)
{
    io.At(0);
    Transfer(io, m.dateTime);
    io.At(8);
    TransferEnum(io, m.logMessageType);
    io.At(9);
    Transfer(io, m.logImgName);
    io.At(265);
    Transfer(io, m.logImagePattIdx);
    io.At(269);
    Transfer(io, m.logMessageStr);
    io.At(525);
    TransferEnum(io, m.assignedObjectType);
    io.At(526);
    Transfer(io, m.assignedObjectID);
    io.At(kLogMessageSize);
}

void AddLogMessage(tLogMessageType type, const std::string& text, tObjectType objectType, std::int32_t objectID)
{
    tLogMessage message;
    message.dateTime = GameState.gameDate;
    message.logMessageType = type;
    message.logImgName = kLogIcon;
    message.logMessageStr = text;
    message.assignedObjectType = objectType;
    message.assignedObjectID = objectID;
    LogMessages.push_back(std::move(message));
    // The view gets the stored element itself, so the reference holds only until the list next
    // changes.
    GameView().LogMessageAdded(LogMessages.back());
}

std::vector<tLogMessage> ReadLogMessageSection(TStream& Stream)
{
    const std::int32_t count = Stream.ReadInt32();
    // Dividing the bytes left also bounds the reserve below: 1059 bytes hold one whole record of
    // 530, so a count of 2 is refused.
    if (count < 0 || count > Stream.Remaining() / kLogMessageSize)
        throw EStreamError("the message log's count is beyond the saved game");
    std::vector<tLogMessage> messages;
    messages.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        tLogMessage m = ReadRecord<tLogMessage>(Stream);
        if (m.logMessageType > lmtError)
            m.logMessageType = lmtInfo;
        if (m.assignedObjectType > otBuilding)
            m.assignedObjectType = otNone;
        messages.push_back(m);
    }
    return messages;
}

void WriteLogMessageSection(TStream& Stream, const std::vector<tLogMessage>& Messages)
{
    Stream.WriteInt32(static_cast<std::int32_t>(Messages.size()));
    for (const tLogMessage& m : Messages)
        WriteRecord(Stream, m);
}

void SaveLogMessages(TStream& Stream)
{
    WriteLogMessageSection(Stream, LogMessages);
}

std::int32_t LoadLogMessages(TStream& Stream)
{
    const std::vector<tLogMessage> read = ReadLogMessageSection(Stream);
    // Earlier messages keep their places in front, which lets KeepLogMessages undo this with the
    // old count.
    LogMessages.insert(LogMessages.end(), read.begin(), read.end());
    GameView().LogMessagesChanged();
    return static_cast<std::int32_t>(read.size());
}

void KeepLogMessages(std::size_t count)
{
    // Without this, resize would pad a shorter log with default messages.
    if (count >= LogMessages.size())
        return;
    LogMessages.resize(count);
    GameView().LogMessagesChanged();
}

void ReplaceLogMessages(std::vector<tLogMessage> messages)
{
    LogMessages = std::move(messages);
    GameView().LogMessagesChanged();
}

} // namespace quorvane
