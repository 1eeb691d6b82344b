/*
 * Reads the command line and runs the game on its seed; unreadable arguments end the program with
 * status 2 before anything starts.
 */
#include "shell/MainForm.h"
#include "shell/ProgramArguments.h"

#include <cstdio>
#include <span>
#include <string>

int main(int argc, char** argv)
{
    std::string error;
    const auto arguments = quorvane::ReadProgramArguments(
        std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)), error);
    if (!arguments) {
        std::fprintf(stderr, "Quorvane: %s\n", error.c_str());
        return 2;
    }
    return quorvane::RunApplication(arguments->seed);
}
