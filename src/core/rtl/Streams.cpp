/*
 * Turns numbers, strings and raw bytes into stream content and back. The typed reads and writes of
 * TStream come down to ReadBuffer and WriteBuffer, which call the derived class's Read or Write
 * and throw EStreamError when the count falls short. Integers are put together byte by byte, low
 * byte first, so the stored layout does not depend on the machine. TMemoryStream keeps its buffer,
 * size and position in step by itself, while TFileStream leaves the position to the C file and
 * remembers only whether it last read or wrote.
 */
#include "core/rtl/Streams.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <unistd.h>

#include <fmt/format.h>

#include "core/rtl/FileUtils.h"
#include "platform/text/Utf16.h"

namespace quorvane {

namespace {

// The stored exponent is the real one plus this bias, so 1.0 is stored with exponent 16383.
constexpr int kExtendedBias = 16383;
constexpr std::uint16_t kExtendedMaxExponent = 0x7FFF;
// Unlike a double, this format stores the leading 1 of the mantissa, in its top bit.
constexpr std::uint64_t kExtendedIntegerBit = 0x8000000000000000ULL;
// Whether long double is the x87 extended format the records store, in its first 10 bytes.
constexpr bool kNativeExtended = std::numeric_limits<long double>::digits == 64 &&
                                 std::numeric_limits<long double>::max_exponent == 16384 && sizeof(long double) >= 10 &&
                                 std::endian::native == std::endian::little;

// Must run straight after the failed call, before another library call can change errno.
std::string ErrnoText()
{
    return std::strerror(errno);
}

} // namespace

// Bytes 0 to 7 hold the mantissa, low byte first; bytes 8 and 9 hold a 15-bit exponent with the
// sign above it. For 1.0 the mantissa is 2^63 and the exponent 16383, so the scale is 16383 -
// 16383 - 63 = -63 and 2^63 * 2^-63 gives 1.
long double ExtendedFromBytes(const std::uint8_t bytes[10])
{
    std::uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i) {
        mantissa = (mantissa << 8) | bytes[i];
    }
    const std::uint16_t signExp = static_cast<std::uint16_t>(bytes[8] | (bytes[9] << 8));
    const bool negative = (signExp & 0x8000) != 0;
    const int exponent = signExp & kExtendedMaxExponent;
    if constexpr (kNativeExtended) {
        // A normal number or a zero is already the machine's own long double, bit for bit.
        const bool normal = exponent != 0 && exponent != kExtendedMaxExponent && (mantissa & kExtendedIntegerBit) != 0;
        // The other patterns, such as a non-zero exponent without the integer bit, take the
        // arithmetic path below, which gives them a defined value on every machine.
        if (normal || (exponent == 0 && mantissa == 0)) {
            long double native = 0.0L;
            std::memcpy(&native, bytes, 10);
            return native;
        }
    }
    long double value;
    if (exponent == kExtendedMaxExponent) {
        // The shift drops the integer bit, so only the fraction decides between infinity and NaN.
        // The payload of a NaN is not kept.
        value = (mantissa << 1) == 0 ? std::numeric_limits<long double>::infinity()
                                     : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // A zero exponent is a denormal, scaled as if the exponent were 1.
        const int unbiased = (exponent == 0 ? 1 : exponent) - kExtendedBias - 63;
        value = std::ldexp(static_cast<long double>(mantissa), unbiased);
    }
    return negative ? -value : value;
}

