#include "game/SaveGameFixture.h"

#include "core/UVehicles.h"
#include "core/rtl/FileLock.h"
#include "core/rtl/Random.h"
#include "core/rtl/DateUtils.h"
#include "core/rtl/Random.h"
#include "screens/UGUIpMission.h"
#include "simulation/FarmersCentreDeals.h"
#include "simulation/GameClock.h"
#include "simulation/TerritoryDeals.h"
#include "shell/MedalPopup.h"
#include "shell/MidGameScenario.h"
#include "simulation/UClimate.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/URoad.h"
#include "simulation/UVehicles.h"

#include "support/RecordingView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace quorvane {
namespace {

using SaveGame = fixtures::SaveGameWorld;
using LoadGame = fixtures::SaveGameWorld;

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> Temporaries(const fixtures::TempFolder& folder)
{
    std::vector<std::string> names;
    ListFiles(folder.path.string() + "/", "*.tmp-*", names);
    return names;
}

TEST_F(SaveGame, LoadedAndSavedAgainGivesTheSameBodyAndHeader)
{
    const std::string path = folder / "save01.dat";
    const TDateTime before = Now();
    SaveGameToFile(path);
    EXPECT_TRUE(GameState.clockRunning) << "the clock runs on after the save";
    const std::vector<std::uint8_t> file = ReadAll(path);
    ASSERT_GT(file.size(), static_cast<std::size_t>(kSaveHeaderSize));

    TMemoryStream header(std::vector<std::uint8_t>(file.begin(), file.begin() + kSaveHeaderSize));
    EXPECT_EQ(header.ReadInt32(), 3);
    const double savedAt = header.ReadDouble();
    EXPECT_GE(savedAt, before - 1.0 / 86400);
    EXPECT_LE(savedAt, Now() + 1.0 / 86400);
    EXPECT_EQ(header.ReadUInt8(), GameState.difficulty);
    EXPECT_EQ(header.ReadFixedString(), GameState.countryID);

    const std::vector<std::uint8_t> body = fixtures::BodyOfFile(file);
    TMemoryStream first(std::vector<std::uint8_t>(body.begin(), body.begin() + kGameStateSize));
    EXPECT_FALSE(ReadGameState(first).clockRunning);

    const tSaveBody saved = WriteSaveBody();
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    const tSaveBody again = WriteSaveBody();
    EXPECT_EQ(fixtures::FirstDifference(saved, again), "");
    EXPECT_EQ(again.bytes, body);
}

TEST_F(SaveGame, FailedWriteThrowsAndKeepsTheOldFile)
{
    const std::string path = folder / "autosave.dat";
    SaveGameToFile(path);
    const std::vector<std::uint8_t> old = ReadAll(path);
    // A killed save leaves its temporary behind; the next save clears it.
    WriteAll(path + ".tmp-Ab12Cd", old);
    game->RunDay();
    SaveGameToFile(path);
    EXPECT_TRUE(Temporaries(folder).empty());
    const std::vector<std::uint8_t> current = ReadAll(path);

    // A file size limit below the save's size: the write fails part-way in a child.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(current.size() / 2), static_cast<rlim_t>(current.size() / 2)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int code = 3;
        try {
            SaveGameToFile(path);
            code = 1;
        } catch (const EStreamError& e) {
            code = std::strlen(e.what()) > 0 ? 0 : 2;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save fails with an error";
    EXPECT_EQ(ReadAll(path), current);
    EXPECT_TRUE(Temporaries(folder).empty());

    // No folder to write into.
    EXPECT_THROW(SaveGameToFile(folder / "missing/save02.dat"), EStreamError);
}

// Another process's save in flight holds its temporary's lock: the sweep of stale temporaries
// that begins every save leaves it alone, so both saves succeed.
TEST_F(SaveGame, TheSweepSparesATemporaryAnotherWriterHolds)
{
    const std::string path = folder / "save01.dat";
    const std::string inFlight = path + ".tmp-Wr1tes";
    const std::string stale = path + ".tmp-K1lled";
    WriteAll(path + ".tmp-Wr1tes", std::vector<std::uint8_t>(100, 1));
    WriteAll(stale, std::vector<std::uint8_t>(100, 2));
    TFileLock writer;
    ASSERT_EQ(writer.TryLock(inFlight), TFileLock::tResult::Locked);
    SaveGameToFile(path);
    EXPECT_EQ(ReadAll(inFlight), std::vector<std::uint8_t>(100, 1));
    EXPECT_FALSE(std::filesystem::exists(stale));
    writer.Unlock();
    SaveGameToFile(path);
    EXPECT_TRUE(Temporaries(folder).empty());
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
}

// A full disk is named as the system names it. The save runs in a child with a file system of
// 64 KiB of its own, mounted where only the child sees it.
TEST_F(SaveGame, AFullDiskIsNamedAndLeavesNoTemporary)
{
    const std::filesystem::path small = folder.path / "small";
    std::filesystem::create_directory(small);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        std::string message = "saved";
        try {
            SaveGameToFile((small / "save01.dat").string());
        } catch (const std::exception& e) {
            message = e.what();
        }
        std::vector<std::string> left;
        ListFiles(small.string() + "/", "*", left);
        message += " / files left: " + std::to_string(left.size());
        (void)::write(report[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string message;
    char chunk[256];
    for (ssize_t n; (n = ::read(report[0], chunk, sizeof chunk)) > 0;)
        message.append(chunk, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no file system of the test's own can be mounted";
    EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
    EXPECT_NE(message.find("files left: 0"), std::string::npos) << message;
}

TEST_F(SaveGame, KilledWhileSavingLeavesTheOldOrTheNewGame)
{
    const std::string path = folder / "save03.dat";
    SaveGameToFile(path);
    const std::vector<std::uint8_t> oldBody = fixtures::BodyOfFile(ReadAll(path));
    game->RunDay();
    const std::vector<std::uint8_t> newBody = WriteSaveBody().bytes;
    std::mt19937 draw(5);
    for (int round = 0; round < 6; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;)
                SaveGameToFile(path);
        }
        ::usleep(std::uniform_int_distribution<int>(1000, 60000)(draw));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::vector<std::uint8_t> body = fixtures::BodyOfFile(ReadAll(path));
        EXPECT_TRUE(body == oldBody || body == newBody) << "round " << round;
    }
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
}

TEST_F(SaveGame, FailingAutosaveLeavesTheGameRunningAndSaysSo)
{
    fixtures::TRecordingView view;
    const auto& log = view.log;
    const std::string path = folder / "autosave.dat";
    const tSaveBody running = WriteSaveBody();
    AutosaveGame(path);
    // The next save waits for the file; it holds the game as it was at the autosave.
    const std::vector<std::uint8_t> saved = SaveGameToBytes();
    const std::vector<std::uint8_t> old = ReadAll(path);
    EXPECT_EQ(fixtures::BodyOfFile(old), running.bytes);
    EXPECT_EQ(fixtures::BodyOfFile(saved), running.bytes);
    EXPECT_TRUE(log.empty());
    // The folder cannot take a temporary file: it is a plain file.
    AutosaveGame(folder / "autosave.dat/autosave.dat");
    // The failure is told once the worker is waited for, at the latest by the next hour.
    WaitForAutosave();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].text.find("saved automatically"), std::string::npos) << log[0].text;
    EXPECT_EQ(log[0].objectType, otNone);
    EXPECT_EQ(log[0].objectID, -1) << "the line refers to nothing";
    EXPECT_EQ(ReadAll(path), old);
    EXPECT_TRUE(GameState.clockRunning);
    EXPECT_TRUE(game->RunDay());
}

struct tMonthlyAutosaveOn {
    bool autosave = std::exchange(MonthlyAutosave, true);
    ~tMonthlyAutosaveOn() { MonthlyAutosave = autosave; }
};

// Ticks to the month's turn and returns the date of its first tick.
TDateTime TickToTheMonthsTurn(THeadlessGame& game)
{
    const int month = MonthOf(GameState.gameDate);
    while (MonthOf(GameState.gameDate) == month)
        game.Tick();
    return GameState.gameDate;
}

// The month's autosave fails (its file's name is taken by a folder that holds a file). Run back
// to back, its worker may still be compressing when the clock comes to take its result; paced, it
// is long done. Either way the line is told on the same tick, the 1000th after the turn or the
// next month's turn if that comes first, and the games go on alike.
TEST_F(SaveGame, AutosaveIsToldAtASetTickBackToBackOrPacedAndSavesWaitForIt)
{
    tMonthlyAutosaveOn autosaveOn;
    UserDataFolder = folder.path.string() + "/";
    const std::vector<std::uint8_t> start = SaveGameToBytes();
    struct tToldView : fixtures::TRecordingView {
        std::vector<TDateTime> told;
        void LogMessageAdded(const tLogMessage& message) override
        {
            const std::string text = message.logMessageStr.Str();
            EXPECT_NE(text.find("saved automatically"), std::string::npos) << text;
            told.push_back(GameState.gameDate);
        }
    } view;
    std::vector<TDateTime>& told = view.told;
    std::filesystem::create_directories(folder / "autosave.dat/kept");
    struct tRun {
        TDateTime told = 0;
        int tick = 0;
        tSaveBody body;
    };
    std::vector<tRun> runs;
    for (const bool paced : {false, true}) {
        // The previous run's next autosave is told now, and the log emptied as the load page's
        // new HUD empties it: a load adds the saved lines to those in memory.
        WaitForAutosave();
        KeepLogMessages(0);
        ASSERT_TRUE(LoadGameFromBytes(start)) << LastLoadGameError();
        RandSeed(61);
        GameState.clockRunning = true;
        told.clear();
        TickToTheMonthsTurn(*game);
        if (paced)
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tRun run;
        while (told.empty() && run.tick < 1100) {
            game->Tick();
            ++run.tick;
        }
        ASSERT_EQ(told.size(), 1u) << "paced " << paced;
        run.told = told[0];
        run.body = WriteSaveBody();
        runs.push_back(std::move(run));
    }
    EXPECT_GT(runs[0].tick, 100) << "not at the next day's turn";
    EXPECT_LE(runs[0].tick, 1000);
    EXPECT_EQ(runs[0].tick, runs[1].tick);
    EXPECT_EQ(runs[0].told, runs[1].told);
    EXPECT_EQ(fixtures::FirstDifference(runs[0].body, runs[1].body), "") << "the games went on alike";

    // A save right after the turn waits for the worker, and the autosave then holds the game as
    // it was at the turn. The last run's next autosave, which may still be writing into the
    // blocked name, is told first.
    WaitForAutosave();
    told.clear();
    std::filesystem::remove_all(folder / "autosave.dat");
    TickToTheMonthsTurn(*game);
    const tSaveBody atTheTurn = WriteSaveBody();
    SaveGameToFile(folder / "save01.dat");
    EXPECT_EQ(fixtures::BodyOfFile(ReadAll(folder / "autosave.dat")), atTheTurn.bytes);
    EXPECT_TRUE(told.empty()) << "the working autosave tells nothing";
}

// The month's autosave is the file a save of the same game at the same moment writes, but for
// the time of saving (header bytes 4 to 11). Its worker keeps the body's memory, zeroed, for the
// next month, which writes into it: the room made ready before the first turn is all the autosave
// ever takes.
TEST_F(SaveGame, TheMonthsAutosaveIsTheSaveOfTheGameAndKeepsItsRoom)
{
    tMonthlyAutosaveOn autosaveOn;
    UserDataFolder = folder.path.string() + "/";
    const auto butTheSaveTime = [](std::vector<std::uint8_t> file) {
        std::fill_n(file.begin() + 4, 8, std::uint8_t{0});
        return file;
    };
    std::size_t room = 0;
    for (int month = 0; month < 3; ++month) {
        TickToTheMonthsTurn(*game);
        FinishAutosave();
        if (month == 0)
            room = SaveBodyRoomBytes();
        EXPECT_EQ(SaveBodyRoomBytes(), room) << "month " << month;
        const std::vector<std::uint8_t> saved = SaveGameToBytes();
        EXPECT_EQ(butTheSaveTime(ReadAll(folder / "autosave.dat")), butTheSaveTime(saved)) << "month " << month;
        EXPECT_GE(room, fixtures::BodyOfFile(saved).size());
        EXPECT_EQ(SaveBodyRoomBytes(), room) << "month " << month;
        for (int tick = 0; tick < 200; ++tick) {
            game->Tick();
            FinishAutosave();
            ASSERT_EQ(SaveBodyRoomBytes(), room) << "held through the month";
        }
    }
}

// Held to one CPU or two, the worker compresses on one thread below the game's: the file is the
// same.
TEST_F(SaveGame, AutosaveOnOneOrTwoCpusWritesTheSameFile)
{
    cpu_set_t all;
    ASSERT_EQ(::sched_getaffinity(0, sizeof(all), &all), 0);
    std::vector<int> cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &all))
            cpus.push_back(cpu);
    const std::string path = folder / "autosave.dat";
    const tSaveBody running = WriteSaveBody();
    for (std::size_t held = 1; held <= cpus.size(); ++held) {
        cpu_set_t few;
        CPU_ZERO(&few);
        for (std::size_t i = 0; i < held; ++i)
            CPU_SET(cpus[i], &few);
        ASSERT_EQ(::sched_setaffinity(0, sizeof(few), &few), 0);
        std::filesystem::remove(path);
        AutosaveGame(path);
        FinishAutosave();
        ASSERT_EQ(::sched_setaffinity(0, sizeof(all), &all), 0);
        EXPECT_EQ(fixtures::BodyOfFile(ReadAll(path)), running.bytes) << held << " CPUs";
    }
}

