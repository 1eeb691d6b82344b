/*
 * Finds a catalogue entry by category and name, prices its unlock and sets its flag. UnlockedFlag
 * hands out a pointer into the catalogue itself together with the price, and UnlockEntry spends
 * the stars before it writes through that pointer. Vehicles and roads are priced through
 * FactorStars, the other categories at their plain star count.
 */
#include "simulation/CatalogueUnlocks.h"

#include "core/UAnimals.h"
#include "core/UBuildings.h"
#include "core/UFarmWorkers.h"
#include "core/UFertilizers.h"
#include "core/UGameProcedures.h"
#include "core/UPlant.h"
#include "core/USpray.h"
#include "core/UVehicles.h"
#include "core/rtl/MathUtils.h"
#include "simulation/UGameProcedures.h"
#include "simulation/URoad.h"

#include <algorithm>
#include <limits>

namespace quorvane {

std::int32_t FactorStars(std::int32_t starToUnlock)
{
    // Held within a count's range: a wrapped count would pay stars to the player.
    const std::int64_t stars = Round(static_cast<double>(GetDifficultyFactor() * starToUnlock));
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(stars, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

bool* UnlockedFlag(tFarmersCenterMainCategory category, const std::string& name, std::int32_t& stars)
{
    // One search for the lists whose elements are reached through a pointer; nameOf and flagOf
    // hide where each record type keeps its name and flag. The first entry of that name wins, and
    // stars is written only on a match.
    auto find = [&](auto& list, auto nameOf, auto flagOf, bool byFactor) -> bool* {
        for (auto& item : list) {
            if (nameOf(*item) == name) {
                stars = byFactor ? FactorStars(item->starToUnlock) : item->starToUnlock;
                // The address of the flag in the list's own record, so that a write changes the
                // catalogue; flagOf has to return a reference for this.
                return &flagOf(*item);
            }
        }
        return nullptr;
    };
    switch (category) {
    case mcRoad:
        // Searched by its own loop, because this list holds the records directly and find
        // dereferences its elements.
        for (tRoadData& road : RoadDataList) {
            if (road.roadName.Str() == name) {
                stars = FactorStars(road.starToUnlock);
                return &road.unlocked;
            }
        }
        return nullptr;
    case mcPlants:
        return find(
            PlantDataList, [](const tPlantData& p) { return p.plantName.Str(); },
            [](tPlantData& p) -> bool& { return p.properties.unlocked; }, false);
    case mcFertilizers:
        return find(
            FertilizerDataList, [](const tFertilizerData& f) { return f.fertilizerName; },
            [](tFertilizerData& f) -> bool& { return f.unlocked; }, false);
    case mcSpray:
        return find(
            SprayDataList, [](const tSprayData& s) { return s.sprayName; },
            [](tSprayData& s) -> bool& { return s.unlocked; }, false);
    case mcAnimals:
        return find(
            AnimalDataList, [](const tAnimalData& a) { return a.animalName; },
            [](tAnimalData& a) -> bool& { return a.unlocked; }, false);
    case mcBuildings:
        return find(
            BuildingDataList, [](const tBuildingData& b) { return b.buildingName; },
            [](tBuildingData& b) -> bool& { return b.unlocked; }, false);
    case mcVehicles:
        // The true at the end turns on the difficulty factor: with a factor of 1.5, a vehicle at
        // 10 stars asks 15.
        return find(
            VehicleDataList, [](const tVehicleData& v) { return v.vehicleName; },
            [](tVehicleData& v) -> bool& { return v.unlocked; }, true);
    case mcFarmWorkers:
        return find(
            FarmWorkerDataList, [](const tFarmWorkerData& w) { return w.farmWorkerName; },
            [](tFarmWorkerData& w) -> bool& { return w.unlocked; }, false);
    // A category without a list has no entry, which UnlockEntry reports as unknown.
    default: return nullptr;
    }
}

tUnlock UnlockEntry(tFarmersCenterMainCategory category, const std::string& name, tUnlockStars payment)
{
    std::int32_t stars = 0;
    bool* unlocked = UnlockedFlag(category, name, stars);
    if (!unlocked)
        return tUnlock::unknown;
    constexpr std::uint8_t kSpend = 0;
    // A given unlock stops at the first test, so ChangeStars is not called and the player's stars
    // do not matter.
    if (payment == tUnlockStars::spent && !ChangeStars(stars, kSpend))
        return tUnlock::noStars;
    *unlocked = true;
    return tUnlock::done;
}

} // namespace quorvane
