#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvane {

// Where the header of a raw deflate stream's final block starts and where that block ends, in
// bits from the stream's start.
struct tDeflateFinalBlock {
    std::size_t headerBit = 0;
    std::size_t endBit = 0;
};

// Reads the stream's block headers and codes without writing what they stand for, so it costs a
// fraction of inflating it. Throws EZlibError when the data is no whole deflate stream.
tDeflateFinalBlock FindDeflateFinalBlock(std::span<const std::uint8_t> raw);

} // namespace quorvane
