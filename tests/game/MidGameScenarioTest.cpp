/*
 * Builds a whole mid-game campaign without a screen and checks the state it leaves in the global
 * lists. The counted figures are held against exact numbers or lower bounds, and the achievements'
 * progress against the same totals. The vehicle, building and territory lists are then walked to
 * see that what is in use is also unlocked in the farmers centre. Every check reads globals filled
 * by the one build call, so a failed build ends the test at once.
 */
#include "game/SaveGameFixture.h"

#include "core/rtl/DateUtils.h"
#include "shell/MidGameScenario.h"
#include "simulation/CatalogueUnlocks.h"
#include "simulation/UBuildings.h"
#include "simulation/UTerritory.h"
#include "simulation/UVehicles.h"
#include "simulation/UAI.h"
#include "simulation/UContracts.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

using MidGameScenario = fixtures::ProgramStateTest;

// Finds the kind's row in AchievementTable and reads the entry at the same index of
// AchievementList, so the two must keep one order. A kind without a row gives -1, which no
// expected count equals.
long double Progress(tAchievementType kind)
{
    for (std::size_t i = 0; i < AchievementTable.size(); ++i)
        if (AchievementTable[i].kind == kind)
            return AchievementList->GetItem(static_cast<std::int32_t>(i))->properties.rewardData;
    return -1;
}

// Two campaign years of a busy player: the map holds what the benchmarks need, and the player's
// purchases and harvests count towards the achievements as a player's would.
TEST_F(MidGameScenario, TwoYearsLeaveABusyMapBesideTheFarmer)
{
    if (fixtures::kSanitized)
        GTEST_SKIP() << "two game years take minutes under the sanitizers";
    fixtures::LinkBuiltContent();
    THeadlessGame game;
    std::string error;
    ASSERT_TRUE(BuildMidGameScenario(game, 7, error)) << error;
    EXPECT_FALSE(GameState.freePlay);
    EXPECT_EQ(GameState.difficulty, 1);
    EXPECT_GE(DateOf(GameState.gameDate), EncodeDate(2016, 2, 28));
    EXPECT_GT(GameState.money, 0);
    ASSERT_TRUE(AI);
    const tMidGameFigures f = CountMidGameFigures();
    EXPECT_EQ(f.playerFields, 40);
    EXPECT_GE(f.farmerFields, 2);
    EXPECT_EQ(f.playerVehicles, 50);
    EXPECT_GE(f.farmerVehicles, 5);
    EXPECT_EQ(f.stockedPens, 10);
    EXPECT_EQ(f.runningPlants, 5);
    EXPECT_GT(f.animals, 100);
    EXPECT_GE(f.playerBuildings, 24);
    EXPECT_GE(f.harvests, 20) << "each harvest of a player's field counts";
    // Ten of the 50 vehicles counted above are left out here, while the 40 fields and 10 pens
    // count in full.
    EXPECT_EQ(Progress(actVehicle), 40) << "bought vehicles count, farm workers do not";
    EXPECT_EQ(Progress(actTerritory), 40);
    EXPECT_EQ(Progress(actPen), 10);

    // What the player owns, keeps and grows, the farmers centre shows unlocked.
    const auto unlocked = [](tFarmersCenterMainCategory category, const std::string& name) {
        std::int32_t stars = 0;
        // A null flag reads as locked, so a name without one fails the expectation instead of
        // being dereferenced.
        const bool* flag = UnlockedFlag(category, name, stars);
        return flag && *flag;
    };
    for (std::int32_t i = 0; i < VehicleList->Count(); ++i) {
        const FixedString& name = VehicleList->GetVehicle(i)->vehicleProperties.vehicleName;
        // Farm workers share this list but have no vehicle definition, so a failed lookup selects
        // their category.
        EXPECT_TRUE(unlocked(FindVehicleDefinition(name) ? mcVehicles : mcFarmWorkers, name.Str())) << name.Str();
    }
    for (std::int32_t i = 0; i < BuildingList->Count(); ++i) {
        const TBuilding& building = *BuildingList->GetItem(i);
        const tBuildingProperties& p = building.buildingProperties;
        if (!building.IsPlayers() || p.buildingType == sbAll)
            continue;
        EXPECT_TRUE(unlocked(mcBuildings, p.buildingDataItemName.Str())) << p.buildingDataItemName.Str();
        if (!p.animalProperties.animalName.Str().empty()) {
            EXPECT_TRUE(unlocked(mcAnimals, p.animalProperties.animalName.Str()))
                << p.animalProperties.animalName.Str();
        }
    }
    for (std::int32_t i = 0; i < TerritoryList->Count(); ++i) {
        const tTerritoryProperties& p = TerritoryList->GetGround(i)->properties;
        // Bare fields carry an empty plant name and have nothing to look up.
        if (TerritoryList->GetGround(i)->IsPlayers() && !p.plantName.Str().empty()) {
            EXPECT_TRUE(unlocked(mcPlants, p.plantName.Str())) << p.plantName.Str();
        }
    }
    EXPECT_TRUE(unlocked(mcFertilizers, "[FERTILIZER SYNTHETIC MEDIUM]"));
    EXPECT_TRUE(unlocked(mcSpray, "[SPRAY SYNTHETIC SMALL]"));
}

} // namespace
} // namespace quorvane
