#include "DefinitionSources.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

namespace quorvane::content {

namespace fs = std::filesystem;

std::vector<fs::path> DefinitionFiles(const BuildContext& ctx, const std::string& folder)
{
    const fs::path dir = ctx.contentDir / "definitions" / folder;
    if (!fs::is_directory(dir))
        throw std::runtime_error("definition records: " + dir.string() + " is missing");
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

DefinitionSource::DefinitionSource(const fs::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("definition records: cannot read " + path.string());
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (kind.empty()) {
            kind = line;
            continue;
        }
        const size_t close = line.find(']');
        if (line.empty() || line[0] != '[' || close == std::string::npos)
            continue;
        FLines.emplace_back(line.substr(0, close + 1), close + 2 <= line.size() ? line.substr(close + 2) : "");
    }
    name = Text("[NAME]");
    if (name.empty())
        throw std::runtime_error("definition records: " + path.string() + " has no [NAME]");
}

std::string DefinitionSource::Text(const std::string& key, const std::string& fallback) const
{
    std::string value = fallback;
    for (const auto& [k, v] : FLines)
        if (k == key)
            value = v;
    return value;
}

int DefinitionSource::Integer(const std::string& key, int fallback) const
{
    const std::string value = Text(key);
    try {
        size_t used = 0;
        const int n = std::stoi(value, &used);
        return used == value.size() ? n : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

std::vector<std::string> DefinitionSource::All(const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& [k, v] : FLines)
        if (k == key)
            values.push_back(v);
    return values;
}

bool DefinitionSource::SizeOfImageName(const std::string& name, int& width, int& height)
{
    const size_t underscore = name.rfind('_');
    const size_t x = name.rfind('x');
    if (underscore == std::string::npos || x == std::string::npos || x < underscore)
        return false;
    try {
        width = std::stoi(name.substr(underscore + 1, x - underscore - 1));
        height = std::stoi(name.substr(x + 1));
    } catch (const std::exception&) {
        return false;
    }
    return width > 0 && height > 0;
}

std::vector<DefinitionSource> LoadDefinitions(const BuildContext& ctx, const std::string& folder)
{
    std::vector<DefinitionSource> records;
    for (const auto& path : DefinitionFiles(ctx, folder))
        records.emplace_back(path);
    return records;
}

} // namespace quorvane::content