// A load of the autosave right after it began reads the file its worker writes, not the one before.
TEST_F(SaveGame, LoadingTheAutosaveWaitsForItsWorker)
{
    const std::string path = folder / "autosave.dat";
    const tSaveBody running = WriteSaveBody();
    AutosaveGame(path);
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    EXPECT_EQ(fixtures::FirstDifference(running, WriteSaveBody()), "");
}

TEST_F(SaveGame, SlotNamesAndHeaders)
{
    const std::pair<int, const char*> slots[] = {
        {0, ""}, {1, "autosave.dat"}, {2, "save01.dat"}, {8, "save07.dat"}, {9, ""}, {-1, ""}};
    for (const auto& [slot, name] : slots)
        EXPECT_EQ(SaveSlotFileName(slot), name) << slot;

    const std::string path = folder / "save01.dat";
    SaveGameToFile(path);
    tSaveHeader header = ReadSaveHeader(path);
    EXPECT_TRUE(header.valid);
    EXPECT_EQ(header.countryID, GameState.countryID.Str());
    EXPECT_EQ(header.difficultyText, "Medium");

    std::vector<std::uint8_t> file = ReadAll(path);
    // A header the load refuses shows nothing on the page.
    const auto headerOf = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> changed = file;
        std::copy(bytes.begin(), bytes.end(), changed.begin() + static_cast<std::ptrdiff_t>(at));
        WriteAll(path, changed);
        return ReadSaveHeader(path);
    };
    EXPECT_FALSE(headerOf(12, {7}).valid) << "difficulty 7";
    EXPECT_FALSE(headerOf(0, {4}).valid) << "version 4";
    EXPECT_FALSE(headerOf(13, {8, 'A', 'T', 'L', 'A', 'N', 'T', 'I', 'S'}).valid) << "an unknown country";
    EXPECT_TRUE(headerOf(12, {2}).valid) << "difficulty 2";

    file.resize(100);
    WriteAll(path, file);
    EXPECT_FALSE(ReadSaveHeader(path).valid);
    EXPECT_FALSE(ReadSaveHeader(folder / "save05.dat").valid);
}

