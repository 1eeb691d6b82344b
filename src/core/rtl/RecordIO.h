#pragma once

// One description of a raw record serves both directions. A record type provides
//
//     void Transfer(TRecordIO& io, tSomething& r)
//     {
//         io.At(0);   Transfer(io, r.money);        // Int32
//         io.At(4);   io.Padding(2);                 // reserved bytes: zeros out, skipped in
//         io.At(6);   Transfer(io, r.name);          // TFixedString<N>: N + 1 bytes
//         io.At(262); io.Pointer();                  // a reference: 4 zero bytes, rebuilt on load
//         io.At(266); TransferEnum(io, r.kind);      // an enum stored in one byte
//     }
//
// and WriteRecord / ReadRecord run it against a stream. `At` checks that the field really
// starts at the offset the format gives, so the layout is pinned by the description itself:
// a field added, dropped or resized throws at once in both directions.

#include <array>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <span>
#include <stdexcept>
#include <type_traits>

#include "core/rtl/FixedString.h"
#include "core/rtl/PackedString.h"
#include "core/rtl/Streams.h"

namespace quorvane {

class TRecordIO {
public:
    enum class TDirection { dRead, dWrite };

    TRecordIO(TStream& stream, TDirection direction);
    // A stream known to be in memory needs no look at its kind.
    TRecordIO(TMemoryStream& stream, TDirection direction) : FStream(stream), FMemory(&stream), FDirection(direction) {}
    // Writes into room of the stream claimed whole beforehand (TMemoryStream::Claim): each field
    // is one copy into memory, with nothing of the stream to look at or keep up.
    TRecordIO(TMemoryStream& stream, std::span<std::uint8_t> room)
        : FStream(stream), FMemory(&stream), FRoom(room.data()), FRoomSize(static_cast<std::int64_t>(room.size())),
          FDirection(TDirection::dWrite)
    {
    }
    // Reads from bytes of the stream taken whole beforehand (TMemoryStream::ReadInPlace): each
    // field is one copy out of memory, the stream's length checked once for the whole record.
    TRecordIO(TMemoryStream& stream, std::span<const std::uint8_t> room)
        : FStream(stream), FMemory(&stream), FRoom(const_cast<std::uint8_t*>(room.data())),
          FRoomSize(static_cast<std::int64_t>(room.size())), FDirection(TDirection::dRead)
    {
    }

    bool Reading() const { return FDirection == TDirection::dRead; }
    bool Writing() const { return FDirection == TDirection::dWrite; }
    TStream& Stream() { return FStream; }

    // Moves count bytes between the stream and memory. A short read throws EStreamError. Kept in
    // line with its callers, where the count is a constant: a record read by the thousand is then
    // a few moves a field.
    [[gnu::always_inline]] void Bytes(void* data, std::size_t count)
    {
        if (FRoom) [[likely]] {
            RoomBytes(data, count);
            return;
        }
        StreamBytes(data, count);
    }
    // Reserved bytes: written as zeros, skipped (but required to be there) on reading.
    void Padding(std::size_t count);
    // A reference a record holds: written as 4 zero bytes; reading skips them, the caller
    // rebuilds the reference.
    void Pointer() { Padding(4); }
    // Offset of the next field from where this record began.
    std::int64_t Offset() const { return FOffset; }
    // Throws std::logic_error when the next field does not start at expected: a description
    // that drifted from its format is a programming error, never a bad file.
    void At(std::int64_t expected) const
    {
        if (FOffset != expected) [[unlikely]]
            ThrowMisplaced(expected);
    }

    // Starts a new record at the stream's current place (offsets count from here).
    void BeginRecord() { FOffset = 0; }

private:
    // A field of the room, of a size the caller mostly knows when compiling: one copy.
    [[gnu::always_inline]] void RoomBytes(void* data, std::size_t count)
    {
        const auto n = static_cast<std::int64_t>(count);
        if (n > FRoomSize - FOffset) [[unlikely]]
            ThrowBeyondRoom(n);
        if (Reading())
            std::memcpy(data, FRoom + FOffset, count);
        else
            std::memcpy(FRoom + FOffset, data, count);
        FOffset += n;
    }
    void StreamBytes(void* data, std::size_t count);
    [[noreturn]] void ThrowMisplaced(std::int64_t expected) const;
    [[noreturn]] void ThrowBeyondRoom(std::int64_t count) const;

    TStream& FStream;
    TMemoryStream* FMemory; // FStream when it is a memory stream: its fields move without virtual calls
    // The claimed room, or the bytes taken to read from (never written through), when there is one.
    std::uint8_t* FRoom = nullptr;
    std::int64_t FRoomSize = 0;
    TDirection FDirection;
    std::int64_t FOffset = 0;
};

// Little-endian integers and IEEE reals of every width the formats use.
template <typename T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
         !std::is_same_v<T, long double>) void Transfer(TRecordIO& io, T& value)
{
    static_assert(std::endian::native == std::endian::little, "the raw formats are little-endian");
    io.Bytes(&value, sizeof(T));
}

