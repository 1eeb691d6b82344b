#include "core/GfxArchives.h"
#include "core/GfxFonts.h"
#include "core/rtl/FileLock.h"
#include "core/rtl/UserFolders.h"
#include "core/UGameVariables.h"
#include "gui/UGUI.h"
#include "gui/UGUIeWindow.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/window/HeadlessHostWindow.h"
#include "shell/GfxTimer.h"
#include "shell/MainForm.h"
#include "shell/ContentFiles.h"
#include "shell/MainLoop.h"
#include "shell/UMain.h"
#include "simulation/UAlerts.h"
#include "simulation/UClimate.h"
#include "simulation/UEffects.h"
#include "simulation/UGround.h"
#include "simulation/UMissionData.h"
#include "simulation/UStorage.h"
#include "support/ArchiveFixtures.h"
#include "support/ContentCopy.h"
#include "support/ProgramState.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// Start-up on the headless host, in a program folder of the test's own making; the catalogues,
// the translation and the archive source it fills go back as they were.
class Startup : public fixtures::ProgramStateTest {
protected:
    fixtures::TempFolder tempFolder{"startup"};
    fs::path folder = tempFolder.path;
    fs::path previousDir;
    platform::THeadlessHostWindow host;

    void SetUp() override
    {
        previousDir = fs::current_path();
        // The timer as the program starts with it: another test's clock left its samples behind.
        MainTimer = TGfxTimer();
        MainForm = &host;
        platform::AudioUseManualClock(true);
    }

    void TearDown() override
    {
        MainFormDestroy();
        CloseSplashScreen();
        MainForm = nullptr;
        platform::AudioShutdown();
        fs::current_path(previousDir);
    }

    // One small archive in each content folder, except the one left out.
    void MakeContent(const std::string& leaveOut = "none")
    {
        ArchiveSource = kArchiveFromPath; // start-up leaves it at the program folder, which cannot be written
        const char* folders[] = {"",           "climate/",  "Plants/",      "Products/", "Animals/",
                                 "Buildings/", "Vehicles/", "Fertilizers/", "Sprays/",   "Workers/"};
        for (const char* sub : folders) {
            const fs::path dir = folder / "DATA/graphics" / sub;
            fs::create_directories(dir);
            if (sub == leaveOut)
                continue;
            TGfxArchive archive;
            archive.SetOpenMode(aomOverwrite);
            archive.SetFileName((dir / "content.asvf").string());
            const char text[] = "[NOTHING]\n";
            ASSERT_TRUE(archive.WriteRecord("readme.txt", text, sizeof text - 1, artFile));
        }
    }

    std::string LastDialog() const { return host.Dialogs().empty() ? "" : host.Dialogs().back().Text; }

    // Runs loop passes, as the message loop would, until the program halts or the count ends.
    std::string RunUntilHalt(int passes)
    {
        try {
            for (int i = 0; i < passes; ++i) {
                host.AdvanceTime(10.0);
                host.RunPasses(1);
            }
        } catch (const EProgramHalt& halt) {
            return halt.what();
        }
        return "";
    }
};

TEST_F(Startup, FailingAudioInitShowsTheErrorAndStops)
{
    ASSERT_TRUE(platform::BASS_Init(-1, 44100, 0, nullptr, nullptr)); // a second one must fail
    EXPECT_FALSE(MainFormCreate(folder.string()));
    EXPECT_EQ(LastDialog(), "BASS_Init fails, error code: 14");
    EXPECT_TRUE(host.SplashOpen());
    EXPECT_FALSE(MainTimer.Enabled());
}

TEST_F(Startup, PreparesWindowSettingsAndTimer)
{
    EXPECT_TRUE(MainFormCreate(folder.string()));
    EXPECT_EQ(fs::current_path(), folder);
    EXPECT_TRUE(fs::exists(UserDataFolder + "settings.dat"));
    EXPECT_EQ(host.Caption(), "[GAME title]") << "without a language pack the key shows";
    EXPECT_TRUE(host.SplashOpen());
    EXPECT_FALSE(host.Visible());
    EXPECT_EQ(MainTimer.MaxFPS(), 35);
    EXPECT_FLOAT_EQ(MainTimer.Speed(), 31.0f);
    EXPECT_EQ(GameState.difficulty, 1);
    EXPECT_EQ(SaveFileVersion, 3);

    // The main loop starts about one second later.
    EXPECT_FALSE(MainTimer.Enabled());
    host.AdvanceTime(1001.0);
    host.RunPasses(1);
    EXPECT_TRUE(MainTimer.Enabled());
}

