#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Tests never touch the user's real data folder and never depend on the machine's locale.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const auto home = std::filesystem::temp_directory_path() / ("quorvane-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
