/*
 * Drives the real host window by putting hand-made SDL events into SDL's queue and letting the
 * host pump them. ProcessMessages hands them to the handlers in host.Events, while
 * ProcessPaintMessages drops input, holds back a close request and still lets timers tick. The
 * host has to exist before its events are built, because they carry its window id. Tests that
 * count or log calls pump once beforehand, so that events from opening the window do not mix with
 * their own.
 */
#include "platform/gfx/GLSurface.h"
#include "platform/window/PngImage.h"
#include "platform/window/SdlHostWindow.h"
#include "platform/window/WindowTimer.h"
#include "support/OffscreenVideo.h"
#include "support/TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvane::platform {
namespace {

// The real SDL path on the offscreen video driver.
struct SdlHostFixture : fixtures::OffscreenVideoTest {
    // SDL_PushEvent copies the event and returns 1 only when it was queued, 0 when a filter
    // dropped it. The assertion leaves just this helper, so the calling test goes on after a
    // failure.
    static void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The event starts zeroed, so fields not set here, such as the repeat count, read as 0. The
    // pressed state is derived from the type so that the two cannot disagree.
    static SDL_Event Key(uint32_t type, SDL_Keycode sym, SDL_Scancode scan, uint32_t window, uint16_t mod = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scan;
        e.key.keysym.mod = mod;
        return e;
    }
    static SDL_Event Button(uint32_t type, uint8_t button, int x, int y, uint32_t window, uint8_t clicks = 1)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = clicks;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
};

TEST_F(SdlHostFixture, OpensAHiddenWindowWithAnOpenGlSurface)
{
    TSdlHostWindow host;
    EXPECT_FALSE(host.Visible());
    EXPECT_EQ(host.ClientSize(), THostWindow::DefaultClientSize);
    GLSurface* surface = host.Surface();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->MakeCurrent());
    // The drawable has as many pixels as the client area has units, so nothing is scaled on this
    // driver.
    EXPECT_EQ(surface->DrawableSize().x, 1100);
    EXPECT_EQ(surface->DrawableSize().y, 768);
    surface->SwapBuffers();
    host.Show();
    EXPECT_TRUE(host.Visible());
    EXPECT_GT(host.ScreenSize().Width, 0);
}

TEST_F(SdlHostFixture, ClampsResizesToTheMinimumAndReportsThem)
{
    TSdlHostWindow host;
    std::vector<TClientSize> reported;
    // Reads the size back from the host instead of taking it as an argument, so the host must
    // store the new size before it calls the handler.
    host.Events.OnResize = [&] { reported.push_back(host.ClientSize()); };
    host.SetMinClientSize(THostWindow::DefaultClientSize);
    host.SetSizeable(true);
    // Below the minimum on both axes, so 640 by 480 is raised to 1100 by 768. That is also the
    // size the window opened with, yet the list below expects one report of it.
    host.SetClientSize({640, 480});
    EXPECT_EQ(host.ClientSize(), (TClientSize{1100, 768}));
    host.SetClientSize({1200, 800});
    host.ProcessMessages(); // the driver's own size events repeat known sizes: no new reports
    EXPECT_EQ(reported, (std::vector<TClientSize>{{1100, 768}, {1200, 800}}));
    host.SetPosition(0, 0);
    EXPECT_EQ(host.Left(), 0);
    EXPECT_EQ(host.Top(), 0);
}

