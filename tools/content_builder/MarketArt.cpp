// The market window's pictures in "MissionGUI.asvf": its panel, page, view, filter, helper and
// action buttons, column and row icons, the small horizontal bars of the rows and the helpers'
// portraits.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::content {

namespace {

using Draw = std::function<void(cairo_t*, double cx, double cy)>;

// A sticky button's four looks; its pressed look is ringed in yellow so that the chosen page,
// view or filter stands out.
std::vector<Picture> StickyStates(const Picture& face, double radius)
{
    std::vector<Picture> states = ButtonStates(face);
    cairo_t* cr = states[2].cr;
    // The inset keeps the 2-pixel stroke inside the picture: on a 30 x 30 face the path runs from
    // 1.5 to 28.5 across and 2.5 to 28.5 down, so the ring's outer edge stops at 29.5.
    RoundedRectPath(cr, 1.5, 2.5, face.width - 3, face.height - 4, radius);
    SetColour(cr, Palette::FarmYellow);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    return states;
}

// Draws the face once at the sheet's pattern size and derives all looks from it. Each call appends
// one button's set of looks, so the order of calls fixes which patterns belong to which button.
void AddButton(ImageSheet& sheet, const Rgb& fill, const Draw& draw, bool sticky)
{
    const int w = sheet.PatternWidth(), h = sheet.PatternHeight();
    Picture face(w, h);
    ButtonFace(face.cr, 0, 0, w, h, fill, 5);
    // The centre is given in pixel indices: 14.5 for a width of 30, 9.5 for a height of 20.
    draw(face.cr, (w - 1) / 2.0, (h - 1) / 2.0);
    sheet.AddPatterns(sticky ? StickyStates(face, 5) : ButtonStates(face));
}

Draw GlyphOf(Glyph g, double size, const Rgb& colour)
{
    // Captures by value because the returned function outlives the call; a reference to colour
    // could dangle when the caller passes a temporary such as a mixed colour.
    return [=](cairo_t* cr, double cx, double cy) { DrawGlyph(cr, g, cx, cy, size, colour); };
}

// Only builds the closed path; the caller fills it.
void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, alternately on the outer and inner radius. Cairo's y axis
        // points down, so the start at -90 degrees is the top tip, and i = 5 lands on the inner
        // radius straight below the centre.
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void Coin(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillOutlined(cr, Palette::FarmYellow);
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    SetColour(cr, Palette::FarmYellow.Darker(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Crate(cairo_t* cr, double cx, double cy, double s)
{
    cairo_rectangle(cr, cx - s / 2, cy - s / 2, s, s);
    FillOutlined(cr, Palette::Wood.Lighter(0.25));
    cairo_move_to(cr, cx - s / 2, cy - s / 2);
    cairo_line_to(cr, cx + s / 2, cy + s / 2);
    // No line width is set for the diagonal, so it takes the one the context holds at this point.
    SetColour(cr, Palette::Wood.Darker(0.3));
    cairo_stroke(cr);
}

void Fruit(cairo_t* cr, double cx, double cy, double r, const Rgb& colour)
{
    // The body sits one pixel below the given centre to make room for the stalk. With r = 7 it
    // spans cy - 6 to cy + 8, and the stalk rises from cy - 6 to cy - 9.
    cairo_arc(cr, cx, cy + 1, r, 0, 2 * M_PI);
    FillOutlined(cr, colour);
    cairo_move_to(cr, cx, cy + 1 - r);
    cairo_line_to(cr, cx + 2, cy - r - 2);
    SetColour(cr, Palette::Wood);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Leaf(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx - s, cy + s * 0.6);
    // Two curves run from the lower left tip to the upper right one and back; the second ends on
    // the starting point, so the outline needs no closing line.
    cairo_curve_to(cr, cx - s, cy - s, cx + s * 0.4, cy - s, cx + s, cy - s);
    cairo_curve_to(cr, cx + s, cy - s * 0.2, cx + s * 0.4, cy + s, cx - s, cy + s * 0.6);
    FillOutlined(cr, Palette::CropGreen);
}

void Carrot(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx - s * 0.5, cy - s * 0.6);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.6);
    cairo_line_to(cr, cx, cy + s);
    cairo_close_path(cr);
    FillOutlined(cr, Palette::FruitOrange);
    // With s = 8 the root's flat top lies at cy - 4.8 and the leaf is centred at cy - 7.2, just
    // above it.
    Leaf(cr, cx + 1, cy - s * 0.9, s * 0.35);
}

void Panel920(ArchiveWriter& archive)
{
    // The sum line and the action button end 570 pixels down: the frame begins below them.
    ImageSheet sheet("gui_panel_Market", 920, 592);
    Picture& p = sheet.AddPattern();
    Panel(p.cr, 0, 0, 916, 588, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true, 30, 4});
    // The filter band, the table with its heading and alternate row stripes, the sum line.
    RoundedRectPath(p.cr, 14, 60, 790, 64, 6);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.08));
    cairo_fill(p.cr);
    RoundedRectPath(p.cr, 14, 148, 866, 392, 6);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.1));
    cairo_fill(p.cr);
    // The heading lies over the table's tint, and the two translucent layers add up: 0.1 and 0.14
    // together cover about 0.23, which sets the heading off from the rows.
    cairo_rectangle(p.cr, 14, 148, 866, 34);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.14));
    cairo_fill(p.cr);
    // Lightens rows 0, 2, 4, 6 and 8, leaving the table's tint on the others. Ten rows of 35
    // pixels from 188 end at 538, just inside the table's lower edge at 540.
    for (int k = 0; k < 10; k += 2) {
        cairo_rectangle(p.cr, 16, 188 + 35 * k, 862, 35);
        SetColour(p.cr, Palette::Parchment.Lighter(0.5).WithAlpha(0.7));
        cairo_fill(p.cr);
    }
    RoundedRectPath(p.cr, 14, 542, 890, 30, 6);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.12));
    cairo_fill(p.cr);
    archive.AddImage(sheet);
}

