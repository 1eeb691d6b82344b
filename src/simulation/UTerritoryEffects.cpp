/*
 * Applies a day's effects to fields: soil, water, sun and temperature work on a crop's gainPercent
 * and cropQuality, and GetYieldForHarvest turns gainPercent into a quantity. PhaseIndex picks the
 * plant's need or limit for the current growth phase, while the weather comes from the mission's
 * list, where entry 0 is the day in force. Shortages and damage raise a flag and clear its read
 * flag, which marks the warning as new. Watering and heating are paid through ChangeMoney, which
 * can refuse.
 */
#include "simulation/UTerritory.h"

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"
#include "core/rtl/Random.h"
#include "simulation/GameView.h"
#include "simulation/UGameProcedures.h"
#include "simulation/ULogMessages.h"
#include "simulation/UMissionData.h"

#include <algorithm>
#include <cmath>

namespace quorvane {

namespace {

// The requirement index of a growth phase: 1 gs_Seedling .. 4 gs_Mature, 0 in any other state.
std::int32_t PhaseIndex(tGrowState state)
{
    // The result indexes the plant's per-phase arrays from 1, so callers must leave on 0 before
    // they read a need or limit.
    return state >= gs_Seedling && state <= gs_Mature ? state - gs_Seedling + 1 : 0;
}

// The actual weather of a day of the game's weather list (0 the day in force).
const tDayWeather* WeatherOfDay(std::size_t index)
{
    if (!MissionData || index >= MissionData->dailyClimate.size())
        return nullptr;
    return &MissionData->dailyClimate[index].properties.data[1];
}

long double LowerTo0(long double value, long double drop)
{
    return std::max<long double>(0, value - drop);
}

void Alert(const TTerritory& territory, tLogMessageType type, const std::string& key, std::int32_t popupKey)
{
    if (!territory.IsPlayers())
        return;
    AddLogMessage(type, TranslatedName(key), otTerritory, territory.properties.ID);
    RegisterPopupCounter(popupKey);
}

std::int32_t HeatingCost(long double degrees, const tTerritoryProperties& p)
{
    // Priced per degree and per cell: 5 degrees on a 4 x 3 field cost 5 * 0.6 * 12 = 36.
    return static_cast<std::int32_t>(
        Round(static_cast<double>(std::fabs(degrees) * 0.6L * p.territoryWidth * p.territoryHeight)));
}

// A paid heating: booked on the crop, or the heater switched off when the money is refused.
void PayHeating(tTerritoryProperties& p, std::int32_t cost)
{
    // A refusal leaves the heater off for later calls too, until it is switched on again.
    if (ChangeMoney(cost, 0, 7, false))
        p.sumOfCost += cost;
    else
        p.isHeaterOn = false;
}

} // namespace

void TTerritory::DoSoilNutrient()
{
    doGUIRefresh = true;
    tTerritoryProperties& p = properties;
    const tGrowState state = p.FTerritoryGrowState;
    if ((state >= gs_Sown && state <= gs_Harvestable) || state == gs_Overripe) {
        if (PhaseIndex(state) != 0) {
            // The soil is drained before it is compared, so the crop is judged by what it leaves
            // behind. With a minimum of 60 and a rounded soil value of 45, gainPercent loses 15 /
            // 100 = 0.15. Sown and harvestable crops neither drain the soil nor let it recover.
            p.SetAverageSoilNutrientValue(LowerTo0(p.FAverageSoilNutrientValue, 0.1L));
            const std::int64_t soil = Round(static_cast<double>(p.FAverageSoilNutrientValue));
            const tPlantData* plant = FindPlantDefinition(p.plantName);
            if (plant && plant->minSoilQuality > soil)
                p.gainPercent = LowerTo0(p.gainPercent, (plant->minSoilQuality - soil) / 100.0L);
        } else if (state == gs_Overripe) {
            p.cropQuality = LowerTo0(p.cropQuality, 4);
        }
    } else {
        // Soil without a crop recovers more slowly than a growing crop drains it: 0.06 a call
        // against 0.1.
        p.SetAverageSoilNutrientValue(std::min<long double>(100, p.FAverageSoilNutrientValue + 0.06L));
    }
}

void TTerritory::DoWeatherRain()
{
    doGUIRefresh = true;
    tTerritoryProperties& p = properties;
    long double water = p.FAverageSoilRainValue;
    // Rain does not reach a greenhouse, so its store is filled by watering alone.
    if (const tDayWeather* weather = WeatherOfDay(0); weather && !p.isGreenhouse)
        water += weather->rain;
    p.SetAverageSoilRainValue(std::min<long double>(100, water));

    const std::int32_t phase = PhaseIndex(p.FTerritoryGrowState);
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    if (phase == 0 || !p.growingStarted || p.isHarvested || !plant)
        return;
    // Watering must come before the day's need is taken, or the crop could run short although
    // water was ordered. From 40 with a need of 5, the store goes to 65 and then to 60. The value
    // is read again below because the watering may have changed it.
    if (p.isAutoWateringOn && !p.isWateredToday && p.FAverageSoilRainValue < 50)
        WateringButtonClickEvent();
    water = p.FAverageSoilRainValue - plant->waterRequiredPerDay[phase];
    // A store used up exactly counts as a shortage too. The flag stays up until a paid watering
    // clears it.
    if (water <= 0) {
        water = 0;
        p.cropQuality = LowerTo0(p.cropQuality, 1);
        p.isWaterShortage = true;
        p.isWaterShortageRead = false;
        Alert(*this, lmtWarning, "[GUI TERRITORY WATER SHORTAGE]", 10);
        if (IsPlayers())
            GameState.gameSpeed = kSpeedNormal;
    }
    p.SetAverageSoilRainValue(water);
}

void TTerritory::DoWeatherSunshine()
{
    doGUIRefresh = true;
    tTerritoryProperties& p = properties;
    long double sun = p.FAverageSoilSunValue;
    if (const tDayWeather* weather = WeatherOfDay(0))
        sun += weather->sunshine;
    p.SetAverageSoilSunValue(std::min<long double>(100, sun));

    const std::int32_t phase = PhaseIndex(p.FTerritoryGrowState);
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    if (phase == 0 || !plant)
        return;
    // Stored sun 12 plus 3 of today gives 15; a need of 8 leaves 7, which is less than the next 8,
    // so the shortage is raised and gainPercent loses 0.5.
    const long double need = plant->sunshineRequiredPerDay[phase];
    p.SetAverageSoilSunValue(LowerTo0(p.FAverageSoilSunValue, need));
    // Warned while a day's need is still in store: the shortage shows a day before it bites.
    if (p.FAverageSoilSunValue - need <= 0) {
        p.isSunShortage = true;
        p.isSunShortageRead = false;
        p.gainPercent -= 0.5L;
    }
}

void TTerritory::DoWeatherTemperature(tTempType tempType)
{
    doGUIRefresh = true;
    tTerritoryProperties& p = properties;
    const std::int32_t i = PhaseIndex(p.FTerritoryGrowState);
    if (i == 0 || p.isHarvested)
        return;
    // The warning counters run once a day, at night: a warning stays up for its days and a
    // day's frost or heat stays shown until the next night.
    if (tempType == ttMin) {
        // This runs before the frost test below, so that a frost of this same night is raised
        // again after the old flag was cleared. It also runs before the check for plant and
        // weather, so a warning expires even without them.
        for (auto [counter, flag] :
             {std::pair{&p.isForstMsgVisibilityCounter, &p.isFrost}, {&p.isBurntMsgVisibilityCounter, &p.isBurnt}}) {
            if (*counter != 0)
                --*counter;
            else
                *flag = false;
        }
    }
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    const tDayWeather* weather = WeatherOfDay(0);
    if (!plant || !weather)
        return;
    const bool heating = p.isGreenhouse && p.isHeaterOn;
    switch (tempType) {
    case ttMin:
        // A heated greenhouse is kept at the optimal minimum, not just above the frost limit, and
        // pays for the whole gap. When the payment is refused the crop takes no frost damage in
        // this call; the heater is then off for the next.
        if (heating && weather->tempMin < plant->minTempOptimal[i]) {
            PayHeating(p, HeatingCost(plant->minTempOptimal[i] - weather->tempMin, p));
        } else if (weather->tempMin < plant->minTemp[i]) {
            p.isFrost = true;
            p.isFrostRead = false;
            // With a limit of 4 and a night of -2, the loss is 6 / 20 + 0.4 = 0.7.
            p.gainPercent -= std::abs(plant->minTemp[i] - weather->tempMin) / 20.0L + 0.4L;
            p.cropQuality = LowerTo0(p.cropQuality, 5);
        }
        break;
    case ttMax:
        if (weather->tempMax > plant->maxTemp[i]) {
            p.isBurnt = true;
            p.isBurntRead = false;
            p.gainPercent -= std::abs(weather->tempMax - plant->maxTemp[i]) / 20.0L + 0.4L;
            p.cropQuality = LowerTo0(p.cropQuality, 5);
        }
        break;
    case ttOpt: {
        const long double average = weather->tempAvg;
        const long double low = plant->minTempOptimal[i];
        const long double high = plant->maxTempOptimal[i];
        if (heating && average < low) {
            PayHeating(p, HeatingCost(static_cast<long double>(Round(static_cast<double>(low - average))), p));
        } else if (average <= low) {
            // Whole degrees count: an optimum of 12 and an average of 9.4 differ by 2.6, rounded
            // to 3, which costs 0.3. An average exactly on the limit costs nothing.
            p.gainPercent -= std::llabs(Round(static_cast<double>(low - average))) / 10.0L;
        } else if (average >= high) {
            p.gainPercent -= std::llabs(Round(static_cast<double>(average - high))) / 10.0L;
        }
        break;
    }
    }
    p.gainPercent = std::max<long double>(0, p.gainPercent);
}

bool TTerritory::GetWeatherWarning(tAlertListType alertType)
{
    tTerritoryProperties& p = properties;
    const std::int32_t i = PhaseIndex(p.FTerritoryGrowState);
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    // Looks at entry 7 of the weather list, not at today, so the flag is raised before the frost
    // or heat arrives. The counter of 7 keeps it up meanwhile and blocks a second warning of the
    // same kind; DoWeatherTemperature counts it down at night.
    const tDayWeather* weather = WeatherOfDay(7);
    if (i == 0 || !plant || !weather)
        return false;
    if (alertType == altTerrFrost && p.isForstMsgVisibilityCounter == 0 && weather->tempMin < plant->minTemp[i]) {
        p.isFrost = true;
        p.isFrostRead = false;
        p.isForstMsgVisibilityCounter = 7;
        return true;
    }
    if (alertType == altTerrBurnt && p.isBurntMsgVisibilityCounter == 0 && weather->tempMax > plant->maxTemp[i]) {
        p.isBurnt = true;
        p.isBurntRead = false;
        p.isBurntMsgVisibilityCounter = 7;
        return true;
    }
    return false;
}

void TTerritory::DoInfection(std::int32_t phase)
{
    if (Random(101) >= 20)
        return;
    tTerritoryProperties& p = properties;
    const std::int32_t protection = phase == 1 ? p.sprayedPhase1Protection : p.sprayedPhase2Protection;
    // Protection shrinks the random part of the loss alone. With protection 60 and a draw of 7,
    // the loss is 7 * 40 / 100 + 8 = 10.8; full protection still loses 8.
    p.gainPercent -= Random(8) * (100 - protection) / 100.0L + 8;
    p.isIll = true;
    p.isIllRead = false;
    doGUIRefresh = true;
    Alert(*this, lmtWarning, "[GUI TERRITORY INFECTED]", 3);
}

long double TTerritory::GetYieldDayModifier() const
{
    const tTerritoryProperties& p = properties;
    if (!FindPlantDefinition(p.plantName))
        return 0;
    const long double daysFor = p.daysForNextState;
    switch (p.FTerritoryGrowState) {
    // A phase of no days counts as run to its end: fully mature, fully overripe.
    case gs_Mature: return daysFor == 0 ? 1 : 1 - p.daysLeftForNextState / daysFor;
    case gs_Harvestable: return 1;
    case gs_Overripe: return daysFor == 0 ? 0 : p.daysLeftForNextState / daysFor;
    default: return 1;
    }
}

long double TTerritory::GetYieldForHarvest(long double efficiency) const
{
    const tTerritoryProperties& p = properties;
    const tPlantData* plant = FindPlantDefinition(p.plantName);
    if (!plant)
        return 0;
    // Takes gainPercent as a share of the full yield; cropQuality has no part in it. Efficiency
    // 0.9 on 4 x 3 cells with yieldAmount 0.5, a day modifier of 1 and gainPercent 80 gives 0.9 *
    // 6 * 0.8 = 4.32.
    const long double quantity = efficiency * GetYieldDayModifier() *
                                 (p.territoryHeight * p.territoryWidth * plant->yieldAmount) * (p.gainPercent / 100);
    return Round(static_cast<double>(quantity * 1000)) / 1000.0L;
}

std::int32_t TTerritory::GetWateringPrice() const
{
    const tTerritoryProperties& p = properties;
    const long double area = static_cast<long double>(p.territoryWidth) * p.territoryHeight;
    const long double water = p.FAverageSoilRainValue;
    // A full watering adds 25 and costs 5 per cell; near the top, just the part that still fits is
    // charged. On 12 cells the price is 60 at a store of 40, but 60 * 10 / 25 = 24 at 90.
    return static_cast<std::int32_t>(
        Round(static_cast<double>(water + 25 > 100 ? area * 5 * (100 - water) / 25 : area * 5)));
}

// Serves the player's button and the automatic watering in DoWeatherRain alike, so a refused
// payment opens the message window in both cases.
void TTerritory::WateringButtonClickEvent()
{
    tTerritoryProperties& p = properties;
    if (p.isWateredToday)
        return;
    GameView().TutorialEvent(teBtnWatering);
    // The price depends on the current store, so it must be taken before the water is added.
    const std::int32_t price = GetWateringPrice();
    if (!ChangeMoney(price, 0, 6, false)) {
        if (MissionData)
            MissionData->CreateTextWindow(TranslatedName("[YOU DON'T HAVE ENOUGH MONEY FOR THAT]"), false, true);
        return;
    }
    p.SetAverageSoilRainValue(std::min<long double>(100, p.FAverageSoilRainValue + 25));
    p.sumOfCost += price;
    p.isWateredToday = true;
    p.isWaterShortage = false;
    p.isWaterShortageRead = true;
    doGUIRefresh = true;
}

void TTerritoryList::DoSoilNutrient()
{
    for (const auto& t : FItems)
        t->DoSoilNutrient();
}

void TTerritoryList::DoWeatherRain()
{
    for (const auto& t : FItems)
        t->DoWeatherRain();
}

void TTerritoryList::DoWeatherSunshine()
{
    for (const auto& t : FItems)
        t->DoWeatherSunshine();
}

void TTerritoryList::DoWeatherTemperature(tTempType tempType)
{
    // Pass ttMin once a day: that pass also counts down the warning counters.
    for (const auto& t : FItems)
        t->DoWeatherTemperature(tempType);
}

bool TTerritoryList::PayRentedTerritories()
{
    std::int32_t sum = 0;
    for (const auto& t : FItems) {
        if (t->properties.FterritoryOwner != otOwnRented)
            continue;
        t->properties.sumOfCost += t->properties.price;
        sum += t->properties.price;
    }
    // The rents are booked on the fields one by one but charged as a single sum. The result is
    // false when the balance afterwards is 0 or less.
    ChangeMoney(sum, 0, 5, true);
    return GameState.money > 0;
}

// Books 0.05 per cell on planted fields of the player, 0.6 for 4 x 3 cells. No money is taken
// here.
void TTerritoryList::SetTerritoriesPlantCost()
{
    for (const auto& t : FItems)
        if (t->IsPlayers() && !t->properties.plantName.Empty())
            t->properties.sumOfCost += 0.05L * t->properties.territoryWidth * t->properties.territoryHeight;
}

} // namespace quorvane
