#pragma once

#include <cstdint>

namespace quorvane::platform {

// Milliseconds of a monotonic clock with sub-millisecond resolution; only differences count.
double HighResTimeMs();
// Sleeps the calling thread; zero or less returns at once.
void SleepMs(int32_t milliseconds);

} // namespace quorvane::platform
