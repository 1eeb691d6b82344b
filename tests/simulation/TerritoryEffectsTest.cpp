/*
 * Checks how daily weather, soil and money change a field, using a plant whose needs are the same
 * in four growth phases, so the expected numbers can be followed by hand. A test places a field
 * with Growing or Field, writes the weather through Today or WeekAhead, sets the store it looks
 * at, runs a step such as DoWeatherRain or DoSoilNutrient, and reads back the field's properties,
 * the money, the statistics or the log. Growing puts its field at the same corner each time, so
 * tests that loop over cases call ClearFields between them.
 */
#include "simulation/TerritoryFixture.h"
#include "simulation/GameClock.h"
#include "simulation/UClimate.h"

#include <cmath>

namespace quorvane::fixtures {
namespace {

// Gives the territory world a plant with real needs. The limits that Crop sets by itself, -50 to
// 60 degrees, are too wide for the temperatures used here to matter.
class TerritoryEffects : public TerritoryWorld {
protected:
    void SetUp() override
    {
        TerritoryWorld::SetUp();
        plant = &Crop("TOMATO", {0, 0, 5, 10, 10, 10, 10, 10});
        for (int i = 1; i <= 4; ++i) {
            plant->waterRequiredPerDay[i] = 3;
            plant->sunshineRequiredPerDay[i] = 4;
            plant->minTemp[i] = 2;
            plant->minTempOptimal[i] = 12;
            plant->maxTempOptimal[i] = 24;
            plant->maxTemp[i] = 30;
        }
        // The second to fourth values are the day's lowest, mean and highest temperature. 15, 18
        // and 20 lie inside the limits above, and there is no rain, so a test changes just what it
        // wants to see act.
        Today() = tDayWeather{0, 15, 18, 20, 0, 0};
    }

