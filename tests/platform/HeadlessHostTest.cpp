/*
 * Drives the headless host with scripted input, a manual clock and recorded dialogs, and checks
 * what reaches its handlers. The Post calls only queue events; a later pass or ProcessMessages
 * delivers them, and the fixture turns each into a line of text so that one comparison covers both
 * order and arguments. Time moves only when a test advances it or the idle handler sleeps, which
 * keeps the timer counts exact. Only one host may exist at a time, so each one has to be destroyed
 * before the next is made.
 */
#include "platform/window/HeadlessHostWindow.h"
#include "platform/window/PngImage.h"
#include "platform/window/WindowTimer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quorvane::platform {
namespace {

// GoogleTest builds a new fixture for each test, so the host and the log start fresh every time.
// The handlers capture this, which is sound because the host holding them is a member of the same
// object.
struct HeadlessFixture : ::testing::Test {
    THeadlessHostWindow host;
    std::vector<std::string> log;

    void SetUp() override
    {
        THostEvents& e = host.Events;
        e.OnKeyDown = [this](TVirtualKey k, TShiftState s) { Log("down", k, s); };
        e.OnKeyUp = [this](TVirtualKey k, TShiftState s) { Log("up", k, s); };
        e.OnKeyPress = [this](char16_t c) { Log("press", c, 0); };
        e.OnMouseDown = [this](TMouseButton b, TShiftState s, int32_t x, int32_t y) { Log("mdown", b, s, x, y); };
        e.OnMouseUp = [this](TMouseButton b, TShiftState s, int32_t x, int32_t y) { Log("mup", b, s, x, y); };
        e.OnMouseMove = [this](TShiftState s, int32_t x, int32_t y) { Log("move", 0, s, x, y); };
        e.OnMouseWheel = [this](TShiftState s, int32_t d, int32_t x, int32_t y) { Log("wheel", d, s, x, y); };
        // The event carries no size, so the log reads it from the host; the host must therefore
        // have stored the new size before it calls the handler.
        e.OnResize = [this] { Log("resize", host.ClientSize().Width, host.ClientSize().Height); };
    }
    // Every line has the same five fields, with 0 for those an event lacks. The first number is
    // the key, character, button, wheel delta or width, depending on the event.
    void Log(const char* what, int a, unsigned b, int x = 0, int y = 0)
    {
        log.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(x) +
                      " " + std::to_string(y));
    }
};

TEST_F(HeadlessFixture, RoutesScriptedInputInOrderOnTheNextPass)
{
    host.PostKeyDown(VK_ESCAPE);
    host.PostKeyUp(VK_ESCAPE);
    host.PostKeyDown(VK_A, ssShift);
    // Text arrives as UTF-16 units, one press each. The last character, U+1F33D, lies above 0xFFFF
    // and splits into the surrogates 0xD83C and 0xDF3D, logged as 55356 and 57149.
    host.PostText("b\xC3\xA9\xF0\x9F\x8C\xBD"); // b, e acute, a character outside the basic plane
    host.PostKeyDown(VK_BACK);
    host.PostMouseDown(mbRight, 10, 20, ssCtrl | ssDouble);
    host.PostMouseMove(11, 21);
    host.PostMouseUp(mbRight, 12, 22);
    host.PostMouseWheel(-120, 5, 6);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(host.RunPasses(1), 1);
    // Escape and Backspace key-downs bring a press with their control character, 27 and 8, right
    // behind them. The A key brings none: letters come only through PostText, so a script that
    // wants both must post both. The 68 in the mouse line is ssCtrl and ssDouble combined.
    EXPECT_EQ(log, (std::vector<std::string>{"down 27 0 0 0", "press 27 0 0 0", "up 27 0 0 0", "down 65 1 0 0",
                                             "press 98 0 0 0", "press 233 0 0 0", "press 55356 0 0 0",
                                             "press 57149 0 0 0", "down 8 0 0 0", "press 8 0 0 0", "mdown 1 68 10 20",
                                             "move 0 0 11 21", "mup 1 0 12 22", "wheel -120 0 5 6"}));
    EXPECT_FALSE(host.HasPendingEvents());
}