// A Boolean is one byte; any non-zero byte reads as true.
inline void Transfer(TRecordIO& io, bool& value)
{
    std::uint8_t raw = value ? 1 : 0;
    io.Bytes(&raw, 1);
    if (io.Reading()) {
        value = raw != 0;
    }
}
// A Boolean of a saved record: 0 or 1, anything else marks a corrupt file.
inline void TransferFlag(TRecordIO& io, bool& value)
{
    std::uint8_t raw = value ? 1 : 0;
    io.Bytes(&raw, 1);
    if (io.Reading()) {
        if (raw > 1) {
            throw EStreamError("saved flag " + std::to_string(raw) + " is neither 0 nor 1");
        }
        value = raw == 1;
    }
}
// The 10-byte real (x87 extended layout), converted portably.
void Transfer(TRecordIO& io, long double& value);

template <std::size_t N>
void Transfer(TRecordIO& io, TFixedString<N>& value)
{
    io.Bytes(value.Bytes().data(), TFixedString<N>::kByteSize);
}

template <std::size_t N>
void Transfer(TRecordIO& io, TPackedString<N>& value)
{
    if (io.Reading()) {
        typename TPackedString<N>::tBlock block{};
        io.Bytes(block.data(), block.size());
        value.SetBlock(block);
    } else {
        typename TPackedString<N>::tBlock block = value.Block();
        io.Bytes(block.data(), block.size());
    }
}

template <std::size_t N>
void Transfer(TRecordIO& io, std::array<std::uint8_t, N>& bytes)
{
    io.Bytes(bytes.data(), N);
}

template <typename T, std::size_t N>
void Transfer(TRecordIO& io, std::array<T, N>& items)
{
    for (T& item : items) {
        Transfer(io, item);
    }
}

// An enum stored in Width bytes (1 unless the format says otherwise). Range checks belong to
// the record's reader, which knows which values are valid.
template <std::size_t Width = 1, typename E>
requires std::is_enum_v<E>
void TransferEnum(TRecordIO& io, E& value)
{
    static_assert(Width == 1 || Width == 2 || Width == 4);
    using Stored =
        std::conditional_t<Width == 1, std::uint8_t, std::conditional_t<Width == 2, std::uint16_t, std::uint32_t>>;
    Stored raw = static_cast<Stored>(value);
    Transfer(io, raw);
    if (io.Reading()) {
        value = static_cast<E>(raw);
    }
}

// A number held in a wider or narrower field than its C++ type (a Byte field read into an int).
template <typename Stored, typename T>
void TransferAs(TRecordIO& io, T& value)
{
    Stored raw = static_cast<Stored>(value);
    Transfer(io, raw);
    if (io.Reading()) {
        value = static_cast<T>(raw);
    }
}

// Writes a record through its Transfer description. The record is not changed: writing only
// reads each field.
template <typename R, std::derived_from<TStream> S>
void WriteRecord(S& stream, const R& record)
{
    TRecordIO io(stream, TRecordIO::TDirection::dWrite);
    Transfer(io, const_cast<R&>(record));
}

// The same for a record of a known size (the offset its description ends at), written straight
// into memory claimed for it at the stream's position: the way for records written by the
// thousand. A description that ends elsewhere throws std::logic_error.
template <typename R>
void WriteRecordInto(TMemoryStream& stream, std::span<std::uint8_t> room, const R& record);

template <typename R>
void WriteRecord(TMemoryStream& stream, const R& record, std::int64_t size)
{
    WriteRecordInto(stream, stream.Claim(size), record);
}

// The same into room of the stream claimed earlier, as large as the record: a part of one claim
// for many records, which several threads may fill at once, each its own part.
template <typename R>
void WriteRecordInto(TMemoryStream& stream, std::span<std::uint8_t> room, const R& record)
{
    TRecordIO io(stream, room);
    Transfer(io, const_cast<R&>(record));
    io.At(static_cast<std::int64_t>(room.size()));
}

// Reads a record through its Transfer description into a value-initialised record.
template <typename R, std::derived_from<TStream> S>
R ReadRecord(S& stream)
{
    R record{};
    TRecordIO io(stream, TRecordIO::TDirection::dRead);
    Transfer(io, record);
    return record;
}

// Reads into an existing record, keeping what the description does not cover.
template <typename R, std::derived_from<TStream> S>
void ReadRecordInto(S& stream, R& record)
{
    TRecordIO io(stream, TRecordIO::TDirection::dRead);
    Transfer(io, record);
}

// The same out of bytes taken from the stream beforehand, as many as the record: the way for
// records read by the thousand. A description that ends elsewhere throws std::logic_error.
template <typename R>
void ReadRecordFrom(TMemoryStream& stream, std::span<const std::uint8_t> room, R& record)
{
    TRecordIO io(stream, room);
    Transfer(io, record);
    io.At(static_cast<std::int64_t>(room.size()));
}

} // namespace quorvane
