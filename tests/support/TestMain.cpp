#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Tests never touch the user's real data folder and never depend on the machine's locale.
// Each test process gets its own temporary folder, so tests that run at the same time
// never share or remove each other's files.
int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "C.UTF-8");
    const auto root = std::filesystem::temp_directory_path() / ("quorvane-test-" + std::to_string(::getpid()));
    const auto home = root / "data";
    const auto tmp = root / "tmp";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(tmp);
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    // What libraries keep in the user's home (the GL driver's shader cache, the sound server's
    // cookie and runtime files) stays in the build folder, where later runs find it again.
    const std::filesystem::path sandbox = std::filesystem::path(QV_BUILD_DIR) / "test-home";
    std::filesystem::create_directories(sandbox / "cache");
    std::filesystem::create_directories(sandbox / "run");
    std::filesystem::permissions(sandbox / "run", std::filesystem::perms::owner_all);
    ::setenv("HOME", sandbox.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (sandbox / "cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (sandbox / "run").c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return result;
}
