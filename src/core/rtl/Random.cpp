/*
 * Keeps one 64-bit state that each draw moves on by a fixed step and then scrambles into the
 * result. Random and RandomFloat take one draw each, but Random with n <= 0 takes none and leaves
 * the sequence where it was.
 */
#include "core/rtl/Random.h"

#include <chrono>
#include <random>

namespace quorvane {

namespace {

std::uint64_t State = 0x9E3779B97F4A7C15ULL;

// SplitMix64: small, fast and good enough for game rolls.
std::uint64_t Next()
{
    State += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

void Randomize()
{
    std::random_device device;
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    RandSeed((static_cast<std::uint64_t>(device()) << 32) ^ device() ^ ticks);
}

void RandSeed(std::uint64_t seed)
{
    State = seed;
}

std::uint64_t RandomState()
{
    return State;
}

std::int32_t Random(std::int32_t n)
{
    if (n <= 0) {
        return 0;
    }
    // The high 32 bits scaled to 0..n-1.
    return static_cast<std::int32_t>(((Next() >> 32) * static_cast<std::uint64_t>(n)) >> 32);
}

double RandomFloat()
{
    // The top 53 bits fill a double's precision exactly; the largest result is 1 - 2^-53, so 1.0
    // never comes out.
    return static_cast<double>(Next() >> 11) * 0x1.0p-53;
}

} // namespace quorvane
