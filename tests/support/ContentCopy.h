#pragma once

// The built content pack in a program folder of a test's own, each file a link to the built one,
// so that a test can damage one file without touching the pack every other test reads.

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvane::fixtures {

inline void LinkBuiltContent(const std::filesystem::path& programFolder)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(QV_BUILD_DIR) / "DATA";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built)) {
        const fs::path target = programFolder / "DATA" / entry.path().lexically_relative(built);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_directories(target.parent_path());
            fs::create_symlink(entry.path(), target);
        }
    }
}

// Puts a copy of the first `size` bytes of a linked file (a path below the program folder, as
// "DATA/graphics/Map.asvf") in place of its link, as an interrupted copy leaves it.
inline void CutContentFile(const std::filesystem::path& programFolder, const std::string& file, std::uintmax_t size)
{
    namespace fs = std::filesystem;
    const fs::path path = programFolder / file;
    const fs::path built = fs::read_symlink(path);
    fs::remove(path);
    fs::copy_file(built, path);
    fs::resize_file(path, size);
}

} // namespace quorvane::fixtures