// Every hostile file fails with its reason and leaves the running game as it was.
TEST_F(LoadGame, HostileFilesFailAndKeepTheRunningGame)
{
    // A vehicle, for the rows of its counter.
    tCommand command;
    ASSERT_EQ(BuyVehicle(tFarmersCenterCommandParams{}, command, "[VEHICLE PLOUGH SMALL]", 0), tShopDeal::done);
    const tSaveBody good = WriteSaveBody();
    const auto patched = [&](auto change) {
        std::vector<std::uint8_t> body = good.bytes;
        change(body);
        return fixtures::SaveFileOf(body);
    };
    const auto countAt = [&](int section, std::int64_t offset) {
        return patched([=, &good](std::vector<std::uint8_t>& body) {
            const std::size_t at = static_cast<std::size_t>(good.start[section - 1] + offset);
            body[at] = 0xFF, body[at + 1] = 0xFF, body[at + 2] = 0xFF, body[at + 3] = 0x7F;
        });
    };
    const auto gameState = [&](auto change) {
        return patched([&](std::vector<std::uint8_t>& body) {
            TMemoryStream in(std::vector<std::uint8_t>(body.begin(), body.begin() + kGameStateSize));
            tGameState state = ReadGameState(in);
            change(state);
            TMemoryStream out;
            WriteGameState(out, state);
            std::copy(out.Bytes().begin(), out.Bytes().end(), body.begin());
        });
    };

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"268 bytes", std::vector<std::uint8_t>(268, 3)});
    for (std::int32_t version : {0, 4, -1}) {
        std::vector<std::uint8_t> file = fixtures::SaveFileOf(good.bytes, version);
        cases.push_back({"version " + std::to_string(version), file});
    }
    {
        std::vector<std::uint8_t> file = fixtures::SaveFileOf(good.bytes);
        file.resize(kSaveHeaderSize);
        file.insert(file.end(), good.bytes.begin(), good.bytes.begin() + 4000);
        cases.push_back({"a body that is not zlib", file});
    }
    cases.push_back({"a bomb past the cap", fixtures::SaveFileOf(std::vector<std::uint8_t>(kMaxSaveBody + 1, 0))});
    for (int s = 1; s <= kSaveSectionCount; ++s) {
        const auto start = static_cast<std::size_t>(good.start[s - 1]);
        const auto end = static_cast<std::size_t>(good.start[s]);
        const std::span<const std::uint8_t> all(good.bytes);
        cases.push_back({"cut before section " + std::to_string(s), fixtures::SaveFileOf(all.first(start))});
        cases.push_back(
            {"cut inside section " + std::to_string(s), fixtures::SaveFileOf(all.first(start + (end - start) / 2))});
    }
    {
        std::vector<std::uint8_t> file = fixtures::SaveFileOf(good.bytes);
        file.resize(file.size() - 2);
        cases.push_back({"the zlib stream cut short", file});
    }
    const std::pair<int, std::int64_t> counts[] = {
        {ssGround, 0},      {ssPlants, 0},     {ssWildPlants, 0}, {ssTerritories, 0}, {ssBuildings, 0},
        {ssStorage, 12},    {ssStorageAI, 12}, {ssMarket, 0},     {ssPlantData, 0},   {ssVehicles, 12},
        {ssVehiclesAI, 12}, {ssContracts, 0},  {ssLogMessages, 0}};
    for (const auto& [section, offset] : counts)
        cases.push_back({"a count of 2^31 - 1 in " + std::string(SaveSectionName(section)), countAt(section, offset)});
    cases.push_back({"a contract of status 9", patched([&good](std::vector<std::uint8_t>& body) {
                         body[static_cast<std::size_t>(good.start[ssContracts - 1] + 4 + 276)] = 9;
                     })});
    // The first day of the weather list: its forecast, then its actual weather.
    const std::int64_t firstDay = good.start[ssMissionData - 1] + kMissionDataPropertiesSize + 4;
    cases.push_back({"a day's temperature that is not a number", patched([&](std::vector<std::uint8_t>& body) {
                         const auto at = static_cast<std::size_t>(firstDay + 38 + 8);
                         std::fill(body.begin() + static_cast<std::ptrdiff_t>(at),
                                   body.begin() + static_cast<std::ptrdiff_t>(at + 10), std::uint8_t{0xFF});
                     })});
    cases.push_back({"a day of weather type 200", patched([&](std::vector<std::uint8_t>& body) {
                         body[static_cast<std::size_t>(firstDay + 11 + 26)] = 200;
                     })});
    cases.push_back({"difficulty 7", gameState([](tGameState& g) { g.difficulty = 7; })});
    cases.push_back({"an unknown country", gameState([](tGameState& g) { g.countryID = "ATLANTIS"; })});
    cases.push_back({"bytes left over", patched([](std::vector<std::uint8_t>& body) { body.push_back(0); })});
    // Values out of what the game makes, each written where a section reads it.
    const auto bytesAt = [&](std::int64_t at, std::vector<std::uint8_t> bytes) {
        return patched([=](std::vector<std::uint8_t>& body) {
            std::copy(bytes.begin(), bytes.end(), body.begin() + static_cast<std::ptrdiff_t>(at));
        });
    };
    const auto int32 = [](std::int64_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(u), static_cast<std::uint8_t>(u >> 8),
                                         static_cast<std::uint8_t>(u >> 16), static_cast<std::uint8_t>(u >> 24)};
    };
    const std::vector<std::uint8_t> floatNaN{0x00, 0x00, 0xC0, 0x7F};
    const std::vector<std::uint8_t> doubleNaN{0, 0, 0, 0, 0, 0, 0xF8, 0x7F};
    std::vector<std::uint8_t> extendedHuge(10);
    ExtendedToBytes(1e30L, extendedHuge.data());
    const std::int64_t cell = good.start[ssGround - 1] + 4;
    const std::int64_t element = cell + kSpritePartSize;
    const std::int64_t soil = element + kMapElementPropertiesSize + 63;
    std::int32_t days = 0;
    std::memcpy(&days, &good.bytes[static_cast<std::size_t>(firstDay - 4)], 4);
    const std::int64_t scroll = firstDay + std::int64_t{days} * kDailyClimatePropertiesSize + 8;
    const std::int64_t storage = good.start[ssStorage - 1];
    const std::pair<const char*, std::vector<std::uint8_t>> values[] = {
        {"a day's date that is not a number", bytesAt(firstDay, doubleNaN)},
        {"a day's rain written as a float not a number", bytesAt(firstDay + 38, floatNaN)},
        {"a day's flag of 2", bytesAt(firstDay + 8, {2})},
        {"a cell's depth written as a float not a number", bytesAt(cell + 272, floatNaN)},
        {"a cell's red tint written as a float not a number", bytesAt(cell + 285, floatNaN)},
        {"a cell's draw offset written as a float not a number", bytesAt(element + 19, floatNaN)},
        {"a cell's nutrient written as a double not a number", bytesAt(soil, doubleNaN)},
        {"a cell's water of 1e30", bytesAt(soil + 10, extendedHuge)},
        {"a pattern index of 1e9", bytesAt(cell + 256, int32(1'000'000'000))},
        {"a pattern index of -7", bytesAt(cell + 256, int32(-7))},
        {"an animation count of -1", bytesAt(cell + 303, int32(-1))},
        {"an animation start of 2^31 - 1", bytesAt(cell + 307, int32(0x7FFFFFFF))},
        {"an image name 255 long", bytesAt(cell, {255})},
        {"an image name 0 long", bytesAt(cell, {0})},
        {"an image the content lacks", bytesAt(cell + 1, {'#'})},
        {"a cell moved onto another", patched([&](std::vector<std::uint8_t>& body) {
             const auto from = static_cast<std::ptrdiff_t>(element + 49);
             std::copy_n(body.begin() + from, 12, body.begin() + from + kGroundCellSize);
         })},
        {"a storage capacity of -1", bytesAt(storage, int32(-1))},
        {"a storage capacity of 2^31 - 1", bytesAt(storage + 8, int32(0x7FFFFFFF))},
        {"a campaign flagged tutorial", gameState([](tGameState& g) { g.tutorial = true; })},
        {"GERMANY in the body of an Australian map", gameState([](tGameState& g) { g.countryID = "GERMANY"; })},
        {"a game-ended byte of 2", bytesAt(330, {2})},
        {"a scroll of 2^31 - 1", bytesAt(scroll, int32(0x7FFFFFFF))},
        {"a scroll of -2^31", bytesAt(scroll + 4, int32(-0x80000000LL))},
    };
    for (const auto& [name, file] : values)
        cases.push_back({name, file});
    {
        std::vector<std::uint8_t> file = fixtures::SaveFileOf(good.bytes);
        file[12] = static_cast<std::uint8_t>((GameState.difficulty + 1) % 3);
        cases.push_back({"a header of another difficulty", file});
    }

    // Dates and factors no game makes, counters that would give an ID out again or run out, a
    // reference to nothing, bytes after the stream. An offset below 0 counts from the section's end.
    const auto sectionBytesAt = [&](int section, std::int64_t offset, auto value) {
        return patched([=, &good](std::vector<std::uint8_t>& body) {
            const std::int64_t from = offset < 0 ? good.start[section] : good.start[section - 1];
            std::memcpy(body.data() + from + offset, &value, sizeof value);
        });
    };
    constexpr std::int64_t kGameDate = 11;
    for (const double date : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e308,
                              1e12, -700000.0, EncodeDate(2014, 2, 28), EncodeDate(2065, 1, 1)})
        cases.push_back({"a game date of " + std::to_string(date), sectionBytesAt(ssGameState, kGameDate, date)});
    cases.push_back({"a price factor of 3", gameState([](tGameState& g) { g.priceFactor = 3; })});
    cases.push_back({"a loan interest factor of -1", gameState([](tGameState& g) { g.loanInterest = -1; })});
    const std::int32_t fieldID = TerritoryList->GetGround(0)->properties.ID;
    const std::int32_t vehicleID = VehicleList->GetVehicle(0)->vehicleProperties.ID;
    const std::pair<std::string, std::vector<std::uint8_t>> counters[] = {
        {"a map object counter at 2^31 - 1", countAt(ssMapElementIDCounter, 0)},
        {"a map object counter below a saved ID", sectionBytesAt(ssMapElementIDCounter, 0, std::int32_t{1})},
        {"a vehicle ID counter at 2^31 - 1", countAt(ssVehicles, 0)},
        {"a vehicle ID counter at a saved vehicle's", sectionBytesAt(ssVehicles, 0, vehicleID)},
        {"a field ID counter at a saved field's", sectionBytesAt(ssTerritories, -4, fieldID)},
        {"a building ID counter of 0", sectionBytesAt(ssBuildings, -4, std::int32_t{0})},
        {"a plant ID counter of 0", sectionBytesAt(ssPlants, -4, std::int32_t{0})},
        {"a contract ID counter of 0", sectionBytesAt(ssContracts, -4, std::int32_t{0})},
        {"a cell of a field that is not there",
         sectionBytesAt(ssGround, 4 + kSpritePartSize + kMapElementPropertiesSize + 97, std::int32_t{999})},
        {"a cell of a building that is not there",
         sectionBytesAt(ssGround, 4 + kSpritePartSize + kMapElementPropertiesSize + 101, std::int32_t{999})},
    };
    cases.insert(cases.end(), std::begin(counters), std::end(counters));
    {
        std::vector<std::uint8_t> file = fixtures::SaveFileOf(good.bytes);
        file.resize(file.size() + 4096, 0);
        cases.push_back({"zeros after the zlib stream", file});
    }

    const std::int32_t version = SaveFileVersion;
    const TDateTime date = GameState.gameDate;
    for (const auto& [name, file] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadGameFromBytes(file));
        EXPECT_FALSE(LastLoadGameError().empty());
        EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), good), "");
        EXPECT_EQ(SaveFileVersion, version);
        EXPECT_TRUE(GameState.clockRunning);
        EXPECT_EQ(GameState.gameDate, date);
    }
    // The game goes on as if nothing had been tried.
    EXPECT_TRUE(game->RunDay());
}