TEST_F(HeadlessFixture, EveryResizeKeepsTheMinimumClientSize)
{
    host.SetMinClientSize(THostWindow::DefaultClientSize);
    struct Case {
        TClientSize asked;
        TClientSize expected;
    };
    // Width and height are raised to the minimum separately: 1200x600 keeps its width and becomes
    // 1200x768.
    const Case cases[] = {
        {{800, 600}, {1100, 768}},
        {{1200, 600}, {1200, 768}},
        {{900, 900}, {1100, 900}},
        {{1920, 1080}, {1920, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked.Width) + "x" + std::to_string(c.asked.Height));
        log.clear();
        host.PostResize(c.asked);
        host.RunPasses(1);
        EXPECT_EQ(host.ClientSize(), c.expected);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0],
                  "resize " + std::to_string(c.expected.Width) + " " + std::to_string(c.expected.Height) + " 0 0");
    }
    log.clear();
    // Unlike PostResize, this takes effect and reports at once, without a pass. The request is
    // raised to 1100x768 before it is stored, which is why asking for that size next changes
    // nothing.
    host.SetClientSize({1000, 700});
    EXPECT_EQ(host.ClientSize(), (TClientSize{1100, 768}));
    host.SetClientSize({1100, 768}); // unchanged: no second report
    EXPECT_EQ(log, (std::vector<std::string>{"resize 1100 768 0 0"}));
}

TEST_F(HeadlessFixture, TimersRunOnTheManualClockBetweenPasses)
{
    TWindowTimer repeat(100);
    int ticks = 0;
    repeat.OnTimer = [&](TWindowTimer&) { ++ticks; };
    repeat.SetEnabled(true);
    // One large step fires the timer once per elapsed interval, not once per call: 1000 ms at 100
    // ms each gives 10 ticks, including the one due exactly at 1000.
    host.AdvanceTime(1000);
    EXPECT_EQ(ticks, 10);
    EXPECT_DOUBLE_EQ(host.NowMs(), 1000.0);

    // The idle handler's sleep moves the clock; the tick arrives on the following pass.
    int idlePasses = 0;
    host.OnIdle = [&] {
        ++idlePasses;
        host.SleepMs(60);
    };
    host.RunPasses(3); // clock 1000, 1060, 1120: the tick due at 1100 fires in pass 3
    EXPECT_EQ(idlePasses, 3);
    EXPECT_EQ(ticks, 11);
}

TEST_F(HeadlessFixture, CloseRunsTheHandlerOrEndsTheLoop)
{
    int passes = 0;
    host.OnIdle = [&] { ++passes; };
    host.PostClose();
    host.Run();
    // With no OnClose handler set, the close request terminates the host, and it does so before
    // the idle handler gets its first turn.
    EXPECT_TRUE(host.Terminated());
    EXPECT_EQ(passes, 0);

    THostEvents& e = host.Events;
    bool asked = false;
    e.OnClose = [&] { asked = true; };
    host.PostClose();
    // Queued events are still delivered after termination, while RunPasses refuses to run any
    // more.
    host.ProcessMessages();
    EXPECT_TRUE(asked);

    EXPECT_EQ(host.RunPasses(5), 0); // terminated already
}

TEST_F(HeadlessFixture, RunStopsOnTerminateOrAtThePassLimit)
{
    int passes = 0;
    host.OnIdle = [&] {
        // Terminate lets the current pass finish and stops the next one, so the count stays at 7.
        if (++passes == 7)
            host.Terminate();
    };
    host.Run();
    EXPECT_EQ(passes, 7);
}

TEST(HeadlessHost, RunEndsAtThePassLimitWhenNothingTerminates)
{
    THeadlessHostWindow host;
    int passes = 0;
    host.OnIdle = [&] { ++passes; };
    host.SetPassLimit(25);
    host.Run();
    EXPECT_EQ(passes, 25);
    // Reaching the limit only makes Run return; the host does not count as terminated.
    EXPECT_FALSE(host.Terminated());
}

