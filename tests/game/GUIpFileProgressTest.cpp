/*
 * Tests the window that shows how far a load has come, above all how seldom it redraws and what it
 * does with input meanwhile. One headless game serves the whole suite, and each test gets its own
 * window on the shared root. UpdateValue sets an absolute value and StepIt counts up by one; both
 * keep the value within MaxValue. Redraws are read from the null device's count of presented
 * frames, and time passes through the host's SleepMs. Since host, device and root are shared, a
 * test has to put back what it changes on them.
 */
#include "gui/UGUIeLabel.h"
#include "gui/UGUIeProgressbar.h"
#include "platform/gfx/NullDevice.h"
#include "platform/window/HeadlessHostWindow.h"
#include "screens/GameWindows.h"
#include "screens/UGUIpFileProgress.h"
#include "shell/HeadlessGame.h"
#include "shell/MainForm.h"
#include "shell/UMain.h"
#include "support/ProgramState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

namespace quorvane {
namespace {

namespace fs = std::filesystem;

// A new game on the headless host and the null device, made once for the suite: each redraw of
// the window is a frame the device presents.
class GUIpFileProgress : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        std::error_code ignored;
        // The overload with an error code is used because the link may remain from an earlier run,
        // and that must not throw.
        fs::create_directory_symlink(fs::path(QV_BUILD_DIR) / "DATA", fs::path(ProgramFolder()) / "DATA", ignored);
        // The guard is made before the game and released after it, so the game's whole life lies
        // inside the guard's.
        guard = std::make_unique<fixtures::TGlobalStateGuard>();
        game = std::make_unique<THeadlessGame>();
        std::string error;
        started = game->Start({}, error);
        // A failed expectation here does not keep the tests from running, so the result is kept
        // and SetUp asserts it for each of them.
        EXPECT_TRUE(started) << error;
    }
    static void TearDownTestSuite()
    {
        game.reset();
        guard.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(started);
        device = dynamic_cast<platform::TNullDevice*>(GameDevice.get());
        ASSERT_NE(device, nullptr);
        // Every frame the window asks for is presented, so that the count shows its redraws.
        device->SetKeepUnchangedPictures(false);
        window = GUIRoot->AddNew<TGUIpFileProgressWin>();
        GUIFileProgress = window;
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp failed, and then there may be no window to
        // remove.
        if (GUIRoot && window)
            GUIRoot->Remove(window);
        GUIFileProgress = nullptr;
    }

    // The count runs on from test to test, so only the difference between two readings means
    // anything.
    int32_t Frames() const { return device->FramesPresented(); }
    int32_t Percent() const { return Percent(*window); }
    static int32_t Percent(const TGUIpFileProgressWin& w) { return w.ProgressBar()->currentValue; }

    static inline std::unique_ptr<fixtures::TGlobalStateGuard> guard;
    static inline std::unique_ptr<THeadlessGame> game;
    static inline bool started = false;
    platform::TNullDevice* device = nullptr;
    TGUIpFileProgressWin* window = nullptr;
};

TEST_F(GUIpFileProgress, CoversTheScreenWithItsTextAndBarUnderTheMiddle)
{
    EXPECT_EQ(window->Width(), 1100);
    EXPECT_EQ(window->Height(), 768);
    EXPECT_EQ(window->Z(), kFileProgressZ);
    EXPECT_EQ(window->skinNum, 20);
    // The middle of the screen is (550, 384): the text starts 5 below it and the bar 25 below. The
    // text also starts 5 to the right of the bar's left edge.
    EXPECT_EQ(window->TextLabel()->X(), 404.0f);
    EXPECT_EQ(window->TextLabel()->Y(), 389.0f);
    const TGUIeProgressbar* bar = window->ProgressBar();
    EXPECT_EQ(bar->X(), 399.0f);
    EXPECT_EQ(bar->Y(), 409.0f);
    EXPECT_EQ(bar->Width(), 300);
    EXPECT_EQ(bar->Height(), 30);
    EXPECT_EQ(bar->suffix, "%");
    EXPECT_TRUE(GUIRoot->MouseDown(5, 5, platform::mbLeft, 0)) << "it takes every press";
    // The root is shared by the suite, so the press is released again and not left pending for the
    // next test.
    GUIRoot->MouseUp(5, 5, platform::mbLeft, 0);
}

TEST_F(GUIpFileProgress, UpdateValueShowsThePercentageAndDrawsOneFrame)
{
    window->MaxValue = 600;
    const int32_t before = Frames();
    window->UpdateValue(300);
    EXPECT_EQ(Percent(), 50);
    EXPECT_EQ(Frames(), before + 1);
    window->UpdateValue(900);
    // 900 is cut to the maximum of 600, which gives 100 percent and not 150.
    EXPECT_EQ(window->ActValue(), 600);
    EXPECT_EQ(Percent(), 100);
    window->MaxValue = 0;
    window->UpdateValue(5);
    // With a maximum of 0 the value is cut to 0, and the percentage must come out without dividing
    // by that maximum.
    EXPECT_EQ(window->ActValue(), 0);
    EXPECT_EQ(Percent(), 100) << "nothing to do is all done";
}