// The cells are read a little ahead of those made: a damaged cell far into the section, where its
// record is read while earlier cells are still being made, fails as it does at the first cell,
// the stream stopped just after it, and the running game stays as it was.
TEST_F(LoadGame, ADamagedCellFarIntoTheGroundFailsAtThatCell)
{
    const tSaveBody good = WriteSaveBody();
    const std::int64_t cells = good.start[ssGround - 1] + 4;
    const std::int64_t count = (good.start[ssGround] - cells) / kGroundCellSize;
    ASSERT_GT(count, 1000);
    struct tDamage {
        const char* name;
        std::int64_t offset;
        std::vector<std::uint8_t> bytes;
    };
    const tDamage damages[] = {
        {"a pattern index of -7", 256, {0xF9, 0xFF, 0xFF, 0xFF}},
        {"an image the content lacks", 1, {'#'}},
        {"an image name 0 long", 0, {0}},
    };
    for (const std::int64_t at : {count / 2 + 77, count - 1}) {
        for (const tDamage& damage : damages) {
            SCOPED_TRACE(fmt::format("{} in cell {}", damage.name, at));
            std::vector<std::uint8_t> body = good.bytes;
            std::copy(damage.bytes.begin(), damage.bytes.end(),
                      body.begin() + static_cast<std::ptrdiff_t>(cells + at * kGroundCellSize + damage.offset));
            EXPECT_FALSE(LoadGameFromBytes(fixtures::SaveFileOf(body)));
            EXPECT_NE(LastLoadGameError().find(fmt::format("ground cells) from body offset {}, at {}:", cells - 4,
                                                           cells + (at + 1) * kGroundCellSize)),
                      std::string::npos)
                << LastLoadGameError();
            EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), good), "");
        }
    }
    EXPECT_TRUE(game->RunDay());
}