// The reverse of ExtendedFromBytes. On the arithmetic path 1.0 splits into 0.5 and e = 1, which
// gives mantissa 2^63 and biased exponent 1 - 1 + 16383 = 16383.
void ExtendedToBytes(long double v, std::uint8_t bytes[10])
{
    if constexpr (kNativeExtended) {
        // A normal number or a zero is stored as the machine holds it, bit for bit.
        const int kind = std::fpclassify(v);
        if (kind == FP_NORMAL || kind == FP_ZERO) {
            std::memcpy(bytes, &v, 10);
            return;
        }
    }
    // signbit also sees the sign of a negative zero, which a comparison with 0 would miss.
    std::uint16_t signExp = std::signbit(v) ? 0x8000 : 0;
    std::uint64_t mantissa = 0;
    const long double magnitude = std::fabs(v);
    if (std::isnan(v)) {
        signExp |= kExtendedMaxExponent;
        mantissa = 0xC000000000000000ULL;
    } else if (std::isinf(v)) {
        signExp |= kExtendedMaxExponent;
        mantissa = kExtendedIntegerBit;
    } else if (magnitude != 0) {
        int e = 0;
        const long double fraction = std::frexp(magnitude, &e); // in [0.5, 1)
        // A fraction of at least 0.5 times 2^64 is at least 2^63, so the integer bit is set
        // without a separate step.
        mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
        int biased = e - 1 + kExtendedBias;
        if (biased >= kExtendedMaxExponent) {
            biased = kExtendedMaxExponent;
            mantissa = kExtendedIntegerBit;
        } else if (biased <= 0) {
            // Too small for a normal number: the mantissa moves right until it fits the denormal
            // scale, which reads as exponent 1. A biased value of -2 shifts by 3. Shifting a
            // 64-bit value by 64 or more is undefined, hence the test.
            const int shift = 1 - biased;
            mantissa = shift >= 64 ? 0 : mantissa >> shift;
            biased = 0;
        }
        signExp |= static_cast<std::uint16_t>(biased);
    }
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(mantissa >> (8 * i));
    }
    bytes[8] = static_cast<std::uint8_t>(signExp);
    bytes[9] = static_cast<std::uint8_t>(signExp >> 8);
}

void TStream::ReadBuffer(void* buffer, std::int64_t count)
{
    if (count < 0) {
        throw EStreamError(fmt::format("Stream read of a negative size ({})", count));
    }
    // Taken before the read, which moves the position, so that the message names where the read
    // began. After a failure the position is not put back.
    const std::int64_t start = Position();
    const std::int64_t got = Read(buffer, count);
    if (got != count) {
        throw EStreamError(
            fmt::format("Stream read error: {} bytes wanted at position {}, only {} available", count, start, got));
    }
}

// A short write is noticed only afterwards: the bytes that did go out stay in the stream.
void TStream::WriteBuffer(const void* buffer, std::int64_t count)
{
    if (count < 0) {
        throw EStreamError(fmt::format("Stream write of a negative size ({})", count));
    }
    const std::int64_t done = Write(buffer, count);
    if (done != count) {
        throw EStreamError(fmt::format("Stream write error: {} of {} bytes written", done, count));
    }
}

// Copies in chunks of at most 65536 bytes, so 150000 bytes go as 65536, 65536 and 18928. If a
// chunk fails, the earlier ones are already written. An empty source with count 0 copies nothing
// and returns 0.
std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count)
{
    if (count == 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(std::min<std::int64_t>(count, 1 << 16)));
    std::int64_t left = count;
    while (left > 0) {
        const std::int64_t n = std::min<std::int64_t>(left, static_cast<std::int64_t>(chunk.size()));
        source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return count;
}

// Takes 1 to 8 bytes, the size of the local buffer. It folds them in from the last, most
// significant one down: 34 12 gives 0x12, then 0x1234.
std::uint64_t TStream::ReadLE(int bytes)
{
    std::uint8_t raw[8];
    ReadBuffer(raw, bytes);
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | raw[i];
    }
    return v;
}

