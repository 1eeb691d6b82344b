/*
 * Checks loading and saving of the settings against real files in a temporary folder. A test puts
 * a file at path, either through SaveSettingsFile or from bytes of its own, then loads it and
 * compares the global GameSettings, the returned line and what is left on disk. The file is an
 * uncompressed 8-byte date followed by a compressed record, so the helpers build and take apart
 * that layout. GameSettings and GameState are shared with the code under test, which is why values
 * are set on purpose before a load.
 */
#include "core/UGameVariables.h"
#include "core/rtl/Streams.h"
#include "core/rtl/ZlibUtils.h"
#include "simulation/ULoadSave.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// The settings and the game state a file reads go back as they were when the test ends.
class SettingsFile : public fixtures::ProgramStateTest {
protected:
    fixtures::TempFolder tempFolder{"settings"};
    // Initialised from tempFolder, so it must stay declared after it: members are built in the
    // order of declaration.
    fs::path folder = tempFolder.path;
    std::string path;

    void SetUp() override
    {
        path = (folder / "settings.dat").string();
        // Differs from the default of 100, so a load that leaves GameSettings alone fails
        // ExpectDefaults.
        GameSettings.soundVolume = 0;
        GameState.gameDate = 0.0;
    }

    // Reads the file raw, date included; a file that does not open gives an empty vector.
    std::vector<uint8_t> FileBytes() const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Replaces the whole content, so no tail of a longer earlier file stays behind the new bytes.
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

    // The defaults stand here as literal values and not as a comparison with tGameSettings{}, so a
    // changed default shows up as a failure.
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