TEST_F(GUIpFileProgress, StepsRedrawWhenTheirCountModRefreshValueIsOneAndAtTheEnd)
{
    struct Case {
        int32_t refresh;
        std::vector<int32_t> redrawnAt;
    };
    // With 600 the steps 1, 601 and 1201 leave remainder 1, and 1300 is the end. A remainder by 1
    // is always 0, so only the end is drawn. Zero cannot be a divisor, and 1 % -3 is 1 in C++, so
    // neither may simply be left to the operator.
    for (const Case& c : {Case{600, {1, 601, 1201, 1300}}, Case{1, {1300}}, Case{0, {1300}}, Case{-3, {1300}}}) {
        TGUIpFileProgressWin fresh;
        fresh.MaxValue = 1300;
        fresh.RefreshValue = c.refresh;
        std::vector<int32_t> redrawn;
        for (int32_t step = 1; step <= 1300; ++step) {
            // 40 ms is longer than a 30th of a second, so the limit on frames cannot hide a redraw
            // that the step count asks for.
            MainForm->SleepMs(40);
            const int32_t before = Frames();
            fresh.StepIt();
            if (Frames() != before)
                redrawn.push_back(step);
        }
        EXPECT_EQ(redrawn, c.redrawnAt) << c.refresh;
        EXPECT_EQ(fresh.ActValue(), 1300);
        const int32_t before = Frames();
        fresh.StepIt();
        EXPECT_EQ(fresh.ActValue(), 1300) << "never beyond MaxValue";
        EXPECT_EQ(Frames(), before) << "the end is drawn once";
    }
}

TEST_F(GUIpFileProgress, AFastLoadDrawsAFrameIn30thOfASecondAtMostButItsFirstAndLast)
{
    TGUIpFileProgressWin fresh;
    fresh.MaxValue = 6000;
    fresh.RefreshValue = 1;
    const int32_t before = Frames();
    fresh.UpdateValue(0);
    // Ten updates within 30 ms draw nothing more; the next after a 30th of a second draws.
    for (int32_t step = 1; step <= 10; ++step) {
        MainForm->SleepMs(3);
        fresh.UpdateValue(step * 100);
    }
    EXPECT_EQ(Frames(), before + 1);
    // 1000 of 6000 is 16.7 percent, shown rounded as 17.
    EXPECT_EQ(Percent(fresh), 17) << "every step counts while no frame is drawn";
    // 30 ms have passed since the first frame; 4 more make 34, just over the 33.3 ms of a 30th of
    // a second.
    MainForm->SleepMs(4);
    fresh.UpdateValue(1100);
    EXPECT_EQ(Frames(), before + 2);
    // No time has passed since the last frame, so this one is drawn only because it reaches the
    // maximum.
    fresh.UpdateValue(6000);
    EXPECT_EQ(Frames(), before + 3) << "100 % is always drawn";
    EXPECT_EQ(fresh.FramesDrawn(), 3);
}

TEST_F(GUIpFileProgress, InputDuringTheLoadIsDroppedAndACloseWaitsForItsEnd)
{
    auto* host = dynamic_cast<platform::THeadlessHostWindow*>(MainForm);
    ASSERT_NE(host, nullptr);
    // The handlers set below refer to this test's local counters, so the saved ones must be back
    // before the test returns.
    const platform::THostEvents saved = host->Events;
    int input = 0;
    int closes = 0;
    int resizes = 0;
    host->Events.OnKeyDown = [&input](platform::TVirtualKey, platform::TShiftState) { ++input; };
    host->Events.OnKeyUp = host->Events.OnKeyDown;
    host->Events.OnKeyPress = [&input](char16_t) { ++input; };
    host->Events.OnMouseDown = [&input](platform::TMouseButton, platform::TShiftState, int32_t, int32_t) { ++input; };
    host->Events.OnMouseUp = host->Events.OnMouseDown;
    host->Events.OnMouseMove = [&input](platform::TShiftState, int32_t, int32_t) { ++input; };
    host->Events.OnMouseWheel = [&input](platform::TShiftState, int32_t, int32_t, int32_t) { ++input; };
    host->Events.OnClose = [&closes] { ++closes; };
    // The resize is counted and then passed on to the game's own handler, so the screen really
    // follows the new size.
    host->Events.OnResize = [&resizes, saved] {
        ++resizes;
        saved.OnResize();
    };

    window->MaxValue = 10;
    for (int32_t step = 1; step <= 10; ++step) {
        // The events are posted in the middle of the load, and the updates that follow have to
        // deal with them.
        if (step == 3) {
            host->PostKeyDown(platform::VK_ESCAPE);
            host->PostKeyUp(platform::VK_ESCAPE);
            host->PostMouseDown(platform::mbLeft, 550, 400);
            host->PostMouseUp(platform::mbLeft, 550, 400);
            host->PostMouseWheel(120, 550, 400);
            host->PostClose();
            host->PostResize({1200, 800});
        }
        window->UpdateValue(step);
    }
    EXPECT_EQ(input, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(resizes, 1) << "a resize is handled at once";
    EXPECT_TRUE(host->CloseHeld());

    host->ProcessMessages();
    EXPECT_EQ(closes, 1) << "the close is raised once the load is over";
    EXPECT_FALSE(host->CloseHeld());
    host->Events = saved;
    // The size is put back after the handlers, so the game's own handler takes it and the next
    // test finds 1100 by 768 again.
    host->SetClientSize({1100, 768});
}

} // namespace
} // namespace quorvane