// A load that fails part-way, in the buildings or in the last section when the whole map is read,
// leaves the running game itself: the very cells, engines and objects it had, which play the next
// day as they would have without the attempt.
TEST_F(LoadGame, AFailureKeepsTheRunningGamesOwnObjectsWhichPlayOn)
{
    tCommand command;
    ASSERT_EQ(BuyVehicle(tFarmersCenterCommandParams{}, command, "[VEHICLE PLOUGH SMALL]", 0), tShopDeal::done);
    const std::vector<std::uint8_t> file = SaveGameToBytes();
    const tSaveBody good = WriteSaveBody();
    const auto cutInside = [&good](int section) {
        const auto start = static_cast<std::size_t>(good.start[section - 1]);
        const auto end = static_cast<std::size_t>(good.start[section]);
        return fixtures::SaveFileOf(std::span<const std::uint8_t>(good.bytes).first(start + (end - start) / 2));
    };
    // Each run on an empty log, as the load page gives it, and each day on the same chances.
    const std::uint64_t chances = RandomState();
    KeepLogMessages(0);
    ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
    RandSeed(chances);
    ASSERT_TRUE(game->RunDay());
    const tSaveBody played = WriteSaveBody();

    for (const int section : {int{ssBuildings}, int{ssLogMessages}}) {
        SCOPED_TRACE(SaveSectionName(section));
        KeepLogMessages(0);
        ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
        const TGround* cell = GroundMap[3][4];
        const TSpriteEngine* objects = MissionData->SpriteEngineOfLevel[1].get();
        ASSERT_GT(objects->Count(), 0);
        const TSprite* firstObject = objects->Items(0);
        const std::int32_t vehicleID = VehicleList->GetVehicle(0)->vehicleProperties.ID;
        const TVehicle* vehicle = VehicleList->GetVehicle(0);
        const tSaveBody loaded = WriteSaveBody();

        EXPECT_FALSE(LoadGameFromBytes(cutInside(section)));
        EXPECT_EQ(GroundMap[3][4], cell);
        EXPECT_EQ(MissionData->SpriteEngineOfLevel[1].get(), objects);
        EXPECT_EQ(objects->Items(0), firstObject);
        EXPECT_EQ(VehicleList->GetItemByID(vehicleID), vehicle);
        EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), loaded), "");
        RandSeed(chances);
        ASSERT_TRUE(game->RunDay());
        EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), played), "");
    }
}