// Stores the low bytes of v and drops the rest; 0x1234 in two bytes becomes 34 12. The buffer
// limits bytes to 8.
void TStream::WriteLE(std::uint64_t v, int bytes)
{
    std::uint8_t raw[8];
    for (int i = 0; i < bytes; ++i) {
        raw[i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    WriteBuffer(raw, bytes);
}

std::int8_t TStream::ReadInt8()
{
    // The cast to a signed type of the same width restores the sign: byte 0xFE becomes -2. The
    // wider signed reads work the same way.
    return static_cast<std::int8_t>(ReadLE(1));
}
std::uint8_t TStream::ReadUInt8()
{
    return static_cast<std::uint8_t>(ReadLE(1));
}
std::int16_t TStream::ReadInt16()
{
    return static_cast<std::int16_t>(ReadLE(2));
}
std::uint16_t TStream::ReadUInt16()
{
    return static_cast<std::uint16_t>(ReadLE(2));
}
std::int32_t TStream::ReadInt32()
{
    return static_cast<std::int32_t>(ReadLE(4));
}
std::uint32_t TStream::ReadUInt32()
{
    return static_cast<std::uint32_t>(ReadLE(4));
}
std::int64_t TStream::ReadInt64()
{
    return static_cast<std::int64_t>(ReadLE(8));
}
std::uint64_t TStream::ReadUInt64()
{
    return ReadLE(8);
}
float TStream::ReadSingle()
{
    // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0f.
    return std::bit_cast<float>(ReadUInt32());
}
double TStream::ReadDouble()
{
    return std::bit_cast<double>(ReadUInt64());
}
bool TStream::ReadBool()
{
    return ReadUInt8() != 0;
}

long double TStream::ReadExtended()
{
    std::uint8_t raw[10];
    ReadBuffer(raw, 10);
    return ExtendedFromBytes(raw);
}

void TStream::WriteInt8(std::int8_t v)
{
    // Going through the unsigned type of the same width keeps sign-extension bits out of the
    // 64-bit argument; -2 arrives as 0xFE.
    WriteLE(static_cast<std::uint8_t>(v), 1);
}
void TStream::WriteUInt8(std::uint8_t v)
{
    WriteLE(v, 1);
}
void TStream::WriteInt16(std::int16_t v)
{
    WriteLE(static_cast<std::uint16_t>(v), 2);
}
void TStream::WriteUInt16(std::uint16_t v)
{
    WriteLE(v, 2);
}
void TStream::WriteInt32(std::int32_t v)
{
    WriteLE(static_cast<std::uint32_t>(v), 4);
}
void TStream::WriteUInt32(std::uint32_t v)
{
    WriteLE(v, 4);
}
void TStream::WriteInt64(std::int64_t v)
{
    WriteLE(static_cast<std::uint64_t>(v), 8);
}
void TStream::WriteUInt64(std::uint64_t v)
{
    WriteLE(v, 8);
}
void TStream::WriteSingle(float v)
{
    WriteUInt32(std::bit_cast<std::uint32_t>(v));
}
void TStream::WriteDouble(double v)
{
    WriteUInt64(std::bit_cast<std::uint64_t>(v));
}
void TStream::WriteBool(bool v)
{
    WriteUInt8(v ? 1 : 0);
}

void TStream::WriteExtended(long double v)
{
    std::uint8_t raw[10];
    ExtendedToBytes(v, raw);
    WriteBuffer(raw, 10);
}

// The bytes are returned as they are, with no check that they are valid UTF-8. A zero count gives
// an empty string; a stream that ends early throws.
std::string TStream::ReadUtf8String()
{
    const std::uint16_t length = ReadUInt16();
    std::string text(length, '\0');
    ReadBuffer(text.data(), length);
    return text;
}

void TStream::WriteUInt8Clamped(std::int64_t v)
{
    // 300 is stored as 255 and -5 as 0, where a bare cast would give 44 and 251.
    WriteUInt8(static_cast<std::uint8_t>(std::clamp<std::int64_t>(v, 0, 255)));
}

void TStream::WriteUInt16Clamped(std::int64_t v)
{
    WriteUInt16(static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 65535)));
}

void TStream::WriteUtf8String(std::string_view text, int maxBytes)
{
    // The largest count the UInt16 prefix can hold. A maxBytes of zero or less leaves this limit
    // in place.
    std::size_t limit = 65535;
    if (maxBytes > 0 && static_cast<std::size_t>(maxBytes) < limit) {
        limit = static_cast<std::size_t>(maxBytes);
    }
    const std::size_t length = platform::Utf8Boundary(text, limit);
    WriteUInt16(static_cast<std::uint16_t>(length));
    WriteBuffer(text.data(), static_cast<std::int64_t>(length));
}

// Works in blocks of up to 256, so 600 goes as 256, 256 and 88. A count of zero or less writes
// nothing.
void TStream::WriteZeros(std::int64_t count)
{
    static constexpr std::uint8_t kZeros[256] = {};
    while (count > 0) {
        const std::int64_t n = std::min<std::int64_t>(count, sizeof kZeros);
        WriteBuffer(kZeros, n);
        count -= n;
    }
}

