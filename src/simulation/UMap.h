#pragma once

#include <cstdint>

namespace quorvane {

// One walking step from (curX, curY) towards (nextX, nextY): a step of speed / 4 pixels, cut to
// the remainder when it would pass the target. newRot gets the heading in degrees plus 90
// (90 = moving right); with start equal to target the step is zero and newRot is unchanged.
void CalculateDirectionStep(float curX, float curY, float nextX, float nextY, float& newMX, float& newMY,
                            int32_t& newRot, float speed);

} // namespace quorvane
