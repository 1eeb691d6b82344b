#include "shell/GfxTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvane {
namespace {

// A clock that only moves when told to; sleeping moves it too, as a real sleep would.
struct FakeClock {
    double now = 1000.0;
    std::vector<int32_t> sleeps;

    TGfxTimer::TClock Clock()
    {
        return {[this] { return now; },
                [this](int32_t ms) {
                    sleeps.push_back(ms);
                    now += ms;
                }};
    }
};

struct TimerFixture : ::testing::Test {
    FakeClock clock;
    TGfxTimer timer{clock.Clock()};
    double frameTime = 100.0;
    int ticks = 0;

    void SetUp() override
    {
        timer.SetSpeed(31.0f);
        timer.SetMaxFPS(35);
        timer.OnProcess = [this](TGfxTimer&) { ++ticks; };
        timer.OnTimer = [this](TGfxTimer& t) {
            t.Process();
            clock.now += frameTime;
        };
        timer.SetEnabled(true);
    }

    int Frame()
    {
        const int before = ticks;
        timer.Idle();
        return ticks - before;
    }
};

TEST_F(TimerFixture, HundredMillisecondFramesRunThreeTicksWithAFourthEveryTenthFrame)
{
    Frame(); // the first frame has not called Process before its accumulation
    Frame();
    int total = 0;
    int fours = 0;
    for (int i = 0; i < 100; ++i) {
        const int n = Frame();
        ASSERT_TRUE(n == 3 || n == 4) << "frame " << i << " ran " << n;
        total += n;
        fours += n == 4;
    }
    EXPECT_NEAR(total, 310, 1);
    EXPECT_NEAR(fours, 10, 1);
}

TEST_F(TimerFixture, StallAddsAtMostEightSteps)
{
    for (int i = 0; i < 5; ++i)
        Frame();
    frameTime = 2000.0;
    Frame();
    frameTime = 100.0;
    const int afterStall = Frame();
    EXPECT_GE(afterStall, 8);
    EXPECT_LE(afterStall, 9); // 8 plus what was left over from earlier frames
}

// Each frame's own duration is accumulated at the start of the next frame.
TEST_F(TimerFixture, SingleCallOnlyRunsOneStepAndDropsTheRest)
{
    timer.SetSingleCallOnly(true);
    Frame();
    frameTime = 2000.0;
    Frame();
    frameTime = 10.0;
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 0) << "the dropped steps must not carry over";
}

TEST_F(TimerFixture, StepsAccumulateOnlyAcrossFramesThatCalledProcess)
{
    Frame();
    timer.OnTimer = [this](TGfxTimer&) { clock.now += frameTime; };
    Frame();
    Frame();
    timer.OnTimer = [this](TGfxTimer& t) {
        t.Process();
        clock.now += frameTime;
    };
    EXPECT_EQ(Frame(), 3) << "the frame without Process added nothing";
    EXPECT_EQ(Frame(), 3);
}

TEST_F(TimerFixture, FrameLimitSleepsAwayTheRestOfTheInterval)
{
    struct Case {
        int32_t maxFps;
        double frame;
        std::vector<int32_t> sleeps;
    };
    const Case cases[] = {
        {35, 5.0, {24}}, // 28.57 - 5 rounds to 24
        {45, 5.0, {17}}, // 22.22 - 5
        {60, 5.0, {12}}, // 16.67 - 5
        {60, 20.0, {}},  // the frame took longer than the interval
        {4000, 0.1, {}}, // intervals of 2 ms and less never sleep
    };
    for (const Case& c : cases) {
        timer.SetMaxFPS(c.maxFps);
        frameTime = c.frame;
        Frame();
        clock.sleeps.clear();
        Frame();
        EXPECT_EQ(clock.sleeps, c.sleeps) << c.maxFps << " fps, frame " << c.frame << " ms";
    }
}

TEST_F(TimerFixture, DisabledTimerOnlySleepsAndRestartsItsMeasurement)
{
    timer.SetEnabled(false);
    int frames = 0;
    timer.OnTimer = [&](TGfxTimer&) { ++frames; };
    timer.Idle();
    timer.Idle();
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(clock.sleeps, (std::vector<int32_t>{5, 5}));

    // A long disabled phase must not turn into steps once enabled.
    clock.now += 60000.0;
    timer.OnTimer = [this](TGfxTimer& t) {
        t.Process();
        clock.now += frameTime;
    };
    timer.Idle();
    timer.SetEnabled(true);
    Frame();
    EXPECT_EQ(Frame(), 3);
}

TEST_F(TimerFixture, ClockGoingBackwardsResetsWithoutAFrame)
{
    Frame();
    Frame();
    int frames = 0;
    timer.OnTimer = [&](TGfxTimer&) { ++frames; };
    clock.now -= 500.0;
    timer.Idle();
    EXPECT_EQ(frames, 0);
}

TEST_F(TimerFixture, MeasuresFrameRateAndLatency)
{
    timer.SetMaxFPS(4000);
    frameTime = 20.0;
    // The first window also counts the frame that opened it; the second is exact.
    for (int i = 0; i < 110; ++i)
        Frame();
    EXPECT_EQ(timer.FrameRate(), 50);
    EXPECT_DOUBLE_EQ(timer.Latency(), 20.0);
}

TEST(GfxTimer, PropertyLimits)
{
    TGfxTimer timer(TGfxTimer::TClock{[] { return 0.0; }, [](int32_t) {}});
    EXPECT_EQ(timer.MaxFPS(), 4000);
    EXPECT_FLOAT_EQ(timer.Speed(), 60.0f);
    EXPECT_FALSE(timer.Enabled());
    timer.SetSpeed(0.2f);
    EXPECT_FLOAT_EQ(timer.Speed(), 1.0f);
    timer.SetMaxFPS(0);
    EXPECT_EQ(timer.MaxFPS(), 1);
}

} // namespace
} // namespace quorvane
