#include <gtest/gtest.h>

#include "core/rtl/Cp1252.h"

namespace quorvane {
namespace {

TEST(Cp1252, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xFC"), "\xC3\xBC");     // u-umlaut
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9E"
                           "a"),
              "\x84"
              "a");
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?"); // no byte for it
    EXPECT_EQ(Utf8ToCp1252("\xF0\x9F\x98\x80!"), "?!");
    EXPECT_EQ(Utf8ToCp1252("a\xC3"), "a?"); // cut short
    EXPECT_EQ(Utf8ToCp1252("\xFF"
                           "b"),
              "?b");
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80"
                           "b"),
              "?b"); // one mark for the whole broken sequence
    EXPECT_EQ(Utf8ToCp1252("\xC0\x80"
                           "b"),
              "?b"); // an overlong form never becomes a NUL byte
}

// One byte of 0x80 or above anywhere makes a text other than plain ASCII, in the whole words
// and in the bytes after them.
TEST(Cp1252, IsAsciiLooksAtEveryByte)
{
    EXPECT_TRUE(IsAscii(""));
    for (std::size_t length = 1; length < 20; ++length) {
        const std::string plain(length, '\x7F');
        EXPECT_TRUE(IsAscii(plain)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string text = plain;
            text[at] = '\x80';
            EXPECT_FALSE(IsAscii(text)) << length << " at " << at;
        }
    }
}

} // namespace
} // namespace quorvane
