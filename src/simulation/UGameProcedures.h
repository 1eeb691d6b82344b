#pragma once

// The game rules that change money and stars, the bank instalments and the small rule
// procedures the windows share. The utilities of the same name below the simulation live in
// core/UGameProcedures.h.

#include <cstdint>
#include <string>

#include "core/UGameProcedures.h"
#include "core/UGameVariables.h"
#include "core/USoundMusic.h"
#include "gui/UGUIeHint.h"

namespace quorvane {

// The stars' own sound channel.
extern TSoundCell StarsSoundChannel;

// Direction 0 pays, 1 receives. A payment the money does not cover is refused (false) unless
// forced; a forced one is booked and still answers false. Every booking goes into the
// statistics under its type and under type 0, and the HUD shows it at its next frame.
bool ChangeMoney(std::int32_t amount, std::uint8_t direction, std::uint8_t typeIndex, bool force);
// The computer farmer's money: a payment it cannot afford still takes place and leaves 0.
bool ChangeAIMoney(std::int32_t amount, std::uint8_t direction);
// Direction 0 spends, 1 gains; spending more than there is changes nothing.
bool ChangeStars(std::int32_t amount, std::uint8_t direction);

// Daily: charges the instalment due today. False when the money does not cover it or, on any
// day of a running loan, when the money is below 0: the money is then 0 and the game ended.
bool PayBankInstalment();
void ResetBankLoan();

// 0 poor .. 4 excellent by steps of 20; the value is taken as unsigned.
std::uint8_t GetSoilQualityClass(std::int32_t value);
std::string GetSoilQualityTextKey(std::uint8_t soilClass);
std::string GetSoilQualityTextKeyByValue(long double value);

std::string GetCurrencyName();
// Units: 1 Celsius, 2 Fahrenheit, 3 tonne, 4 hectare.
std::string GetUnitName(std::uint8_t unit, bool shortName);

// Units 1 Celsius, 2 Fahrenheit; a target of 0 is the unit chosen in the settings (Celsius
// when the settings hold neither). Any other source or target unit gives +infinity.
double ConvertTemperature(std::uint8_t fromUnit, std::uint8_t toUnit, double value);
// The rounded conversion; a value that does not convert to a finite number comes back unchanged.
std::int32_t ConvertTemperatureRounded(std::int32_t value, std::uint8_t fromUnit, std::uint8_t toUnit);

// The unit cost after quantity tonnes costing cost in all join oldQuantity tonnes at oldCost
// each; adding nothing keeps the old cost.
long double AverageUnitCost(long double cost, long double quantity, long double oldCost, long double oldQuantity);

// A hint balloon centred on the screen, shown while something long runs.
class TGUIpForceHint : public TGUIeHint {
public:
    TGUIpForceHint(std::uint8_t setSkinNum, std::string setOutText);
};

// Every catalogue item's unlocked flag := the flag, or where the flag is false the item's
// definition: the roads, then the catalogues of ResetCatalogueUnlockedFlags. A new game calls it
// with false, and again with true for free play.
void ResetUnlockedFlags(bool unlockAll);

// Gives the popup layer a counter for the key, starting at 0, unless it has one.
void RegisterPopupCounter(std::int32_t key);

} // namespace quorvane