TEST_F(Startup, WindowNeverShrinksBelowTheMinimum)
{
    ASSERT_TRUE(MainFormCreate(folder.string()));
    host.PostResize({800, 600});
    host.RunPasses(1);
    EXPECT_EQ(host.ClientSize(), (platform::TClientSize{1100, 768}));
    host.PostResize({1280, 900});
    host.RunPasses(1);
    EXPECT_EQ(DisplaySize.x, 1280);
    EXPECT_EQ(DisplaySize.y, 900);
}

TEST_F(Startup, EmptyContentFolderHaltsWithItsMessage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", "Content data files missing: Graphics"},
        {"Plants/", "Content data files missing: Plants"},
        {"Vehicles/", "Content data files missing: Vehilces"},
        {"Workers/", "Content data files missing: Farm workers"},
    };
    for (const auto& [leaveOut, message] : cases) {
        fs::remove_all(folder / "DATA");
        MakeContent(leaveOut);
        ASSERT_TRUE(MainFormCreate(folder.string()));
        StartMainTimer();
        EXPECT_EQ(RunUntilHalt(5), message);
        EXPECT_EQ(LastDialog(), message);
        MainFormDestroy();
        platform::AudioShutdown();
    }
}

TEST_F(Startup, ContentWithoutFontsHalts)
{
    MakeContent();
    ASSERT_TRUE(MainFormCreate(folder.string()));
    StartMainTimer();
    EXPECT_EQ(RunUntilHalt(5), "Font file missing.");
    EXPECT_EQ(MediaFiles.size(), 10u);
}

// A content file that does not open, or holds a record that does not read, stops the start-up
// as a missing one does.
TEST_F(Startup, DamagedContentHaltsNamingTheFile)
{
    // The font's description is read beside the executable.
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    const auto withBadChecksum = [](const char* key, uint8_t type) {
        const std::string text = "[PRODUCT]\nname=[PRODUCT DAMAGED]\n";
        fixtures::RawRecord record = fixtures::RawRecord::Of(key, std::vector<uint8_t>(text.begin(), text.end()), type);
        ++record.checksum;
        return fixtures::RawArchive{.records = {record}}.Bytes();
    };
    const struct {
        const char* file;
        std::function<void(const fs::path&)> damage;
    } cases[] = {
        {"DATA/graphics/MissionGUI.asvf",
         [](const fs::path& dir) { fixtures::CutContentFile(dir, "DATA/graphics/MissionGUI.asvf", 200 * 1024); }},
        {"DATA/graphics/Products/Damaged.asvf",
         [&](const fs::path& dir) {
             fixtures::WriteBytes(dir / "DATA/graphics/Products/Damaged.asvf", withBadChecksum("damaged.txt", artFile));
         }},
        {"DATA/graphics/Damaged.asvf",
         [&](const fs::path& dir) {
             fixtures::WriteBytes(dir / "DATA/graphics/Damaged.asvf", withBadChecksum("damaged.image", artImage));
         }},
        // The archive opens, but holds no font.
        {"DATA/graphics/Fonts.asvf",
         [&](const fs::path& dir) {
             fs::remove(dir / "DATA/graphics/Fonts.asvf");
             fixtures::WriteBytes(dir / "DATA/graphics/Fonts.asvf", withBadChecksum("tahoma9b.image", artImage));
         }},
    };
    for (const auto& [file, damage] : cases) {
        SCOPED_TRACE(file);
        fs::remove_all(folder / "DATA");
        fixtures::LinkBuiltContent(folder);
        damage(folder);
        ASSERT_TRUE(MainFormCreate(folder.string()));
        StartMainTimer();
        const std::string message = std::string("Content data file damaged: ") + file;
        EXPECT_EQ(RunUntilHalt(5), message);
        EXPECT_EQ(LastDialog(), message);
        EXPECT_FALSE(host.Visible());
        MainFormDestroy();
        platform::AudioShutdown();
    }
}