// A path that names no saved game fails at once with what it is, the running game as it was: a
// named pipe is not waited on for a writer that never comes.
TEST_F(LoadGame, PathsThatAreNoFileFailAtOnceSayingWhatTheyAre)
{
    const tSaveBody good = WriteSaveBody();
    const std::string pipe = folder / "pipe.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(folder.path / "folder.dat");
    const std::pair<std::string, const char*> cases[] = {
        {folder / "folder.dat", "it is a folder"},
        {pipe, "it is not a regular file"},
        {folder / "missing.dat", "No such file or directory"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(LoadGameFromFile(path));
        EXPECT_NE(LastLoadGameError().find(reason), std::string::npos) << LastLoadGameError();
        EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), good), "");
        EXPECT_FALSE(ReadSaveHeader(path).valid);
    }
}

// The log is the last section: a file with bytes after it fails, and the messages it held are
// not kept.
TEST_F(LoadGame, AFailureAfterTheLogSectionKeepsNoneOfItsMessages)
{
    tLogMessage message;
    message.logMessageStr = "kept";
    LogMessages = {message};
    std::vector<std::uint8_t> body = WriteSaveBody().bytes;
    body.push_back(0);
    EXPECT_FALSE(LoadGameFromBytes(fixtures::SaveFileOf(body)));
    ASSERT_EQ(LogMessages.size(), 1u);
    EXPECT_EQ(LogMessages[0].logMessageStr.Str(), "kept");
}

