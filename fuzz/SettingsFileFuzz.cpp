// Arbitrary bytes as the settings file: a file that does not read gives the defaults, but
// loading must never crash, must leave volumes and units in the ranges the game knows, and must
// leave a file that reads back as the same settings.

#include "FuzzScratch.h"

#include "core/UGameVariables.h"
#include "core/rtl/Streams.h"
#include "simulation/ULoadSave.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

using namespace quorvane;

void Expect(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<uint8_t> RecordOf(const tGameSettings& settings)
{
    TMemoryStream stream;
    WriteGameSettings(stream, settings);
    return stream.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz::TScratchFolder scratch("settings");
    static const std::string path = (scratch.Path / "settings.dat").string();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    LoadSettingsFile(path);
    Expect(GameSettings.temperatureUnit == 1 || GameSettings.temperatureUnit == 2);
    Expect(GameSettings.weightUnit == 3);
    Expect(GameSettings.areaUnit == 4);
    Expect(GameSettings.soundVolume <= 100 && GameSettings.musicVolume <= 100);

    const std::vector<uint8_t> loaded = RecordOf(GameSettings);
    SaveSettingsFile(path);
    GameSettings = tGameSettings{};
    LoadSettingsFile(path);
    Expect(RecordOf(GameSettings) == loaded);
    return 0;
}
