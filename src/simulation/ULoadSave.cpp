#include "simulation/ULoadSave.h"

#include "core/UGameVariables.h"
#include "core/rtl/FileUtils.h"
#include "core/rtl/Streams.h"
#include "core/rtl/ZlibUtils.h"

#include <algorithm>
#include <vector>

namespace quorvane {

namespace {

constexpr int kZlibDefaultLevel = -1;
// Far more than any settings record; a file inflating beyond this is not a settings file.
constexpr std::size_t kMaxSettingsBody = 64 * 1024;

std::vector<uint8_t> SettingsRecord()
{
    TMemoryStream stream;
    WriteGameSettings(stream, GameSettings);
    return stream.Bytes();
}

// The compressed body is read no further than twice kMaxSettingsBody, room enough for such a
// record even stored without compression, so a huge file costs no more than a settings file.
constexpr std::int64_t kMaxSettingsFileRead = 8 + 2 * static_cast<std::int64_t>(kMaxSettingsBody);

// The record as the file holds it (possibly shorter than 507 bytes), or false when the file
// cannot be read or its body is not one whole zlib stream.
bool ReadSettingsBody(const std::string& path, std::vector<uint8_t>& body)
{
    try {
        TFileStream file(path, TFileMode::fmOpenRead);
        std::vector<uint8_t> bytes(static_cast<std::size_t>(std::min(file.Size(), kMaxSettingsFileRead)));
        file.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
        if (bytes.size() < 8)
            return false;
        body = ZDecompress(std::span<const uint8_t>(bytes).subspan(8), kMaxSettingsBody);
        return true;
    } catch (const EStreamError&) {
        return false;
    }
}

// The units are read as numbers by the conversions, which know no other values.
void KeepUnitsValid()
{
    if (GameSettings.temperatureUnit != 1 && GameSettings.temperatureUnit != 2)
        GameSettings.temperatureUnit = 1;
    GameSettings.weightUnit = 3;
}

} // namespace

void LoadSettingsFile(const std::string& path)
{
    std::vector<uint8_t> body;
    if (!FileExists(path) || !ReadSettingsBody(path, body)) {
        GameSettings = tGameSettings{};
        SaveSettingsFile(path);
        return;
    }
    GameSettings = tGameSettings{};
    std::vector<uint8_t> record = SettingsRecord();
    std::copy_n(body.begin(), std::min(body.size(), record.size()), record.begin());
    TMemoryStream stream(std::move(record));
    GameSettings = ReadGameSettings(stream);
    KeepUnitsValid();
}

void SaveSettingsFile(const std::string& path)
{
    const std::vector<uint8_t> compressed = ZCompress(SettingsRecord(), kZlibDefaultLevel);
    AtomicWriteFile(path, [&](TStream& file) {
        file.WriteDouble(GameState.gameDate);
        file.WriteBuffer(compressed.data(), static_cast<int64_t>(compressed.size()));
    });
}

} // namespace quorvane