TEST_F(HeadlessFixture, RecordsDialogsSplashLanguageWindowAndCursor)
{
    host.ShowMessage("Content data files missing: Graphics", TDialogKind::Error);
    host.ShowMessage("hello");
    ASSERT_EQ(host.Dialogs().size(), 2u);
    EXPECT_EQ(host.Dialogs()[0].Kind, TDialogKind::Error);
    EXPECT_EQ(host.Dialogs()[0].Text, "Content data files missing: Graphics");
    EXPECT_EQ(host.Dialogs()[1].Kind, TDialogKind::Information);

    {
        // The splash stays open for as long as the returned object lives, so it must be kept in a
        // variable. Its path remains in the record after it closes.
        const auto splash = host.ShowSplash("DATA/graphics/splash_screen.png");
        EXPECT_TRUE(host.SplashOpen());
    }
    EXPECT_FALSE(host.SplashOpen());
    EXPECT_EQ(host.Splashes(), (std::vector<std::filesystem::path>{"DATA/graphics/splash_screen.png"}));

    TLanguageWindowSetup setup;
    // The literal is split because a hex escape takes in every hex digit that follows: without the
    // break, the "a" of "ais" would become part of \xA7.
    setup.Names = {"English", "Deutsch",
                   "Fran\xC3\xA7"
                   "ais"};
    setup.Selected = 1;
    EXPECT_EQ(host.ShowLanguageWindow(setup), 1); // unscripted: OK on the entry it opened with
    // Scripted choices are used up in order, one per window. The 7 is cut to 2, the last index of
    // three names.
    host.ScriptLanguageChoice(2);
    host.ScriptLanguageChoice(7);
    EXPECT_EQ(host.ShowLanguageWindow(setup), 2);
    EXPECT_EQ(host.ShowLanguageWindow(setup), 2); // clamped to the list
    EXPECT_EQ(host.ShowLanguageWindow(TLanguageWindowSetup{}), -1);
    // The window with no names returned -1 but is recorded like the others.
    ASSERT_EQ(host.LanguageWindows().size(), 4u);
    EXPECT_EQ(host.LanguageWindows()[0].Names[2], "Fran\xC3\xA7"
                                                  "ais");

    const fixtures::TempFolder folder("headless-cursor");
    const auto& dir = folder.path;
    TRgbaImage arrow(32, 32);
    ASSERT_TRUE(SavePngRgba(dir / "cursor.png", arrow));
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // host reads it.
    std::ofstream(dir / "broken.png") << "not a picture";
    EXPECT_TRUE(host.SetColorCursor(dir / "cursor.png", 16, 16));
    EXPECT_FALSE(host.SetColorCursor(dir / "broken.png", 16, 16));
    // A rejected picture is recorded too, marked as not accepted.
    ASSERT_EQ(host.Cursors().size(), 2u);
    EXPECT_TRUE(host.Cursors()[0].Accepted);
    EXPECT_FALSE(host.Cursors()[1].Accepted);
}

TEST(HostFactory, ChoosesTheHeadlessHostFromTheEnvironment)
{
    ::setenv("QUORVANE_HEADLESS", "1", 1);
    {
        const auto host = CreateHostWindow();
        EXPECT_NE(dynamic_cast<THeadlessHostWindow*>(host.get()), nullptr);
        EXPECT_EQ(THostWindow::Current(), host.get());
        EXPECT_EQ(host->Surface(), nullptr);
        // The first host is still alive here, so constructing a second must throw. Once the block
        // ends, Current() is null again.
        EXPECT_THROW(THeadlessHostWindow second, EHostError);
    }
    EXPECT_EQ(THostWindow::Current(), nullptr);
    ::unsetenv("QUORVANE_HEADLESS");
}

} // namespace
} // namespace quorvane::platform
