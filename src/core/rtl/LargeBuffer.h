#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {

// Makes room for at least size bytes, asked to come in large pages when the room is fresh:
// touched for the first time, small pages cost one fault each, more than writing tens of
// megabytes itself. A refused hint changes nothing; room already there is kept as it is.
void ReserveLargeBuffer(std::vector<std::uint8_t>& bytes, std::size_t size);

} // namespace quorvane