    // Serialises a fresh tGameSettings in memory, neither compressed nor dated. It gives a full
    // valid record in which a test can change one byte.
    static std::vector<uint8_t> StoredRecordOfDefaults()
    {
        TMemoryStream stream;
        WriteGameSettings(stream, tGameSettings{});
        return stream.Bytes();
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
    // The last field, reserved503, takes bytes 503 to 506, which makes 507 in all.
    ASSERT_EQ(record.size(), 507u);
    EXPECT_EQ(record[0], 100);
    // Bytes 76, 77 and 78 hold the temperature, weight and area units; the tests below patch the
    // record at these offsets.
    EXPECT_EQ(record[76], 1);
    EXPECT_EQ(record[77], 3);
    EXPECT_EQ(record[78], 4);
    // The default of -1 as a four-byte integer is four bytes of 0xFF.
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
    // The reserved fields are not checked by name; the comparison of whole records at the end
    // covers them.
    GameSettings.reserved4[7] = 9;
    GameSettings.reserved482 = 5;
    SaveSettingsFile(path);
    const std::vector<uint8_t> written = StoredRecord();

    // Changed after the save, so the 35 expected below can only come from the file.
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

    // The fraction .75 is exact in binary, so the stored double can be compared for equality.
    GameState.gameDate = 45123.75;
    SaveSettingsFile(path);
    TMemoryStream after(FileBytes());
    EXPECT_EQ(after.ReadDouble(), 45123.75);
}

TEST_F(SettingsFile, ShortRecordKeepsDefaultsForTheMissingFields)
{
    // Only the first 77 bytes: volumes, screen, language and confirmations, temperature 2.
    std::vector<uint8_t> record(77, 0);
    // With 77 bytes the last index is 76, the temperature unit. The weight unit at 77 and the area
    // unit at 78 lie past the end and keep their defaults, 3 and 4.
    record[0] = 40;
    record[1] = 50;
    record[76] = 2;
    WriteSettings(record);
    LoadSettingsFile(path);
    EXPECT_EQ(GameSettings.soundVolume, 40);
    EXPECT_EQ(GameSettings.musicVolume, 50);
    // The default is true; the zero byte in the record is present and therefore wins over it.
    EXPECT_FALSE(GameSettings.fullScreen);
    EXPECT_EQ(GameSettings.temperatureUnit, 2);
    EXPECT_EQ(GameSettings.weightUnit, 3);
    EXPECT_EQ(GameSettings.areaUnit, 4);
    EXPECT_EQ(GameSettings.reserved503, -1);
}

TEST_F(SettingsFile, VolumesAndUnitsOutsideTheirRangeAreClamped)
{
    // A volume above 100 becomes 100, while a unit out of range falls back to its default: area
    // units 0 and 250 both read as 4. Music volume 100 and temperature unit 2 are legal and must
    // come through unchanged.
    const struct {
        const char* name;
        std::size_t offset;
        uint8_t stored;
        // A pointer to member lets one loop check a different field for each case.
        uint8_t tGameSettings::*field;
        uint8_t read;
    } cases[] = {
        {"sound volume 255", 0, 255, &tGameSettings::soundVolume, 100},
        {"music volume 200", 1, 200, &tGameSettings::musicVolume, 100},
        {"music volume 100", 1, 100, &tGameSettings::musicVolume, 100},
        {"temperature unit 0", 76, 0, &tGameSettings::temperatureUnit, 1},
        {"temperature unit 2", 76, 2, &tGameSettings::temperatureUnit, 2},
        {"weight unit 9", 77, 9, &tGameSettings::weightUnit, 3},
        {"area unit 0", 78, 0, &tGameSettings::areaUnit, 4},
        {"area unit 250", 78, 250, &tGameSettings::areaUnit, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the byte changed by the previous one does not carry over.
        std::vector<uint8_t> record = StoredRecordOfDefaults();
        record[c.offset] = c.stored;
        WriteSettings(record);
        EXPECT_EQ(LoadSettingsFile(path), "");
        EXPECT_EQ(GameSettings.*c.field, c.read);
    }
}

// A file that is there but cannot be read is left as it is, and the game runs on the defaults,
// saying so in one line: a folder or a named pipe in its place (refused at once, not waited on).
// The next save of the settings keeps it aside before writing.
TEST_F(SettingsFile, AFileThatCannotBeReadIsLeftAsItIsUntilTheSettingsAreSaved)
{
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { fs::create_directory(path); }, "it is a folder"},
        {"a named pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves a settings file at path and its folder or pipe under ".bad";
        // mkfifo and the check that no ".bad" exists need both gone.
        fs::remove_all(path);
        fs::remove_all(path + ".bad");
        c.make();
        const fs::file_type type = fs::symlink_status(path).type();
        GameSettings.soundVolume = 0;
        const std::string line = LoadSettingsFile(path);
        EXPECT_NE(line.find("cannot be read"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("default settings"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
        ExpectDefaults();
        // The load has neither replaced the obstacle nor moved it.
        EXPECT_EQ(fs::symlink_status(path).type(), type);
        EXPECT_FALSE(fs::exists(path + ".bad"));

        GameSettings.soundVolume = 35;
        SaveSettingsFile(path);
        // The save moved the obstacle itself aside, so the kept entry has the same type as before,
        // and a regular file now stands at path.
        EXPECT_EQ(fs::symlink_status(path + ".bad").type(), type);
        EXPECT_EQ(LoadSettingsFile(path), "");
        EXPECT_EQ(GameSettings.soundVolume, 35);
    }
}

// Tests run as root, whom a file's mode does not keep from reading: the load runs in a child
// that first becomes an ordinary user (nobody), for whom a file of mode 0200 cannot be opened.
TEST_F(SettingsFile, AFileItsUserMayNotReadIsLeftAsItIs)
{
    // Sound volume and full screen differ from their defaults, so the child can tell defaults from
    // values that were read after all.
    GameSettings = tGameSettings{};
    GameSettings.fullScreen = false;
    GameSettings.soundVolume = 35;
    GameSettings.tutorialDone = true;
    SaveSettingsFile(path);
    const std::vector<uint8_t> good = FileBytes();
    fs::permissions(path, fs::perms::owner_write);
    // Others need the execute bit to pass through the folder; without it the child would be
    // stopped at the folder and not at the file.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // The child works on its own copy of GameSettings, so its findings come back only through the
    // exit code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group is changed first, since a process that has given up root may no longer change
        // it. When the tests do not run as root the switch is skipped, as mode 0200 already keeps
        // the owner from reading.
        if (::geteuid() == 0 &&
            (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0))
            ::_exit(77);
        // The child must never return into the test runner, whatever the load throws.
        try {
            const std::string line = LoadSettingsFile(path);
            // Code 2 takes precedence over 3: the defaults are judged only once the line has named
            // the cause.
            const bool told =
                line.find("cannot be read") != std::string::npos && line.find("Permission denied") != std::string::npos;
            ::_exit(!told ? 2 : GameSettings.soundVolume == 100 && GameSettings.fullScreen ? 0 : 3);
        } catch (...) {
            ::_exit(4);
        }
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: no line naming the cause, 3: not the defaults, 4: it threw";
    // Gives the owner read access back, which FileBytes needs when the test is not run as root.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(FileBytes(), good);
    EXPECT_FALSE(fs::exists(path + ".bad"));
}

// A damaged file is kept beside as "settings.dat.bad", the newest damaged one replacing an older,
// before the defaults are written.
TEST_F(SettingsFile, ADamagedFileIsKeptBesideAndTheDefaultsWritten)
{
    // A complete file of date and compressed record, used only as material for the cut cases
    // below.
    std::vector<uint8_t> good;
    {
        TMemoryStream file;
        file.WriteDouble(1.0);
        const std::vector<uint8_t> z = ZCompress(std::vector<uint8_t>(507, 7));
        file.WriteBuffer(z.data(), static_cast<int64_t>(z.size()));
        good = file.Bytes();
    }
    // Cutting 6 bytes removes the 4-byte checksum that ends a zlib stream and 2 bytes of the data
    // before it. In the last case the stream would start with 0xAB, whose low four bits are 11
    // where zlib's deflate method is 8.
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
        const std::string line = LoadSettingsFile(path);
        SCOPED_TRACE(name);
        ExpectDefaults();
        EXPECT_NE(line.find("damaged"), std::string::npos) << line;
        EXPECT_NE(line.find("settings.dat.bad"), std::string::npos) << line;
        EXPECT_EQ(StoredRecord().size(), 507u) << "the file is written again";
        std::ifstream in(path + ".bad", std::ios::binary);
        // The copy must hold this case's bytes; from the second case on that also shows the older
        // copy was replaced.
        EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), bytes);
    }
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        files.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before comparing. The
    // exact list also rules out leftover temporary files.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"settings.dat", "settings.dat.bad"})) << "one copy, the newest";
}

TEST_F(SettingsFile, AHugeFileIsReadOnlyAsFarAsASettingsFileCanReach)
{
    std::vector<uint8_t> record(507, 0);
    record[0] = 42;
    record[76] = 2; // Fahrenheit
    WriteSettings(record);
    // Sparse: sixteen gigabytes of nothing after the record, taking no room on the disk.
    fs::resize_file(path, 16ull << 30);
    // The zeros after the compressed stream must not count as damage: the stored 42 and 2 come
    // through where the defaults would be 100 and 1.
    LoadSettingsFile(path);
    EXPECT_EQ(GameSettings.soundVolume, 42);
    EXPECT_EQ(GameSettings.temperatureUnit, 2);
}

} // namespace
} // namespace quorvane
