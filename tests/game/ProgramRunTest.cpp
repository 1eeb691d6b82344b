#include "game/ProgramRunFixture.h"
#include "support/ContentCopy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <utility>

namespace {

namespace fs = std::filesystem;
using quorvane::fixtures::LeakSuppressions;
using quorvane::fixtures::TVirtualDisplay;
using quorvane::fixtures::WaitForShownGameWindow;
using ProgramRun = quorvane::fixtures::ProgramRunFixture;

// A session manager's SIGTERM, a terminal's Ctrl+C and a closed terminal's SIGHUP close the game
// as its window's close button does: it shuts down and ends with status 0.
TEST_F(ProgramRun, RunsFramesAndClosesCleanlyOnRequest)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the game ended on its own";
        ::kill(pid, signal);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0) << Errors();
        EXPECT_TRUE(fs::exists(userData / "Quorvane" / "settings.dat"));
    }
}

// The names, bytes and times of the files in a folder.
std::map<std::string, std::pair<std::string, fs::file_time_type>> FolderContents(const fs::path& folder)
{
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::string(std::istreambuf_iterator<char>(in), {}),
                                                   entry.last_write_time()};
    }
    return files;
}

// Two games on one data folder would write over each other's autosave and settings unseen: the
// second says the game is running already and ends with status 1, changing no file.
TEST_F(ProgramRun, ASecondGameOnTheSameDataFolderStopsAndChangesNothing)
{
    const fs::path data = userData / "Quorvane";
    fs::create_directories(data);
    std::ofstream(data / "autosave.dat") << "the first game's autosave";
    const pid_t first = Start();
    ASSERT_GT(first, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(::waitpid(first, nullptr, WNOHANG), 0) << "the first game ended on its own";
    const auto before = FolderContents(data);

    errorsName = "second.txt";
    const pid_t second = Start();
    ASSERT_GT(second, 0);
    EXPECT_EQ(WaitFor(second, std::chrono::seconds(30)), 1);
    EXPECT_NE(Errors().find("The game is running already"), std::string::npos) << Errors();
    EXPECT_EQ(FolderContents(data), before);

    ::kill(first, SIGTERM);
    errorsName = "stderr.txt";
    EXPECT_EQ(WaitFor(first, std::chrono::seconds(20)), 0) << Errors();
}

// A settings file the game cannot read is left as it is, and one that is damaged is kept beside
// as settings.dat.bad; either way the game runs on the defaults and says so in one line.
TEST_F(ProgramRun, RunsOnTheDefaultsBesideASettingsFileItCannotUse)
{
    const fs::path settings = userData / "Quorvane" / "settings.dat";
    const std::string damaged = "not a settings file at all";
    const struct {
        const char* name;
        std::function<void()> make;
        const char* line;
        std::function<void()> check;
    } cases[] = {
        {"a folder", [&] { fs::create_directories(settings / "kept"); }, "cannot be read",
         [&] { EXPECT_TRUE(fs::is_directory(settings / "kept")); }},
        {"damaged", [&] { std::ofstream(settings) << damaged; }, "is damaged",
         [&] {
             std::ifstream in(settings.string() + ".bad");
             EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
             EXPECT_TRUE(fs::is_regular_file(settings));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(userData);
        fs::create_directories(settings.parent_path());
        c.make();
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ::kill(pid, SIGTERM);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0);
        const std::string errors = Errors();
        EXPECT_EQ(errors.find("Quorvane: the settings"), 0u) << errors;
        EXPECT_NE(errors.find(c.line), std::string::npos) << errors;
        EXPECT_NE(errors.find("default settings"), std::string::npos) << errors;
        c.check();
    }
}

// Without a sound device the game plays on the dummy output, and says so in one line instead
// of the sound library's own messages.
TEST_F(ProgramRun, SaysOnceThatItRunsWithoutSound)
{
    TEnvironment environment = Offscreen();
    environment["SDL_AUDIODRIVER"] = "alsa";
    environment["AUDIODEV"] = "quorvane-no-such-device";
    const pid_t pid = Start(environment);
    ASSERT_GT(pid, 0);
    // The sound starts after the window: the line comes once the game is under way.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (Errors().empty() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0);
    EXPECT_EQ(Errors(), "Quorvane: no sound device found, the game runs without sound\n");
}

TEST_F(ProgramRun, SaysSoWhenThereIsNoDisplay)
{
    const pid_t pid = Start({});
    ASSERT_GT(pid, 0);
    EXPECT_NE(WaitFor(pid, std::chrono::seconds(20)), 0);
    EXPECT_NE(Errors().find("no display found"), std::string::npos) << Errors();
}

// A content file cut short, its table past its end, or one missing stops the game at start-up
// with the error and a failure, before a game could be played and quit over the autosave.
TEST_F(ProgramRun, StopsOnACutContentFileAndLeavesTheAutosave)
{
    const struct {
        const char* file;
        std::uintmax_t size; // 0: the file is taken away
        const char* error;
    } cuts[] = {{"DATA/graphics/MissionGUI.asvf", 200 * 1024, "Content data file damaged: "},
                {"DATA/graphics/Map.asvf", 150 * 1024, "Content data file damaged: "},
                {"DATA/graphics/MainMenu.asvf", 0, "Content data file missing: "},
                {"DATA/text/eng/menu.txt", 0, "Content data file missing: "}};
    const fs::path autosave = userData / "Quorvane" / "autosave.dat";
    fs::create_directories(autosave.parent_path());
    const std::string saved = "a good autosave";
    std::ofstream(autosave) << saved;
    for (const auto& [file, size, error] : cuts) {
        SCOPED_TRACE(file);
        fs::remove_all(root / "game" / "DATA");
        quorvane::fixtures::LinkBuiltContent(root / "game");
        if (size == 0)
            fs::remove(root / "game" / file);
        else
            quorvane::fixtures::CutContentFile(root / "game", file, size);
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 1);
        EXPECT_NE(Errors().find(std::string(error) + file), std::string::npos) << Errors();
        std::ifstream in(autosave);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
    }
}

// Xlib's own answer to a window destroyed from outside, or to a lost connection, is exit(),
// which used to run the static destructors under the mixing audio thread. A lost connection is
// met inside whichever call of SDL or the GL driver runs into it, which must not go on with the
// answers it never got.
TEST_F(ProgramRun, ClosesCleanlyWhenItsWindowIsTakenAwayWhileSoundPlays)
{
    // The test's own connection goes before the server does, as Xlib would end the test for it.
    using TTakeAway = std::function<void(Display*&, Window, TVirtualDisplay&)>;
    const std::vector<std::pair<const char*, TTakeAway>> ways{
        {"window destroyed", [](Display*& d, Window w, TVirtualDisplay&) { XDestroyWindow(d, w); }},
        {"client killed", [](Display*& d, Window w, TVirtualDisplay&) { XKillClient(d, w); }},
        {"server ended",
         [](Display*& d, Window, TVirtualDisplay& server) {
             XCloseDisplay(d);
             d = nullptr;
             server.Stop();
         }},
    };
    for (const auto& [what, takeAway] : ways) {
        SCOPED_TRACE(what);
        TVirtualDisplay server;
        if (server.Name().empty())
            GTEST_SKIP() << "no Xvfb to run the game on";
        const pid_t pid = Start({{"DISPLAY", server.Name()}, {"LSAN_OPTIONS", LeakSuppressions()}});
        ASSERT_GT(pid, 0);
        Display* display = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(display, nullptr);
        const std::optional<Window> window = WaitForShownGameWindow(display, std::chrono::seconds(60));
        if (window) {
            // A moment of play, so that the music is being mixed when the window goes.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            takeAway(display, *window, server);
        }
        if (display) {
            XSync(display, False);
            XCloseDisplay(display);
        }
        EXPECT_TRUE(window) << "the game never showed its window";
        if (!window)
            ::kill(pid, SIGKILL);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 0) << Errors();
        const std::string errors = Errors();
        EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
    }
}

} // namespace
