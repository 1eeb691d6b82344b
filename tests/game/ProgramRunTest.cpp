#include "game/ProgramRunFixture.h"
#include "support/ContentCopy.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <utility>

namespace {

namespace fs = std::filesystem;
using quorvane::fixtures::LeakSuppressions;
using quorvane::fixtures::TVirtualDisplay;
using quorvane::fixtures::WaitForShownGameWindow;
using ProgramRun = quorvane::fixtures::ProgramRunFixture;

TEST_F(ProgramRun, RunsFramesAndClosesCleanlyOnRequest)
{
    const pid_t pid = Start();
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ASSERT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the game ended on its own";
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitFor(pid, std::chrono::seconds(20)), 0);
    EXPECT_TRUE(fs::exists(userData / "Quorvane" / "settings.dat"));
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

// A content file cut short, its table past its end, stops the game at start-up with the error
// and a failure, before a game could be played and quit over the autosave.
TEST_F(ProgramRun, StopsOnACutContentFileAndLeavesTheAutosave)
{
    const std::pair<const char*, std::uintmax_t> cuts[] = {{"DATA/graphics/MissionGUI.asvf", 200 * 1024},
                                                           {"DATA/graphics/Map.asvf", 150 * 1024}};
    const fs::path autosave = userData / "Quorvane" / "autosave.dat";
    fs::create_directories(autosave.parent_path());
    const std::string saved = "a good autosave";
    std::ofstream(autosave) << saved;
    for (const auto& [file, size] : cuts) {
        SCOPED_TRACE(file);
        fs::remove_all(root / "game" / "DATA");
        quorvane::fixtures::LinkBuiltContent(root / "game");
        quorvane::fixtures::CutContentFile(root / "game", file, size);
        const pid_t pid = Start();
        ASSERT_GT(pid, 0);
        EXPECT_EQ(WaitFor(pid, std::chrono::seconds(30)), 1);
        EXPECT_NE(Errors().find(std::string("Content data file damaged: ") + file), std::string::npos) << Errors();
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