// Writes one image per group of buttons. Page, helper, view and filter buttons are sticky and get
// the yellow ring; the action and plus/minus buttons are not.
void Buttons(ArchiveWriter& archive)
{
    const Rgb beige = Palette::UiBeige.Mix(Palette::Wood, 0.15);
    ImageSheet pages("button_gui_MarketMainCategory_30x30", 30, 30);
    AddButton(
        pages, beige, [](cairo_t* cr, double cx, double cy) { Coin(cr, cx, cy, 9); }, true);
    AddButton(pages, beige, GlyphOf(Glyph::Check, 18, Palette::FarmGreen), true);
    archive.AddImage(pages);

    ImageSheet helper("button_gui_MarketHireHelper_30x30", 30, 30);
    AddButton(helper, beige, GlyphOf(Glyph::Plus, 16, Palette::FarmGreen), true);
    AddButton(helper, Palette::FarmGreen.Lighter(0.3), GlyphOf(Glyph::Minus, 16, Palette::Parchment), true);
    archive.AddImage(helper);

    ImageSheet views("button_gui_MarketContractualFilter_30x30", 30, 30);
    AddButton(views, beige, GlyphOf(Glyph::Question, 16, Palette::UiBlue), true);
    AddButton(views, beige, GlyphOf(Glyph::Check, 16, Palette::UiBlue), true);
    archive.AddImage(views);

    // All products, then product types 0 to 6: fruit, vegetable, drupe, seed, leafy, animal,
    // processed product.
    ImageSheet filters("button_gui_MarketCategoryFilter_30x30", 30, 30);
    // The position in this list decides the button's place in the image: product type t is entry t
    // + 1, so seed, type 3, is the wheat glyph in the fifth place.
    const std::vector<Draw> kinds = {
        [](cairo_t* cr, double cx, double cy) {
            for (int i = 0; i < 4; ++i) {
                // The remainder picks the column and the integer quotient the row, so i = 3 is the
                // lower right dot. Centres 8 apart with radius 3 leave a gap of 2 pixels before
                // outlines.
                cairo_arc(cr, cx - 4 + 8 * (i % 2), cy - 4 + 8 * (i / 2), 3, 0, 2 * M_PI);
                FillOutlined(cr, Palette::UiBlue);
            }
        },
        [](cairo_t* cr, double cx, double cy) { Fruit(cr, cx, cy, 7, Palette::FruitRed); },
        [](cairo_t* cr, double cx, double cy) { Carrot(cr, cx, cy, 8); },
        [](cairo_t* cr, double cx, double cy) { Fruit(cr, cx, cy, 6, Palette::FruitPurple); },
        GlyphOf(Glyph::Wheat, 18, Palette::CropGold),
        [](cairo_t* cr, double cx, double cy) { Leaf(cr, cx, cy, 8); },
        GlyphOf(Glyph::Paw, 16, Palette::Wood),
        [](cairo_t* cr, double cx, double cy) { Crate(cr, cx, cy, 14); },
    };
    for (const Draw& d : kinds)
        AddButton(filters, beige, d, true);
    archive.AddImage(filters);

    ImageSheet action("button_gui_Market_buttons_30x20", 30, 20);
    AddButton(action, Palette::FarmGreen, GlyphOf(Glyph::Check, 14, Palette::Parchment), false);
    archive.AddImage(action);
    ImageSheet terminate("button_gui_Market_terminateContract_30x20", 30, 20);
    AddButton(terminate, Palette::FarmRed, GlyphOf(Glyph::Cross, 12, Palette::Parchment), false);
    archive.AddImage(terminate);
    ImageSheet sellNow("button_gui_Market_sellContracted_30x20", 30, 20);
    AddButton(
        sellNow, beige, [](cairo_t* cr, double cx, double cy) { Coin(cr, cx, cy, 6.5); }, false);
    archive.AddImage(sellNow);

    ImageSheet plusMinus("btn_plus_minus_16x16", 16, 16);
    // Minus comes first and plus second, the reverse of the order in the image name.
    AddButton(plusMinus, Palette::UiBlueLight, GlyphOf(Glyph::Minus, 10, Palette::Parchment), false);
    AddButton(plusMinus, Palette::UiBlueLight, GlyphOf(Glyph::Plus, 10, Palette::Parchment), false);
    archive.AddImage(plusMinus);
}

