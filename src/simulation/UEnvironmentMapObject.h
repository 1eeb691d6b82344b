#pragma once

#include "simulation/UMapElementClass.h"

namespace quorvane {

// A map object without data of its own: the animated marker at the end of a vehicle's trip.
// Its creator owns it; it never enters a list.
class TEnvironmentMapObject : public TMapElementClass {
public:
    TEnvironmentMapObject(TSpriteEngine* AParent, bool putToList);

    bool SetProperAnimImageRegardingStatus(tGrowState territoryInGrowState) override;
};

} // namespace quorvane