// With size 100, offset -10 from soEnd gives 90. There is no upper check, since a position past
// the end is allowed.
std::int64_t TStream::SeekTarget(std::int64_t current, std::int64_t size, std::int64_t offset, TSeekOrigin origin)
{
    const std::int64_t base = origin == TSeekOrigin::soCurrent ? current : origin == TSeekOrigin::soEnd ? size : 0;
    const std::int64_t target = base + offset;
    if (target < 0) {
        throw EStreamError(fmt::format("Stream seek before the start (to {})", target));
    }
    return target;
}

// --- TMemoryStream

void TMemoryStream::ThrowShortRead(std::int64_t count) const
{
    // The position may lie past the end, which would make the difference negative, so it is held
    // to 0.
    throw EStreamError(fmt::format("Stream read error: {} bytes wanted at position {}, only {} available", count,
                                   FPosition, std::max<std::int64_t>(Size() - FPosition, 0)));
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count)
{
    // The inner max keeps the upper bound from falling below 0, as clamp requires. A position past
    // the end gives 0 bytes.
    const std::int64_t n = std::clamp<std::int64_t>(FSize - FPosition, 0, std::max<std::int64_t>(count, 0));
    if (n > 0) {
        std::memcpy(buffer, FData.data() + FPosition, static_cast<std::size_t>(n));
        FPosition += n;
    }
    return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    WriteExact(buffer, count);
    return count;
}

void TMemoryStream::GrowRoom(std::int64_t end)
{
    const auto room = static_cast<std::int64_t>(FData.size());
    // Grows by half the present room, but by at least 4096 and at most 262144 bytes: 20000 becomes
    // 30000. A write that needs more than that gets exactly end. FSize is left to the caller, and
    // the resize may move the buffer.
    const std::int64_t step = std::clamp<std::int64_t>(room / 2, 4096, std::int64_t{1} << 18);
    FData.resize(static_cast<std::size_t>(std::max(end, room + step)));
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    // Only the position changes; the size follows when something is written there.
    FPosition = SeekTarget(FPosition, Size(), offset, origin);
    return FPosition;
}

void TMemoryStream::SetSize(std::int64_t newSize)
{
    if (newSize < 0) {
        throw EStreamError(fmt::format("Stream size cannot be negative ({})", newSize));
    }
    // Resizing the buffer itself, not just FSize, drops the cut bytes, so growing again later
    // shows zeros and not old content.
    FData.resize(static_cast<std::size_t>(newSize));
    FSize = newSize;
    FPosition = std::min(FPosition, newSize);
}

void TMemoryStream::Assign(std::vector<std::uint8_t> bytes)
{
    FData = std::move(bytes);
    FSize = static_cast<std::int64_t>(FData.size());
    FPosition = std::min(FPosition, FSize);
}

std::vector<std::uint8_t> TMemoryStream::TakeBytes()
{
    // Cuts off the spare room first, so the caller gets the content and nothing after it.
    FData.resize(static_cast<std::size_t>(FSize));
    FSize = 0;
    FPosition = 0;
    return std::exchange(FData, {});
}

void TMemoryStream::Clear()
{
    FData.clear();
    FData.shrink_to_fit();
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& fileName)
{
    TFileStream file(fileName, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    // Read into a separate buffer, so a failed read leaves the present content and position
    // untouched.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(source.Size()));
    source.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    FData = std::move(bytes);
    FSize = static_cast<std::int64_t>(FData.size());
    FPosition = 0;
}

void TMemoryStream::SaveToFile(const std::string& fileName) const
{
    TFileStream file(fileName, TFileMode::fmCreate);
    SaveToStream(file);
    // The destructor closes the file without reporting errors, so a failed buffered write has to
    // surface here. Creating the file has already emptied an existing one.
    file.Flush();
}

void TMemoryStream::SaveToStream(TStream& target) const
{
    // Writes from the first byte whatever FPosition is, and Size() leaves out the spare room
    // behind the content.
    target.WriteBuffer(FData.data(), Size());
}

// --- TFileStream

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) : FFileName(fileName)
{
    if (mode == TFileMode::fmOpenRead) {
        std::string reason;
        FFile = OpenRegularFile(fileName, reason);
        if (FFile == nullptr)
            throw EStreamError(fmt::format("Cannot open file \"{}\": {}", fileName, reason));
        return;
    }
    // "w+b" creates or empties the file, while "r+b" needs an existing one and keeps its bytes.
    FFile = std::fopen(fileName.c_str(), mode == TFileMode::fmCreate ? "w+b" : "r+b");
    if (FFile == nullptr) {
        throw EStreamError(fmt::format("Cannot {} file \"{}\": {}", mode == TFileMode::fmCreate ? "create" : "open",
                                       fileName, ErrnoText()));
    }
}

