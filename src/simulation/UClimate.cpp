#include "simulation/UClimate.h"

namespace quorvane {

std::vector<tClimateData> ClimateDataArray;

} // namespace quorvane
