#pragma once

#include "core/rtl/FixedString.h"

#include <cstdint>
#include <vector>

namespace quorvane {

// One country's climate, read from its "[COUNTRY]" record.
struct tClimateData {
    int32_t mediaFileID = 0; // index in MediaFiles of the archive that held the record
    FixedString objectID;
    FixedString climateName;
};

// One entry per "[COUNTRY]" record, in the order read; the game state's GameCountryID indexes it.
extern std::vector<tClimateData> ClimateDataArray;

} // namespace quorvane
