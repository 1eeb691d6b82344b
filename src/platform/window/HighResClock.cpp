/*
 * Reads the steady clock, which changes to the system time do not affect, and sleeps the thread
 * for at least the time asked.
 */
#include "platform/window/HighResClock.h"

#include <chrono>
#include <thread>

namespace quorvane::platform {

double HighResTimeMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void SleepMs(int32_t milliseconds)
{
    if (milliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

} // namespace quorvane::platform