TEST_F(SdlHostFixture, RoutesEventsOfTheMainWindowToTheHandlers)
{
    TSdlHostWindow host;
    std::vector<std::string> log;
    THostEvents& e = host.Events;
    e.OnKeyDown = [&](TVirtualKey k, TShiftState s) {
        log.push_back("down " + std::to_string(k) + "/" + std::to_string(s));
    };
    e.OnKeyUp = [&](TVirtualKey k, TShiftState) { log.push_back("up " + std::to_string(k)); };
    e.OnKeyPress = [&](char16_t c) { log.push_back("press " + std::to_string(c)); };
    e.OnMouseDown = [&](TMouseButton b, TShiftState s, int32_t x, int32_t y) {
        log.push_back("mdown " + std::to_string(b) + "/" + std::to_string(s) + " " + std::to_string(x) + "," +
                      std::to_string(y));
    };
    e.OnMouseUp = [&](TMouseButton b, TShiftState s, int32_t, int32_t) {
        log.push_back("mup " + std::to_string(b) + "/" + std::to_string(s));
    };
    e.OnMouseWheel = [&](TShiftState, int32_t delta, int32_t, int32_t) {
        log.push_back("wheel " + std::to_string(delta));
    };
    // Empties the queue of whatever opening the window put there, so the log below holds the
    // pushed events alone.
    host.ProcessMessages();
    log.clear();

    const uint32_t mainId = host.WindowId();
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, mainId, KMOD_LSHIFT));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, mainId));
    // A keypad digit gives a key-down but no press entry; characters like this one come from text
    // input events. Escape sends no text event here and still yields press 27.
    Push(Key(SDL_KEYDOWN, SDLK_KP_1, SDL_SCANCODE_KP_1, mainId));
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = mainId;
    // The text sits in a fixed array inside the event, so the copy is bounded and terminated. The
    // two UTF-8 bytes decode to U+00FC, logged as press 252.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xC3\xBC");
    Push(text);
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, mainId, 2));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40, mainId));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 1, mainId)); // no such button here
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = mainId;
    wheel.wheel.y = -2;
    Push(wheel);
    Push(Key(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A, mainId + 100)); // another window's key
    host.ProcessMessages();
    // The wheel value is 120 per notch, so -2 becomes -240. The press sent with two clicks carries
    // shift state 72, the release 0. The X1 button and the key for the other window id leave no
    // entry.
    EXPECT_EQ(log, (std::vector<std::string>{"down 27/1", "press 27", "up 27", "down 97/0", "press 252",
                                             "mdown 0/72 30,40", "mup 0/0", "wheel -240"}));

    bool closed = false;
    // With a handler set, a quit request is passed to it and does not end the host by itself.
    // Without one, as at the end of the language window test, the host terminates.
    e.OnClose = [&] { closed = true; };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    host.ProcessMessages();
    EXPECT_TRUE(closed);
    EXPECT_FALSE(host.Terminated());
}

TEST_F(SdlHostFixture, ThePaintPumpDropsInputAndHoldsACloseUntilTheNextPass)
{
    TSdlHostWindow host;
    host.ProcessMessages();
    int input = 0;
    int closes = 0;
    int ticks = 0;
    THostEvents& e = host.Events;
    e.OnKeyDown = [&input](TVirtualKey, TShiftState) { ++input; };
    e.OnKeyPress = [&input](char16_t) { ++input; };
    e.OnMouseDown = [&input](TMouseButton, TShiftState, int32_t, int32_t) { ++input; };
    // Copies the function object; both copies count into the same variable because it is captured
    // by reference.
    e.OnMouseUp = e.OnMouseDown;
    e.OnMouseWheel = [&input](TShiftState, int32_t, int32_t, int32_t) { ++input; };
    e.OnClose = [&closes] { ++closes; };
    // Given no queue of its own, so it runs on the default one, which the host's pumps dispatch.
    TWindowTimer timer(1, true);
    timer.OnTimer = [&ticks](TWindowTimer&) { ++ticks; };

    const uint32_t mainId = host.WindowId();
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, mainId));
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 40, mainId));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40, mainId));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Longer than the 1 ms interval, so a tick is due by the time the paint pump runs.
    SDL_Delay(5);
    host.ProcessPaintMessages();
    EXPECT_EQ(input, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(host.CloseHeld());
    EXPECT_GE(ticks, 1) << "timers still tick";

    // A full pass delivers the held close exactly once and clears the flag, while the dropped key
    // and button events do not come back.
    host.ProcessMessages();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(host.CloseHeld());
    EXPECT_EQ(input, 0) << "what was dropped stays dropped";
}

