/*
 * Changes the player's and the computer farmer's balances in GameState and answers small rule
 * questions for the windows. A money booking goes through balance, statistics, achievements and
 * HUD in that order, and the bank instalment uses the same path. The remaining functions turn
 * values into text keys, convert temperatures and average costs, and keep no state apart from the
 * unlocked flags and popup counters they set.
 */
#include "simulation/UGameProcedures.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DefinitionRecords.h"
#include "core/rtl/MathUtils.h"
#include "gui/UGUI.h"
#include "simulation/GameView.h"
#include "simulation/UContracts.h"
#include "simulation/URoad.h"
#include "simulation/UStatistics.h"

namespace quorvane {

TSoundCell StarsSoundChannel{0};

namespace {

constexpr float kStarSoundVolume = 0.5f;

// Callers add in 64 bits and clamp afterwards, so a balance of 2147483647 that receives 1 stays
// there instead of overflowing.
std::int32_t ClampToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The HUD redraws the money and the stars on its next frame.
void RefreshGUI()
{
    GameView().RefreshHUD();
}

} // namespace

bool ChangeMoney(std::int32_t amount, std::uint8_t direction, std::uint8_t typeIndex, bool force)
{
    // Judged before the balance changes, because a forced payment must still report the shortage:
    // paying 150 from 100 with force leaves -50 and answers false.
    const bool ok = direction != 0 || HasEnoughMoney(amount);
    if (!ok && !force) {
        return false;
    }
    if (direction == 0) {
        GameState.money = ClampToInt32(std::int64_t{GameState.money} - amount);
        Statistics->AddToExpenseList(0, amount);
        // List 0 already holds the amount, so a booking of type 0 must not be added twice.
        if (typeIndex != 0) {
            Statistics->AddToExpenseList(typeIndex, amount);
        }
    } else if (direction == 1) {
        GameState.money = ClampToInt32(std::int64_t{GameState.money} + amount);
        Statistics->AddToIncomeList(0, amount);
        if (typeIndex != 0) {
            Statistics->AddToIncomeList(typeIndex, amount);
        }
    }
    // The money achievements follow the money after every booking.
    AddAchievementProgress(actMoney, GameState.money);
    RefreshGUI();
    return ok;
}

bool ChangeAIMoney(std::int32_t amount, std::uint8_t direction)
{
    const bool ok = direction == 1 || GameState.aiMoney >= amount;
    if (direction == 0) {
        GameState.aiMoney = ClampToInt32(std::int64_t{GameState.aiMoney} - amount);
    } else if (direction == 1) {
        GameState.aiMoney = ClampToInt32(std::int64_t{GameState.aiMoney} + amount);
    }
    // Replaces the negative balance the payment has just left: 150 paid from 100 gives -50, then
    // 0.
    if (!ok) {
        GameState.aiMoney = 0;
    }
    RefreshGUI();
    return ok;
}

bool ChangeStars(std::int32_t amount, std::uint8_t direction)
{
    const bool ok = direction == 1 || GameState.stars >= amount;
    if (!ok) {
        return false;
    }
    if (direction == 0) {
        GameState.stars = ClampToInt32(std::int64_t{GameState.stars} - amount);
        PlaySoundOnChannel(StarsSoundChannel, "general/star_spent.wav", 0, 0.0f, kStarSoundVolume);
    } else if (direction == 1) {
        GameState.stars = ClampToInt32(std::int64_t{GameState.stars} + amount);
        PlaySoundOnChannel(StarsSoundChannel, "general/star_got.wav", 0, 0.0f, kStarSoundVolume);
    }
    RefreshGUI();
    return true;
}

bool PayBankInstalment()
{
    if (!GameState.loanTaken) {
        return true;
    }
    std::int32_t due = 0;
    // Counted from the start date rather than the last payment, so a short month does not shift
    // later dates. The test below is for equality, so this must run on each game day.
    const TDateTime dueDate = DateOf(IncMonth(GameState.loanStartDate, GameState.loanMonthsPaid + 1));
    if (dueDate == DateOf(GameState.gameDate)) {
        GameState.loanMonthsPaid += 1;
        // Read before the reset below, so that the last instalment is still charged.
        due = GameState.loanInstalment;
        if (GameState.loanMonthsPaid == std::int64_t{GameState.loanYears} * 12) {
            ResetBankLoan();
        }
    }
    if (GameState.money < due) {
        GameState.money = 0;
        GameState.gameEnded = true;
        return false;
    }
    // The money covers due here, so no force is needed. On a day without an instalment this books
    // 0.
    ChangeMoney(due, 0, 1, false);
    return true;
}

void ResetBankLoan()
{
    GameState.ResetLoan();
}

std::uint8_t GetSoilQualityClass(std::int32_t value)
{
    // A negative value wraps to a huge one and falls through to class 4.
    const auto v = static_cast<std::uint32_t>(value);
    if (v < 20) {
        return 0;
    }
    if (v < 40) {
        return 1;
    }
    if (v < 60) {
        return 2;
    }
    if (v < 80) {
        return 3;
    }
    return 4;
}

std::string GetSoilQualityTextKey(std::uint8_t soilClass)
{
    switch (soilClass) {
    case 0: return "[GUI TERRITORY INFO SOIL QUALITY POOR]";
    case 1: return "[GUI TERRITORY INFO SOIL QUALITY BELOW AVERAGE]";
    case 2: return "[GUI TERRITORY INFO SOIL QUALITY AVERAGE]";
    case 3: return "[GUI TERRITORY INFO SOIL QUALITY GOOD]";
    default: return "[GUI TERRITORY INFO SOIL QUALITY EXCELLENT]";
    }
}

std::string GetSoilQualityTextKeyByValue(long double value)
{
    // Rounding comes before the classing: 19.6 becomes 20 and so reads as class 1.
    return GetSoilQualityTextKey(GetSoilQualityClass(ClampToInt32(Round(static_cast<double>(value)))));
}

std::string GetCurrencyName()
{
    return TranslatedName("[GUI CURRENCY " + GameState.countryID.Str() + "]");
}

std::string GetUnitName(std::uint8_t unit, bool shortName)
{
    // The names lack their opening bracket so that SHORT can go in front: unit 3 gives "[SHORT
    // UNIT WEIGHT TONNE]".
    const char* name = "";
    switch (unit) {
    case 1: name = "UNIT TEMPERATURE CELSIUS]"; break;
    case 2: name = "UNIT TEMPERATURE FARENHEIT]"; break;
    case 3: name = "UNIT WEIGHT TONNE]"; break;
    case 4: name = "UNIT AREA HA]"; break;
    default: return "";
    }
    return TranslatedName(std::string("[") + (shortName ? "SHORT " : "") + name);
}

double ConvertTemperature(std::uint8_t fromUnit, std::uint8_t toUnit, double value)
{
    if (toUnit == 0) {
        // The settings store 1 or 2; anything else (a damaged file) reads as Celsius.
        toUnit = GameSettings.temperatureUnit == 2 ? 2 : 1;
    }
    const bool knownUnits = (fromUnit == 1 || fromUnit == 2) && (toUnit == 1 || toUnit == 2);
    if (!knownUnits) {
        return std::numeric_limits<double>::infinity();
    }
    if (fromUnit == toUnit) {
        return value;
    }
    if (fromUnit == 1) {
        return value * 9.0 / 5.0 + 32.0;
    }
    return (value - 32.0) * 5.0 / 9.0;
}

std::int32_t ConvertTemperatureRounded(std::int32_t value, std::uint8_t fromUnit, std::uint8_t toUnit)
{
    const double converted = ConvertTemperature(fromUnit, toUnit, value);
    // Infinity marks units that do not convert, and it must not reach Round.
    if (!std::isfinite(converted)) {
        return value;
    }
    return ClampToInt32(Round(converted));
}

long double AverageUnitCost(long double cost, long double quantity, long double oldCost, long double oldQuantity)
{
    // Guards both divisions below. For example, 30 tonnes costing 60 in all that join 10 tonnes at
    // 5 each give (50 + 60) / 40 = 2.75.
    if (quantity == 0 || quantity + oldQuantity == 0) {
        return oldCost;
    }
    return (oldQuantity * oldCost + quantity * (cost / quantity)) / (quantity + oldQuantity);
}

TGUIpForceHint::TGUIpForceHint(std::uint8_t setSkinNum, std::string setOutText)
    // Opaque, as every hint balloon: the page below must not show through the words.
    : TGUIeHint({.skin = setSkinNum, .text = std::move(setOutText), .alpha = 255})
{
    // The base constructor has run by now, so Width and Height can be used. Without a GUIRoot the
    // hint is centred on 0, 0.
    const double screenWidth = GUIRoot ? GUIRoot->ScreenWidth : 0;
    const double screenHeight = GUIRoot ? GUIRoot->ScreenHeight : 0;
    SetX(static_cast<float>(Round(screenWidth / 2.0 - Width() / 2.0)));
    SetY(static_cast<float>(Round(screenHeight / 2.0 - Height() / 2.0)));
}

void ResetUnlockedFlags(bool unlockAll)
{
    ResetRoadUnlockedFlags(unlockAll);
    ResetCatalogueUnlockedFlags(unlockAll);
}

void RegisterPopupCounter(std::int32_t key)
{
    // try_emplace leaves an existing counter at its value, so registering a key again does not
    // restart its count.
    CounterDictionary.try_emplace(key, 0);
}

} // namespace quorvane