// Product, in storage, contracted, quality, organic, storage, quantity, contracted price,
// market price.
void ColumnIcons(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_Market_26x26", 26, 26);
    // The list order is the pattern number, counted from 0: organic is pattern 4 and market price
    // pattern 8. A new entry in the middle would shift all icons after it.
    const std::vector<Draw> columns = {
        [](cairo_t* cr, double cx, double cy) { Fruit(cr, cx, cy, 6, Palette::FruitRed); },
        [](cairo_t* cr, double cx, double cy) { Crate(cr, cx, cy, 12); },
        GlyphOf(Glyph::Check, 14, Palette::Parchment),
        [](cairo_t* cr, double cx, double cy) {
            StarPath(cr, cx, cy, 8, 3.5);
            FillOutlined(cr, Palette::FarmYellow);
        },
        [](cairo_t* cr, double cx, double cy) { Leaf(cr, cx, cy, 6.5); },
        [](cairo_t* cr, double cx, double cy) {
            cairo_rectangle(cr, cx - 7, cy - 2, 14, 9);
            FillOutlined(cr, Palette::FarmRed);
            // The roof starts at the wall's top edge and overhangs it by one pixel on either side.
            cairo_move_to(cr, cx - 8, cy - 2);
            cairo_line_to(cr, cx, cy - 8);
            cairo_line_to(cr, cx + 8, cy - 2);
            cairo_close_path(cr);
            FillOutlined(cr, Palette::Stone);
        },
        GlyphOf(Glyph::Plus, 12, Palette::Parchment),
        [](cairo_t* cr, double cx, double cy) {
            Coin(cr, cx, cy, 7);
            // The check is drawn after the coin and overlaps its lower right edge, which tells the
            // contracted price from the plain coin of the market price.
            DrawGlyph(cr, Glyph::Check, cx + 5, cy + 5, 8, Palette::FarmGreen);
        },
        [](cairo_t* cr, double cx, double cy) { Coin(cr, cx, cy, 7); },
    };
    for (const Draw& d : columns) {
        Picture& p = sheet.AddPattern();
        // The badge goes down first as the background. Centre 12.5 and radius 11.5 make it span 1
        // to 24 of the 26 pixels.
        Badge(p.cr, 12.5, 12.5, 11.5, Palette::UiBeige.Mix(Palette::Wood, 0.45), true);
        d(p.cr, 12.5, 12.5);
    }
    archive.AddImage(sheet);
}