TFileStream::~TFileStream()
{
    // A constructor that throws runs no destructor, so FFile is an open file here.
    std::fclose(FFile);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    SwitchTo(TLastAccess::laRead);
    const std::size_t done = std::fread(buffer, 1, static_cast<std::size_t>(count), FFile);
    // A short count alone may just be the end of the file, which is returned for ReadBuffer to
    // judge; only a real error throws here.
    if (done < static_cast<std::size_t>(count) && std::ferror(FFile))
        throw EStreamError(fmt::format("Cannot read file \"{}\": {}", FFileName, ErrnoText()));
    return static_cast<std::int64_t>(done);
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count)
{
    if (count <= 0) {
        return 0;
    }
    SwitchTo(TLastAccess::laWrite);
    const std::size_t done = std::fwrite(buffer, 1, static_cast<std::size_t>(count), FFile);
    // The system's reason (a full disk, a broken device) says more than the count written.
    if (done < static_cast<std::size_t>(count) && std::ferror(FFile))
        throw EStreamError(fmt::format("Cannot write file \"{}\": {}", FFileName, ErrnoText()));
    return static_cast<std::int64_t>(done);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin)
{
    const auto current = static_cast<std::int64_t>(::ftello(FFile));
    // Position() comes through here. Returning early avoids a real seek, which could discard the
    // read buffer, and leaves FLastAccess alone because nothing was repositioned.
    if (origin == TSeekOrigin::soCurrent && offset == 0) {
        return current;
    }
    const std::int64_t target = SeekTarget(current, Size(), offset, origin);
    // The seek below itself separates a read from a write, so the next access needs no extra one
    // from SwitchTo.
    FLastAccess = TLastAccess::laNone;
    if (::fseeko(FFile, static_cast<off_t>(target), SEEK_SET) != 0) {
        throw EStreamError(fmt::format("Cannot seek in file \"{}\": {}", FFileName, ErrnoText()));
    }
    return target;
}

// Measures by going to the end and back, which also counts writes still in the buffer.
std::int64_t TFileStream::Size() const
{
    const off_t here = ::ftello(FFile);
    ::fseeko(FFile, 0, SEEK_END);
    const off_t end = ::ftello(FFile);
    ::fseeko(FFile, here, SEEK_SET);
    return static_cast<std::int64_t>(end);
}

void TFileStream::SetSize(std::int64_t newSize)
{
    // ftruncate works on the descriptor beneath the buffer; writes still waiting there could
    // otherwise land after the cut and lengthen the file again.
    Flush();
    if (newSize < 0 || ::ftruncate(::fileno(FFile), static_cast<off_t>(newSize)) != 0) {
        throw EStreamError(fmt::format("Cannot resize file \"{}\" to {} bytes", FFileName, newSize));
    }
    // ftruncate does not move the position, so one beyond the new end is brought back to it.
    if (Position() > newSize) {
        SetPosition(newSize);
    }
}

void TFileStream::SwitchTo(TLastAccess access)
{
    // A seek by 0 meets the rule without moving. After laNone none is needed, as nothing was
    // accessed since opening or the last seek.
    if (FLastAccess != access && FLastAccess != TLastAccess::laNone) {
        ::fseeko(FFile, 0, SEEK_CUR);
    }
    FLastAccess = access;
}

void TFileStream::Flush()
{
    if (std::fflush(FFile) != 0) {
        throw EStreamError(fmt::format("Cannot write file \"{}\": {}", FFileName, ErrnoText()));
    }
}

void TFileStream::Sync()
{
    // fsync covers only what the system has already received, so the buffer must be emptied first.
    Flush();
    if (::fsync(::fileno(FFile)) != 0) {
        throw EStreamError(fmt::format("Cannot write file \"{}\": {}", FFileName, ErrnoText()));
    }
}

} // namespace quorvane