// Without one of the pack's archives the menu, the HUD or a country would be missing, and
// without a language file keys would show raw: a content file missing, or there and of no use,
// stops the start-up before the window shows, naming it.
TEST_F(Startup, AMissingOrUselessContentFileHaltsNamingIt)
{
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
    const auto replace = [](const fs::path& file, const std::string& bytes) {
        fs::remove(file);
        std::ofstream(file, std::ios::binary) << bytes;
    };
    const struct {
        const char* message;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"Content data file missing: DATA/graphics/MainMenu.asvf",
         [](const fs::path& dir) { fs::remove(dir / "DATA/graphics/MainMenu.asvf"); }},
        {"Content data file missing: DATA/graphics/MissionGUI.asvf",
         [](const fs::path& dir) { fs::remove(dir / "DATA/graphics/MissionGUI.asvf"); }},
        {"Content data file missing: DATA/graphics/climate/Germany.asvf",
         [](const fs::path& dir) { fs::remove(dir / "DATA/graphics/climate/Germany.asvf"); }},
        {"Content data file damaged: DATA/graphics/MainMenu.asvf",
         [](const fs::path& dir) {
             fs::remove(dir / "DATA/graphics/MainMenu.asvf");
             ASSERT_EQ(::mkfifo((dir / "DATA/graphics/MainMenu.asvf").c_str(), 0600), 0);
         }},
        {"Content data file missing: DATA/text/eng/main.txt",
         [](const fs::path& dir) { fs::remove(dir / "DATA/text/eng/main.txt"); }},
        {"Content data file missing: DATA/text/eng/menu.txt",
         [](const fs::path& dir) { fs::remove(dir / "DATA/text/eng/menu.txt"); }},
        {"Content data file damaged: DATA/text/eng/menu.txt",
         [&](const fs::path& dir) { replace(dir / "DATA/text/eng/menu.txt", ""); }},
        {"Content data file damaged: DATA/text/eng/menu.txt",
         [&](const fs::path& dir) {
             replace(dir / "DATA/text/eng/menu.txt", "\x93\x07random\nbytes\xff without a key\n");
         }},
        {"Content data file damaged: DATA/text/eng/main.txt",
         [&](const fs::path& dir) {
             replace(dir / "DATA/text/eng/main.txt", "English\nfra\n[GAME title] Quorvane\n");
         }},
        {"Content data file damaged: DATA/text/eng/main.txt",
         [](const fs::path& dir) {
             fs::remove(dir / "DATA/text/eng/main.txt");
             fs::create_directory(dir / "DATA/text/eng/main.txt");
         }},
    };
    for (const auto& [message, change] : cases) {
        SCOPED_TRACE(message);
        fs::remove_all(folder / "DATA");
        fixtures::LinkBuiltContent(folder);
        change(folder);
        ASSERT_TRUE(MainFormCreate(folder.string()));
        StartMainTimer();
        EXPECT_EQ(RunUntilHalt(5), message);
        EXPECT_EQ(LastDialog(), message);
        EXPECT_FALSE(host.Visible());
        MainFormDestroy();
        platform::AudioShutdown();
    }
}

// The list holds every archive and language file the pack is built with, and nothing else.
TEST(ContentFiles, AreTheFilesOfTheBuiltPack)
{
    const fs::path built = fs::path(QV_BUILD_DIR);
    std::vector<std::string> pack;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built / "DATA")) {
        const fs::path relative = entry.path().lexically_relative(built);
        const std::string name = relative.string();
        if (entry.is_regular_file() && (relative.extension() == ".asvf" ||
                                        (name.starts_with("DATA/text/") && relative.parent_path() != "DATA/text")))
            pack.push_back(name);
    }
    std::vector<std::string> listed;
    for (const tContentFile& file : ContentFiles())
        listed.push_back(file.path);
    std::sort(pack.begin(), pack.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, pack);
}

// A second game on the data folder of a running one stops at once, its message in the error
// box, and writes nothing: not even the settings file it would otherwise create.
TEST_F(Startup, ASecondGameOnTheDataFolderStopsTouchingNothing)
{
    const std::string data = GetUserDataFolder();
    fs::create_directories(data);
    TFileLock running;
    ASSERT_EQ(running.TryLock(data + "game.lock"), TFileLock::tResult::Locked);
    fs::remove(data + "settings.dat");
    try {
        MainFormCreate(folder.string());
        ADD_FAILURE() << "the second game started";
    } catch (const EProgramHalt& halt) {
        EXPECT_NE(std::string(halt.what()).find("The game is running already"), std::string::npos) << halt.what();
    }
    EXPECT_NE(LastDialog().find("The game is running already"), std::string::npos) << LastDialog();
    EXPECT_FALSE(fs::exists(data + "settings.dat"));
    running.Unlock();
    // Once the first game has ended the next one starts.
    EXPECT_TRUE(MainFormCreate(folder.string()));
    EXPECT_TRUE(fs::exists(data + "settings.dat"));
}

