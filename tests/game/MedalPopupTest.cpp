/*
 * Steps the medal popup frame by frame and checks its whole course: take a queued key, fade in,
 * hold, fly to the HUD, let the key go. Key, alpha and flight flag live in globals, so the fixture
 * returns them to idle before a test and the steps must run in order.
 */
#include "core/UGameVariables.h"
#include "shell/MedalPopup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quorvane {
namespace {

struct MedalPopup : ::testing::Test {
    void SetUp() override
    {
        CounterDictionary.clear();
        PopupKey = -1;
        PopupAlpha = 0;
        PopupFlying = false;
    }
    void TearDown() override { CounterDictionary.clear(); }

    static std::optional<TPopupDraw> Step() { return StepMedalPopup(1100, 768); }
};

TEST_F(MedalPopup, FadesInHoldsAndFliesToTheHud)
{
    CounterDictionary.try_emplace(10, 0);
    EXPECT_FALSE(Step()) << "the first frame only takes the key";
    EXPECT_EQ(PopupKey, 10);

    int fade = 0;
    std::optional<TPopupDraw> draw;
    while (PopupAlpha < 255) {
        draw = Step();
        ASSERT_TRUE(draw);
        ++fade;
        if (fade == 1) {
            EXPECT_EQ(draw->Alpha, 7);
            EXPECT_FLOAT_EQ(draw->Size, (7 / 255.0f * 0.8f + 0.2f) * 128.0f);
        }
    }
    // At 7 a frame, 36 frames give 252, so a 37th is needed to reach 255.
    EXPECT_EQ(fade, 37);
    EXPECT_EQ(draw->X, 486.0f); // (1100 - 128) div 2
    EXPECT_EQ(draw->Y, 320.0f);
    EXPECT_EQ(draw->Pattern, 10);

    int hold = 0;
    while (!PopupFlying) {
        ASSERT_TRUE(Step());
        ++hold;
    }
    EXPECT_EQ(hold, 60);
    EXPECT_EQ(PopupX, 486.0f);
    EXPECT_EQ(PopupY, 320.0f);

    int flight = 0;
    double distance = std::hypot(660.0 - PopupX, 35.0 - PopupY);
    while (PopupKey != -1) {
        draw = Step();
        ASSERT_TRUE(draw);
        ++flight;
        const double now = std::hypot(660.0 - PopupX, 35.0 - PopupY);
        // The distance must shrink strictly; standing still is accepted only on the target itself.
        EXPECT_TRUE(now < distance || now == 0.0) << "frame " << flight << " of the flight";
        distance = now;
    }
    EXPECT_EQ(flight, 37);
    EXPECT_EQ(distance, 0.0) << "the flight ends on the HUD's point";
    EXPECT_EQ(draw->Alpha, 0);
    EXPECT_TRUE(CounterDictionary.empty());
    EXPECT_FALSE(Step());
}

TEST_F(MedalPopup, KeyQueuedTwiceShowsOnceAndTheNextFollows)
{
    CounterDictionary.try_emplace(3, 0);
    CounterDictionary.try_emplace(3, 0);
    CounterDictionary.try_emplace(7, 0);
    std::vector<int32_t> shown;
    // One key takes about 1 + 37 + 60 + 37 = 135 frames, so 1000 is ample for two and still ends a
    // stuck run. The last frame draws with PopupKey already -1, hence that check.
    for (int frame = 0; frame < 1000 && !CounterDictionary.empty(); ++frame)
        if (Step() && (shown.empty() || shown.back() != PopupKey) && PopupKey != -1)
            shown.push_back(PopupKey);
    EXPECT_EQ(shown, (std::vector<int32_t>{3, 7}));
}

} // namespace
} // namespace quorvane
