/*
 * Converts numbers and short strings to and from little-endian bytes. ReadLE and WriteLE do the
 * work for streams, with signed and floating-point values passing through them as unsigned
 * integers of the same width. The Peek functions do the same decoding on memory and leave the
 * caller's pointer where it is.
 */
#include "core/StreamUtils.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quorvane {

namespace {

template <typename T> T ReadLE(TStream& stream)
{
    uint8_t bytes[sizeof(T)];
    stream.ReadBuffer(bytes, sizeof(T));
    uint64_t v = 0;
    // Shifting byte by byte gives the same value on any host byte order: 34 12 (hex) becomes
    // 0x1234.
    for (size_t i = 0; i < sizeof(T); ++i)
        v |= uint64_t(bytes[i]) << (8 * i);
    return static_cast<T>(v);
}

template <typename T> void WriteLE(TStream& stream, T value)
{
    uint8_t bytes[sizeof(T)];
    const auto v = static_cast<uint64_t>(value);
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(v >> (8 * i));
    stream.WriteBuffer(bytes, sizeof(T));
}

// Length of the longest prefix of at most limit bytes that does not split a UTF-8 sequence.
size_t Utf8Cut(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[cut] is the first byte left out. While it is a continuation byte (10xxxxxx), the cut
    // would split a character, so it moves back. For bytes 61 C3 A9 and limit 2, A9 moves the cut
    // to 1, where C3 stops it, and one byte is kept.
    size_t cut = limit;
    while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

} // namespace

uint8_t StreamReadUInt8(TStream& stream) { return ReadLE<uint8_t>(stream); }
uint16_t StreamReadUInt16(TStream& stream) { return ReadLE<uint16_t>(stream); }
uint32_t StreamReadUInt32(TStream& stream) { return ReadLE<uint32_t>(stream); }
int32_t StreamReadInt32(TStream& stream) { return static_cast<int32_t>(ReadLE<uint32_t>(stream)); }
int64_t StreamReadInt64(TStream& stream) { return static_cast<int64_t>(ReadLE<uint64_t>(stream)); }
double StreamReadDouble(TStream& stream) { return std::bit_cast<double>(ReadLE<uint64_t>(stream)); }

std::string StreamReadShortString(TStream& stream)
{
    const uint16_t length = StreamReadUInt16(stream);
    std::string text(length, '\0');
    if (length > 0)
        stream.ReadBuffer(text.data(), length);
    return text;
}

void StreamWriteUInt8(TStream& stream, int64_t value)
{
    // Clamping instead of wrapping: 300 is stored as 255 and -5 as 0.
    WriteLE<uint8_t>(stream, uint8_t(std::clamp<int64_t>(value, 0, 255)));
}

void StreamWriteUInt16(TStream& stream, int64_t value)
{
    WriteLE<uint16_t>(stream, uint16_t(std::clamp<int64_t>(value, 0, 65535)));
}

void StreamWriteUInt32(TStream& stream, uint32_t value) { WriteLE<uint32_t>(stream, value); }
void StreamWriteInt32(TStream& stream, int32_t value) { WriteLE<uint32_t>(stream, uint32_t(value)); }
void StreamWriteInt64(TStream& stream, int64_t value) { WriteLE<uint64_t>(stream, uint64_t(value)); }
void StreamWriteDouble(TStream& stream, double value) { WriteLE<uint64_t>(stream, std::bit_cast<uint64_t>(value)); }

void StreamWriteShortString(TStream& stream, const std::string& text, int maxBytes)
{
    // The largest count a UInt16 holds, so the clamp in StreamWriteUInt16 never alters the length
    // and the count matches the bytes that follow.
    size_t limit = 65535;
    if (maxBytes > 0 && size_t(maxBytes) < limit)
        limit = size_t(maxBytes);
    const size_t length = Utf8Cut(text, limit);
    StreamWriteUInt16(stream, int64_t(length));
    if (length > 0)
        stream.WriteBuffer(text.data(), length);
}

uint16_t PeekUInt16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Widening before the shift keeps a high top byte out of a signed int's sign bit.
uint32_t PeekUInt32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
int64_t PeekInt64(const uint8_t* p) { return int64_t(uint64_t(PeekUInt32(p)) | uint64_t(PeekUInt32(p + 4)) << 32); }
double PeekDouble(const uint8_t* p) { return std::bit_cast<double>(PeekInt64(p)); }

} // namespace quorvane
