/*
 * Reads the command line into an optional seed and refuses the whole line at the first argument it
 * cannot use.
 */
#include "shell/ProgramArguments.h"

#include <charconv>
#include <string_view>

namespace quorvane {

std::optional<tProgramArguments> ReadProgramArguments(std::span<const char* const> arguments, std::string& error)
{
    tProgramArguments read;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // A repeated --seed is refused here too.
        if (argument != "--seed" || read.seed) {
            error = "unknown argument: " + std::string(argument) + " (the one argument is --seed N)";
            return std::nullopt;
        }
        const std::string_view number = i + 1 < arguments.size() ? arguments[++i] : "";
        std::uint64_t seed = 0;
        const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), seed);
        // The end must be reached: "12x" parses as 12 but stops at the x. A trailing --seed leaves
        // number empty.
        if (number.empty() || failure != std::errc() || end != number.data() + number.size()) {
            error = "--seed takes a number of 0 or more";
            return std::nullopt;
        }
        read.seed = seed;
    }
    return read;
}

} // namespace quorvane
