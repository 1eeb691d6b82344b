#include "platform/window/BitmapFont.h"
#include "platform/window/LanguageChooser.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quorvane::platform {
namespace {

// The selection is passed on unchecked, so tests can ask for an index outside the list.
TLanguageWindowSetup Languages(int count, int selected)
{
    TLanguageWindowSetup setup;
    for (int i = 0; i < count; ++i)
        setup.Names.push_back("Language " + std::to_string(i));
    setup.Selected = selected;
    return setup;
}

// Presses and releases at one point, in the middle of the rectangle across and dy below its top
// edge. Both halves are needed, since the button acts only when it is released.
void Click(TLanguageChooser& chooser, const TPixelRect& r, int32_t dy = 0)
{
    const int32_t x = r.Left + r.Width / 2;
    const int32_t y = r.Top + dy;
    chooser.MouseDown(mbLeft, x, y);
    chooser.MouseUp(mbLeft, x, y);
}

TEST(LanguageChooser, PickingFromTheListAndPressingTheButton)
{
    TLanguageChooser chooser(Languages(3, 0));
    Click(chooser, TLanguageChooser::ComboRect, 5);
    ASSERT_TRUE(chooser.ListOpen());
    const TPixelRect list = chooser.ListRect();
    EXPECT_EQ(list.Top, TLanguageChooser::ComboRect.Bottom());
    // The offset skips a 1-pixel border and two full rows, then goes 5 pixels into the third,
    // which is index 2.
    Click(chooser, list, 1 + 2 * TLanguageChooser::RowHeight + 5); // third row
    EXPECT_FALSE(chooser.ListOpen());
    EXPECT_EQ(chooser.Selected(), 2);
    // Picking a row only changes the selection; the button has to confirm it.
    EXPECT_FALSE(chooser.Done());

    // A press on the button that is released elsewhere does nothing.
    const TPixelRect& button = TLanguageChooser::ButtonRect;
    chooser.MouseDown(mbLeft, button.Left + 5, button.Top + 5);
    chooser.MouseUp(mbLeft, 5, 5);
    EXPECT_FALSE(chooser.Done());
    Click(chooser, button, 5);
    EXPECT_TRUE(chooser.Done());
    EXPECT_EQ(chooser.Result(), 2);
}

TEST(LanguageChooser, APressOutsideTheOpenListOnlyClosesIt)
{
    TLanguageChooser chooser(Languages(2, 1));
    Click(chooser, TLanguageChooser::ComboRect, 5);
    // This point lies outside the list, so the click closes it and keeps selection 1.
    Click(chooser, {0, 0, 10, 10}, 2);
    EXPECT_FALSE(chooser.ListOpen());
    EXPECT_EQ(chooser.Selected(), 1);
    // The open list lies over the button: a press there picks a row, not the button.
    Click(chooser, TLanguageChooser::ComboRect, 5);
    // The right button leaves the open list as it is.
    chooser.MouseDown(mbRight, TLanguageChooser::ButtonRect.Left + 5, TLanguageChooser::ButtonRect.Top + 5);
    EXPECT_TRUE(chooser.ListOpen());
}

TEST(LanguageChooser, KeysAndWheel)
{
    TLanguageChooser chooser(Languages(9, 4));
    chooser.KeyDown(VK_DOWN);
    EXPECT_EQ(chooser.Selected(), 5);
    chooser.KeyDown(VK_HOME);
    // Up on the first entry stays there instead of wrapping to the last.
    chooser.KeyDown(VK_UP);
    EXPECT_EQ(chooser.Selected(), 0);
    // A negative delta moves down the list, one entry for each 120, so two turns lead from 0 to 2.
    chooser.Wheel(-120);
    chooser.Wheel(-120);
    EXPECT_EQ(chooser.Selected(), 2);

    // Open: the keys move the highlight; Return takes it and closes the list.
    chooser.KeyDown(VK_SPACE);
    ASSERT_TRUE(chooser.ListOpen());
    // Nine rows do not all fit, so the list shows fewer and stays inside the window. End must
    // still reach index 8.
    EXPECT_LT(chooser.VisibleRows(), 9);
    EXPECT_LE(chooser.ListRect().Bottom(), TLanguageChooser::Height);
    chooser.KeyDown(VK_END);
    chooser.KeyDown(VK_RETURN);
    EXPECT_FALSE(chooser.ListOpen());
    EXPECT_EQ(chooser.Selected(), 8);
    chooser.KeyDown(VK_SPACE);
    chooser.KeyDown(VK_UP);
    // Escape closes the list and drops the highlight that Up had moved, so the selection is still
    // 8. The list must be closed for the next Return to finish the dialog; with it open, Return
    // would only take the highlighted row.
    chooser.KeyDown(VK_ESCAPE);
    EXPECT_EQ(chooser.Selected(), 8);
    EXPECT_FALSE(chooser.Done());
    chooser.KeyDown(VK_RETURN);
    EXPECT_TRUE(chooser.Done());
    EXPECT_EQ(chooser.Result(), 8);
}

TEST(LanguageChooser, StartingSelectionAndEmptyList)
{
    // An index past the end is cut to the last entry, 2 of three names, but -1 is kept and means
    // that nothing is selected. Down then starts from the first entry.
    EXPECT_EQ(TLanguageChooser(Languages(3, 7)).Selected(), 2);
    EXPECT_EQ(TLanguageChooser(Languages(3, -1)).Selected(), -1);
    TLanguageChooser none(Languages(3, -1));
    none.KeyDown(VK_DOWN);
    EXPECT_EQ(none.Selected(), 0);

    // With no names the list does not open and keys and wheel do nothing, yet the button still
    // finishes, with -1 as the result.
    TLanguageChooser empty(Languages(0, 0));
    Click(empty, TLanguageChooser::ComboRect, 5);
    EXPECT_FALSE(empty.ListOpen());
    empty.KeyDown(VK_DOWN);
    empty.Wheel(120);
    Click(empty, TLanguageChooser::ButtonRect, 5);
    EXPECT_TRUE(empty.Done());
    EXPECT_EQ(empty.Result(), -1);
}

// Counts the pixels in r whose colour is exactly rgb, ignoring alpha. The right and bottom edges
// are exclusive, and r is not clipped, so it should lie inside the image.
int CountColour(const TRgbaImage& image, const TPixelRect& r, uint32_t rgb)
{
    int count = 0;
    for (int y = r.Top; y < r.Bottom(); ++y)
        for (int x = r.Left; x < r.Right(); ++x) {
            const uint8_t* p = image.Pixel(x, y);
            count += (static_cast<uint32_t>(p[0]) << 16 | p[1] << 8 | p[2]) == rgb ? 1 : 0;
        }
    return count;
}

TEST(LanguageChooser, PaintsTheSelectedNameTheButtonAndTheOpenList)
{
    TLanguageChooser chooser(Languages(3, 1));
    TRgbaImage image;
    chooser.Paint(image);
    ASSERT_EQ(image.Width, TLanguageChooser::Width);
    ASSERT_EQ(image.Height, TLanguageChooser::Height);
    const TPixelRect& combo = TLanguageChooser::ComboRect;
    // Leaves out a 2-pixel edge and a further 20 pixels on the right, so only the area of the name
    // is counted.
    const TPixelRect field{combo.Left + 2, combo.Top + 2, combo.Width - 24, combo.Height - 4};
    EXPECT_GT(CountColour(image, field, 0x333333), 40);                        // the name's ink
    EXPECT_GT(CountColour(image, TLanguageChooser::ButtonRect, 0xFAE1C7), 10); // the caption's ink
    // Every pixel must be opaque. ASSERT stops at the first one that is not, rather than reporting
    // thousands.
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x)
            ASSERT_EQ(image.Pixel(x, y)[3], 255) << x << "," << y;

