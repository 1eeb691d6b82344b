#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvane::content {

// One recipe: named values read from a content file. Missing or malformed values throw, so
// that a broken recipe stops the build with the file and key in the message.
struct TRecipe {
    std::string where; // file and line, for messages
    std::map<std::string, std::string> values;

    bool Has(const std::string& key) const { return values.count(key) != 0; }
    const std::string& Text(const std::string& key) const;
    double Number(const std::string& key) const;
    double Number(const std::string& key, double fallback) const;
    std::vector<std::string> Words(const std::string& key) const;
};

// Blocks that start with a "[name]" line and hold "key = value" lines; '#' starts a comment.
std::vector<TRecipe> ReadRecipes(const std::filesystem::path& file);

// One recipe a line: "<file> <recipe> key=value ...", given as the values "file" and
// "recipe" and the pairs.
std::vector<TRecipe> ReadRecipeLines(const std::filesystem::path& file);

} // namespace quorvane::content
