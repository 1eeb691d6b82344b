/*
 * Checks a fixed list of data files in order and reports the first that cannot be used. Each path
 * is tested for presence, then for one readable byte, and language files are also loaded as text.
 * The search stops at the first fault, so a second bad file is named only once the first is
 * repaired.
 */
#include "shell/ContentFiles.h"

#include "core/UTranslate.h"
#include "core/rtl/FileUtils.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace quorvane {

namespace {

using enum tContentFileKind;

// The row order decides which fault is reported first. The count must match the rows: one too
// small does not compile, and one too large adds rows with a null path, which the checks would
// then receive.
constexpr std::array<tContentFile, 32> kContentFiles{{
    {"DATA/graphics/Fonts.asvf", cfkArchive},
    {"DATA/graphics/MainMenu.asvf", cfkArchive},
    {"DATA/graphics/Map.asvf", cfkArchive},
    {"DATA/graphics/MissionGUI.asvf", cfkArchive},
    {"DATA/graphics/climate/Australia.asvf", cfkArchive},
    {"DATA/graphics/climate/Canada.asvf", cfkArchive},
    {"DATA/graphics/climate/Climate.asvf", cfkArchive},
    {"DATA/graphics/climate/Germany.asvf", cfkArchive},
    {"DATA/graphics/climate/Spain.asvf", cfkArchive},
    {"DATA/graphics/Plants/Plants.asvf", cfkArchive},
    {"DATA/graphics/Products/Products.asvf", cfkArchive},
    {"DATA/graphics/Animals/Animals.asvf", cfkArchive},
    {"DATA/graphics/Buildings/Buildings.asvf", cfkArchive},
    {"DATA/graphics/Vehicles/Vehicles.asvf", cfkArchive},
    {"DATA/graphics/Fertilizers/Fertilizers.asvf", cfkArchive},
    {"DATA/graphics/Sprays/Sprays.asvf", cfkArchive},
    {"DATA/graphics/Workers/Workers.asvf", cfkArchive},
    {"DATA/text/eng/main.txt", cfkLanguage},
    {"DATA/text/eng/bank.txt", cfkLanguage},
    {"DATA/text/eng/buildings.txt", cfkLanguage},
    {"DATA/text/eng/common.txt", cfkLanguage},
    {"DATA/text/eng/contracts.txt", cfkLanguage},
    {"DATA/text/eng/countries.txt", cfkLanguage},
    {"DATA/text/eng/farmers_centre.txt", cfkLanguage},
    {"DATA/text/eng/hud.txt", cfkLanguage},
    {"DATA/text/eng/items.txt", cfkLanguage},
    {"DATA/text/eng/market.txt", cfkLanguage},
    {"DATA/text/eng/menu.txt", cfkLanguage},
    {"DATA/text/eng/statistics.txt", cfkLanguage},
    {"DATA/text/eng/territory.txt", cfkLanguage},
    {"DATA/text/eng/tutorial.txt", cfkLanguage},
    {"DATA/text/eng/weather.txt", cfkLanguage},
}};

// A regular file that can be opened and holds at least one byte.
bool ReadableAndNotEmpty(const std::string& path)
{
    std::string reason;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(OpenRegularFile(path, reason), std::fclose);
    // Opening alone would accept an empty file, so one byte is read too. A failed open gives a
    // null pointer, which skips the read and is never passed to fclose.
    return file && std::fgetc(file.get()) != EOF;
}

// For "DATA/text/eng/main.txt" the second line must be exactly "eng"; a file of another name
// passes on its dictionary line alone.
bool LanguageFileServes(const std::filesystem::path& path)
{
    const std::vector<std::string> lines = LoadTextLines(path);
    if (std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return IsDictionaryLine(line); }))
        return false;
    // The language's id names the folder its dictionary is read from.
    return path.filename() != "main.txt" || (lines.size() >= 2 && lines[1] == path.parent_path().filename().string());
}

} // namespace

std::span<const tContentFile> ContentFiles()
{
    return kContentFiles;
}

std::string ContentFilesFault()
{
    for (const tContentFile& file : kContentFiles) {
        // Absence is tested first, since a missing file would fail the read test as well and be
        // reported as damaged.
        if (NothingAtPath(file.path))
            return std::string("Content data file missing: ") + file.path;
        if (!ReadableAndNotEmpty(file.path) || (file.kind == cfkLanguage && !LanguageFileServes(file.path)))
            return std::string("Content data file damaged: ") + file.path;
    }
    return {};
}

} // namespace quorvane
