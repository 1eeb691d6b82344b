/*
 * Converts short samples between UTF-8 and UTF-16 both ways and compares the exact output.
 * Malformed input is never refused: U+FFFD takes its place and decoding resumes at the next unit.
 */
#include "platform/text/Utf16.h"

#include <gtest/gtest.h>

namespace quorvane::platform {
namespace {

TEST(Utf16, Utf8DecodesValidTextAndReplacesEachBadStartByte)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::u16string expected;
    };
    // Replacement goes byte by byte: ED cannot be followed by A0, so ED, A0 and 80 each become one
    // U+FFFD. Literals are split before an A because a hex escape would take it as another digit.
    const Case cases[] = {
        {"ascii and two-byte", "A\xC3\xA9", u"A\u00E9"},
        {"three-byte", "\xE2\x82\xAC", u"\u20AC"},
        {"four-byte becomes a pair", "\xF0\x9F\x8C\xBE", u"\xD83C\xDF3E"},
        {"lone continuation",
         "\x80"
         "A",
         u"\uFFFD"
         "A"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut short at the end", "A\xE2\x82", u"A\uFFFD\uFFFD"},
        {"broken by a new lead",
         "\xE2"
         "A",
         u"\uFFFD"
         "A"},
        {"byte never used", "\xFF", u"\uFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.name;
}

TEST(Utf16, Utf16EncodesPairsAndReplacesUnpairedSurrogates)
{
    EXPECT_EQ(Utf16ToUtf8(u"A\u00E9\u20AC\xD83C\xDF3E"), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xBE");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), u'A'}), "\xEF\xBF\xBD"
                                                                   "A");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD800)}), "\xEF\xBF\xBD");
    // The first high surrogate meets another high one and is replaced; the second pairs with DC00
    // to give U+10000, four bytes in UTF-8.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD800), char16_t(0xD800), char16_t(0xDC00)}),
              "\xEF\xBF\xBD\xF0\x90\x80\x80");
}

} // namespace
} // namespace quorvane::platform
