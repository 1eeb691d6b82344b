#include "simulation/UMap.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

TEST(CalculateDirectionStep, StepsAQuarterOfTheSpeedTowardsTheTarget)
{
    struct Case {
        float toX, toY;
        float mx, my;
        int32_t rot;
    };
    const Case cases[] = {
        {100, 0, 2, 0, 90},    // right
        {0, 100, 0, 2, 180},   // down the screen
        {-100, 0, -2, 0, 270}, // left
        {0, -100, 0, -2, 360}, // up
        {100, 50, 1.78885f, 0.894427f, 116},
    };
    for (const Case& c : cases) {
        float mx = 9, my = 9;
        int32_t rot = -1;
        CalculateDirectionStep(0, 0, c.toX, c.toY, mx, my, rot, 8.0f);
        EXPECT_NEAR(mx, c.mx, 1e-4) << c.toX << "," << c.toY;
        EXPECT_NEAR(my, c.my, 1e-4) << c.toX << "," << c.toY;
        EXPECT_EQ(rot, c.rot) << c.toX << "," << c.toY;
    }
}

TEST(CalculateDirectionStep, LastStepLandsOnTheTarget)
{
    float mx = 0, my = 0;
    int32_t rot = 0;
    CalculateDirectionStep(10, 10, 13, 6, mx, my, rot, 85.0f);
    EXPECT_FLOAT_EQ(mx, 3.0f);
    EXPECT_FLOAT_EQ(my, -4.0f);
}

TEST(CalculateDirectionStep, NoStepAtTheTargetKeepsTheHeading)
{
    float mx = 5, my = 5;
    int32_t rot = 42;
    CalculateDirectionStep(7, 7, 7, 7, mx, my, rot, 85.0f);
    EXPECT_EQ(mx, 0.0f);
    EXPECT_EQ(my, 0.0f);
    EXPECT_EQ(rot, 42);
}

} // namespace
} // namespace quorvane