TEST_F(LoadGame, ReasonNamesTheSectionAndOffset)
{
    tSaveBody body = WriteSaveBody();
    const std::int64_t at = body.start[ssTerritories - 1];
    body.bytes[static_cast<std::size_t>(at)] = 0xFF;
    body.bytes[static_cast<std::size_t>(at) + 3] = 0x7F;
    ASSERT_FALSE(LoadGameFromBytes(fixtures::SaveFileOf(body.bytes)));
    EXPECT_NE(LastLoadGameError().find("section 6 (territories) from body offset " + std::to_string(at)),
              std::string::npos)
        << LastLoadGameError();

    body = WriteSaveBody();
    const std::int64_t weather = body.start[ssMissionData - 1];
    body.bytes[static_cast<std::size_t>(weather + kMissionDataPropertiesSize + 4 + 38 + 26)] = 9;
    ASSERT_FALSE(LoadGameFromBytes(fixtures::SaveFileOf(body.bytes)));
    const std::string reason = LastLoadGameError();
    EXPECT_NE(reason.find("section 2 (" + std::string(SaveSectionName(ssMissionData)) + ") from body offset " +
                          std::to_string(weather)),
              std::string::npos)
        << reason;
    EXPECT_NE(reason.find("weather type 9"), std::string::npos) << reason;
}

// Version 2 files hold 48 building flags by position, version 1 files also older buildings.
TEST_F(LoadGame, OlderVersionsLoadAndKeepTheirVersion)
{
    const tSaveBody current = WriteSaveBody();
    TMemoryStream oldFlags;
    SaveRoadUnlockedFlags(oldFlags);
    SaveFertilizerUnlockedFlags(oldFlags);
    SaveSprayUnlockedFlags(oldFlags);
    SaveAnimalUnlockedFlags(oldFlags);
    std::vector<std::uint8_t> positions(48, 0);
    for (std::size_t i = 0; i < std::min<std::size_t>(48, BuildingDataList.size()); ++i)
        positions[i] = i % 2 == 0;
    oldFlags.WriteBuffer(positions.data(), 48);
    SaveVehicleUnlockedFlags(oldFlags);
    SaveFarmWorkerUnlockedFlags(oldFlags);

    // Version 1 buildings lack the pen's automatic fodder byte at 1010 of their record.
    const std::span<const std::uint8_t> buildings = current.Section(ssBuildings);
    std::vector<std::uint8_t> oldBuildings;
    {
        TMemoryStream in(std::vector<std::uint8_t>(buildings.begin(), buildings.end()));
        const std::int32_t count = in.ReadInt32();
        ASSERT_GT(count, 0) << "the starting farm has buildings";
        std::int64_t from = 0;
        for (std::int32_t i = 0; i < count; ++i) {
            const std::int64_t record = in.Position() + 672;
            in.SetPosition(record + 1328);
            if (in.ReadUInt8() != 0)
                in.Seek(672, TSeekOrigin::soCurrent);
            in.Seek(in.ReadInt32() * (672 + 269), TSeekOrigin::soCurrent);
            in.Seek(in.ReadInt32() * 12, TSeekOrigin::soCurrent);
            oldBuildings.insert(oldBuildings.end(), buildings.begin() + from, buildings.begin() + record + 1010);
            from = record + 1011;
        }
        oldBuildings.insert(oldBuildings.end(), buildings.begin() + from, buildings.end());
    }
    const auto bodyWith = [&](int section, std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> body) {
        const std::span<const std::uint8_t> replaced = current.Section(section);
        const std::size_t at = static_cast<std::size_t>(replaced.data() - current.bytes.data());
        std::vector<std::uint8_t> out(body.begin(), body.begin() + at);
        out.insert(out.end(), bytes.begin(), bytes.end());
        out.insert(out.end(), body.begin() + at + replaced.size(), body.end());
        return out;
    };
    // The buildings come before the flags: the flags are put in first, at their offsets in the
    // current body.
    const std::vector<std::uint8_t> version2 = bodyWith(ssUnlockedFlags, oldFlags.Bytes(), current.bytes);
    const std::vector<std::uint8_t> version1 = bodyWith(ssBuildings, oldBuildings, version2);

    for (const auto& [version, body] : {std::pair{2, version2}, std::pair{1, version1}}) {
        SCOPED_TRACE(version);
        ASSERT_TRUE(LoadGameFromBytes(fixtures::SaveFileOf(body, version))) << LastLoadGameError();
        EXPECT_EQ(SaveFileVersion, version);
        ASSERT_GE(BuildingDataList.size(), 2u);
        EXPECT_TRUE(BuildingDataList[0]->unlocked);
        EXPECT_FALSE(BuildingDataList[1]->unlocked);
        game->RunDay();
        const std::string path = folder / "save04.dat";
        SaveGameToFile(path);
        EXPECT_EQ(SaveFileVersion, version) << "a save keeps the version of the last load";
        EXPECT_EQ(ReadAll(path)[0], 3) << "and writes version 3";
    }
    // A version 3 body read as version 1 fails, and the game is put back whole.
    const tSaveBody before = WriteSaveBody();
    EXPECT_FALSE(LoadGameFromBytes(fixtures::SaveFileOf(current.bytes, 1)));
    EXPECT_EQ(SaveFileVersion, 1);
    EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), before), "");
    ASSERT_TRUE(LoadGameFromFile(folder / "save04.dat")) << LastLoadGameError();
    EXPECT_EQ(SaveFileVersion, 3);
}

TEST_F(LoadGame, KeepsTheClockAndStartsWithoutWarningsOrPopups)
{
    const std::string path = folder / "save02.dat";
    ASSERT_TRUE(GameState.clockRunning);
    SaveGameToFile(path);

    GameState.clockRunning = false;
    tWeatherWarningMessage warning;
    warning.date = GameState.gameDate + 3;
    WeatherWarningList.push_back(warning);
    CounterDictionary[4] = 2;
    PopupKey = 4;
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    EXPECT_FALSE(GameState.clockRunning) << "the clock stays as it was before the load";
    EXPECT_TRUE(WeatherWarningList.empty());
    EXPECT_TRUE(CounterDictionary.empty());
    EXPECT_EQ(PopupKey, -1);

    GameState.clockRunning = true;
    ASSERT_TRUE(LoadGameFromFile(path)) << LastLoadGameError();
    EXPECT_TRUE(GameState.clockRunning);
}

