#include "simulation/UMap.h"

#include <cmath>
#include <numbers>

namespace quorvane {

void CalculateDirectionStep(float curX, float curY, float nextX, float nextY, float& newMX, float& newMY,
                            int32_t& newRot, float speed)
{
    newMX = 0.0f;
    newMY = 0.0f;
    if (curX == nextX && curY == nextY)
        return;
    const double a = static_cast<double>(curX) - nextX;
    const double b = static_cast<double>(nextY) - curY; // screen Y turned upward
    double theta = std::asin(std::fabs(b) / std::sqrt(a * a + b * b)) * 180.0 / std::numbers::pi;
    if (a > 0 && b >= 0)
        theta = 180.0 - theta;
    else if (a < 0 && b < 0)
        theta = 360.0 - theta;
    else if (a >= 0 && b < 0)
        theta = 180.0 + theta;
    if (theta >= 360.0)
        theta -= 360.0;
    newRot = static_cast<int32_t>(std::trunc(theta)) + 90;
    const double rad = theta * std::numbers::pi / 180.0;
    newMX = static_cast<float>(std::cos(rad) * speed / 4.0);
    newMY = static_cast<float>(std::sin(rad) * speed / 4.0);
    if (std::fabs(nextX - curX) < std::fabs(newMX) && std::fabs(nextY - curY) < std::fabs(newMY)) {
        newMX = nextX - curX;
        newMY = nextY - curY;
    }
}

} // namespace quorvane
