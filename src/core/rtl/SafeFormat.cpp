/*
 * Fills the placeholders of a pattern from a list of typed arguments, choosing the conversion by
 * the argument's real type as well as by the letter. SafeFormatList copies the text between
 * placeholders, ParseSpec reads each placeholder into a TSpec, Convert makes the text and Pad
 * brings it to width. A placeholder that is malformed or has no argument left stays in the output
 * as text, and surplus arguments are ignored.
 */
#include "core/rtl/SafeFormat.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace quorvane {

namespace {

// Caps that keep a hostile template from asking for gigabytes of padding.
constexpr int kMaxWidth = 1024;
constexpr int kMaxPrecision = 64;

// A precision of -1 means none was given, which differs from 0; a width of 0 means no padding.
struct TSpec {
    bool leftAlign = false;
    int width = 0;
    int precision = -1;
    char type = 0;
};

std::string Pad(std::string s, const TSpec& spec)
{
    const auto width = static_cast<std::size_t>(spec.width);
    // The width is a minimum counted in bytes: longer text is never cut, and a non-ASCII UTF-8
    // character counts as more than one.
    if (s.size() < width) {
        s.insert(spec.leftAlign ? s.size() : 0, width - s.size(), ' ');
    }
    return s;
}

std::string Plain(const TFormatArg& arg, const TFormatSettings& fs)
{
    if (const auto* i = std::get_if<std::int64_t>(&arg)) {
        return IntToStr(*i);
    }
    if (const auto* d = std::get_if<double>(&arg)) {
        return FloatToStr(*d, fs);
    }
    return std::get<std::string>(arg);
}

std::string Integer(std::int64_t v, const TSpec& spec)
{
    std::string digits;
    if (spec.type == 'x') {
        // Negative numbers show as their 64-bit two's complement: -1 gives sixteen F's.
        digits = fmt::format("{:X}", static_cast<std::uint64_t>(v));
    } else if (spec.type == 'u') {
        digits = fmt::format("{}", static_cast<std::uint64_t>(v));
    } else {
        // Negating as unsigned also works for the lowest 64-bit value, whose magnitude does not
        // fit in a signed one.
        digits = fmt::format("{}", v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v));
    }
    // For integers the precision is a minimum number of digits. The zeros go in before the sign is
    // added, so "%.5d" turns -42 into "-00042".
    if (spec.precision > 0 && digits.size() < static_cast<std::size_t>(spec.precision)) {
        digits.insert(0, static_cast<std::size_t>(spec.precision) - digits.size(), '0');
    }
    return (v < 0 && spec.type == 'd') ? "-" + digits : digits;
}

std::string Real(double v, const TSpec& spec, const TFormatSettings& fs)
{
    if (!std::isfinite(v)) {
        return FormatFixed(v, 0, fs);
    }
    const int precision = spec.precision < 0 ? -1 : spec.precision;
    std::string s;
    switch (spec.type) {
    case 'f': return FormatFixed(v, precision < 0 ? 2 : precision, fs);
    case 'n': return FormatNumber(v, precision < 0 ? 2 : precision, fs);
    // The precision here counts all significant digits, while fmt counts those after the point,
    // hence the one less: "%.3e" shows 1234.5 as "1.23E+03". With none given, 14 decimals make 15
    // significant digits.
    case 'e': s = fmt::format("{:.{}E}", v, precision < 0 ? 14 : std::max(precision - 1, 0)); break;
    default: s = fmt::format("{:.{}G}", v, precision <= 0 ? 15 : precision); break;
    }
    const auto dot = s.find('.');
    if (dot != std::string::npos) {
        s.replace(dot, 1, fs.DecimalSeparator);
    }
    return s;
}

std::string Convert(const TFormatArg& arg, const TSpec& spec, const TFormatSettings& fs)
{
    const bool wantsInteger = spec.type == 'd' || spec.type == 'u' || spec.type == 'x';
    const bool wantsReal = spec.type == 'f' || spec.type == 'e' || spec.type == 'g' || spec.type == 'n';
    if (spec.type == 's') {
        std::string s = Plain(arg, fs);
        // For 's' the precision is a maximum length in bytes and also cuts numbers shown as text.
        if (spec.precision >= 0 && s.size() > static_cast<std::size_t>(spec.precision)) {
            s.resize(static_cast<std::size_t>(spec.precision));
        }
        return s;
    }
    if (const auto* i = std::get_if<std::int64_t>(&arg)) {
        if (wantsInteger) {
            return Integer(*i, spec);
        }
        if (wantsReal) {
            return Real(static_cast<double>(*i), spec, fs);
        }
    }
    if (const auto* d = std::get_if<double>(&arg); d != nullptr && wantsReal) {
        return Real(*d, spec, fs);
    }
    // A letter that does not suit the argument falls back to its plain form: 1.5 under "%d" is
    // written as a real, and a string under "%f" is copied as it is.
    return Plain(arg, fs);
}

// Reads a placeholder after its '%'; returns its length, or 0 when it is malformed.
std::size_t ParseSpec(std::string_view rest, TSpec& spec)
{
    std::size_t i = 0;
    const auto number = [&](int cap) {
        int v = 0;
        while (i < rest.size() && rest[i] >= '0' && rest[i] <= '9') {
            // Capping after each digit keeps v small enough that the next multiplication cannot
            // overflow, however long the run of digits.
            v = std::min(v * 10 + (rest[i] - '0'), cap);
            ++i;
        }
        return v;
    };
    if (i < rest.size() && rest[i] == '-') {
        spec.leftAlign = true;
        ++i;
    }
    spec.width = number(kMaxWidth);
    if (i < rest.size() && rest[i] == '.') {
        ++i;
        // A point without digits gives precision 0, not -1, so "%.f" shows no decimals.
        spec.precision = number(kMaxPrecision);
    }
    if (i >= rest.size()) {
        return 0;
    }
    // Setting this bit turns a capital letter into its small one, so "%D" and "%d" mean the same.
    const char type = static_cast<char>(rest[i] | 0x20);
    if (std::string_view("sduxfegn").find(type) == std::string_view::npos) {
        return 0;
    }
    spec.type = type;
    return i + 1;
}

} // namespace

std::string SafeFormatList(std::string_view pattern, std::initializer_list<TFormatArg> args, const TFormatSettings& fs)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    auto next = args.begin();
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t percent = pattern.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(pattern.substr(i));
            break;
        }
        out.append(pattern.substr(i, percent - i));
        if (percent + 1 < pattern.size() && pattern[percent + 1] == '%') {
            out += '%';
            i = percent + 2;
            continue;
        }
        TSpec spec;
        const std::size_t length = ParseSpec(pattern.substr(percent + 1), spec);
        // The argument is not used up here, so a malformed placeholder leaves it for the next good
        // one.
        if (length == 0 || next == args.end()) {
            // Copy the '%' and go on, so the rest of the placeholder shows as text.
            out += '%';
            i = percent + 1;
            continue;
        }
        out += Pad(Convert(*next++, spec, fs), spec);
        // For "%5.2f" ParseSpec returns 4, the length without the '%', and the extra 1 steps over
        // the '%' itself.
        i = percent + 1 + length;
    }
    return out;
}

} // namespace quorvane
