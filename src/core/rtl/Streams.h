#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/rtl/FixedString.h"

namespace quorvane {

// Every stream failure: a read past the end, a short write, a file that cannot be opened.
class EStreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A byte stream with the little-endian reads and writes of the raw file formats.
class TStream {
public:
    virtual ~TStream() = default;

    // Raw transfers: they move as many bytes as they can and return that count.
    virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
    virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
    // Returns the new position. A position before the start throws; one past the end is allowed.
    virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
    virtual std::int64_t Size() const = 0;
    virtual void SetSize(std::int64_t newSize) = 0;

    std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(std::int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    std::int64_t Remaining() { return Size() - Position(); }

    // Whole transfers: fewer bytes than asked throws EStreamError.
    void ReadBuffer(void* buffer, std::int64_t count);
    void WriteBuffer(const void* buffer, std::int64_t count);
    // Copies count bytes from the source's position (count 0: the whole source from its start).
    std::int64_t CopyFrom(TStream& source, std::int64_t count);

    std::int8_t ReadInt8();
    std::uint8_t ReadUInt8();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    std::uint64_t ReadUInt64();
    float ReadSingle();
    double ReadDouble();
    // The 10-byte real of the raw records (x87 extended layout), converted portably.
    long double ReadExtended();
    // Any non-zero byte is true.
    bool ReadBool();
    template <std::size_t N>
    TFixedString<N> ReadShortString()
    {
        TFixedString<N> s;
        ReadBuffer(s.Bytes().data(), TFixedString<N>::kByteSize);
        return s;
    }
    FixedString ReadFixedString() { return ReadShortString<255>(); }
    FixedString50 ReadFixedString50() { return ReadShortString<50>(); }
    // A UInt16 byte count followed by that many UTF-8 bytes (the archive keys).
    std::string ReadUtf8String();

    void WriteInt8(std::int8_t v);
    void WriteUInt8(std::uint8_t v);
    void WriteInt16(std::int16_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteUInt32(std::uint32_t v);
    void WriteInt64(std::int64_t v);
    void WriteUInt64(std::uint64_t v);
    void WriteSingle(float v);
    void WriteDouble(double v);
    void WriteExtended(long double v);
    void WriteBool(bool v);
    template <std::size_t N>
    void WriteShortString(const TFixedString<N>& s)
    {
        WriteBuffer(s.Bytes().data(), TFixedString<N>::kByteSize);
    }
    void WriteFixedString(const FixedString& s) { WriteShortString(s); }
    void WriteFixedString50(const FixedString50& s) { WriteShortString(s); }
    // The value held to 0..255 or 0..65535 instead of cut to its low bits.
    void WriteUInt8Clamped(std::int64_t v);
    void WriteUInt16Clamped(std::int64_t v);
    // Stores at most 65535 bytes, or at most maxBytes when it is positive and smaller; the text
    // is cut at a UTF-8 character boundary so that it still decodes.
    void WriteUtf8String(std::string_view text, int maxBytes = 0);
    // Writes count zero bytes (reserved areas of the raw records).
    void WriteZeros(std::int64_t count);

protected:
    // The absolute position a seek asks for; before the start throws EStreamError.
    static std::int64_t SeekTarget(std::int64_t current, std::int64_t size, std::int64_t offset, TSeekOrigin origin);

private:
    std::uint64_t ReadLE(int bytes);
    void WriteLE(std::uint64_t v, int bytes);
};

// The 10-byte real conversions on their own, for code that holds raw bytes.
long double ExtendedFromBytes(const std::uint8_t bytes[10]);
void ExtendedToBytes(long double v, std::uint8_t bytes[10]);

// A growable stream in memory. The buffer may run past the content (Size) with zeros, so that the many
// small writes of a record each cost a copy and no growth of the buffer.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes)
        : FData(std::move(bytes)), FSize(static_cast<std::int64_t>(FData.size()))
    {
    }
    // An empty stream over room the caller has filled with zeros: writes within it grow nothing.
    static TMemoryStream OverZeros(std::vector<std::uint8_t> zeros)
    {
        TMemoryStream stream(std::move(zeros));
        stream.FSize = 0;
        return stream;
    }
    TMemoryStream(const TMemoryStream&) = default;
    TMemoryStream& operator=(const TMemoryStream&) = default;
    // A stream moved from is left empty, its size with it.
    TMemoryStream(TMemoryStream&& other) noexcept
        : FData(std::move(other.FData)), FSize(std::exchange(other.FSize, 0)),
          FPosition(std::exchange(other.FPosition, 0))
    {
        other.FData.clear();
    }
    TMemoryStream& operator=(TMemoryStream&& other) noexcept
    {
        if (this != &other) {
            FData = std::move(other.FData);
            other.FData.clear();
            FSize = std::exchange(other.FSize, 0);
            FPosition = std::exchange(other.FPosition, 0);
        }
        return *this;
    }

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() const override { return FSize; }
    void SetSize(std::int64_t newSize) override;
    // Takes over the bytes as the stream's whole content; the position stays where it was,
    // held to the new size.
    void Assign(std::vector<std::uint8_t> bytes);
    // Hands the bytes out, leaving the stream empty at position 0.
    std::vector<std::uint8_t> TakeBytes();

    std::uint8_t* Memory() { return FData.data(); }
    const std::uint8_t* Memory() const { return FData.data(); }
    // The content, exactly; the reference holds until the next write, which may grow the buffer.
    const std::vector<std::uint8_t>& Bytes() const
    {
        FData.resize(static_cast<std::size_t>(FSize));
        return FData;
    }
    void Clear();
    // Whole transfers without a virtual call, for readers and writers of many small fields:
    // a short read throws EStreamError.
    void ReadExact(void* buffer, std::int64_t count)
    {
        if (count < 0 || count > FSize - FPosition) [[unlikely]]
            ThrowShortRead(count);
        std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(count));
        FPosition += count;
    }
    void WriteExact(const void* buffer, std::int64_t count)
    {
        if (count <= 0)
            return;
        if (FPosition + count > static_cast<std::int64_t>(FData.size())) [[unlikely]]
            GrowRoom(FPosition + count);
        std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
        FPosition += count;
        FSize = std::max(FSize, FPosition);
    }
    // The next count bytes from the position, taken for the caller to fill at once: the position
    // moves past them and the stream grows to hold them. The room holds until the next write.
    std::span<std::uint8_t> Claim(std::int64_t count)
    {
        if (count < 0) [[unlikely]]
            count = 0;
        if (FPosition + count > static_cast<std::int64_t>(FData.size())) [[unlikely]]
            GrowRoom(FPosition + count);
        const std::span<std::uint8_t> room(FData.data() + FPosition, static_cast<std::size_t>(count));
        FPosition += count;
        FSize = std::max(FSize, FPosition);
        return room;
    }
    // The next count bytes from the position, read where they lie: the position moves past them.
    // They hold until the next write; a stream shorter than that throws EStreamError.
    std::span<const std::uint8_t> ReadInPlace(std::int64_t count)
    {
        if (count < 0 || count > FSize - FPosition) [[unlikely]]
            ThrowShortRead(count);
        const std::span<const std::uint8_t> bytes(FData.data() + FPosition, static_cast<std::size_t>(count));
        FPosition += count;
        return bytes;
    }
    // Makes room for a size the stream will grow to, so that writing up to it moves no bytes.
    void Reserve(std::int64_t size) { FData.reserve(static_cast<std::size_t>(std::max<std::int64_t>(size, 0))); }
    // Replaces the contents with the file's bytes and moves to the start; throws EStreamError.
    void LoadFromFile(const std::string& fileName);
    void LoadFromStream(TStream& source);
    // Writes the whole contents; throws EStreamError.
    void SaveToFile(const std::string& fileName) const;
    void SaveToStream(TStream& target) const;

private:
    [[noreturn]] void ThrowShortRead(std::int64_t count) const;
    // Zero-filled room up to at least end, in steps small enough to be written while cached.
    void GrowRoom(std::int64_t end);

