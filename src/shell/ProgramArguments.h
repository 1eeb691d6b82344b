#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quorvane {

// What the program's command line asks for. The game is played through its menus; the one
// argument is a test aid: "--seed N" seeds the program's Random with N instead of the clock,
// so that a run driven from outside meets the same map and chances every time.
struct tProgramArguments {
    std::optional<std::uint64_t> seed;
};

// The arguments after the program's name; nullopt with the reason for anything else.
std::optional<tProgramArguments> ReadProgramArguments(std::span<const char* const> arguments, std::string& error);

} // namespace quorvane
