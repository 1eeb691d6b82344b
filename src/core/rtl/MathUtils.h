#pragma once

#include <cstdint>

namespace quorvane {

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4). NaN gives 0; values beyond
// the 64-bit range give its nearest end.
std::int64_t Round(double x);
// Toward zero, with the same guards as Round.
std::int64_t Trunc(double x);
std::int64_t Ceil(double x);
std::int64_t Floor(double x);
// The part after the point, with the sign of x.
double Frac(double x);

} // namespace quorvane
