/*
 * Checks the day and night tint, first through plain functions and then through game state. The
 * table gives an hour and minute straight to DayNightTintAt, and DayNightTintColour packs a tint
 * into one 32-bit value. The fixture instead sets climate offsets, game date and game speed, calls
 * UpdateDayNightTint and reads the global DayNightTint it leaves behind.
 */
#include "simulation/UTod.h"

#include "core/UGameVariables.h"
#include "core/rtl/DateUtils.h"
#include "simulation/UMissionData.h"
#include "support/ProgramState.h"

#include "MapFixture.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

struct TintCase {
    int hour, minute;
    tDayNightTint expected;
};

// Dawn offset 1 and dusk offset 2: evening from 20:00, night from 22:00 until 06:00.
class DayNightTintTable : public ::testing::TestWithParam<TintCase> {};

TEST_P(DayNightTintTable, FollowsTheHourAndMinute)
{
    const TintCase& c = GetParam();
    EXPECT_EQ(DayNightTintAt(c.hour, c.minute, 1, 2), c.expected) << c.hour << ":" << c.minute;
}

// Inside a changing phase each channel moves in a straight line over the minutes: at 20:59 red is
// 255 - 60 x 59 / 60 = 196, and at 6:59 it is 35 + 220 x 59 / 60, rounded to 251. An empty tint
// stands for the inactive one of the day.
INSTANTIATE_TEST_SUITE_P(
    DayNightTint, DayNightTintTable,
    ::testing::Values(TintCase{20, 0, {true, 255, 255, 255, 0}}, TintCase{20, 59, {true, 196, 137, 137, 59}},
                      // 25 x 30 / 60 and 45 x 30 / 60 are halves and go to the even neighbour.
                      TintCase{21, 30, {true, 115, 123, 157, 60}}, TintCase{21, 0, {true, 195, 135, 135, 60}},
                      TintCase{22, 0, {true, 35, 110, 180, 60}}, TintCase{23, 59, {true, 35, 110, 180, 60}},
                      TintCase{0, 0, {true, 35, 110, 180, 60}}, TintCase{5, 59, {true, 35, 110, 180, 60}},
                      TintCase{6, 0, {true, 35, 110, 180, 60}}, TintCase{6, 59, {true, 251, 253, 254, 1}},
                      TintCase{7, 0, {}}, TintCase{12, 0, {}}, TintCase{19, 59, {}}));

TEST(DayNightTint, DrawsAlphaWithBlueOneLess)
{
    // The bytes run alpha, red, green, blue from the top: 60, 115, 123, 157 is 3C 73 7B 9D, and
    // one less ends in 9C.
    EXPECT_EQ(DayNightTintColour({true, 115, 123, 157, 60}), 0x3C737B9Cu);
    EXPECT_EQ(DayNightTintColour({true, 35, 110, 180, 60}), 0x3C236EB3u);
    // Alpha 0 and white: the sum wraps to a fully transparent near white.
    EXPECT_EQ(DayNightTintColour({true, 255, 255, 255, 0}), 0x00FFFFFEu);
    // A blue of 0 borrows from green.
    EXPECT_EQ(DayNightTintColour({true, 10, 20, 0, 5}), 0x050A13FFu);
}

class DayNightTintGame : public fixtures::MapWorld {
protected:
    void SetUp() override
    {
        fixtures::MapWorld::SetUp();
        // Index 2 is March, the month At() sets, since the offsets count months from 0.
        MissionData->properties.climateProperties.dawnOffset[2] = 1;
        MissionData->properties.climateProperties.duskOffset[2] = 2;
    }
    void At(int hour, int minute) { GameState.gameDate = EncodeDateTime(2014, 3, 1, hour, minute, 0, 0); }

    fixtures::TGlobalStateGuard guard_;
};

TEST_F(DayNightTintGame, UsesTheMonthsOffsets)
{
    GameState.gameSpeed = 1;
    At(21, 30);
    UpdateDayNightTint(false);
    EXPECT_EQ(DayNightTint, (tDayNightTint{true, 115, 123, 157, 60}));
    At(12, 0);
    UpdateDayNightTint(false);
    EXPECT_FALSE(DayNightTint.active);
}

TEST_F(DayNightTintGame, AtTheFastestSpeedOnlyAForcedCallRecomputes)
{
    GameState.gameSpeed = 20;
    At(23, 0);
    UpdateDayNightTint(false);
    EXPECT_FALSE(DayNightTint.active);
    UpdateDayNightTint(true);
    EXPECT_EQ(DayNightTint, (tDayNightTint{true, 35, 110, 180, 60}));
    // Noon would clear the tint, but at speed 20 the unforced call leaves the night one standing;
    // at speed 10 the same call clears it.
    At(12, 0);
    UpdateDayNightTint(false);
    EXPECT_TRUE(DayNightTint.active);
    GameState.gameSpeed = 10;
    UpdateDayNightTint(false);
    EXPECT_FALSE(DayNightTint.active);
}

} // namespace
} // namespace quorvane