TEST_F(Startup, BuiltContentLoadsTheFontAndTheGuiAndShowsTheWindow)
{
    // The font's description is found beside the executable, as the game's is beside the game.
    const fs::path programFolder = ProgramFolder();
    std::error_code ignored;
    fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", programFolder / "DATA", ignored);
    ASSERT_TRUE(MainFormCreate(programFolder.string()));
    EXPECT_EQ(host.Caption(), "Quorvane");
    StartMainTimer();
    EXPECT_EQ(RunUntilHalt(3), "");

    EXPECT_TRUE(host.Visible());
    EXPECT_FALSE(host.SplashOpen());
    ASSERT_NE(GameFonts->Items(MainFontIndex), nullptr);
    EXPECT_EQ(GameFonts->Items(MainFontIndex)->Kerning(), 0.0f);
    ASSERT_NE(GUIRoot, nullptr);
    EXPECT_EQ(GUIRoot->ScreenWidth, DisplaySize.x);
    ASSERT_NE(ScreenWindow, nullptr);
    EXPECT_EQ(ScreenWindow->Z(), 9900);
    // The definition records of the pack are filed into their catalogues.
    tProductData cabbage;
    EXPECT_GE(FindProductData("[PRODUCT CABBAGE]", cabbage), 0);
    EXPECT_GE(FindClimateIndexByName("AUSTRALIA"), 0);
    // Both sides' storage exists once the content is read.
    EXPECT_NE(StorageList, nullptr);
    EXPECT_NE(StorageListAI, nullptr);

    // The map's lists, an empty game state, its two engines and two level targets.
    ASSERT_NE(MissionData, nullptr);
    EXPECT_NE(EffectList, nullptr);
    EXPECT_NE(GroundList, nullptr);
    EXPECT_EQ(MissionData->MapSizeX, 0);
    for (int32_t tag = 0; tag < 2; ++tag) {
        ASSERT_NE(MissionData->SpriteEngineOfLevel[static_cast<size_t>(tag)], nullptr);
        EXPECT_EQ(MissionData->SpriteEngineOfLevel[static_cast<size_t>(tag)]->Tag(), tag);
    }
    EXPECT_EQ(MissionData->GameTargetsOfLevel->Count(), 2);

    // A resize reaches the GUI root through the screen size, and the level through the zoom.
    MapZoom = 0.5;
    host.PostResize({1300, 900});
    host.RunPasses(1);
    EXPECT_EQ(GUIRoot->ScreenWidth, 1300);
    EXPECT_EQ(GUIRoot->ScreenHeight, 900);
    EXPECT_EQ(MissionData->GameTargetsOfLevel->GetTexture(1)->Width(), 2600);
    EXPECT_EQ(MissionData->SpriteEngineOfLevel[0]->VisibleHeight(), 1800);
    MapZoom = 1.0;

    MainFormDestroy();
    EXPECT_EQ(MissionData, nullptr);
    EXPECT_EQ(GUIRoot, nullptr);
    EXPECT_EQ(GameFonts, nullptr);
    EXPECT_TRUE(ClimateDataArray.empty());
}

TEST(StartupProgram, EndsWithFailureWhenAudioCannotStart)
{
    const fixtures::TGlobalStateGuard guard;
    const fs::path previousDir = fs::current_path();
    platform::AudioUseManualClock(true);
    ASSERT_TRUE(platform::BASS_Init(-1, 44100, 0, nullptr, nullptr));
    ::setenv("QUORVANE_HEADLESS", "1", 1);
    EXPECT_NE(RunApplication(), 0);
    ::unsetenv("QUORVANE_HEADLESS");
    platform::AudioShutdown();
    fs::current_path(previousDir);
}

TEST(FrameLimit, FollowsTheGameSpeed)
{
    const std::pair<uint8_t, int32_t> cases[] = {{1, 35}, {10, 45}, {20, 60}, {0, 60}};
    for (const auto& [speed, limit] : cases) {
        GameState.gameSpeed = speed;
        ProcessGameTick();
        EXPECT_EQ(MainTimer.MaxFPS(), limit) << "speed " << int(speed);
    }
    GameState.gameSpeed = 0;
    MainTimer.SetMaxFPS(4000);
}

} // namespace
} // namespace quorvane
