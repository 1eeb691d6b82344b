/*
 * Reads definition text files and parses each into a kind and a list of key and value pairs in
 * file order. DefinitionFiles lists a folder, ReadDefinitionFile fetches the bytes, and the
 * DefinitionSource constructor fills the list that the lookups search. LoadDefinitions does all
 * this for one folder; a single bad file makes it throw.
 */
#include "DefinitionSources.h"

#include "core/DefinitionRecords.h"

#include <algorithm>
#include <fstream>
#include <sstream>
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
    // Directory iteration has no defined order.
    std::sort(files.begin(), files.end());
    return files;
}

std::string ReadDefinitionFile(const fs::path& path)
{
    // Binary mode keeps the line ends as stored, so the bytes are the same on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("definition records: cannot read " + path.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

DefinitionSource::DefinitionSource(const fs::path& path)
{
    // The lines are split as the game splits them when it reads the record.
    const std::vector<std::string> lines = DefinitionLines(ReadDefinitionFile(path));
    if (!lines.empty())
        kind = lines.front();
    // Starts at 1 because the first line is the kind. Lines that do not split into a pair are
    // dropped.
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (const auto line = SplitDefinitionLine(lines[i]))
            FLines.emplace_back(std::string(line->key), std::string(line->value));
    name = Text("[NAME]");
    if (name.empty())
        throw std::runtime_error("definition records: " + path.string() + " has no [NAME]");
}

// The last line with the key wins, and an empty value there still replaces the fallback.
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
    int32_t value = fallback;
    ReadIntValue(Text(key), value);
    return value;
}

std::vector<std::string> DefinitionSource::All(const std::string& key) const
{
    std::vector<std::string> values;
    for (const auto& [k, v] : FLines)
        if (k == key)
            values.push_back(v);
    return values;
}

// "marker_64x32" gives 64 and 32. On false, width and height may already have been changed.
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
