#pragma once

// Checks shared by the readers of saved lists: a saved game is outside input, so every count,
// flag and number is tested before it is used, and a violation is a clear stream error.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "core/rtl/RecordIO.h"
#include "core/rtl/Streams.h"

namespace quorvane {

// An Int32 count of records of recordSize bytes each (at least minimum); a negative count or
// one that the bytes left in the stream cannot hold throws.
inline std::int32_t ReadRecordCount(TStream& stream, std::int64_t recordSize, const char* what)
{
    const std::int32_t count = stream.ReadInt32();
    if (count < 0 || static_cast<std::int64_t>(count) * recordSize > stream.Remaining()) {
        throw EStreamError(std::string("saved ") + what + ": count " + std::to_string(count) +
                           " does not fit in the data left");
    }
    return count;
}

inline bool IsWithin(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return value >= low && value <= high;
}

// A finite number no further from 0 than bound.
inline bool IsFiniteWithin(long double value, long double bound)
{
    return std::isfinite(value) && std::fabs(value) <= bound;
}

inline void RequireFinite(long double value, const char* what)
{
    if (!std::isfinite(value)) {
        throw EStreamError(std::string("saved ") + what + " is not a finite number");
    }
}

inline void RequireInRange(std::int64_t value, std::int64_t low, std::int64_t high, const char* what)
{
    if (!IsWithin(value, low, high)) {
        throw EStreamError(std::string("saved ") + what + " " + std::to_string(value) + " is out of range");
    }
}

// A type byte: 0..high, or 255 for none.
inline void RequireTypeOrNone(std::uint8_t value, std::uint8_t high, const char* what)
{
    if (value > high && value != 255) {
        throw EStreamError(std::string("saved ") + what + " " + std::to_string(value) + " is out of range");
    }
}

// The most a saved ID counter may hold: far more objects than a game makes to its end, and room
// to count on from there without passing the largest Int32.
inline constexpr std::int32_t kSavedCounterLimit = std::int32_t{1} << 30;

// A list's saved counter, the next ID it gives out, and the IDs of its saved objects: each ID at
// least 0 and below the counter, which would give it out a second time otherwise, and the
// counter at most kSavedCounterLimit.
inline void RequireCounterAbove(std::int32_t counter, std::span<const std::int32_t> ids, const char* what)
{
    RequireInRange(counter, 0, kSavedCounterLimit, what);
    for (const std::int32_t id : ids)
        if (id < 0 || id >= counter)
            throw EStreamError(std::string("saved ") + what + " " + std::to_string(counter) +
                               " is not above the saved ID " + std::to_string(id));
}

} // namespace quorvane
