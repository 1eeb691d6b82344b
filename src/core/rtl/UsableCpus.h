#pragma once

namespace quorvane {

// The CPUs this process may run on (its affinity mask, which taskset or a container narrows),
// at least 1: the machine's count overstates it where the process is held to a few.
unsigned UsableCpuCount();

} // namespace quorvane
