#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>

#include "core/rtl/NumberFormat.h"
#include "core/rtl/SafeFormat.h"

namespace quorvane {
namespace {

TFormatSettings GameLike()
{
    TFormatSettings fs;
    fs.DecimalSeparator = ",";
    fs.ThousandSeparator = ".";
    return fs;
}

TEST(NumberFormat, SeparatorsAndRounding)
{
    const TFormatSettings fs = GameLike();
    EXPECT_EQ(FormatFixed(1234.5, 1, fs), "1234,5");
    EXPECT_EQ(FormatFixed(-0.001, 2, fs), "0,00");
    EXPECT_EQ(FormatNumber(1234567.891, 2, fs), "1.234.567,89");
    EXPECT_EQ(FormatNumber(-1234, 0, fs), "-1.234");
    EXPECT_EQ(FormatNumber(999, 1, fs), "999,0");
    EXPECT_EQ(FormatNumberPrecision(1234.5678, 15, 2, fs), "1.234,57");
    EXPECT_EQ(FormatNumberPrecision(1234.5678, 3, 2, fs), "1.230,00");
    EXPECT_EQ(FormatThousands(-12345678, fs), "-12.345.678");
    EXPECT_EQ(FloatToStr(0.1, fs), "0,1");
    EXPECT_EQ(FloatToStr(2.0, fs), "2");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::quiet_NaN(), 2, fs), "NAN");
}

TEST(NumberFormat, ProgramSettingsUseACommaForDecimals)
{
    const TFormatSettings fs = ProgramFormatSettings();
    EXPECT_EQ(fs.DecimalSeparator, ",");
    EXPECT_EQ(fs.TimeSeparator, ":");
    EXPECT_FALSE(fs.ThousandSeparator.empty());
    EXPECT_NE(fs.ThousandSeparator, fs.DecimalSeparator);
}

TEST(NumberFormat, ParsingIntegers)
{
    struct Case {
        const char* text;
        bool ok;
        std::int32_t value;
    };
    const Case cases[] = {{"42", true, 42},
                          {" -17", true, -17},
                          {"+5", true, 5},
                          {"$FF", true, 255},
                          {"0x10", true, 16},
                          {"2147483647", true, 2147483647},
                          {"-2147483648", true, INT32_MIN},
                          {"2147483648", false, 0},
                          {"12.5", false, 0},
                          {"", false, 0},
                          {"-", false, 0},
                          {"1 2", false, 0},
                          {"--1", false, 0},
                          {"abc", false, 0},
                          {"100 ", false, 0},
                          {" -17 ", false, 0}};
    for (const Case& c : cases) {
        std::int32_t v = 99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    }
}

TEST(NumberFormat, ParsingReals)
{
    TFormatSettings dot;
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {{"0.5", true, 0.5}, {" -12.25 ", true, -12.25}, {"3", true, 3},    {".5", true, 0.5},
                          {"5.", true, 5},    {"1e3", true, 1000},        {"1,5", false, 0}, {"1.2.3", false, 0},
                          {"", false, 0},     {"e5", false, 0},           {"1e", false, 0},  {"1e999", false, 0}};
    for (const Case& c : cases) {
        double v = 99;
        EXPECT_EQ(TryStrToFloat(c.text, v, dot), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 99) << c.text;
    }
    double v = 0;
    EXPECT_TRUE(TryStrToFloat("1,5", v, GameLike()));
    EXPECT_EQ(v, 1.5);
}

TEST(SafeFormat, Placeholders)
{
    const TFormatSettings fs = GameLike();
    struct Case {
        const char* pattern;
        std::initializer_list<TFormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"[GUI CONTRACTS ACHIEVEMENT %.2d TEXT]", {std::int64_t{7}}, "[GUI CONTRACTS ACHIEVEMENT 07 TEXT]"},
        {"%.2d|%.2d|%d", {std::int64_t{123}, std::int64_t{-5}, std::int64_t{0}}, "123|-05|0"},
        {"%.1f t", {12.25}, "12,2 t"},
        {"%.1f%%", {99.95}, "100,0%"},
        {"%d%%", {std::int64_t{50}}, "50%"},
        {"x%.1f", {std::int64_t{2}}, "x2,0"},
        {"%s and %s", {std::string("a"), std::string("b")}, "a and b"},
        {"[%5s][%-5s][%.2s]", {std::string("ab"), std::string("ab"), std::string("abc")}, "[   ab][ab   ][ab]"},
        {"%n", {1234567.5}, "1.234.567,50"},
        {"%x", {std::int64_t{255}}, "FF"},
        {"%f", {1.0}, "1,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafeFormatList(c.pattern, c.args, fs), c.expected) << c.pattern;
    }
}

TEST(SafeFormat, MismatchedTemplatesNeverBreak)
{
    const TFormatSettings fs = GameLike();
    struct Case {
        const char* pattern;
        std::initializer_list<TFormatArg> args;
        const char* expected;
    };
    const Case cases[] = {
        {"%d of %d", {std::int64_t{1}}, "1 of %d"},                     // too few arguments
        {"no placeholders", {std::int64_t{1}, 2.0}, "no placeholders"}, // extra ones are ignored
        {"%d", {std::string("text")}, "text"},                          // wrong kind: shown plainly
        {"%d", {2.5}, "2,5"},
        {"%s", {std::int64_t{3}}, "3"},
        {"100%", {}, "100%"}, // a lone '%' at the end
        {"50% off", {}, "50% off"},
        {"%.", {std::int64_t{1}}, "%."},
        {"%q %d", {std::int64_t{4}}, "%q 4"},           // unknown conversion stays text
        {"%.99999999999d", {std::int64_t{1}}, nullptr}, // huge precision is capped
        {"%999999999d", {std::int64_t{1}}, nullptr},    // huge width is capped
    };
    for (const Case& c : cases) {
        const std::string out = SafeFormatList(c.pattern, c.args, fs);
        if (c.expected != nullptr) {
            EXPECT_EQ(out, c.expected) << c.pattern;
        } else {
            EXPECT_LE(out.size(), 1100u) << c.pattern;
        }
    }
}

TEST(SafeFormat, VariadicTakesNativeTypes)
{
    enum class TColour : std::uint8_t { green, red };
    const std::string s = SafeFormat("%s/%d/%d/%s/%s", "text", TColour::red, true, FixedString50("fx"), 'c');
    EXPECT_EQ(s, "text/1/1/fx/c");
    EXPECT_EQ(SafeFormat("%.2d", std::uint8_t{3}), "03");
}

} // namespace
} // namespace quorvane