    // Not owned here: the plant belongs to PlantDataList and goes when the base fixture clears up.
    tPlantData* plant = nullptr;
};

// With a daily need of 3, a store of 20 falls to 2 after six days. The seventh cannot be met in
// full: the store stops at 0 instead of going to -1, the shortage is flagged and quality drops by
// 1. A computer's field suffers the same loss, but the log line, the counter entry and the
// slowdown to speed 1 are for the player's field.
TEST_F(TerritoryEffects, ADryFieldRunsShortOfWater)
{
    for (const tOwnerType owner : {otOwnRented, otAIBought}) {
        SCOPED_TRACE(static_cast<int>(owner));
        log.clear();
        CounterDictionary.clear();
        // Starts above 1, so the drop to normal speed can be told from no change.
        GameState.gameSpeed = 10;
        TTerritory& t = Growing(*plant, gs_Ripen, 10, 4, owner);
        t.properties.SetAverageSoilRainValue(20);
        std::vector<int> stores;
        for (int day = 0; day < 7; ++day) {
            EXPECT_FALSE(t.properties.isWaterShortage);
            t.DoWeatherRain();
            stores.push_back(static_cast<int>(t.properties.AverageSoilRainValue()));
        }
        EXPECT_EQ(stores, (std::vector<int>{17, 14, 11, 8, 5, 2, 0}));
        // (9, 3) is the last cell of the 10 x 4 field, which shows that the new average is written
        // through to the ground cells.
        EXPECT_EQ(GroundAt(9, 3)->properties.groundProperties[1], 0);
        EXPECT_TRUE(t.properties.isWaterShortage);
        EXPECT_FALSE(t.properties.isWaterShortageRead);
        EXPECT_EQ(t.properties.cropQuality, 99);
        const bool players = owner == otOwnRented;
        EXPECT_EQ(log.size(), players ? 1u : 0u);
        EXPECT_EQ(CounterDictionary.count(10), players ? 1u : 0u);
        EXPECT_EQ(GameState.gameSpeed, players ? 1 : 10);
        ClearFields();
    }
}

TEST_F(TerritoryEffects, RainFillsTheStoreOutsideGlassOnly)
{
    // In the open, 40 + 70 would be 110 and is held at 100. Under glass the same rain is ignored
    // while the crop still draws its 3, so 40 becomes 37.
    Today().rain = 70;
    TTerritory& open = Growing(*plant, gs_None);
    open.properties.SetAverageSoilRainValue(40);
    open.DoWeatherRain();
    EXPECT_EQ(open.properties.AverageSoilRainValue(), 100);
    ClearFields();
    TTerritory& glass = Growing(*plant, gs_Seedling);
    glass.properties.isGreenhouse = true;
    glass.properties.SetAverageSoilRainValue(40);
    glass.DoWeatherRain();
    EXPECT_EQ(glass.properties.AverageSoilRainValue(), 37);
}

// The shortage is judged by whether the rest covers another day. 10 - 4 leaves 6, enough for the
// next 4; 6 - 4 leaves 2, which is not, so the flag and the loss of 0.5 gain come although today's
// need was met.
TEST_F(TerritoryEffects, SunshineShortageShowsADayEarly)
{
    TTerritory& t = Growing(*plant, gs_Bloom);
    t.properties.SetAverageSoilSunValue(10);
    t.DoWeatherSunshine();
    EXPECT_EQ(t.properties.AverageSoilSunValue(), 6);
    EXPECT_FALSE(t.properties.isSunShortage);
    EXPECT_EQ(t.properties.gainPercent, 80);
    t.DoWeatherSunshine();
    EXPECT_EQ(t.properties.AverageSoilSunValue(), 2);
    EXPECT_TRUE(t.properties.isSunShortage);
    EXPECT_EQ(t.properties.gainPercent, 79.5L);
}

TEST_F(TerritoryEffects, TemperaturesOutsideTheRangeCostGain)
{
    // One day's weather with the single check to run on it, and the loss expected from a gain of
    // 80 and a quality of 100.
    struct Case {
        const char* what;
        tTempType type;
        tDayWeather day;
        long double gainLost;
        long double qualityLost;
    };
    // Frost and heat compare the day's lowest and highest with 2 and 30, and also cost 5 quality.
    // The optimum check rounds the mean first and takes 0.1 gain per degree outside 12 to 24: 8.4
    // becomes 8, 4 degrees short, so 0.4; 9.5 becomes 10, so 0.2; 26.6 becomes 27, 3 over, so 0.3.
    const Case cases[] = {
        {"frost", ttMin, {0, -3, 18, 20, 0, 0}, 0.65L, 5},
        {"heat", ttMax, {0, 15, 18, 34, 0, 0}, 0.6L, 5},
        {"cool", ttOpt, {0, 5, 8.4L, 12, 0, 0}, 0.4L, 0},
        {"cool, half to even", ttOpt, {0, 5, 9.5L, 12, 0, 0}, 0.2L, 0},
        {"warm", ttOpt, {0, 20, 26.6L, 29, 0, 0}, 0.3L, 0},
        {"mild", ttOpt, {0, 10, 18, 22, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Today() = c.day;
        TTerritory& t = Growing(*plant, gs_Mature);
        t.DoWeatherTemperature(c.type);
        EXPECT_NEAR(static_cast<double>(80 - t.properties.gainPercent), static_cast<double>(c.gainLost), 1e-9);
        EXPECT_EQ(100 - t.properties.cropQuality, c.qualityLost);
        ClearFields();
    }
}

TEST_F(TerritoryEffects, NoTemperatureEffectOutsideTheGrowthPhasesOrAfterHarvest)
{
    // This day breaks the lower, upper and optimal limits at once, so an unchanged gain proves
    // that the phase was the reason, not the weather.
    Today() = tDayWeather{0, -20, 0, 45, 0, 0};
    for (const tGrowState state : {gs_Sown, gs_Harvestable, gs_Winter}) {
        TTerritory& t = Growing(*plant, state);
        for (const tTempType type : {ttMin, ttMax, ttOpt})
            t.DoWeatherTemperature(type);
        EXPECT_EQ(t.properties.gainPercent, 80) << state;
        ClearFields();
    }
    TTerritory& harvested = Growing(*plant, gs_Mature);
    // The phase alone would let the frost act here; the harvested flag has to stop it.
    harvested.properties.isHarvested = true;
    harvested.DoWeatherTemperature(ttMin);
    EXPECT_EQ(harvested.properties.gainPercent, 80);
}

// A heater that can be paid for costs 240 for this night: 1000 becomes 760, and the sum is added
// to the field's costs and booked in the statistics. With 100 left the price is not covered, so
// nothing is charged or booked and the heater switches off, yet that night still brings no frost
// and no loss.
TEST_F(TerritoryEffects, TheGreenhouseHeaterPaysOrSwitchesOff)
{
    Today() = tDayWeather{0, 2, 18, 20, 0, 0};
    plant->minTemp[2] = 5; // the night would be a frost
    TTerritory& t = Growing(*plant, gs_Bloom);
    t.properties.isGreenhouse = true;
    t.properties.isHeaterOn = true;
    GameState.money = 1000;
    t.DoWeatherTemperature(ttMin);
    EXPECT_EQ(GameState.money, 760);
    EXPECT_EQ(t.properties.sumOfCost, 240);
    EXPECT_EQ(Statistics->GetFromExpenseList(7, 0), 240);
    EXPECT_FALSE(t.properties.isFrost);

    GameState.money = 100;
    t.DoWeatherTemperature(ttMin);
    EXPECT_EQ(GameState.money, 100);
    EXPECT_FALSE(t.properties.isHeaterOn);
    EXPECT_FALSE(t.properties.isFrost);
    EXPECT_EQ(t.properties.gainPercent, 80);
    EXPECT_EQ(t.properties.sumOfCost, 240);
}

// Growing phases use up 0.1 nutrient a day, and an empty or wintering field regains 0.06. An
// overripe crop leaves the soil alone but loses 4 quality, and sown or harvestable fields change
// neither value.
TEST_F(TerritoryEffects, TheSoilFeedsTheCropAndRecoversWhenFallow)
{
    struct Case {
        tGrowState state;
        long double nutrient;
        long double quality;
    };
    for (const Case c :
         {Case{gs_Seedling, 49.9L, 100}, Case{gs_Mature, 49.9L, 100}, Case{gs_Overripe, 50, 96}, Case{gs_Sown, 50, 100},
          Case{gs_Harvestable, 50, 100}, Case{gs_None, 50.06L, 100}, Case{gs_Winter, 50.06L, 100}}) {
        TTerritory& t = Growing(*plant, c.state);
        t.properties.SetAverageSoilNutrientValue(50);
        t.DoSoilNutrient();
        EXPECT_NEAR(static_cast<double>(t.properties.AverageSoilNutrientValue()), static_cast<double>(c.nutrient), 1e-9)
            << c.state;
        // The cells must carry the same value as the field's average, because the soil outlives
        // the field.
        EXPECT_EQ(GroundAt(0, 0)->properties.groundProperties[0], t.properties.AverageSoilNutrientValue());
        EXPECT_EQ(t.properties.cropQuality, c.quality) << c.state;
        ClearFields();
    }
    TTerritory& fallow = Growing(*plant, gs_None);
    // 99.98 + 0.06 would pass 100, so the recovery has to stop at the limit.
    fallow.properties.SetAverageSoilNutrientValue(99.98L);
    fallow.DoSoilNutrient();
    EXPECT_EQ(fallow.properties.AverageSoilNutrientValue(), 100);
}

TEST_F(TerritoryEffects, PoorSoilCostsGain)
{
    // The soil at 50 is below the 60 this plant now asks for, which costs 0.1 gain for the day.
    plant->minSoilQuality = 60;
    TTerritory& t = Growing(*plant, gs_Ripen);
    t.properties.SetAverageSoilNutrientValue(50);
    t.DoSoilNutrient();
    EXPECT_NEAR(static_cast<double>(t.properties.gainPercent), 79.9, 1e-9);
}

// The warning counters run down once a night: a paid warning stays up until the warned night
// is over, and a day's frost or heat is shown until the next night.
TEST_F(TerritoryEffects, WarningsStayUpForTheirDays)
{
    // The forecast of -4 is below the limit of 2, so the first request raises the warning and sets
    // the counter to 7. A second request is refused while the warning is up.
    TTerritory& t = Growing(*plant, gs_Ripen);
    WeekAhead().tempMin = -4;
    EXPECT_TRUE(t.GetWeatherWarning(altTerrFrost));
    EXPECT_EQ(t.properties.isForstMsgVisibilityCounter, 7);
    EXPECT_FALSE(t.GetWeatherWarning(altTerrFrost));
    Today() = tDayWeather{0, 10, 18, 20, 0, 0};
    // The ttMin step opens each night and counts down. It reaches 0 on the seventh night with the
    // flag still set; the ttMin step of the eighth night then clears it.
    for (int night = 1; night <= 7; ++night) {
        for (const tTempType type : {ttMin, ttMax, ttOpt})
            t.DoWeatherTemperature(type);
        EXPECT_TRUE(t.properties.isFrost) << night;
    }
    EXPECT_EQ(t.properties.isForstMsgVisibilityCounter, 0);
    t.DoWeatherTemperature(ttMin);
    EXPECT_FALSE(t.properties.isFrost);

    // Actual heat without a forecast: ttMax sets the flag, the ttOpt step of the same round must
    // not clear it, and the next ttMin does.
    Today() = tDayWeather{0, 10, 18, 34, 0, 0};
    t.DoWeatherTemperature(ttMax);
    Today() = tDayWeather{0, 10, 18, 20, 0, 0};
    t.DoWeatherTemperature(ttOpt);
    EXPECT_TRUE(t.properties.isBurnt);
    t.DoWeatherTemperature(ttMin);
    EXPECT_FALSE(t.properties.isBurnt);

    // The same for actual frost, which ttMin itself sets. The flag has to outlast the remaining
    // two steps, or it would be gone before the player could see it.
    Today() = tDayWeather{0, -3, 18, 20, 0, 0};
    t.DoWeatherTemperature(ttMin);
    Today() = tDayWeather{0, 10, 18, 20, 0, 0};
    t.DoWeatherTemperature(ttMax);
    t.DoWeatherTemperature(ttOpt);
    EXPECT_TRUE(t.properties.isFrost);
    t.DoWeatherTemperature(ttMin);
    EXPECT_FALSE(t.properties.isFrost);
}

TEST_F(TerritoryEffects, HeatWarningReadsTheDayAWeekAhead)
{
    TTerritory& t = Growing(*plant, gs_Seedling);
    // Today's 40 is far over the limit of 30 but does not count; 31 a week ahead, just one degree
    // over, is enough.
    Today().tempMax = 40;
    EXPECT_FALSE(t.GetWeatherWarning(altTerrBurnt));
    WeekAhead().tempMax = 31;
    EXPECT_TRUE(t.GetWeatherWarning(altTerrBurnt));
    EXPECT_TRUE(t.properties.isBurnt);
    EXPECT_FALSE(t.properties.isBurntRead);
    EXPECT_EQ(t.properties.isBurntMsgVisibilityCounter, 7);
    t.properties.FTerritoryGrowState = gs_Sown;
    // The counter is cleared so that it cannot be what blocks the warning; the sown phase alone
    // has to refuse it.
    t.properties.isBurntMsgVisibilityCounter = 0;
    EXPECT_FALSE(t.GetWeatherWarning(altTerrBurnt));
}

// The full yield is 40 cells x 0.25 x 80 percent gain = 8. A mature crop gets the share of the
// phase already passed, with 4 of 10 days left 8 x 6/10 = 4.8; an overripe one keeps the share
// still left, 8 x 3/10 = 2.4. A phase of length 0 must not divide by zero: mature then gives the
// full 8 and overripe nothing.
TEST_F(TerritoryEffects, YieldByPhaseAndDaysLeft)
{
    struct Case {
        tGrowState state;
        int32_t daysFor;
        int32_t daysLeft;
        long double yield;
    };
    for (const Case c : {Case{gs_Harvestable, 14, 5, 8}, Case{gs_Mature, 10, 4, 4.8L}, Case{gs_Overripe, 10, 3, 2.4L},
                         Case{gs_Mature, 0, 0, 8}, Case{gs_Overripe, 0, 0, 0}}) {
        TTerritory& t = Growing(*plant, c.state);
        t.properties.daysForNextState = c.daysFor;
        t.properties.daysLeftForNextState = c.daysLeft;
        EXPECT_NEAR(static_cast<double>(t.GetYieldForHarvest(1)), static_cast<double>(c.yield), 1e-12)
            << c.state << " " << c.daysFor;
        ClearFields();
    }
}

using TerritoryCosts = TerritoryEffects;

// The rents of 12 and 30 are booked together as 42, even though 40 is not enough: money goes to -2
// and the result is false. Bought fields and the computer's fields add nothing, whatever price
// they were created with.
TEST_F(TerritoryCosts, RentIsOneForcedBookingOfThePlayersRentedFields)
{
    TTerritory& a = Field(0, 0, 2, 2, otOwnRented, 12);
    TTerritory& b = Field(3, 0, 2, 2, otOwnRented, 30);
    TTerritory& bought = Field(6, 0, 2, 2, otOwnBought, 50);
    TTerritory& computer = Field(9, 0, 2, 2, otAIRented, 70);
    GameState.money = 40;
    EXPECT_FALSE(TerritoryList->PayRentedTerritories());
    EXPECT_EQ(GameState.money, -2);
    EXPECT_EQ(Statistics->GetFromExpenseList(5, 0), 42);
    EXPECT_EQ(a.properties.sumOfCost, 12);
    EXPECT_EQ(b.properties.sumOfCost, 30);
    EXPECT_EQ(bought.properties.sumOfCost, 0);
    EXPECT_EQ(computer.properties.sumOfCost, 0);
    GameState.money = 100;
    EXPECT_TRUE(TerritoryList->PayRentedTerritories());
}

TEST_F(TerritoryCosts, APlantedFieldGathersItsDailyCostWithoutMoney)
{
    TTerritory& planted = Growing(*plant, gs_Seedling);
    TTerritory& computer = *TerritoryList->AddNewTerritory({0, 10, 0}, 10, 4, 0, otAIBought);
    // The computer's field gets a plant as well, so its owner is the one thing that can keep it
    // free of cost.
    computer.properties.plantName = plant->plantName;
    TTerritory& empty = Field(12, 0, 3, 3);
    GameState.money = 500;
    // The daily cost is added to the field's own total without a payment, so money stays at 500.
    TerritoryList->SetTerritoriesPlantCost();
    EXPECT_EQ(planted.properties.sumOfCost, 2);
    EXPECT_EQ(computer.properties.sumOfCost, 0);
    EXPECT_EQ(empty.properties.sumOfCost, 0);
    EXPECT_EQ(GameState.money, 500);
}

// One watering adds at most 25, and for this field of 40 cells each point costs 8. At 99.5 the
// missing 0.5 costs 4; at 50 the amount is capped at 25, so the price is 200 and the store ends at
// 75; at 80 the missing 20 cost 160.
TEST_F(TerritoryCosts, WateringIsPricedByTheWaterMissing)
{
    TTerritory& t = Growing(*plant, gs_Seedling);
    struct Case {
        long double water;
        int32_t price;
        long double after;
    };
    for (const Case c : {Case{99.5L, 4, 100}, Case{50, 200, 75}, Case{75, 200, 100}, Case{80, 160, 100}}) {
        t.properties.SetAverageSoilRainValue(c.water);
        // The same field serves all four cases, so the once-a-day mark from the previous case has
        // to be removed.
        t.properties.isWateredToday = false;
        EXPECT_EQ(t.GetWateringPrice(), c.price);
        GameState.money = 1000;
        t.properties.sumOfCost = 0;
        t.WateringButtonClickEvent();
        EXPECT_EQ(GameState.money, 1000 - c.price);
        EXPECT_EQ(t.properties.AverageSoilRainValue(), c.after);
        EXPECT_EQ(t.properties.sumOfCost, c.price);
        t.WateringButtonClickEvent();
        EXPECT_EQ(GameState.money, 1000 - c.price) << "once a day";
    }
    // The statistics run on across the cases, so the total is the sum of the four prices. It also
    // shows that the repeated clicks booked nothing.
    EXPECT_EQ(Statistics->GetFromExpenseList(6, 0), 4 + 200 + 200 + 160);
}

TEST_F(TerritoryCosts, AWateringTheMoneyDoesNotCoverShowsAMessage)
{
    // A reference, so it shows the message that the click below adds.
    const std::vector<std::string>& windows = logView.textWindows;
    TTerritory& t = Growing(*plant, gs_Seedling);
    t.properties.SetAverageSoilRainValue(50);
    // Watering from 50 costs 200 here. The refusal must not set the daily mark either, so the
    // player can still water once there is money.
    GameState.money = 10;
    t.WateringButtonClickEvent();
    EXPECT_EQ(t.properties.AverageSoilRainValue(), 50);
    EXPECT_FALSE(t.properties.isWateredToday);
    EXPECT_EQ(windows, (std::vector<std::string>{"[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"}));
}

TEST_F(TerritoryCosts, AutomaticWateringRunsBelowHalfBeforeTheDraw)
{
    struct Case {
        long double water;
        long double after;
    };
    // The limit itself is excluded. 49 is watered first and then drawn on, 49 + 25 - 3 = 71, while
    // 50 gets no water and falls to 47.
    for (const Case c : {Case{49, 49 + 25 - 3}, Case{50, 47}}) {
        TTerritory& t = Growing(*plant, gs_Bloom);
        t.properties.isAutoWateringOn = true;
        t.properties.SetAverageSoilRainValue(c.water);
        t.DoWeatherRain();
        EXPECT_EQ(t.properties.AverageSoilRainValue(), c.after) << c.water;
        ClearFields();
    }
}

TEST_F(TerritoryCosts, ACropTurnsOrganicAgainHalfAYearAfterFertilizing)
{
    GameState.gameDate = EncodeDate(2015, 1, 1);
    struct Case {
        int32_t days;
        bool sprayed1Bio;
        bool growing;
        bool organic;
    };
    // Three conditions have to hold together: more than 180 days since fertilizing, an organic
    // spray if phase 1 was sprayed, and no crop growing. The first case meets them, and each of
    // the others breaks exactly one.
    for (const Case c : {Case{181, true, false, true}, Case{180, true, false, false}, Case{181, false, false, false},
                         Case{181, true, true, false}}) {
        TTerritory& t = Field(0, 0, 2, 2);
        t.properties.isOrganic = false;
        t.properties.fertilizedLast = GameState.gameDate - c.days;
        t.properties.isSprayedPhase1 = true;
        t.properties.isSprayedPhase1Bio = c.sprayed1Bio;
        t.properties.growingStarted = c.growing;
        t.RefreshData();
        EXPECT_EQ(t.properties.isOrganic, c.organic) << c.days << c.sprayed1Bio << c.growing;
        ClearFields();
    }
}

TEST_F(TerritoryEffects, TheForecastWarnsEveryThreatenedFieldOfThePlayer)
{
    // Lowest -5 and highest 35 break both limits, so frost and heat are warned of by one call.
    WeekAhead() = tDayWeather{0, -5, 15, 35, 0, 0};
    TTerritory& first = Growing(*plant, gs_Ripen, 2, 2);
    TTerritory& second = *TerritoryList->AddNewTerritory({4, 4, 0}, 2, 2, 0, otOwnBought);
    second.properties = first.properties;
    TTerritory& computer = *TerritoryList->AddNewTerritory({8, 8, 0}, 2, 2, 0, otAIRented);
    // The computer's field has the same crop and phase and would be just as threatened, so its
    // owner is what keeps the warning away.
    computer.properties.plantName = plant->plantName;
    computer.properties.FTerritoryGrowState = gs_Ripen;
    // Emptied first, so that the count below comes from this call alone.
    WeatherWarningList.clear();
    GameState.gameSpeed = 10;
    EXPECT_TRUE(MissionData->DoForecastWeatherWarnings());
    for (const TTerritory* t : {&first, &second}) {
        EXPECT_TRUE(t->properties.isFrost);
        EXPECT_TRUE(t->properties.isBurnt);
        EXPECT_EQ(t->properties.isForstMsgVisibilityCounter, 7);
    }
    EXPECT_FALSE(computer.properties.isFrost);
    EXPECT_EQ(WeatherWarningList.size(), 2u);
    EXPECT_EQ(GameState.gameSpeed, 1);
    WeatherWarningList.clear();
}

} // namespace
} // namespace quorvane::fixtures
