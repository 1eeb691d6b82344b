#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "core/rtl/FixedString.h"
#include "core/rtl/NumberFormat.h"

namespace quorvane {

// One argument of a format template.
using TFormatArg = std::variant<std::int64_t, double, std::string>;

// printf-style templates as translated texts carry them: %s, %d, %u, %x, %f, %e, %g,
// %n (number with thousands separators), %%, with "-", a width and ".precision"
// ("%.2d" pads with zeros to two digits, "%.1f" gives one decimal). The decimal
// separator comes from the settings.
//
// A template never breaks the program: a placeholder without an argument, or one
// that is malformed, is copied as it stands; an argument of another kind than its
// placeholder wants is shown in its own plain form; extra arguments are ignored.
std::string SafeFormatList(std::string_view pattern, std::initializer_list<TFormatArg> args,
                           const TFormatSettings& fs = FormatSettings);

template <typename T>
TFormatArg ToFormatArg(const T& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        return std::int64_t{value ? 1 : 0};
    } else if constexpr (std::is_same_v<T, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::integral<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::floating_point<T>) {
        return static_cast<double>(value);
    } else if constexpr (requires { value.Str(); }) {
        return value.Str();
    } else {
        return std::string(value);
    }
}

template <typename... Args>
std::string SafeFormat(std::string_view pattern, const Args&... args)
{
    return SafeFormatList(pattern, {ToFormatArg(args)...});
}

} // namespace quorvane
