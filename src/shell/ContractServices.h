#pragma once

namespace quorvane {

// Connects the contracts to the running game: the clock's daily checks and offers, the
// achievements of a new game and the money bookings' progress.
void ConnectContractServices();

} // namespace quorvane
