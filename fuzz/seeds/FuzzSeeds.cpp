// Writes seed inputs for the fuzz programs from the built content pack:
//   FuzzSeeds records OUTDIR SUFFIX ARCHIVE...  every record whose key ends in SUFFIX
//   FuzzSeeds settings OUTDIR                   the settings file the game writes first

#include "core/GfxArchives.h"
#include "core/UGameVariables.h"
#include "core/rtl/TextUtils.h"
#include "../SaveGameFuzzWorld.h"
#include "simulation/UClimate.h"
#include "simulation/UGround.h"
#include "simulation/ULoadSave.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace quorvane;

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && SameText(std::string_view(text).substr(text.size() - suffix.size()), suffix);
}

// A record key as one file name of the folder.
std::string SeedName(const std::string& archive, const std::string& key)
{
    std::string name = std::filesystem::path(archive).stem().string() + "-" + key;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || c == ' '; }, '_');
    return name;
}

int WriteRecords(const std::filesystem::path& outDir, const std::string& suffix, int count, char** archives)
{
    int written = 0;
    for (int a = 0; a < count; ++a) {
        TGfxArchive archive;
        archive.SetOpenMode(aomReadOnly);
        archive.SetFileName(archives[a]);
        if (!archive.Ready()) {
            std::fprintf(stderr, "cannot open %s\n", archives[a]);
            return 1;
        }
        std::vector<uint8_t> bytes;
        for (int i = 0; i < archive.RecordCount(); ++i) {
            const std::string key = archive.RecordKey(i);
            if (!EndsWithIgnoringCase(key, suffix) || !archive.ReadRecord(key, bytes))
                continue;
            std::ofstream(outDir / SeedName(archives[a], key), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            ++written;
        }
    }
    if (written == 0) {
        std::fprintf(stderr, "no record ends in %s\n", suffix.c_str());
        return 1;
    }
    return 0;
}

// The small game's whole file (reader 0) and each of its sections (readers 1 to 19), each behind
// the byte that picks its reader; then hostile days of weather in the game's section: the first
// day's actual temperature not a number, and its forecast of a weather type that does not exist;
// then values out of range in several sections, and a file whose header and body disagree.
int WriteSaves(const std::filesystem::path& folder)
{
    if (!fuzz::SaveGameFuzzWorld())
        return 1;
    const auto write = [&folder](int reader, std::span<const std::uint8_t> bytes, const std::string& name = "") {
        std::ofstream out(folder / ("save-" + std::to_string(reader) + name + ".bin"), std::ios::binary);
        out.put(static_cast<char>(reader));
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(0, SaveGameToBytes());
    const tSaveBody body = WriteSaveBody();
    for (int section = 1; section <= kSaveSectionCount; ++section)
        write(section, body.Section(section));
    const std::span<const std::uint8_t> game = body.Section(ssMissionData);
    const std::size_t firstDay = static_cast<std::size_t>(kMissionDataPropertiesSize) + 4;
    if (game.size() < firstDay + static_cast<std::size_t>(kDailyClimatePropertiesSize)) {
        std::fprintf(stderr, "the small game has no weather\n");
        return 1;
    }
    std::vector<std::uint8_t> hostile(game.begin(), game.end());
    std::fill_n(hostile.begin() + static_cast<std::ptrdiff_t>(firstDay + 38 + 8), 10, std::uint8_t{0xFF});
    write(ssMissionData, hostile, "-temperature-nan");
    hostile.assign(game.begin(), game.end());
    hostile[firstDay + 11 + 26] = 200;
    write(ssMissionData, hostile, "-weather-type-200");
    // Values out of the game's range at fields of the sections, each to its section's reader.
    const std::vector<std::uint8_t> floatNaN{0x00, 0x00, 0xC0, 0x7F};
    const std::vector<std::uint8_t> int32Max{0xFF, 0xFF, 0xFF, 0x7F};
    const std::vector<std::uint8_t> minus7{0xF9, 0xFF, 0xFF, 0xFF};
    const std::int64_t cell = 4;
    const std::int64_t element = cell + kSpritePartSize;
    std::int32_t days = 0;
    std::memcpy(&days, game.data() + kMissionDataPropertiesSize, 4);
    const std::int64_t scroll =
        static_cast<std::int64_t>(firstDay) + std::int64_t{days} * kDailyClimatePropertiesSize + 8;
    struct tHostileValue {
        int section;
        std::int64_t at;
        std::vector<std::uint8_t> bytes;
        const char* name;
    };
    const tHostileValue values[] = {
        {ssGameState, 330, {2}, "-game-ended-2"},
        {ssGameState, 332, {1}, "-tutorial-flag"},
        {ssMissionData, static_cast<std::int64_t>(firstDay), {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, "-day-date-nan"},
        {ssMissionData, static_cast<std::int64_t>(firstDay) + 38, floatNaN, "-day-rain-nan"},
        {ssMissionData, scroll, int32Max, "-scroll-max"},
        {ssGround, cell, {255}, "-image-name-255"},
        {ssGround, cell + 256, minus7, "-pattern-minus-7"},
        {ssGround, cell + 272, floatNaN, "-depth-nan"},
        {ssGround, cell + 285, floatNaN, "-red-nan"},
        {ssGround, cell + 303, {0xFF, 0xFF, 0xFF, 0xFF}, "-animation-count-minus-1"},
        {ssGround, cell + 307, int32Max, "-animation-start-max"},
        {ssGround, element + 19, floatNaN, "-offset-nan"},
        {ssGround, element + kMapElementPropertiesSize + 63, {0, 0, 0, 0, 0, 0, 0xF8, 0x7F}, "-soil-nan"},
        {ssStorage, 0, {0xFF, 0xFF, 0xFF, 0xFF}, "-capacity-minus-1"},
        {ssStorage, 8, int32Max, "-capacity-max"},
    };
    for (const tHostileValue& value : values) {
        const std::span<const std::uint8_t> section = body.Section(value.section);
        if (static_cast<std::int64_t>(section.size()) < value.at + static_cast<std::int64_t>(value.bytes.size())) {
            std::fprintf(stderr, "the small game's section %d is too short for %s\n", value.section, value.name);
            return 1;
        }
        hostile.assign(section.begin(), section.end());
        std::copy(value.bytes.begin(), value.bytes.end(), hostile.begin() + static_cast<std::ptrdiff_t>(value.at));
        write(value.section, hostile, value.name);
    }
    // A whole file whose header gives another difficulty than its body.
    std::vector<std::uint8_t> file = SaveGameToBytes();
    file[12] = static_cast<std::uint8_t>((file[12] + 1) % 3);
    write(0, file, "-header-difficulty");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[1] : "";
    if (mode == "records" && argc > 4) {
        std::filesystem::create_directories(argv[2]);
        return WriteRecords(argv[2], argv[3], argc - 4, argv + 4);
    }
    if (mode == "settings") {
        std::filesystem::create_directories(argv[2]);
        GameSettings = tGameSettings{};
        SaveSettingsFile((std::filesystem::path(argv[2]) / "settings.dat").string());
        return 0;
    }
    if (mode == "saves") {
        // The game works in its program folder: the seeds' folder is named from here.
        std::filesystem::create_directories(argv[2]);
        return WriteSaves(std::filesystem::absolute(argv[2]));
    }
    std::fprintf(
        stderr,
        "usage: FuzzSeeds records OUTDIR SUFFIX ARCHIVE... | FuzzSeeds settings OUTDIR | FuzzSeeds saves OUTDIR\n");
    return 2;
}
