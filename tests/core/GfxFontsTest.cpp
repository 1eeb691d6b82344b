#include "core/GfxFonts.h"

#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace quorvane {
namespace {

using platform::TPoint2;

// "A" 6 x 8 with 1 before and 2 after, "B" 4 x 8, "<" 3 x 5; line height 10.
constexpr const char* SmallFont =
    "<font width=\"8\" height=\"10\">"
    "<item ascii=\"65\" top=\"2\" x=\"10\" y=\"20\" width=\"6\" height=\"8\" leading=\"1\" trailing=\"2\"/>"
    "<item ascii=\"66\" top=\"0\" x=\"30\" y=\"20\" width=\"4\" height=\"8\"/>"
    "<item ascii=\"60\" top=\"3\" x=\"40\" y=\"0\" width=\"3\" height=\"5\"/>"
    "</font>";

void Parse(TGfxFont& font, const std::string& xml)
{
    const auto doc = platform::LoadXmlFromString(xml);
    ASSERT_NE(doc, nullptr);
    font.ParseXml(doc->Root());
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Parse(font, SmallFont);
        font.SetKerning(0.0f); // as start-up sets it
    }

    std::vector<TFontQuad> Layout(const std::string& text, float alpha = 1.0f)
    {
        return font.LayoutText({100.0f, 50.0f}, text, cColor2(0xFFFFFFFF), alpha);
    }

    TGfxFonts fonts;
    TGfxFont font{&fonts};
};

TEST_F(FontTest, PlacesLettersWithTheirSpacingAndSource)
{
    const auto quads = Layout("AB");
    ASSERT_EQ(quads.size(), 2u);
    // A: pen 100 + leading 1; 2 below the line's top.
    EXPECT_FLOAT_EQ(quads[0].Points[0].x, 101.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[0].y, 52.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].x, 107.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].y, 60.0f);
    EXPECT_FLOAT_EQ(quads[0].Source[0].x, 10.0f);
    EXPECT_FLOAT_EQ(quads[0].Source[0].y, 20.0f);
    EXPECT_FLOAT_EQ(quads[0].Source[2].x, 16.0f);
    EXPECT_FLOAT_EQ(quads[0].Source[2].y, 28.0f);
    // B follows after A's 1 + 6 + 2.
    EXPECT_FLOAT_EQ(quads[1].Points[0].x, 109.0f);
    EXPECT_EQ(font.TextExtent("AB").x, 13.0f);
    EXPECT_EQ(font.TextExtent("AB").y, 10.0f);
    EXPECT_EQ(font.TextExtent("").x, 0.0f);
    EXPECT_EQ(font.TextExtent("").y, 10.0f);
}

TEST_F(FontTest, TagsAndMissingLetters)
{
    const struct {
        const char* text;
        std::size_t drawn;
        float firstX; // left edge of the first drawn letter
        float lastX;  // left edge of the last drawn letter
        float width;  // TextExtent
    } cases[] = {
        {" A", 1, 106.0f, 106.0f, 14.0f},     // a letter without item advances 5
        {"AB<i>A", 3, 101.0f, 114.0f, 22.0f}, // a one-letter tag is skipped
        {"A<", 2, 101.0f, 109.0f, 12.0f},     // "<" at the end is a letter
        {"B<A", 3, 100.0f, 108.0f, 16.0f},    // "<" without ">" is a letter
        {"A</>BA", 1, 101.0f, 101.0f, 22.0f}, // after "/" nothing draws, all advance
        {"</></>A", 0, 0.0f, 0.0f, 9.0f},     // "/" on an empty style stack
        {"A<unknown style>B", 2, 101.0f, 109.0f, 13.0f},
        {"\xC3\xA9"
         "A",
         1, 106.0f, 106.0f, 14.0f}, // one letter for a two-byte character
        {"\xF0\x9F\x8C\xBD"
         "A",
         1, 111.0f, 111.0f, 19.0f}, // two code units outside the plane
        {"\xFF\xC3"
         "A",
         1, 111.0f, 111.0f, 19.0f}, // each broken byte is one letter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto quads = Layout(c.text);
        ASSERT_EQ(quads.size(), c.drawn);
        if (c.drawn > 0) {
            EXPECT_FLOAT_EQ(quads.front().Points[0].x, c.firstX);
            EXPECT_FLOAT_EQ(quads.back().Points[0].x, c.lastX);
        }
        EXPECT_FLOAT_EQ(font.TextExtent(c.text).x, c.width);
    }
}

