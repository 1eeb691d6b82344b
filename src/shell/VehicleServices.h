#pragma once

namespace quorvane {

// Gives the buildings the fleets' garage capacities and free slots.
void ConnectVehicleServices();

} // namespace quorvane
