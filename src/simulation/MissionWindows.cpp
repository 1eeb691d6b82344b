/*
 * Holds the array of open windows, every entry null at start.
 */
#include "simulation/MissionWindows.h"

namespace quorvane {

std::array<TGUIObject*, kMissionWindowCount> MissionWindows{};

} // namespace quorvane