TEST_F(FontTest, AlphaByteAndColourGradient)
{
    const struct {
        float alpha;
        uint32_t expected;
    } alphas[] = {{1.0f, 255}, {2.0f, 255}, {0.5f, 128},
                  {0.0f, 0},   {-1.0f, 0},  {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& a : alphas) {
        SCOPED_TRACE(a.alpha);
        const auto quads = Layout("A", a.alpha);
        ASSERT_EQ(quads.size(), 1u);
        EXPECT_EQ(quads[0].Colors[0] >> 24, a.expected);
    }

    // Black at the line's top to white at its bottom: "A" spans 0.2 to 1.0 of the line, and
    // a half-transparent colour has its alpha scaled by the alpha byte.
    const auto quads = font.LayoutText({0, 0}, "A", {0x80000000u, 0x80FFFFFFu}, 0.5f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Colors[0], 0x40333333u);
    EXPECT_EQ(quads[0].Colors[1], 0x40333333u);
    EXPECT_EQ(quads[0].Colors[2], 0x40FFFFFFu);
    EXPECT_EQ(quads[0].Colors[3], 0x40FFFFFFu);
}

TEST(Font, GradientStaysInsideTheChannelsAndNeedsALineHeight)
{
    TGfxFont font(nullptr);
    // Reaching above and below the line would put t outside 0..1.
    Parse(font, "<font height=\"10\"><item ascii=\"65\" top=\"-5\" width=\"2\" height=\"30\"/></font>");
    auto quads = font.LayoutText({0, 0}, "A", {0xFF10F010u, 0xFFF010F0u}, 1.0f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Colors[0], 0xFF00FF00u); // t = -0.5: each channel held at 0 or 255
    EXPECT_EQ(quads[0].Colors[2], 0xFFFF00FFu); // t = 2.5

    TGfxFont flat(nullptr);
    Parse(flat, "<font><item ascii=\"65\" top=\"3\" width=\"2\" height=\"4\"/></font>");
    quads = flat.LayoutText({0, 0}, "A", {0xFF000000u, 0xFFFFFFFFu}, 1.0f);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Colors[0], 0xFF000000u);
    EXPECT_EQ(quads[0].Colors[2], 0xFF000000u);
    EXPECT_EQ(flat.TextExtent("A").y, 0.0f);
}

TEST(Font, MeasuresAtTheEndsOfTheIntegerRangeAddUpWithoutOverflow)
{
    TGfxFont font(nullptr);
    font.SetKerning(0.0f);
    Parse(font, "<font height=\"10\"><item ascii=\"65\" top=\"2147483647\" width=\"2147483647\" "
                "height=\"2147483647\" leading=\"2147483647\" trailing=\"2147483647\"/>"
                "<item ascii=\"66\" top=\"-2147483648\" width=\"1\" height=\"1\" leading=\"-2147483648\" "
                "trailing=\"-2147483648\"/></font>");
    EXPECT_FLOAT_EQ(font.TextExtent("A").x, 3.0f * 2147483647.0f);
    EXPECT_FLOAT_EQ(font.TextExtent("B").x, 1.0f - 2.0f * 2147483648.0f);

    const auto quads = font.LayoutText({0, 0}, "AB", {0xFF000000u, 0xFFFFFFFFu}, 1.0f);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[1].Points[0].x, 2.0f * 2147483647.0f + 2147483647.0f - 2147483648.0f);
    EXPECT_EQ(quads[0].Colors[2], 0xFFFFFFFFu); // far below the line: the lower colour
    EXPECT_EQ(quads[1].Colors[0], 0xFF000000u); // far above it: the upper colour
}

TEST_F(FontTest, NamedStylesNestUpToSixteen)
{
    fonts.AddTag("red", {{0xFFFF0000u, 0xFFFF0000u}, 0});
    auto quads = Layout("A<red>A</>A</>A");
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].Colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(quads[1].Colors[0], 0xFFFF0000u);
    EXPECT_EQ(quads[2].Colors[0], 0xFFFFFFFFu);

    // Seventeen pushes keep sixteen styles: base plus fifteen; closing sixteen empties it.
    std::string text;
    for (int i = 0; i < 17; ++i)
        text += "<red>";
    for (int i = 0; i < 15; ++i)
        text += "</>";
    text += "A</>A";
    quads = Layout(text);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].Colors[0], 0xFFFFFFFFu);
}

