#pragma once

#include <cstdint>

namespace quorvane {

// The program's one random generator. It is deterministic for a given seed, so a
// test that seeds it sees the same numbers every run.

// Seeds from the clock and the system's entropy source.
void Randomize();
void RandSeed(std::uint64_t seed);
// The generator's state: RandSeed with it goes on with the same sequence.
std::uint64_t RandomState();
// 0 <= result < n; 0 when n <= 0.
std::int32_t Random(std::int32_t n);
// 0.0 <= result < 1.0.
double RandomFloat();

} // namespace quorvane
