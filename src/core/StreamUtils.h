#pragma once

// Little-endian stream primitives shared by the archive container and the image records.
// Reads throw EStreamError when the stream ends early; writes of 8- and 16-bit values store
// the value clamped to the type's range, and short strings are a UInt16 byte count followed
// by that many UTF-8 bytes.

#include "core/rtl/Streams.h"

#include <cstdint>
#include <string>

namespace quorvane {

uint8_t StreamReadUInt8(TStream& stream);
uint16_t StreamReadUInt16(TStream& stream);
uint32_t StreamReadUInt32(TStream& stream);
int32_t StreamReadInt32(TStream& stream);
int64_t StreamReadInt64(TStream& stream);
double StreamReadDouble(TStream& stream);
std::string StreamReadShortString(TStream& stream);

void StreamWriteUInt8(TStream& stream, int64_t value);
void StreamWriteUInt16(TStream& stream, int64_t value);
void StreamWriteUInt32(TStream& stream, uint32_t value);
void StreamWriteInt32(TStream& stream, int32_t value);
void StreamWriteInt64(TStream& stream, int64_t value);
void StreamWriteDouble(TStream& stream, double value);
// Stores at most 65535 bytes, or at most maxBytes when it is positive and smaller; the text
// is cut at a UTF-8 character boundary so that it still decodes.
void StreamWriteShortString(TStream& stream, const std::string& text, int maxBytes = 0);

// Decoding helpers for bytes already in memory (no bounds checks: callers hold enough bytes).
uint16_t PeekUInt16(const uint8_t* p);
uint32_t PeekUInt32(const uint8_t* p);
int64_t PeekInt64(const uint8_t* p);
double PeekDouble(const uint8_t* p);

} // namespace quorvane