TEST_F(FontTest, ScaleAndKerning)
{
    font.SetScale(2.0f);
    font.SetKerning(1.0f);
    const auto quads = Layout("AB");
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].Points[0].x, 102.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[0].y, 54.0f);
    EXPECT_FLOAT_EQ(quads[0].Points[2].x, 114.0f);
    EXPECT_FLOAT_EQ(quads[1].Points[0].x, 120.0f); // (1 + 6 + 2 + kerning 1) x 2
    // Each letter adds its kerning, less the last one: (9 + 1 + 4 + 1 - 1) x 2.
    EXPECT_FLOAT_EQ(font.TextExtent("AB").x, 28.0f);
    EXPECT_FLOAT_EQ(font.TextExtent("A ").x, 28.0f); // 20 + 10, less the kerning of "A"
    EXPECT_FLOAT_EQ(font.TextExtent("AB").y, 20.0f);
}

TEST(Font, DescriptionItemsAndHostileValues)
{
    TGfxFont font(nullptr);
    Parse(font,
          "<Font WIDTH=\"9\" Height=\"14\">"
          "<item ascii=\"65\" ucode=\"300\" width=\"1\" height=\"1\"/>"  // ascii wins
          "<item ascii=\"300\" ucode=\"300\" width=\"2\" height=\"1\"/>" // ascii out of range
          "<item ascii=\"x\" ucode=\"66\" width=\"3\" height=\"1\"/>"    // ascii no integer
          "<item ascii=\"-1\" ucode=\"67\" width=\"4\" height=\"1\"/>"
          "<ITEM UCODE=\"68\" TOP=\"5\" X=\"6\" Y=\"7\" WIDTH=\"8\" HEIGHT=\"9\" LEADING=\"-1\" TRAILING=\"3\"/>"
          "<item ucode=\"69\" width=\"1\" height=\"1\"/><item ucode=\"69\" width=\"7\"/>" // later wins
          "<item ucode=\"70\" top=\"1.5\" width=\" 4\" height=\"99999999999\" x=\"$10\" y=\"+3\"/>"
          "<item ucode=\"65535\" width=\"1\" height=\"1\"/>"
          "<item ucode=\"65536\" width=\"9\" height=\"9\"/><item ucode=\"-5\" width=\"9\" height=\"9\"/>"
          "<item ucode=\"-2147483649\" width=\"9\" height=\"9\"/><item width=\"9\" height=\"9\"/>"
          "<letter ascii=\"71\" width=\"1\" height=\"1\"/>"
          "</Font>");
    EXPECT_EQ(font.FontSize().x, 9);
    EXPECT_EQ(font.FontSize().y, 14);
    EXPECT_EQ(font.Entry(u'A').Width, 1);
    EXPECT_EQ(font.Entry(300).Width, 2);
    EXPECT_EQ(font.Entry(u'B').Width, 3);
    EXPECT_EQ(font.Entry(u'C').Width, 4);
    const TLetterEntry& d = font.Entry(u'D');
    EXPECT_EQ((std::array{d.Top, d.X, d.Y, d.Width, d.Height, d.Leading, d.Trailing}),
              (std::array{5, 6, 7, 8, 9, -1, 3}));
    EXPECT_EQ(font.Entry(u'E').Width, 7);
    EXPECT_FALSE(font.Entry(u'E').Present());
    const TLetterEntry& f = font.Entry(u'F');
    EXPECT_EQ((std::array{f.Top, f.X, f.Y, f.Width, f.Height}), (std::array{0, 0, 3, 0, 0}));
    EXPECT_TRUE(font.Entry(65535).Present());
    EXPECT_FALSE(font.Entry(u'G').Present());
    EXPECT_FALSE(font.Entry(0).Present());
}

TEST(Font, DefaultsBeforeAnyDescription)
{
    TGfxFont font(nullptr);
    EXPECT_EQ(font.ImageIndex(), -1);
    EXPECT_EQ(font.Kerning(), -1.0f);
    EXPECT_EQ(font.Whitespace(), 5.0f);
    EXPECT_EQ(font.Scale(), 1.0f);
    EXPECT_EQ(font.TextExtent("ab").x, 10.0f);
    EXPECT_TRUE(font.LayoutText({0, 0}, "ab", cColor2(0xFFFFFFFF), 1.0f).empty());
    EXPECT_FALSE(font.ParseLink("no such folder/no such file.xml"));
    EXPECT_FALSE(font.ParseLink("DATA/graphics/NoSuch.asvf | tahoma9b.xml"));
}

} // namespace
} // namespace quorvane
