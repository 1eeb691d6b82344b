/*
 * Writes numbers as text and reads them back with the separators of a TFormatSettings. Output that
 * depends on settings is made in two steps: fmt prints a plain form with '-' and '.', then
 * Localize puts in the separators and groups the integer part if asked. NaN and the infinities
 * leave before that as fixed words. TryStrToFloat goes the other way, rebuilding the plain form
 * for std::from_chars, while the integer parsers use no settings at all. The global FormatSettings
 * is built once from the user's locale and serves callers that pass no settings.
 */
#include "core/rtl/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <langinfo.h>
#include <limits>
#include <locale.h>

#include <fmt/format.h>

#include "core/rtl/TextUtils.h"

namespace quorvane {

namespace {

std::string PlainSeparator(const char* raw, const std::string& fallback)
{
    // A null pointer becomes empty text, so it ends in the fallback just as the empty thousands
    // separator of the "C" locale does.
    std::string s = raw != nullptr ? raw : "";
    if (s.empty()) {
        return fallback;
    }
    if (static_cast<unsigned char>(s[0]) >= 0x80) {
        // No-break and narrow spaces of some locales; the game's font has a plain space.
        return " ";
    }
    return s;
}

std::string SpecialValue(double value)
{
    // NaN has to be tested first: it compares false with 0 and would otherwise come out as "INF".
    if (std::isnan(value)) {
        return "NAN";
    }
    return value < 0 ? "-INF" : "INF";
}

// "[-]digits[.digits]" with the settings' separators, the integer part grouped on request.
std::string Localize(std::string_view plain, const TFormatSettings& fs, bool group)
{
    // The sign is set aside so that it does not count as a digit when grouping: "-123" must not
    // become "-,123".
    const std::size_t start = (!plain.empty() && plain[0] == '-') ? 1 : 0;
    std::size_t end = start;
    while (end < plain.size() && plain[end] >= '0' && plain[end] <= '9') {
        ++end;
    }
    std::string out(plain.substr(0, start));
    for (std::size_t i = start; i < end; ++i) {
        // A separator goes in wherever the digits left are a multiple of three. For "1234567" that
        // is before '2' (6 left) and before '5' (3 left), giving "1,234,567"; i > start keeps one
        // from leading "123".
        if (group && i > start && (end - i) % 3 == 0) {
            out += fs.ThousandSeparator;
        }
        out += plain[i];
    }
    std::string_view rest = plain.substr(end);
    if (!rest.empty() && rest[0] == '.') {
        out += fs.DecimalSeparator;
        rest.remove_prefix(1);
    }
    // Decimals, and an exponent such as the "e+20" of "1.5e+20", are copied unchanged and never
    // grouped.
    out += rest;
    return out;
}

// "-0.00" reads as zero to the player.
std::string DropNegativeZero(std::string s)
{
    // Only text made wholly of zeros and a point loses its sign: "-0.00" becomes "0.00", while
    // "-0.01" stays as it is.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("0.", 1) == std::string::npos) {
        s.erase(0, 1);
    }
    return s;
}

std::string FixedPlain(double value, int decimals)
{
    // The sign is dropped after rounding, because rounding can create the zero: -0.004 with two
    // decimals prints as "-0.00" first.
    return DropNegativeZero(fmt::format("{:.{}f}", value, std::clamp(decimals, 0, 18)));
}

// Strips the sign and the base prefix by hand, as std::from_chars takes neither a '+' nor "0x",
// then reads the rest as an unsigned magnitude. The sign comes before the prefix, so "-$10" is
// -16. The caller's value is written only on success.
template <typename T>
bool ParseInteger(std::string_view text, T& value)
{
    // Blanks may lead the number but not follow it: "100 " is not an integer.
    std::string_view s = text;
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) {
        s.remove_prefix(1);
    }
    bool negative = false;
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s[0] == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) {
        return false;
    }
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // Stopping short of the end means a foreign character, as in "12a", and fails the whole text.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return false;
    }
    // The negative side reaches one further than the positive: for 32 bits "-2147483648" passes
    // and "2147483648" does not. Hexadecimal gets no wrap-around either, so "$FFFFFFFF" is refused
    // for 32 bits rather than read as -1.
    const auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max());
    if (magnitude > limit + (negative ? 1 : 0)) {
        return false;
    }
    // The unsigned negation wraps to the two's complement of the magnitude.
    value = static_cast<T>(negative ? 0 - magnitude : magnitude);
    return true;
}

} // namespace

