#include "core/rtl/MathUtils.h"

#include <cmath>
#include <limits>

namespace quorvane {

namespace {

// An integral double converted without overflow.
std::int64_t ToInt64(double integral)
{
    if (std::isnan(integral)) {
        return 0;
    }
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (integral >= kLimit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (integral < -kLimit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(integral);
}

} // namespace

std::int64_t Round(double x)
{
    // nearbyint follows the current rounding mode, which the program never changes from to-nearest-even.
    return ToInt64(std::nearbyint(x));
}

std::int64_t Trunc(double x)
{
    return ToInt64(std::trunc(x));
}
std::int64_t Ceil(double x)
{
    return ToInt64(std::ceil(x));
}
std::int64_t Floor(double x)
{
    return ToInt64(std::floor(x));
}
double Frac(double x)
{
    return x - std::trunc(x);
}

} // namespace quorvane
