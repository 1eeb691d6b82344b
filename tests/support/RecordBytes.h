#pragma once

// Reads a field straight out of a written record's bytes, for tests that pin offsets.

#include "core/rtl/Streams.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorvane::fixtures {

template <typename T>
T ValueAt(const TMemoryStream& s, std::size_t offset)
{
    T v;
    std::memcpy(&v, s.Memory() + offset, sizeof v);
    return v;
}

inline std::int32_t Int32At(const TMemoryStream& s, std::size_t offset)
{
    return ValueAt<std::int32_t>(s, offset);
}
inline double DoubleAt(const TMemoryStream& s, std::size_t offset)
{
    return ValueAt<double>(s, offset);
}

} // namespace quorvane::fixtures
