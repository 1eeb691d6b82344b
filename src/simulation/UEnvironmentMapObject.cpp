/*
 * Ignores the caller's list flag, always passing false, and accepts every grow state unchanged.
 */
#include "simulation/UEnvironmentMapObject.h"

namespace quorvane {

TEnvironmentMapObject::TEnvironmentMapObject(TSpriteEngine* AParent, bool) : TMapElementClass(AParent, false) {}

bool TEnvironmentMapObject::SetProperAnimImageRegardingStatus(tGrowState)
{
    return true;
}

} // namespace quorvane
