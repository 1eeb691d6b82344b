#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// How numbers, dates and times are written and read.
struct TFormatSettings {
    std::string DecimalSeparator = ".";
    std::string ThousandSeparator = ",";
    std::string TimeSeparator = ":";
    std::string DateSeparator = "/";
    std::string ShortDateFormat = "d/m/yyyy";
    std::string LongTimeFormat = "h:nn:ss";
};

// The separators of the user's locale (from the environment, not the program's C
// locale). A separator the locale lacks, or one equal to the decimal separator,
// falls back to a sensible one; non-ASCII spaces become a plain space.
TFormatSettings UserLocaleFormatSettings();

// The settings everything shown to the player uses: the user's locale with ','
// as decimal separator and ':' as time separator.
TFormatSettings ProgramFormatSettings();
extern TFormatSettings FormatSettings;

// The value with a fixed number of decimals (0..18), rounded from its exact binary
// value as printf does.
std::string FormatFixed(double value, int decimals, const TFormatSettings& fs = FormatSettings);
// The same with thousands separators in the integer part.
std::string FormatNumber(double value, int decimals, const TFormatSettings& fs = FormatSettings);
// The value rounded to `precision` significant digits (1..18), then shown with
// `decimals` decimals and thousands separators.
std::string FormatNumberPrecision(double value, int precision, int decimals,
                                  const TFormatSettings& fs = FormatSettings);
// Shortest form of at most 15 significant digits, without trailing zeros.
std::string FloatToStr(double value, const TFormatSettings& fs = FormatSettings);
std::string IntToStr(std::int64_t value);
// The integer with thousands separators.
std::string FormatThousands(std::int64_t value, const TFormatSettings& fs = FormatSettings);

// Decimal integers with an optional sign, or hexadecimal after "$" or "0x"; blanks
// before the number are allowed, none after it. False on anything else or on overflow.
bool TryStrToInt(std::string_view text, std::int32_t& value);
bool TryStrToInt64(std::string_view text, std::int64_t& value);
// A decimal number with the given decimal separator and an optional exponent;
// no thousands separators. False on anything else.
bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& fs = FormatSettings);

} // namespace quorvane
