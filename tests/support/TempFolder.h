#pragma once

// A fresh empty folder under the temporary folder for one test, removed with the object. Its
// name holds the process id and a count, so that test runs of several build folders and the
// tests of one run never share a folder.

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace quorvane::fixtures {

struct TempFolder {
    std::filesystem::path path;

    explicit TempFolder(const std::string& name) : path(std::filesystem::temp_directory_path() / UniqueName(name))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& file) const { return (path / file).string(); }

private:
    static std::string UniqueName(const std::string& name)
    {
        static std::atomic<int> made{0};
        return "qv-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    }
};

} // namespace quorvane::fixtures