void RowIcons(ArchiveWriter& archive)
{
    ImageSheet bio("icon_bioStar_14x14", 14, 14);
    for (const Rgb& colour : {Palette::Stone.Lighter(0.3), Palette::FarmGreen}) {
        Picture& p = bio.AddPattern();
        // The centre is half a pixel lower than the middle because a five-pointed star reaches
        // further up than down: with radius 6 the top tip is at y = 1 and the lower tips are near
        // 11.9.
        StarPath(p.cr, 6.5, 7, 6, 2.6);
        FillOutlined(p.cr, colour);
    }
    archive.AddImage(bio);

    ImageSheet stars("icon_soilQualityStars_70x14", 70, 14);
    for (int quality = 0; quality < 5; ++quality) {
        Picture& p = stars.AddPattern();
        for (int i = 0; i < 5; ++i) {
            StarPath(p.cr, 6.5 + 14 * i, 7, 6, 2.6);
            // Quality counts from 0 and pattern q shows q + 1 yellow stars: quality 2 colours
            // stars 0 to 2 and leaves two pale. No pattern is without a yellow star.
            FillOutlined(p.cr, i <= quality ? Palette::FarmYellow : Palette::Stone.Lighter(0.5).WithAlpha(0.6));
        }
    }
    archive.AddImage(stars);

    // Silo, warehouse, cold store, living animals.
    ImageSheet storages("icon_gui_Market_Storages_26x26", 26, 26);
    const std::vector<Draw> kinds = {
        [](cairo_t* cr, double cx, double cy) {
            cairo_rectangle(cr, cx - 5, cy - 4, 10, 12);
            FillOutlined(cr, Palette::Metal);
            // With y pointing down, the arc from pi to 2 pi is the upper half circle. Its radius
            // of 5 is half the body's width, so the dome meets both walls.
            cairo_arc(cr, cx, cy - 4, 5, M_PI, 2 * M_PI);
            FillOutlined(cr, Palette::Metal.Darker(0.15));
        },
        [](cairo_t* cr, double cx, double cy) {
            cairo_rectangle(cr, cx - 8, cy - 2, 16, 9);
            FillOutlined(cr, Palette::FarmRed);
            cairo_move_to(cr, cx - 9, cy - 2);
            cairo_line_to(cr, cx, cy - 8);
            cairo_line_to(cr, cx + 9, cy - 2);
            cairo_close_path(cr);
            FillOutlined(cr, Palette::Stone);
        },
        GlyphOf(Glyph::Snowflake, 16, Palette::WaterLight),
        GlyphOf(Glyph::Paw, 15, Palette::Wood),
    };
    for (const Draw& d : kinds) {
        Picture& p = storages.AddPattern();
        Badge(p.cr, 12.5, 12.5, 11.5, Palette::Parchment.Darker(0.08));
        d(p.cr, 12.5, 12.5);
    }
    archive.AddImage(storages);
}

// The rows' bars: a track 26 pixels high whose stripe lines up with the 16-pixel buttons, and
// a 10 x 26 positioner.
void RowBars(ArchiveWriter& archive)
{
    // The name gives the height first, whereas the constructor takes the width first: the pattern
    // is 200 wide and 26 high.
    ImageSheet track("scrollbar_bg_horizontal_26x200", 200, 26);
    for (int active = 0; active < 2; ++active) {
        Picture& p = track.AddPattern();
        // The stripe spans y 3.5 to 12.5, so its middle is at 8, half of a 16-pixel button's
        // height. The half-pixel edges let the 1-pixel outline fill whole pixels instead of
        // blurring over two.
        RoundedRectPath(p.cr, 0.5, 3.5, 199, 9, 4);
        FillVertical(p.cr, 3, 13, Palette::Wood.Darker(active ? 0.2 : 0.35), Palette::Wood.Darker(active ? 0.05 : 0.2));
        SetColour(p.cr, Palette::Wood.Darker(0.55));
        cairo_set_line_width(p.cr, 1);
        // Strokes the path built before the fill, so it relies on FillVertical leaving that path
        // in place.
        cairo_stroke(p.cr);
    }
    archive.AddImage(track);

    ImageSheet knob("scrollbar_pos_10x26", 10, 26);
    for (int active = 0; active < 2; ++active) {
        Picture& p = knob.AddPattern();
        ButtonFace(p.cr, 0, 5, 10, 16, active ? Palette::FarmYellow : Palette::UiBeige.Mix(Palette::Wood, 0.3), 3);
    }
    archive.AddImage(knob);
}

// Opens the archive once and passes the same writer by reference to each helper, so all market
// images end up in one archive. The helpers share no other state.
void MarketGui(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    Panel920(archive);
    Buttons(archive);
    ColumnIcons(archive);
    RowIcons(archive);
    RowBars(archive);
}

// Constructing this object during static initialisation registers the step; MarketGui is not
// called directly here.
StepRegistrar marketGui("art-market-gui", 21, MarketGui);

} // namespace

} // namespace quorvane::content
