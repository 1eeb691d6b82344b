#pragma once

// A folder of this fuzz process's own for readers that take a path: in memory when the
// system offers it, since a run writes and reads there on every input.

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quorvane::fuzz {

class TScratchFolder {
public:
    explicit TScratchFolder(const std::string& Name)
    {
        std::error_code error;
        const std::filesystem::path shm = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        Path = base / ("qv-fuzz-" + Name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(Path, error);
        std::filesystem::create_directories(Path);
    }
    ~TScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(Path, error);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    std::filesystem::path Path;
};

} // namespace quorvane::fuzz
