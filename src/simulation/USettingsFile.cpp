// The game's settings file: its date and one compressed record, read into GameSettings and
// written whole; a file that cannot be read is kept, and one that is damaged kept aside.

#include "simulation/ULoadSave.h"

#include "core/UGameVariables.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/ZlibUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace quorvane {

namespace {

constexpr int kZlibDefaultLevel = -1;
// Far more than any settings record; a file inflating beyond this is not a settings file.
constexpr std::size_t kMaxSettingsBody = 64 * 1024;

std::vector<std::uint8_t> SettingsRecord()
{
    TMemoryStream stream;
    WriteGameSettings(stream, GameSettings);
    return stream.Bytes();
}

// The compressed body is read no further than twice kMaxSettingsBody, room enough for such a
// record even stored without compression, so a huge file costs no more than a settings file.
constexpr std::int64_t kMaxSettingsFileRead = 8 + 2 * static_cast<std::int64_t>(kMaxSettingsBody);

enum class tSettingsRead { srRead, srUnreadable, srDamaged };

// The settings file that the load could not read and left in place: the game's next save of the
// settings keeps it aside first, so that the player's file is never lost to the defaults.
std::string UnreadSettingsPath;

// The record as the file holds it (possibly shorter than 507 bytes). A file that cannot be read
// (no permission, a disk error, not a regular file) is told apart from one whose bytes are not a
// date and one whole zlib stream.
tSettingsRead ReadSettingsBody(const std::string& path, std::vector<uint8_t>& body, std::string& reason)
{
    std::vector<uint8_t> bytes;
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        bytes.resize(static_cast<std::size_t>(std::min(file.Size(), kMaxSettingsFileRead)));
        file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    } catch (const EStreamError& e) {
        reason = e.what();
        return tSettingsRead::srUnreadable;
    }
    if (bytes.size() < 8) {
        reason = fmt::format("it holds {} bytes, fewer than its date", bytes.size());
        return tSettingsRead::srDamaged;
    }
    try {
        body = ZDecompress(std::span<const uint8_t>(bytes).subspan(8), kMaxSettingsBody);
    } catch (const EStreamError& e) {
        reason = e.what();
        return tSettingsRead::srDamaged;
    }
    return tSettingsRead::srRead;
}

// The values the settings page and the unit conversions know: a volume above 100 is taken as
// 100, and each unit is one the game has.
void KeepSettingsInRange()
{
    GameSettings.soundVolume = std::min<uint8_t>(GameSettings.soundVolume, 100);
    GameSettings.musicVolume = std::min<uint8_t>(GameSettings.musicVolume, 100);
    if (GameSettings.temperatureUnit != 1 && GameSettings.temperatureUnit != 2)
        GameSettings.temperatureUnit = 1;
    GameSettings.weightUnit = 3;
    GameSettings.areaUnit = 4;
}

} // namespace

std::string LoadSettingsFile(const std::string& path)
{
    GameSettings = tGameSettings{};
    UnreadSettingsPath.clear();
    if (NothingAtPath(path)) {
        SaveSettingsFile(path);
        return {};
    }
    std::vector<uint8_t> body;
    std::string reason;
    switch (ReadSettingsBody(path, body, reason)) {
    case tSettingsRead::srUnreadable:
        UnreadSettingsPath = path;
        return fmt::format("the settings cannot be read ({}): the game runs on the default settings", reason);
    case tSettingsRead::srDamaged: {
        const std::string kept = path + ".bad";
        if (std::rename(path.c_str(), kept.c_str()) != 0)
            return fmt::format("the settings file \"{}\" is damaged ({}) and cannot be kept as \"{}\" ({}): the "
                               "game runs on the default settings",
                               path, reason, kept, std::strerror(errno));
        SaveSettingsFile(path);
        return fmt::format("the settings file \"{}\" is damaged ({}): it is kept as \"{}\" and the default "
                           "settings are written",
                           path, reason, kept);
    }
    case tSettingsRead::srRead: break;
    }
    std::vector<uint8_t> record = SettingsRecord();
    std::copy_n(body.begin(), std::min(body.size(), record.size()), record.begin());
    TMemoryStream stream(std::move(record));
    GameSettings = ReadGameSettings(stream);
    KeepSettingsInRange();
    return {};
}

void SaveSettingsFile(const std::string& path)
{
    if (!UnreadSettingsPath.empty() && path == UnreadSettingsPath) {
        const std::string kept = path + ".bad";
        if (std::rename(path.c_str(), kept.c_str()) != 0 && errno != ENOENT)
            throw EStreamError(
                fmt::format("the settings file \"{}\" could not be read and cannot be kept as \"{}\" ({})", path, kept,
                            std::strerror(errno)));
        UnreadSettingsPath.clear();
    }
    const std::vector<uint8_t> compressed = ZCompress(SettingsRecord(), kZlibDefaultLevel);
    AtomicWriteFile(path, [&](TStream& file) {
        file.WriteDouble(GameState.gameDate);
        file.WriteBuffer(compressed.data(), static_cast<int64_t>(compressed.size()));
    });
}

} // namespace quorvane
