/*
 * Holds the slower paths of TRecordIO and the 10-byte real. Fields go either through the stream,
 * directly when it is a memory stream, or through a room claimed beforehand, where only FOffset
 * moves. Each path advances FOffset by the field's size, which is what At compares with the
 * format.
 */
#include "core/rtl/RecordIO.h"

#include <string>

namespace quorvane {

TRecordIO::TRecordIO(TStream& stream, TDirection direction)
    : FStream(stream), FMemory(dynamic_cast<TMemoryStream*>(&stream)), FDirection(direction)
{
}

void TRecordIO::StreamBytes(void* data, std::size_t count)
{
    const auto n = static_cast<std::int64_t>(count);
    if (FMemory) {
        if (Reading())
            FMemory->ReadExact(data, n);
        else
            FMemory->WriteExact(data, n);
    } else if (Reading()) {
        FStream.ReadBuffer(data, n);
    } else {
        FStream.WriteBuffer(data, n);
    }
    FOffset += n;
}

void TRecordIO::Padding(std::size_t count)
{
    const auto n = static_cast<std::int64_t>(count);
    if (FRoom) {
        // Compared with the room left before anything is touched, so a description that is too
        // long cannot write or skip past the room.
        if (n > FRoomSize - FOffset)
            ThrowBeyondRoom(n);
        if (Writing())
            std::memset(FRoom + FOffset, 0, count);
        FOffset += n;
        return;
    }
    // Reserved bytes are not looked at on reading, so whatever a file holds there is lost when the
    // record is written again.
    if (Reading()) {
        if (FStream.Remaining() < n) {
            throw EStreamError("record ends inside reserved bytes");
        }
        FStream.Seek(n, TSeekOrigin::soCurrent);
    } else {
        FStream.WriteZeros(n);
    }
    FOffset += n;
}

void TRecordIO::ThrowMisplaced(std::int64_t expected) const
{
    throw std::logic_error("record field at offset " + std::to_string(FOffset) + ", expected " +
                           std::to_string(expected));
}

void TRecordIO::ThrowBeyondRoom(std::int64_t count) const
{
    throw std::logic_error("record field of " + std::to_string(count) + " bytes at offset " + std::to_string(FOffset) +
                           " runs past the record's " + std::to_string(FRoomSize) + " bytes");
}

void Transfer(TRecordIO& io, long double& value)
{
    std::uint8_t raw[10];
    if (io.Writing()) {
        ExtendedToBytes(value, raw);
    }
    io.Bytes(raw, sizeof raw);
    if (io.Reading()) {
        // Every real but zero and the denormals keeps its integer bit set; one without it is
        // not a number any writer of the format makes.
        const int exponent = (raw[8] | raw[9] << 8) & 0x7FFF;
        // The mask drops the sign bit from the exponent. 1.0 is stored with exponent 0x3FFF and
        // 0x80 in raw[7], so it passes.
        if (exponent != 0 && (raw[7] & 0x80) == 0) {
            throw EStreamError("saved 10-byte real lacks its integer bit");
        }
        value = ExtendedFromBytes(raw);
    }
}

} // namespace quorvane
