#pragma once

// The definition records in content/definitions/, as the art recipes see them: a recipe draws
// the images that the records name, so the records stay the one place where names, icon
// patterns and sizes are chosen.

#include "BuildStep.h"

#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::content {

// The content folders that hold definition records, below content/definitions/ and
// DATA/graphics/ alike.
inline constexpr const char* DefinitionFolders[] = {"Plants",   "Products",    "Animals", "Buildings",
                                                    "Vehicles", "Fertilizers", "Sprays",  "Workers"};

// A record file's bytes; throws when it cannot be read.
std::string ReadDefinitionFile(const std::filesystem::path& path);

// The record files of one folder, sorted by file name.
std::vector<std::filesystem::path> DefinitionFiles(const BuildContext& ctx, const std::string& folder);

// One record read as key and value lines ("[KEY] value"), in file order.
class DefinitionSource {
public:
    explicit DefinitionSource(const std::filesystem::path& path);

    // The value of the last line with the key, or the fallback when there is none.
    std::string Text(const std::string& key, const std::string& fallback = "") const;
    int Integer(const std::string& key, int fallback = 0) const;
    // Every value of a key that may repeat, in file order.
    std::vector<std::string> All(const std::string& key) const;
    // The image size carried at the end of an image name ("cabbage_?_64x48" gives 64 and 48).
    static bool SizeOfImageName(const std::string& name, int& width, int& height);

    std::string kind; // the first line, for example "[PLANT]"
    std::string name; // the value of "[NAME]"

private:
    std::vector<std::pair<std::string, std::string>> FLines;
};

// Every record of a folder, in file order.
std::vector<DefinitionSource> LoadDefinitions(const BuildContext& ctx, const std::string& folder);

} // namespace quorvane::content
