/*
 * Runs a table of command lines through ReadProgramArguments and checks for each whether it is
 * read, which seed comes out and whether an error text is left.
 */
#include "shell/ProgramArguments.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane {
namespace {

TEST(ProgramArguments, TakesOnlyASeed)
{
    struct tCase {
        std::vector<const char*> arguments;
        bool read;
        std::optional<std::uint64_t> seed;
    };
    // The seed covers the full unsigned 64-bit range: 18446744073709551615 is 2^64 - 1 and is
    // read, while one more is refused instead of wrapping round to 0.
    const tCase cases[] = {
        {{}, true, std::nullopt},
        {{"--seed", "7"}, true, 7},
        {{"--seed", "0"}, true, 0},
        {{"--seed", "18446744073709551615"}, true, UINT64_MAX},
        {{"--seed"}, false, std::nullopt},
        {{"--seed", ""}, false, std::nullopt},
        {{"--seed", "-1"}, false, std::nullopt},
        {{"--seed", "7x"}, false, std::nullopt},
        {{"--seed", "18446744073709551616"}, false, std::nullopt},
        {{"--seed", "1", "--seed", "2"}, false, std::nullopt},
        {{"--help"}, false, std::nullopt},
        {{"7"}, false, std::nullopt},
    };
    for (const tCase& c : cases) {
        std::string line;
        for (const char* a : c.arguments)
            line += std::string(a) + " ";
        SCOPED_TRACE(line);
        std::string error;
        const auto read = ReadProgramArguments(c.arguments, error);
        ASSERT_EQ(read.has_value(), c.read);
        // The error text must be empty exactly when the arguments were read.
        EXPECT_EQ(error.empty(), c.read) << error;
        if (read) {
            EXPECT_EQ(read->seed, c.seed);
        }
    }
}

} // namespace
} // namespace quorvane
