#include "core/UGameVariables.h"
#include "core/rtl/Streams.h"
#include "core/rtl/ZlibUtils.h"
#include "simulation/ULoadSave.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The settings and the game state a file reads go back as they were when the test ends.
class SettingsFile : public fixtures::ProgramStateTest {
protected:
    fixtures::TempFolder tempFolder{"settings"};
    fs::path folder = tempFolder.path;
    std::string path;

    void SetUp() override
    {
        path = (folder / "settings.dat").string();
        GameSettings.soundVolume = 0;
        GameState.gameDate = 0.0;
    }

    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteFile(const std::vector<uint8_t>& bytes) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // A settings file: the 8-byte date, then the given record compressed.
    void WriteSettings(const std::vector<uint8_t>& record, double date = 0.0) const
    {
        TMemoryStream file;
        file.WriteDouble(date);
        const std::vector<uint8_t> z = ZCompress(record);
        file.WriteBuffer(z.data(), static_cast<int64_t>(z.size()));
        WriteFile(file.Bytes());
    }

    static void ExpectDefaults()
    {
        EXPECT_EQ(GameSettings.soundVolume, 100);
        EXPECT_EQ(GameSettings.musicVolume, 100);
        EXPECT_TRUE(GameSettings.fullScreen);
        EXPECT_EQ(GameSettings.languageID.Str(), "");
        EXPECT_TRUE(GameSettings.confirmWindows);
        EXPECT_EQ(GameSettings.temperatureUnit, 1);
        EXPECT_EQ(GameSettings.weightUnit, 3);
        EXPECT_EQ(GameSettings.areaUnit, 4);
        EXPECT_FALSE(GameSettings.tutorialDone);
        EXPECT_EQ(GameSettings.reserved503, -1);
    }

    // The record inside the file as it is now.
    std::vector<uint8_t> StoredRecord() const
    {
        const std::vector<uint8_t> bytes = FileBytes();
        EXPECT_GE(bytes.size(), 8u);
        return ZDecompress(std::span<const uint8_t>(bytes).subspan(8));
    }
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndWritesThem)
{
    LoadSettingsFile(path);
    ExpectDefaults();
    ASSERT_TRUE(fs::exists(path));
    const std::vector<uint8_t> record = StoredRecord();
    ASSERT_EQ(record.size(), 507u);
    EXPECT_EQ(record[0], 100);
    EXPECT_EQ(record[76], 1);
    EXPECT_EQ(record[77], 3);
    EXPECT_EQ(record[78], 4);
    EXPECT_EQ(std::vector<uint8_t>(record.begin() + 503, record.end()), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST_F(SettingsFile, RoundTripKeepsEveryField)
{
    GameSettings = tGameSettings{};
    GameSettings.soundVolume = 35;
    GameSettings.musicVolume = 0;
    GameSettings.fullScreen = false;
    GameSettings.languageID = "deu";
    GameSettings.confirmWindows = false;
    GameSettings.temperatureUnit = 2;
    GameSettings.tutorialDone = true;
    GameSettings.reserved4[7] = 9;
    GameSettings.reserved482 = 5;
    SaveSettingsFile(path);
    const std::vector<uint8_t> written = StoredRecord();

    GameSettings.soundVolume = 1;
    LoadSettingsFile(path);
    EXPECT_EQ(GameSettings.soundVolume, 35);
    EXPECT_EQ(GameSettings.musicVolume, 0);
    EXPECT_FALSE(GameSettings.fullScreen);
    EXPECT_EQ(GameSettings.languageID.Str(), "deu");
    EXPECT_FALSE(GameSettings.confirmWindows);
    EXPECT_EQ(GameSettings.temperatureUnit, 2);
    EXPECT_TRUE(GameSettings.tutorialDone);
    SaveSettingsFile(path);
    EXPECT_EQ(StoredRecord(), written) << "reserved bytes must survive a round trip";
}

TEST_F(SettingsFile, LeadingEightBytesAreTheGameDate)
{
    GameSettings = tGameSettings{};
    SaveSettingsFile(path);
    TMemoryStream before(FileBytes());
    EXPECT_EQ(before.ReadDouble(), 0.0) << "before any game";

    GameState.gameDate = 45123.75;
    SaveSettingsFile(path);
    TMemoryStream after(FileBytes());
    EXPECT_EQ(after.ReadDouble(), 45123.75);
}

TEST_F(SettingsFile, ShortRecordKeepsDefaultsForTheMissingFields)
{
    // Only the first 77 bytes: volumes, screen, language and confirmations, temperature 2.
    std::vector<uint8_t> record(77, 0);
    record[0] = 40;
    record[1] = 50;
    record[76] = 2;
    WriteSettings(record);
    LoadSettingsFile(path);
    EXPECT_EQ(GameSettings.soundVolume, 40);
    EXPECT_EQ(GameSettings.musicVolume, 50);
    EXPECT_FALSE(GameSettings.fullScreen);
    EXPECT_EQ(GameSettings.temperatureUnit, 2);
    EXPECT_EQ(GameSettings.weightUnit, 3);
    EXPECT_EQ(GameSettings.areaUnit, 4);
    EXPECT_EQ(GameSettings.reserved503, -1);
}

TEST_F(SettingsFile, UnitsOutsideTheirRangeAreMadeValid)
{
    std::vector<uint8_t> record(507, 0);
    WriteSettings(record);
    LoadSettingsFile(path);
    EXPECT_EQ(GameSettings.temperatureUnit, 1);
    EXPECT_EQ(GameSettings.weightUnit, 3);
}

TEST_F(SettingsFile, UnreadableFilesGiveDefaultsAndAreRewritten)
{
    std::vector<uint8_t> good;
    {
        TMemoryStream file;
        file.WriteDouble(1.0);
        const std::vector<uint8_t> z = ZCompress(std::vector<uint8_t>(507, 7));
        file.WriteBuffer(z.data(), static_cast<int64_t>(z.size()));
        good = file.Bytes();
    }
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"shorter than the date", {1, 2, 3}},
        {"date only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut inside the stream", std::vector<uint8_t>(good.begin(), good.end() - 6)},
        {"not zlib", std::vector<uint8_t>(40, 0xAB)},
    };
    for (const auto& [name, bytes] : cases) {
        WriteFile(bytes);
        GameSettings.soundVolume = 0;
        LoadSettingsFile(path);
        SCOPED_TRACE(name);
        ExpectDefaults();
        EXPECT_EQ(StoredRecord().size(), 507u) << "the file is written again";
    }
}

TEST_F(SettingsFile, AHugeFileIsReadOnlyAsFarAsASettingsFileCanReach)
{
    std::vector<uint8_t> record(507, 0);
    record[0] = 42;
    record[76] = 2; // Fahrenheit
    WriteSettings(record);
    // Sparse: sixteen gigabytes of nothing after the record, taking no room on the disk.
    fs::resize_file(path, 16ull << 30);
    LoadSettingsFile(path);
    EXPECT_EQ(GameSettings.soundVolume, 42);
    EXPECT_EQ(GameSettings.temperatureUnit, 2);
}

} // namespace
} // namespace quorvane