TEST_F(SdlHostFixture, IdleLoopRunsEveryPassAndTimersTickBetweenPasses)
{
    TSdlHostWindow host;
    TWindowTimer wait(30, true);
    wait.SetOneShot(true);
    int ticks = 0;
    int passesAtTick = 0;
    int passes = 0;
    // Notes how many passes had run when the timer fired, which is what the order checks at the
    // end rely on.
    wait.OnTimer = [&](TWindowTimer&) {
        ++ticks;
        passesAtTick = passes;
    };
    host.OnIdle = [&] {
        ++passes;
        // Sleeping 5 ms a pass spreads the 30 ms wait over several passes on an unloaded machine.
        host.SleepMs(5);
        // Stops on the third pass after the tick: a tick after pass 6 ends the loop in pass 9.
        // Without the test on ticks, passesAtTick would still be 0 and the loop would stop in pass
        // 3, before the timer was due.
        if (ticks > 0 && passes > passesAtTick + 2)
            host.Terminate();
    };
    const double start = host.NowMs();
    host.Run();
    // A loaded machine may stretch a pass past the interval, so only the order is certain:
    // passes ran before the tick and went on after it.
    EXPECT_EQ(ticks, 1);
    EXPECT_GE(passesAtTick, 1);
    EXPECT_GT(passes, passesAtTick + 2);
    EXPECT_GE(host.NowMs() - start, 30.0);
}

TEST_F(SdlHostFixture, SplashCursorAndLanguageWindowWork)
{
    TSdlHostWindow host;
    const fixtures::TempFolder folder("sdl-host");
    const auto& dir = folder.path;
    TRgbaImage picture(32, 32);
    // Starts at 3 and steps by 4, so it touches the alpha bytes alone and makes the picture
    // opaque.
    for (std::size_t i = 3; i < picture.Pixels.size(); i += 4)
        picture.Pixels[i] = 255;
    ASSERT_TRUE(SavePngRgba(dir / "cursor.png", picture));
    {
        // Both results are kept until the block ends, so messages are pumped while the splash is
        // still held. A missing picture must not upset that.
        const auto splash = host.ShowSplash(dir / "cursor.png");
        const auto blank = host.ShowSplash(dir / "missing.png");
        host.ProcessMessages();
        // The offscreen driver makes no cursors; a good picture must still be handled cleanly.
        const bool made = host.SetColorCursor(dir / "cursor.png", 16, 16);
        EXPECT_EQ(host.SetColorCursor(dir / "cursor.png", 40, -3), made); // hot spot kept on the picture
        EXPECT_FALSE(host.SetColorCursor(dir / "missing.png", 16, 16));
        EXPECT_FALSE(host.SetColorCursor(dir, 16, 16));
    }

    // Keys reach the modal language window: down twice (clamped at the end), up, return.
    TLanguageWindowSetup setup;
    setup.Names = {"English", "Deutsch", "Espa\xC3\xB1ol"};
    setup.Selected = 0;
    // Pushed before the window opens, so its id is not known yet and 0 is used. From entry 0 the
    // selection goes 1, 2, stays at 2 on the third down, then returns to 1, which Return confirms.
    for (const SDL_Keycode sym : {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_UP, SDLK_RETURN})
        Push(Key(SDL_KEYDOWN, sym, SDL_GetScancodeFromKey(sym), 0));
    EXPECT_EQ(host.ShowLanguageWindow(setup), 1);

    // Asked to quit while it is open: no choice, and the request is left for the main loop.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_EQ(host.ShowLanguageWindow(setup), -1);
    // The request may need more than one pass to arrive, so a few are allowed, but the limit keeps
    // a lost request from hanging the test.
    for (int pass = 0; pass < 3 && !host.Terminated(); ++pass)
        host.ProcessMessages();
    EXPECT_TRUE(host.Terminated());
}

} // namespace
} // namespace quorvane::platform