TFormatSettings UserLocaleFormatSettings()
{
    TFormatSettings fs;
    // An empty locale name takes the locale from the environment without touching the process-wide
    // one. It fails when the environment names a locale that is not installed, hence the second
    // try with "C".
    locale_t user = ::newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) {
        user = ::newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    }
    if (user != static_cast<locale_t>(nullptr)) {
        fs.DecimalSeparator = PlainSeparator(::nl_langinfo_l(RADIXCHAR, user), ".");
        fs.ThousandSeparator = PlainSeparator(::nl_langinfo_l(THOUSEP, user), ",");
        ::freelocale(user);
    }
    // Equal separators would make grouped numbers ambiguous. A locale with a decimal ',' and no
    // thousands separator gets here with ',' for both and ends up with '.' for thousands.
    if (fs.ThousandSeparator == fs.DecimalSeparator) {
        fs.ThousandSeparator = fs.DecimalSeparator == "," ? "." : ",";
    }
    return fs;
}

TFormatSettings ProgramFormatSettings()
{
    TFormatSettings fs = UserLocaleFormatSettings();
    fs.DecimalSeparator = ",";
    fs.TimeSeparator = ":";
    // The check in UserLocaleFormatSettings was made against the locale's own decimal separator,
    // so it has to be repeated once ',' is forced. With '.' for thousands, 1234.5 shows as
    // "1.234,5".
    if (fs.ThousandSeparator == ",") {
        fs.ThousandSeparator = ".";
    }
    return fs;
}

// Filled during static initialisation, so initialisers of globals in other source files must not
// count on it being ready.
TFormatSettings FormatSettings = ProgramFormatSettings();

std::string FormatFixed(double value, int decimals, const TFormatSettings& fs)
{
    if (!std::isfinite(value)) {
        return SpecialValue(value);
    }
    return Localize(FixedPlain(value, decimals), fs, false);
}

std::string FormatNumber(double value, int decimals, const TFormatSettings& fs)
{
    if (!std::isfinite(value)) {
        return SpecialValue(value);
    }
    return Localize(FixedPlain(value, decimals), fs, true);
}

std::string FormatNumberPrecision(double value, int precision, int decimals, const TFormatSettings& fs)
{
    if (!std::isfinite(value)) {
        return SpecialValue(value);
    }
    // Rounding to significant digits through the decimal text avoids binary surprises.
    const std::string sci = fmt::format("{:.{}e}", value, std::clamp(precision, 1, 18) - 1);
    // With precision 3 and one decimal, 1234.56 becomes "1.23e+03", is read back as 1230 and shows
    // as "1,230.0" under ',' and '.' separators. strtod follows the C locale, whose decimal point
    // must stay '.' for this to work.
    return FormatNumber(std::strtod(sci.c_str(), nullptr), decimals, fs);
}

std::string FloatToStr(double value, const TFormatSettings& fs)
{
    if (!std::isfinite(value)) {
        return SpecialValue(value);
    }
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives "0.3", not
    // "0.30000000000000004".
    std::string s = fmt::format("{:.15g}", value);
    // Text with an exponent is left alone, since trimming zeros would turn "1.5e+20" into
    // "1.5e+2".
    if (s.find('e') == std::string::npos && s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') {
            s.pop_back();
        }
    }
    return Localize(DropNegativeZero(s), fs, false);
}

std::string IntToStr(std::int64_t value)
{
    return fmt::format("{}", value);
}

std::string FormatThousands(std::int64_t value, const TFormatSettings& fs)
{
    return Localize(IntToStr(value), fs, true);
}

bool TryStrToInt(std::string_view text, std::int32_t& value)
{
    return ParseInteger(text, value);
}
bool TryStrToInt64(std::string_view text, std::int64_t& value)
{
    return ParseInteger(text, value);
}

bool TryStrToFloat(std::string_view text, double& value, const TFormatSettings& fs)
{
    const std::string_view s = Trim(text);
    std::string plain;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        if (s[i] == '-') {
            plain += '-';
        }
        ++i;
    }
    // Digits on either side of the separator are enough, so with ',' both ",5" and "5," are read,
    // but a lone "," is not.
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        plain += s[i++];
        digits = true;
    }
    if (!fs.DecimalSeparator.empty() && s.substr(i).starts_with(fs.DecimalSeparator)) {
        plain += '.';
        i += fs.DecimalSeparator.size();
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            plain += s[i++];
            digits = true;
        }
    }
    if (!digits) {
        return false;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
            plain += s[i++];
        }
        const std::size_t expStart = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            plain += s[i++];
        }
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (i == expStart) {
            return false;
        }
    }
    if (i != s.size()) {
        return false;
    }
    double parsed = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // A number too large for a double, such as "1e999", fails here, and the caller's value keeps
    // what it had.
    if (ec != std::errc() || end != plain.data() + plain.size() || !std::isfinite(parsed)) {
        return false;
    }
    value = parsed;
    return true;
}

} // namespace quorvane
