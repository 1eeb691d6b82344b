/*
 * Checks how a field's crop moves through its grow states, first with the game clock running and
 * then one step at a time. A field holds its state, the length of the current phase and the days
 * left in it. The daily pass lowers the days left, and CalculateGrowth enters the next state once
 * they are below zero, so several tests set daysLeftForNextState to -1 and call it once. Others go
 * straight to SetTerritoryGrowState or DoInfection to see the effect on plants and health. Date,
 * climate and log are shared between cases, so loops set them again or clear the fields.
 */
#include "simulation/TerritoryFixture.h"
#include "simulation/GameClock.h"
#include "simulation/UPlant.h"

#include <cmath>
#include <map>
#include <set>

namespace quorvane::fixtures {
namespace {

// The game clock over the fixture's territories, weather and log.
class TerritoryTimeline : public TerritoryWorld {
protected:
    void TearDown() override
    {
        // A day update may still be pending when a test ends; dropping both flags keeps it out of
        // the test that runs next.
        NewDayMinTempPending = NewDayUpdatePending = false;
        TerritoryWorld::TearDown();
    }
};

TEST_F(TerritoryTimeline, PhasesFallOnTheSameDatesAtEverySpeed)
{
    const tPlantData& plant = Crop("WHEAT", {0, 0, 5, 10, 10, 10, 10, 10});
    // A phase of n days ends on the pass that takes its count from 0 to -1, so it needs n + 1
    // passes. Sowing's 5 days use the passes of 1 to 6 April, Seedling's 10 days last from 6 to 17
    // April, and Harvestable has 14 days of its own, from 20 May to 4 June.
    const std::vector<std::pair<tGrowState, TDateTime>> expected = {
        {gs_Seedling, EncodeDate(2014, 4, 6)},     {gs_Bloom, EncodeDate(2014, 4, 17)},
        {gs_Ripen, EncodeDate(2014, 4, 28)},       {gs_Mature, EncodeDate(2014, 5, 9)},
        {gs_Harvestable, EncodeDate(2014, 5, 20)}, {gs_Overripe, EncodeDate(2014, 6, 4)},
        {gs_Picked, EncodeDate(2014, 6, 15)}};
    for (const uint8_t speed : {1, 10, 20}) {
        SCOPED_TRACE(static_cast<int>(speed));
        ClearFields();
        log.clear();
        CounterDictionary.clear();
        GameState.gameDate = EncodeDateTime(2014, 4, 1, 8, 0, 0, 0);
        GameState.gameSpeed = speed;
        TTerritory& early = Field(0, 0, 2, 2);
        TTerritory& late = Field(4, 4, 2, 2);
        TTerritory& computer = Field(8, 8, 2, 2, otAIRented);
        SowField(early, plant);
        SowField(computer, plant);
        std::map<const TTerritory*, std::map<tGrowState, TDateTime>> entered;
        // try_emplace keeps the first date stored for a state, so calling this after each clock
        // step records the day of entry and ignores the later days.
        const auto note = [&entered](const TTerritory& t) {
            entered[&t].try_emplace(t.properties.TerritoryGrowState(), DateOf(GameState.gameDate));
        };
        NewDayMinTempPending = false;
        // With the update already pending, 1 April gets a growth pass too. The early and the
        // computer's field are sown before that pass and use it; the late field, sown from 13:00
        // on, misses it and so runs one day behind.
        NewDayUpdatePending = true;
        bool lateSown = false;
        int32_t harvestableStops = 0;
        while (GameState.gameDate < EncodeDate(2014, 6, 17)) {
            AdvanceGameClock();
            if (!lateSown && GameState.gameDate >= EncodeDateTime(2014, 4, 1, 13, 0, 0, 0)) {
                SowField(late, plant);
                lateSown = true;
            }
            // A player's field that becomes harvestable drops the clock to speed 1. Setting the
            // speed back lets the run go on as tested and makes the second field's drop countable.
            if (GameState.gameSpeed != speed) {
                ++harvestableStops;
                EXPECT_TRUE(early.properties.TerritoryGrowState() == gs_Harvestable ||
                            late.properties.TerritoryGrowState() == gs_Harvestable);
                GameState.gameSpeed = speed;
            }
            for (const TTerritory* t : {&early, &late, &computer})
                note(*t);
        }
        for (const auto& [state, date] : expected) {
            EXPECT_EQ(entered[&early][state], date) << state;
            EXPECT_EQ(entered[&computer][state], date) << state;
            EXPECT_EQ(entered[&late][state], date + 1) << state;
        }
        // At speed 1 the drop to 1 cannot be seen, hence 0. At 10 and 20 the two player's fields
        // slow the clock once each, the computer's field does not.
        EXPECT_EQ(harvestableStops, speed == 1 ? 0 : 2);
        std::erase_if(log, [](const std::string& line) { return line.find("HARVESTABLE") == std::string::npos; });
        EXPECT_EQ(log,
                  (std::vector<std::string>{"[LOG TEXT TERRITORY HARVESTABLE] " + std::to_string(early.properties.ID),
                                            "[LOG TEXT TERRITORY HARVESTABLE] " + std::to_string(late.properties.ID)}));
        EXPECT_TRUE(CounterDictionary.count(2));
        // Entering Harvestable sets this flag for computer fields too, as the next test shows, so
        // false here means that it was cleared again later.
        EXPECT_FALSE(computer.properties.isHarvestable);
    }
}

// State, flags, button and the 14 days come out the same for all four owners. The log line,
// counter 2 and the slowdown to speed 1 are for the player's rented and bought fields alone.
TEST_F(TerritoryTimeline, EnteringHarvestableRaisesTheWarning)
{
    const tPlantData& plant = Crop("WHEAT", {0, 0, 5, 10, 10, 10, 10, 10});
    for (const tOwnerType owner : {otOwnRented, otOwnBought, otAIRented, otAIBought}) {
        SCOPED_TRACE(static_cast<int>(owner));
        log.clear();
        CounterDictionary.clear();
        GameState.gameSpeed = 20;
        TTerritory& t = Growing(plant, gs_Mature, 2, 2, owner);
        t.properties.daysForNextState = 10;
        t.properties.daysLeftForNextState = -1;
        t.CalculateGrowth();
        const bool players = owner == otOwnRented || owner == otOwnBought;
        EXPECT_EQ(t.properties.TerritoryGrowState(), gs_Harvestable);
        EXPECT_TRUE(t.properties.isHarvestable);
        EXPECT_FALSE(t.properties.isHarvestableRead);
        EXPECT_EQ(t.properties.TerritoryButtonState(), tbsHarvestable);
        EXPECT_EQ(t.properties.daysLeftForNextState, 14);
        EXPECT_EQ(log.size(), players ? 1u : 0u);
        EXPECT_EQ(CounterDictionary.count(2), players ? 1u : 0u);
        EXPECT_EQ(GameState.gameSpeed, players ? 1 : 20);
    }
}

using TerritoryGrowth = TerritoryWorld;

// The count starts at 0, falls to -1 on the first day and is held there; without a crop it neither
// runs on to -2 nor starts a state.
TEST_F(TerritoryGrowth, ANewFieldCountsItsDaysDownOnceAndStays)
{
    TTerritory& t = Field(0, 0, 3, 3);
    EXPECT_EQ(t.properties.TerritoryGrowState(), gs_None);
    EXPECT_EQ(t.properties.daysLeftForNextState, 0);
    for (const int32_t expected : {-1, -1, -1}) {
        TerritoryList->PassADay();
        TerritoryList->CalculateGrowthForTerritories();
        EXPECT_EQ(t.properties.daysLeftForNextState, expected);
        EXPECT_EQ(t.properties.TerritoryGrowState(), gs_None);
    }
}

// The table's second number is the month that sowing waits for, and the south shifts it by half a
// year. From 1 April, month 5 is 30 days away in the north but means 1 November in the south:
// 30+31+30+31+31+30+31 = 214 days. Month 4 has already come in the north, so the crop goes
// straight to Sown for the table's 7 days.
TEST_F(TerritoryGrowth, SowingWaitsForTheMonthOfTheHemisphere)
{
    struct Case {
        bool south;
        int32_t month;
        tGrowState state;
        int32_t days;
    };
    for (const Case c : {Case{false, 5, gs_HibernateToMonth, 30}, Case{true, 5, gs_HibernateToMonth, 214},
                         Case{false, 4, gs_Sown, 7}, Case{true, 4, gs_HibernateToMonth, 183}}) {
        SCOPED_TRACE(std::to_string(c.south) + " " + std::to_string(c.month));
        SetSouth(c.south);
        GameState.gameDate = EncodeDateTime(2014, 4, 1, 8, 0, 0, 0);
        const tPlantData& plant =
            Crop("BEAN" + std::to_string(c.month) + std::to_string(c.south), {0, c.month, 7, 10, 10, 10, 10, 10});
        TTerritory& t = Field(0, 0, 2, 2);
        SowField(t, plant);
        EXPECT_EQ(t.properties.TerritoryGrowState(), c.state);
        EXPECT_EQ(t.properties.daysForNextState, c.days);
        EXPECT_EQ(t.properties.daysLeftForNextState, c.days);
        ClearFields();
    }
}

// After a rest counted in days comes the wait for the table's month. If that month is the current
// one, base type 1 goes on to Sown for 7 days, while base type 2 still enters the wait, for 10
// days. A month of 0 means no wait at all.
TEST_F(TerritoryGrowth, LeavingTheDaysOfRestWaitsForTheMonth)
{
    GameState.gameDate = EncodeDate(2014, 4, 1);
    struct Case {
        uint8_t baseType;
        int32_t month;
        tGrowState next;
        int32_t days;
    };
    for (const Case c : {Case{2, 4, gs_HibernateToMonth, 10}, Case{2, 5, gs_HibernateToMonth, 30},
                         Case{1, 4, gs_Sown, 7}, Case{1, 5, gs_HibernateToMonth, 30}, Case{2, 0, gs_Sown, 7}}) {
        const tPlantData& plant = Crop("REST" + std::to_string(c.baseType) + std::to_string(c.month),
                                       {3, c.month, 7, 10, 10, 10, 10, 10}, c.baseType);
        TTerritory& t = Growing(plant, gs_HibernateForDays);
        t.properties.daysForNextState = 3;
        t.properties.daysLeftForNextState = -1;
        t.CalculateGrowth();
        EXPECT_EQ(t.properties.TerritoryGrowState(), c.next) << int(c.baseType) << " " << c.month;
        EXPECT_EQ(t.properties.daysLeftForNextState, c.days) << int(c.baseType) << " " << c.month;
        EXPECT_EQ(t.properties.territoryGrowStatePrevious, gs_HibernateForDays);
        ClearFields();
    }
}

// Sown has 1 day and Seedling 0. The first pass takes Sown to 0, the second to -1 and into
// Seedling, the third already leaves Seedling for Bloom, and Bloom's 5 days hold it through the
// fourth.
TEST_F(TerritoryGrowth, AZeroDayPhaseLastsOnePassAndLeavesNoPreviousState)
{
    const tPlantData& plant = Crop("RADISH", {0, 0, 1, 0, 5, 5, 5, 5});
    TTerritory& t = Field(0, 0, 2, 2);
    SowField(t, plant);
    std::vector<tGrowState> states;
    for (int day = 0; day < 4; ++day) {
        TerritoryList->PassADay();
        TerritoryList->CalculateGrowthForTerritories();
        states.push_back(t.properties.TerritoryGrowState());
    }
    EXPECT_EQ(states, (std::vector<tGrowState>{gs_Sown, gs_Seedling, gs_Bloom, gs_Bloom}));
    // Seedling had no days, so it is not remembered when Bloom begins. This matters because plants
    // take their look from the previous state.
    EXPECT_EQ(t.properties.territoryGrowStatePrevious, gs_Sown);
}

// A crop of base type 1 goes from Winter to InWinter, where the leek of the next test falls back
// to gs_None. Gain and quality start below 100 so that the reset can be seen.
TEST_F(TerritoryGrowth, ATreeEntersItsFirstWinterWithFullGainAndQuality)
{
    GameState.gameDate = EncodeDate(2014, 11, 10);
    const tPlantData& tree = Crop("APPLE", {0, 3, 5, 10, 10, 10, 10, 10}, 1);
    TTerritory& t = Growing(tree, gs_Winter);
    t.properties.gainPercent = 40;
    t.properties.cropQuality = 55;
    t.properties.daysForNextState = 14;
    t.properties.daysLeftForNextState = -1;
    t.CalculateGrowth();
    EXPECT_EQ(t.properties.TerritoryGrowState(), gs_InWinter);
    EXPECT_EQ(t.properties.gainPercent, 100);
    EXPECT_EQ(t.properties.cropQuality, 100);
    EXPECT_TRUE(t.properties.isTreeAfterFirstYear);
    EXPECT_EQ(t.properties.daysLeftForNextState, DaysToMonth(3));
    EXPECT_EQ(t.properties.TerritoryButtonState(), tbsHibernateToMonth);
}

TEST_F(TerritoryGrowth, APickedFieldWaitsForWinterAndThenLiesFallow)
{
    const tPlantData& plant = Crop("LEEK", {0, 0, 5, 10, 10, 10, 10, 10});
    // Winter is December to February: on 1 March 2015 the winter months left in the year are
    // December's 31 days.
    ClimateDataArray[0].climateProperties.seasonsInMonths = {3, 3, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    GameState.gameDate = EncodeDate(2015, 3, 1);
    // The season in force decides, not the date, which is 1 March in both cases. With season 1 the
    // wait is the 31 days explained above; with season 3, the table's winter, it is 14 days.
    for (const auto& [inForce, days] : {std::pair<uint8_t, int32_t>{1, 31}, {3, 14}}) {
        MissionData->properties.actualSeason = inForce;
        TTerritory& t = Growing(plant, gs_Picked);
        t.properties.daysForNextState = 30;
        t.properties.daysLeftForNextState = -1;
        t.CalculateGrowth();
        EXPECT_EQ(t.properties.TerritoryGrowState(), gs_Winter);
        EXPECT_EQ(t.properties.daysLeftForNextState, days);
        t.properties.daysLeftForNextState = -1;
        t.CalculateGrowth();
        EXPECT_EQ(t.properties.TerritoryGrowState(), gs_None);
        EXPECT_FALSE(t.properties.growingStarted);
        ClearFields();
    }
}

// The field covers x 2 to 5 and y 2 to 4. Trees need both coordinates odd, which leaves (3, 3) and
// (5, 3). The scan reaches past the field to catch a plant set outside it.
TEST_F(TerritoryGrowth, TreesStandOnOddCellsAndTheGroundTakesTheCropImage)
{
    const tPlantData& tree = Crop("PEAR", {0, 0, 5, 10, 10, 10, 10, 10}, 1);
    TTerritory& t = Field(2, 2, 4, 3);
    SowField(t, tree);
    std::vector<tMapCoordinate> planted;
    for (int32_t x = 0; x < 20; ++x)
        for (int32_t y = 0; y < 20; ++y)
            if (PlantAt(x, y))
                planted.push_back({x, y, 0});
    EXPECT_EQ(planted, (std::vector<tMapCoordinate>{{3, 3, 0}, {5, 3, 0}}));
    EXPECT_EQ(GroundAt(3, 3)->properties.assignedToPlant, PlantAt(3, 3)->properties.ID);
    EXPECT_EQ(GroundAt(2, 2)->properties.assignedToPlant, -1);
    EXPECT_EQ(GroundAt(2, 2)->ImageName(), "Map.asvfground_plants_64x40");
    EXPECT_EQ(GroundAt(2, 2)->Height(), 40);
    EXPECT_EQ(GroundAt(2, 2)->properties.baseImgName.Str(), "Map.asvfground_plants_64x40");
    EXPECT_EQ(GroundAt(2, 2)->baseProperties.offsetZ, 100);
}

// A plant takes the territory's previous state, not the new one. It starts in Bloom with Ripen as
// the previous state, so Bloom afterwards means it was left alone and Ripen that it was updated.
// HibernateForDays updates plants in the first year but not after it.
TEST_F(TerritoryGrowth, PlantsFollowTheStatesThatChangeTheirLook)
{
    struct Case {
        tGrowState state;
        bool afterFirstYear;
        bool updated;
    };
    for (const Case c : {Case{gs_None, false, true}, Case{gs_Sown, false, true}, Case{gs_HibernateForDays, false, true},
                         Case{gs_HibernateForDays, true, false}, Case{gs_HibernateToMonth, true, false},
                         Case{gs_Seedling, false, false}, Case{gs_Winter, false, false}}) {
        TTerritory& t = Field(0, 0, 2, 2);
        auto* plant = TSprite::AddNew<TPlant>(MissionData->SpriteEngineOfLevel[1].get(), true);
        plant->baseProperties.mapPos = {1, 1, 0};
        plant->AddObjectToMap(true, true);
        plant->properties.growState = gs_Bloom;
        t.properties.territoryGrowStatePrevious = gs_Ripen;
        t.properties.isTreeAfterFirstYear = c.afterFirstYear;
        t.properties.SetTerritoryGrowState(c.state);
        // Entering gs_None forgets the previous state before the plants take it.
        const tGrowState expected = c.state == gs_None ? gs_None : gs_Ripen;
        EXPECT_EQ(plant->properties.growState, c.updated ? expected : gs_Bloom) << c.state;
        ClearFields();
    }
}

TEST_F(TerritoryGrowth, AGroundImageThatDoesNotResolveKeepsTheCell)
{
    ClimateDataArray[0].groundForPlants.fill("no_such_ground");
    const tPlantData& plant = Crop("OAT", {0, 0, 5, 10, 10, 10, 10, 10});
    TTerritory& t = Field(0, 0, 2, 2);
    SowField(t, plant);
    EXPECT_EQ(GroundAt(1, 1)->ImageName(), "Map.asvfground_mature_64x32");
    EXPECT_EQ(GroundAt(1, 1)->Height(), 32);
    EXPECT_EQ(t.properties.TerritoryGrowState(), gs_Sown);
}

TEST_F(TerritoryGrowth, AnUnknownPlantNeitherSowsNorGrows)
{
    TTerritory& t = Field(0, 0, 2, 2);
    t.properties.plantName = "[PLANT NOTHING]";
    t.Sow({0, 0, 0});
    EXPECT_EQ(t.properties.TerritoryGrowState(), gs_None);
    // Written directly, because SetTerritoryGrowState would also run its effects on plants and
    // infection.
    t.properties.FTerritoryGrowState = gs_Ripen;
    t.properties.daysLeftForNextState = -1;
    t.CalculateGrowth();
    EXPECT_EQ(t.properties.TerritoryGrowState(), gs_Ripen);
    EXPECT_EQ(t.GetYieldForHarvest(1), 0);
}

// Infection depends on the state left as well as on the one entered: Sown to Bloom brings none,
// though Seedling to Bloom can. Sixty fixed seeds give chance enough tries and repeat the same
// outcome on each run.
TEST_F(TerritoryGrowth, InfectionStrikesOnlyOnTheWayIntoBloomAndRipen)
{
    const tPlantData& plant = Crop("CORN", {0, 0, 5, 10, 10, 10, 10, 10});
    struct Case {
        tGrowState from;
        tGrowState to;
        bool canFallIll;
    };
    for (const Case c :
         {Case{gs_Seedling, gs_Bloom, true}, Case{gs_Bloom, gs_Ripen, true}, Case{gs_Sown, gs_Bloom, false},
          Case{gs_Ripen, gs_Mature, false}, Case{gs_Seedling, gs_Ripen, false}}) {
        int32_t ill = 0;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            RandSeed(seed);
            TTerritory& t = Growing(plant, c.from);
            t.properties.gainPercent = 80;
            // Full protection does not prevent the illness but holds its loss at 8, so a gain of
            // 80 drops to exactly 72.
            t.properties.sprayedPhase1Protection = 100;
            t.properties.sprayedPhase2Protection = 100;
            t.properties.SetTerritoryGrowState(c.to);
            if (t.properties.isIll) {
                ++ill;
                EXPECT_EQ(t.properties.gainPercent, 72);
                EXPECT_FALSE(t.properties.isIllRead);
            }
            ClearFields();
        }
        EXPECT_EQ(ill > 0, c.canFallIll) << c.from << " -> " << c.to;
    }
}

// DoInfection(2) has to read the protection of phase 2. Phase 1 stands at 100, so reading that one
// instead would hold each loss at 8 and leave a single value in the set, not eight.
TEST_F(TerritoryGrowth, InfectionLossFollowsThatPhasesProtection)
{
    const tPlantData& plant = Crop("CORN", {0, 0, 5, 10, 10, 10, 10, 10});
    TTerritory& t = Growing(plant, gs_Bloom);
    t.properties.sprayedPhase1Protection = 100;
    t.properties.sprayedPhase2Protection = 0;
    std::set<long double> losses;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        RandSeed(seed);
        t.properties.gainPercent = 80;
        // With isIll left over from an earlier seed, a round without infection would enter a loss
        // of 0.
        t.properties.isIll = false;
        t.DoInfection(2);
        if (t.properties.isIll)
            losses.insert(80 - t.properties.gainPercent);
    }
    EXPECT_EQ(*losses.begin(), 8);
    EXPECT_EQ(*losses.rbegin(), 15);
    EXPECT_EQ(losses.size(), 8u);
}

} // namespace
} // namespace quorvane::fixtures