// The live map objects of the object engine by map ID, in the order they move.
std::vector<std::int32_t> ObjectsInMoveOrder()
{
    std::vector<std::int32_t> ids;
    const TSpriteEngine& objects = *MissionData->SpriteEngineOfLevel[1];
    for (std::int32_t i = 0; i < objects.Count(); ++i) {
        const auto* object = dynamic_cast<const TMapElementClass*>(objects.Items(i));
        if (object && !object->Deaded())
            ids.push_back(object->baseProperties.id);
    }
    return ids;
}

// A load makes the objects section by section, the buildings before the vehicles; they move, and
// draw their chances, in the order the saved game made them. The vehicles made at load keep the
// vehicle counter as saved.
TEST_F(LoadGame, ObjectsMoveInTheOrderTheyWereMadeAndTheVehicleCounterStays)
{
    tVehicleData plough;
    ASSERT_GE(FindVehicleData("[VEHICLE PLOUGH SMALL]", plough), 0);
    tCommand command;
    command.itemName = plough.vehicleName;
    VehicleList->AddNewVehicle(command, plough, otOwnBought);
    VehicleListAI->Add(VehicleList->GetItemByID(VehicleList->AddNewVehicle(command, plough, otAIBought)));
    tBuildingData warehouse;
    ASSERT_GE(FindBuildingData("[BUILDING WAREHOUSE SMALL]", warehouse), 0);
    command.itemName = warehouse.buildingName;
    command.fromPos = {30, 30, -1};
    command.toPos = {35, 33, -1};
    ASSERT_NE(BuildingList->AddNewBuilding(command, warehouse, otOwnBought), nullptr);
    const std::vector<std::int32_t> order = ObjectsInMoveOrder();
    const std::int32_t nextVehicleID = VehicleList->properties.ID;
    const tSaveBody saved = WriteSaveBody();

    ASSERT_TRUE(LoadGameFromBytes(SaveGameToBytes())) << LastLoadGameError();
    EXPECT_EQ(ObjectsInMoveOrder(), order);
    EXPECT_EQ(VehicleList->properties.ID, nextVehicleID);
    EXPECT_EQ(fixtures::FirstDifference(saved, WriteSaveBody()), "");
}

// A tractor home from its job still names the field, which the player may give up before saving.
TEST_F(LoadGame, AVehicleNamingAFieldGivenUpLoadsAndNamesNone)
{
    tCommand command;
    ASSERT_EQ(BuyVehicle(tFarmersCenterCommandParams{}, command, "[VEHICLE PLOUGH SMALL]", 0), tShopDeal::done);
    TTerritory* field = nullptr;
    for (std::int32_t i = 0; i < TerritoryList->Count() && !field; ++i) {
        TTerritory* t = TerritoryList->GetGround(i);
        if (t->properties.territoryOwner() == otOwnRented && t->properties.plantName.Empty())
            field = t;
    }
    ASSERT_NE(field, nullptr);
    TVehicle* plough = VehicleList->GetVehicle(0);
    const std::int32_t ploughID = plough->vehicleProperties.ID;
    plough->vehicleProperties.assignedToTerritoryID = field->properties.ID;
    ASSERT_EQ(EndRent(field), tLandDeal::done);

    ASSERT_TRUE(LoadGameFromBytes(SaveGameToBytes())) << LastLoadGameError();
    ASSERT_NE(VehicleList->GetItemByID(ploughID), nullptr);
    EXPECT_EQ(VehicleList->GetItemByID(ploughID)->vehicleProperties.assignedToTerritoryID, -1);
}

// A day's work is still to come when the game was saved before noon of any day but the first.
TEST_F(LoadGame, RebuildsTheClocksPendingDay)
{
    const std::pair<TDateTime, bool> dates[] = {
        {EncodeDateTime(2014, 3, 1, 0, 0, 30, 0), false},
        {EncodeDateTime(2014, 3, 2, 0, 0, 30, 0), true},
        {EncodeDateTime(2014, 5, 1, 11, 59, 0, 0), true},
        {EncodeDateTime(2014, 5, 1, 12, 0, 0, 0), false},
    };
    for (const auto& [date, pending] : dates) {
        SCOPED_TRACE(date);
        GameState.gameDate = date;
        const std::vector<std::uint8_t> file = SaveGameToBytes();
        NewDayUpdatePending = !pending;
        NewDayMinTempPending = true;
        ASSERT_TRUE(LoadGameFromBytes(file)) << LastLoadGameError();
        EXPECT_EQ(NewDayUpdatePending, pending);
        EXPECT_FALSE(NewDayMinTempPending);
    }
}

// A section read alone gives back the bytes it was read from; made objects may draw new map
// object ids, which only a whole load puts back with section 18.
TEST_F(LoadGame, EachSectionAloneReadsWhatItsWriterWrote)
{
    const tSaveBody good = WriteSaveBody();
    for (int s = 1; s <= kSaveSectionCount; ++s) {
        SCOPED_TRACE(SaveSectionName(s));
        ASSERT_TRUE(LoadSaveSection(s, good.Section(s))) << LastLoadGameError();
        const tSaveBody read = WriteSaveBody();
        EXPECT_TRUE(std::ranges::equal(read.Section(s), good.Section(s)));
        std::vector<std::uint8_t> longer(good.Section(s).begin(), good.Section(s).end());
        longer.push_back(1);
        EXPECT_FALSE(LoadSaveSection(s, longer));
        EXPECT_EQ(fixtures::FirstDifference(WriteSaveBody(), read), "");
    }
    EXPECT_FALSE(LoadSaveSection(20, {}));
}

} // namespace
} // namespace quorvane
