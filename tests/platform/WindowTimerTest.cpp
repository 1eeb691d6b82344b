/*
 * Tests timers on a private queue whose clock reads a plain variable, so time moves only when a
 * test moves it. RunUntil walks the clock forward and dispatches at each millisecond, while
 * assigning now directly jumps without dispatching, like a stalled program. Handlers run inside
 * Dispatch, and those set by Counting note the time of each call, so the tests compare exact
 * firing times.
 */
#include "platform/window/WindowTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quorvane::platform {
namespace {

struct WindowTimerFixture : ::testing::Test {
    double now = 0.0;
    // The clock function reads now through this on each call, so a change to now takes effect at
    // once.
    TTimerQueue queue{[this] { return now; }};
    std::vector<double> fired;

    void Counting(TWindowTimer& timer)
    {
        timer.OnTimer = [this](TWindowTimer&) { fired.push_back(now); };
    }
    // Steps the clock 1 ms at a time, dispatching on every step like a busy message loop.
    void RunUntil(double end)
    {
        while (now < end) {
            now += 1.0;
            queue.Dispatch();
        }
    }
};

TEST_F(WindowTimerFixture, RepeatsAtItsIntervalOnlyWhileEnabledWithAnInterval)
{
    TWindowTimer repeating(100, true, queue);
    TWindowTimer disabled(100, false, queue);
    TWindowTimer zero(0, true, queue);
    TWindowTimer silent(100, true, queue); // no handler: nothing to call, nothing breaks
    Counting(repeating);
    Counting(disabled);
    Counting(zero);
    RunUntil(350);
    EXPECT_EQ(fired, (std::vector<double>{100, 200, 300}));
    // After the tick at 300 the next is due at 400. The disabled timer and the one with interval 0
    // add no due time of their own.
    EXPECT_EQ(queue.NextDue(), 400);
}

TEST_F(WindowTimerFixture, OneShotSwitchesItselfOffAndCanBeRestarted)
{
    TWindowTimer wait(1000, true, queue);
    wait.SetOneShot(true);
    Counting(wait);
    RunUntil(2500);
    EXPECT_EQ(fired, (std::vector<double>{1000}));
    EXPECT_FALSE(wait.Enabled());
    wait.SetEnabled(true);
    // Switched on again at 2500, so the full 1000 ms lead to 3500.
    RunUntil(4000);
    EXPECT_EQ(fired, (std::vector<double>{1000, 3500}));
}

TEST_F(WindowTimerFixture, EnablingAndRetimingRestartTheCountdownButRepeatsDoNot)
{
    TWindowTimer timer(100, true, queue);
    Counting(timer);
    now = 50;
    timer.SetEnabled(true); // already on: the countdown goes on
    timer.SetInterval(100); // same interval: the countdown goes on
    // Had either call above restarted the countdown at 50, the tick would come at 150 and not at
    // 100.
    RunUntil(100);
    EXPECT_EQ(fired, (std::vector<double>{100}));
    now = 150;
    timer.SetInterval(200); // restarts from 150
    RunUntil(349);
    EXPECT_EQ(fired.size(), 1u);
    RunUntil(350);
    EXPECT_EQ(fired.back(), 350);
    timer.SetEnabled(false);
    now = 1000;
    timer.SetEnabled(true); // restarts from 1000
    RunUntil(1199);
    EXPECT_EQ(fired.size(), 2u);
    RunUntil(1200);
    EXPECT_EQ(fired.back(), 1200);
}

TEST_F(WindowTimerFixture, ANewClockKeepsTheTimeLeft)
{
    TWindowTimer timer(100, true, queue);
    Counting(timer);
    now = 40;
    double other = 5000;
    queue.SetClock([&] { return other; });
    // At 40 the timer had 60 ms left, so on the new clock, which read 5000 at the switch, it is
    // due at 5060 and not a millisecond earlier.
    other = 5059;
    queue.Dispatch();
    EXPECT_TRUE(fired.empty());
    other = 5060;
    queue.Dispatch();
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(WindowTimerFixture, LateDispatchFiresOnceAndCountsTheNextTickFromThen)
{
    TWindowTimer timer(100, true, queue);
    Counting(timer);
    now = 1050; // a long frame: ten ticks missed
    queue.Dispatch();
    EXPECT_EQ(fired, (std::vector<double>{1050}));
    RunUntil(1200);
    // The next tick is 100 ms after the late one, at 1150, and not on the old grid at 1100.
    EXPECT_EQ(fired, (std::vector<double>{1050, 1150}));
}

TEST_F(WindowTimerFixture, PressRepeatPatternFirstAfter500ThenEvery100)
{
    TWindowTimer press(500, false, queue);
    press.OnTimer = [this](TWindowTimer& sender) {
        fired.push_back(now);
        // The first call shortens the interval at 510, so the next tick falls at 610. Later calls
        // set the same 100 again, which changes nothing.
        sender.SetInterval(100);
    };
    now = 10;
    press.SetEnabled(true);
    RunUntil(800);
    EXPECT_EQ(fired, (std::vector<double>{510, 610, 710}));
    press.SetEnabled(false);
    // Setting an interval must not switch a stopped timer on: nothing more fires up to 2000.
    press.SetInterval(500);
    RunUntil(2000);
    EXPECT_EQ(fired.size(), 3u);
}

TEST_F(WindowTimerFixture, HandlersMayDestroyTimersIncludingTheirOwn)
{
    auto self = std::make_unique<TWindowTimer>(100, true, queue);
    auto other = std::make_unique<TWindowTimer>(100, true, queue);
    int selfTicks = 0;
    int otherTicks = 0;
    // Both timers are due at 100. This one runs first and destroys the other, whose pending tick
    // must then be dropped. It destroys itself last, because its own captures are gone after that.
    self->OnTimer = [&](TWindowTimer&) {
        ++selfTicks;
        other.reset();
        self.reset();
    };
    other->OnTimer = [&](TWindowTimer&) { ++otherTicks; };
    RunUntil(500);
    EXPECT_EQ(selfTicks, 1);
    EXPECT_EQ(otherTicks, 0);
    // A negative time means that no timer is waiting.
    EXPECT_LT(queue.NextDue(), 0.0);

    // A timer created inside a handler starts counting from that moment.
    std::unique_ptr<TWindowTimer> created;
    TWindowTimer maker(100, true, queue);
    maker.SetOneShot(true);
    maker.OnTimer = [&](TWindowTimer&) {
        // The maker starts at 500 and fires at 600, so the new timer ticks at 650 and 700.
        created = std::make_unique<TWindowTimer>(50, true, queue);
        Counting(*created);
    };
    RunUntil(700);
    EXPECT_EQ(fired, (std::vector<double>{650, 700}));
}

TEST_F(WindowTimerFixture, AHandlerThatRunsTheLoopIsNotReenteredButOthersTick)
{
    TWindowTimer outer(100, true, queue);
    TWindowTimer inner(10, true, queue);
    int outerTicks = 0;
    int innerTicks = 0;
    outer.OnTimer = [&](TWindowTimer& sender) {
        ++outerTicks;
        // Stays on after the first tick and goes off in the second, so exactly two long operations
        // run.
        sender.SetEnabled(outerTicks < 2);
        // A long operation that keeps the messages flowing.
        const double end = now + 250;
        // Dispatches again from within the handler. The outer timer must be skipped there, while
        // the inner one keeps its 10 ms rhythm, close to 100 ticks by 1000.
        RunUntil(end);
    };
    inner.OnTimer = [&](TWindowTimer&) { ++innerTicks; };
    RunUntil(1000);
    EXPECT_EQ(outerTicks, 2);
    EXPECT_GT(innerTicks, 90);
}

} // namespace
} // namespace quorvane::platform