    // Past FSize the buffer holds only zeros, so a write beyond the end leaves zeros before it.
    mutable std::vector<std::uint8_t> FData;
    std::int64_t FSize = 0;
    std::int64_t FPosition = 0;
};

enum class TFileMode {
    fmOpenRead,     // existing file, read only
    fmCreate,       // new or emptied file, read and write
    fmOpenReadWrite // existing file, read and write
};

// A stream over a file on disk. Opening fails with EStreamError.
class TFileStream : public TStream {
public:
    TFileStream(const std::string& fileName, TFileMode mode);
    ~TFileStream() override;
    TFileStream(const TFileStream&) = delete;
    TFileStream& operator=(const TFileStream&) = delete;

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void* buffer, std::int64_t count) override;
    std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t newSize) override;

    const std::string& FileName() const { return FFileName; }
    // Pushes buffered writes to the file; throws EStreamError when that fails.
    void Flush();
    // Flush, then waits until the file's bytes are on the disk.
    void Sync();

private:
    // Buffered files need a seek between a read and a write that follow each other.
    enum class TLastAccess { laNone, laRead, laWrite };
    void SwitchTo(TLastAccess access);

    std::string FFileName;
    std::FILE* FFile = nullptr;
    TLastAccess FLastAccess = TLastAccess::laNone;
};

} // namespace quorvane