    chooser.KeyDown(VK_SPACE);
    chooser.Paint(image);
    const TPixelRect list = chooser.ListRect();
    // The list opens with the selected entry highlighted, which is index 1 and so the second row.
    const TPixelRect secondRow{list.Left + 1, list.Top + 1 + TLanguageChooser::RowHeight, list.Width - 2,
                               TLanguageChooser::RowHeight};
    EXPECT_GT(CountColour(image, secondRow, 0x3D629A), 1000); // highlighted
    EXPECT_GT(CountColour(image, secondRow, 0xFFFFFF), 40);   // its white text
}

TEST(LanguageChooser, UsesTheBackgroundPictureWhenItLoads)
{
    const fixtures::TempFolder folder("language-bg");
    const auto& dir = folder.path;
    // The picture is only 4x4, while the area checked below is 20x20. All 400 pixels must match,
    // so it has to fill space beyond its own size without altering the colour.
    TRgbaImage green(4, 4);
    for (int i = 0; i < 16; ++i) {
        uint8_t* p = green.Pixels.data() + i * 4;
        p[0] = 0x20, p[1] = 0xC0, p[2] = 0x40, p[3] = 0xFF;
    }
    ASSERT_TRUE(SavePngRgba(dir / "bg.png", green));
    auto setup = Languages(2, 0);
    setup.Background = dir / "bg.png";
    TRgbaImage image;
    TLanguageChooser(setup).Paint(image);
    EXPECT_EQ(CountColour(image, {0, 0, 20, 20}, 0x20C040), 400);
    setup.Background = dir / "missing.png"; // falls back to the drawn panel
    TLanguageChooser(setup).Paint(image);
    EXPECT_EQ(CountColour(image, {0, 0, 20, 20}, 0x20C040), 0);
}

TEST(BitmapFont, AccentedLettersAreTheirBaseWithAMark)
{
    struct Case {
        char32_t code;
        char32_t base;
    };
    for (const Case c : {Case{U'\u00E9', U'e'}, Case{U'\u00C9', U'E'}, Case{U'\u00F1', U'n'}, Case{U'\u0161', U's'},
                         Case{U'\u00C7', U'C'}}) {
        const TGlyph glyph = GlyphOf(c.code);
        const TGlyph base = GlyphOf(c.base);
        // The mark has to add something, or the accented letter would look just like its base.
        EXPECT_NE(glyph.Rows, base.Rows);
        for (int row = 0; row < TGlyph::GlyphRows; ++row)
            EXPECT_EQ(glyph.Rows[row] & base.Rows[row], base.Rows[row]) << "row " << row; // the base stays whole
    }
    // A character the font lacks is drawn as a question mark.
    EXPECT_EQ(GlyphOf(U'\u4E2D').Rows, GlyphOf(U'?').Rows);
    for (char32_t c = U'!'; c <= U'~'; ++c)
        EXPECT_GT(GlyphOf(c).Width, 0) << static_cast<char>(c);
}

} // namespace
} // namespace quorvane::platform
