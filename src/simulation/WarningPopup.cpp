/*
 * Holds the warning popup's state and puts it back to idle with the waiting warnings; PopupX and
 * PopupY keep their last values, with PopupFlying false.
 */
#include "simulation/WarningPopup.h"

#include "core/UGameVariables.h"
#include "simulation/UClimate.h"

namespace quorvane {

std::int32_t PopupKey = -1;
std::int32_t PopupAlpha = 0;
float PopupScale = 1.0f;
std::int32_t PopupHoldFrames = 0;
bool PopupFlying = false;
float PopupX = 0.0f;
float PopupY = 0.0f;

void ForgetWarningsAndPopups()
{
    WeatherWarningList.clear();
    CounterDictionary.clear();
    PopupKey = -1;
    PopupAlpha = 0;
    PopupScale = 1.0f;
    PopupHoldFrames = 0;
    PopupFlying = false;
}

} // namespace quorvane
