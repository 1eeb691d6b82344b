#include "game/SaveGameFixture.h"

#include "core/UPlant.h"
#include "core/rtl/DateUtils.h"
#include "simulation/GameClock.h"
#include "simulation/UAI.h"
#include "simulation/UContracts.h"
#include "simulation/UStorage.h"
#include "support/Sanitizers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include <map>

namespace quorvane {
namespace {

// Two campaign years; under the sanitizers, whose games run some ten times slower, four months,
// too short for a whole crop.
constexpr int kDays = fixtures::kSanitized ? 120 : 730;

constexpr std::int32_t kTerritoryMoney = 212000;

using ComputerFarmerCampaign = fixtures::ProgramStateTest;

long double StoredTonnes(const std::string& productName)
{
    long double tonnes = 0;
    for (std::int32_t i = 0; StorageListAI && i < StorageListAI->Count(); ++i)
        if (StorageListAI->GetItem(i)->properties.itemName.Str() == productName)
            tonnes += StorageListAI->GetItem(i)->properties.quantity;
    return tonnes;
}

// What the hourly checks of the farmer showed of its first field and its fields' work.
struct tFarmWatch {
    bool ploughed = false, fertilized = false, sown = false, sprayed = false, harvested = false, sold = false;
    std::string product;
    long double stored = 0;
    std::map<const TTerritory*, TDateTime> busySince;
    double longestBusyDays = 0;
    // Since when the farmer has had the money and the time for a new field without taking one.
    TDateTime readySince = -1;
    double longestReadyDays = 0;
    std::size_t fields = 0;
    std::int32_t lowestMoney = INT32_MAX, highestMoney = INT32_MIN;

    void Watch(std::int32_t moneyBefore);
    std::string FirstCrop() const;
    void Harvest(const std::string& crop);
};

void tFarmWatch::Watch(std::int32_t moneyBefore)
{
    const TDateTime now = GameState.gameDate;
    lowestMoney = std::min(lowestMoney, GameState.aiMoney);
    highestMoney = std::max(highestMoney, GameState.aiMoney);
    const std::vector<TTerritory*>& list = AI->Territories();
    // The roll for a new field needs 60 days since the last one and the money for it.
    const bool ready =
        std::clamp(moneyBefore, 20000, 300000) > kTerritoryMoney && DaysBetween(now, AI->properties.LastTime) > 61;
    if (list.size() > fields || !ready)
        readySince = -1;
    else if (readySince < 0)
        readySince = now;
    if (readySince >= 0)
        longestReadyDays = std::max(longestReadyDays, now - readySince);
    fields = list.size();
    for (const TTerritory* field : list) {
        if (!field->properties.isBusy) {
            busySince.erase(field);
            continue;
        }
        const TDateTime since = busySince.emplace(field, now).first->second;
        longestBusyDays = std::max(longestBusyDays, now - since);
    }
    if (list.empty())
        return;
    const tTerritoryProperties& first = list.front()->properties;
    ploughed = ploughed || first.isFirsPlowing;
    fertilized = fertilized || first.fertilizedLast > 0;
    sown = sown || first.TerritoryButtonState() >= tbsSown;
    sprayed = sprayed || first.isSprayedPhase1 || first.isSprayedPhase2;
    if (harvested && StoredTonnes(product) < stored)
        sold = true;
}

// The product of the first field while it waits for its harvest, empty when none is known.
std::string tFarmWatch::FirstCrop() const
{
    const std::vector<TTerritory*>& list = AI->Territories();
    tPlantData crop;
    if (harvested || list.empty() || list.front()->properties.isHarvested ||
        GetPlantDataByName(list.front()->properties.plantName, crop) < 0)
        return "";
    return "[PRODUCT " + crop.produces.Str() + "]";
}

// The check that harvested the first field booked its crop into the store; the farmer keeps
// five tonnes of first class and sells the rest in the same check, so a sold harvest's lot is gone
// or down to five tonnes.
void tFarmWatch::Harvest(const std::string& crop)
{
    if (crop.empty() || !AI->Territories().front()->properties.isHarvested)
        return;
    harvested = true;
    product = crop;
    stored = StoredTonnes(crop);
    TStorageItem* lot = nullptr;
    if (StorageListAI->GetStorageItemByID(AI->Territories().front()->properties.productStorageIndex, lot) < 0)
        sold = true;
    else if (lot->properties.quality == qFirstClass && lot->properties.quantity <= 5)
        sold = true;
}

// A campaign at speed 20 as a player leaves it running: the computer farmer works its first
// field through the whole year, takes more as its money allows, never leaves a field busy for
// long, and its money stays within its limits.
TEST_F(ComputerFarmerCampaign, TwoYearsAtSpeed20)
{
    fixtures::LinkBuiltContent();
    THeadlessGame game;
    tHeadlessGameSetup setup;
    setup.seed = 11;
    std::string error;
    ASSERT_TRUE(game.Start(setup, error)) << error;
    ASSERT_TRUE(AI);
    tFarmWatch watch;
    // The watch is taken off however the test ends.
    struct tWatchOff {
        ~tWatchOff() { ClockStepWatch = nullptr; }
    } watchOff;
    ClockStepWatch = [&](std::string_view step, const std::function<void()>& work) {
        if (step != "farmer") {
            work();
            return;
        }
        const std::int32_t before = GameState.aiMoney;
        const std::string crop = watch.FirstCrop();
        work();
        watch.Harvest(crop);
        watch.Watch(before);
    };
    for (int day = 0; day < kDays; ++day) {
        ASSERT_TRUE(game.RunDay()) << "the game ended on day " << day;
        // A warning slows the game down; the player speeds it up again.
        GameState.gameSpeed = 20;
        game.TakeLines();
    }

    EXPECT_TRUE(watch.ploughed);
    EXPECT_LE(watch.longestBusyDays, 30.0) << "no field stays busy over 30 days";
    EXPECT_LE(watch.longestReadyDays, 3.0) << "a new field follows once the money and the time allow it";
    // Each check starts by holding the money within 20,000..300,000; what one check then spends
    // or sells moves it by less than a field's price or an hour's sales.
    EXPECT_GE(watch.lowestMoney, 0);
    EXPECT_LE(watch.highestMoney, 400000);
    if (kDays >= 730) {
        EXPECT_TRUE(watch.fertilized);
        EXPECT_TRUE(watch.sown);
        EXPECT_TRUE(watch.sprayed);
        EXPECT_TRUE(watch.harvested) << watch.product;
        EXPECT_TRUE(watch.sold) << watch.product;
        // Only the harvests of the player's own fields count towards its achievements.
        for (std::size_t i = 0; i < AchievementTable.size(); ++i)
            if (AchievementTable[i].kind == actPlant) {
                EXPECT_EQ(AchievementList->GetItem(static_cast<std::int32_t>(i))->properties.rewardData, 0);
            }
        EXPECT_GE(watch.fields, 3u);
    }
}

} // namespace
} // namespace quorvane
