// "MissionGUI.asvf": the farmers centre's panel, its helper person and the buttons of its main
// categories, sub-categories and advice. A sticky button held down shows its lit face.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::content {

namespace {

using Symbol = std::function<void(cairo_t* cr, double cx, double cy, double size, const Rgb& colour)>;

// The roof's base and the top of the walls meet at cy, so one fill paints both as a single
// silhouette in the ink colour.
void House(cairo_t* cr, double cx, double cy, double s, const Rgb& c)
{
    cairo_move_to(cr, cx - s * 0.45, cy);
    cairo_line_to(cr, cx, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.45, cy);
    cairo_close_path(cr);
    cairo_rectangle(cr, cx - s * 0.32, cy, s * 0.64, s * 0.4);
    SetColour(cr, c);
    cairo_fill(cr);
}

void RoadStrip(cairo_t* cr, double cx, double cy, double s, const Rgb& c)
{
    cairo_move_to(cr, cx - s * 0.18, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.18, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.42, cy + s * 0.45);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
    // The dashes keep their own colour instead of c, so they stay the same when the lit face
    // passes a different ink.
    SetColour(cr, Palette::Marking);
    // The dashes start 0.38 s above cy, 0.08 s above it and 0.22 s below it. The last ends at 0.38
    // s, inside the strip's end at 0.45 s.
    for (int i = 0; i < 3; ++i)
        cairo_rectangle(cr, cx - 1, cy - s * 0.38 + i * s * 0.3, 2, s * 0.16);
    cairo_fill(cr);
}

void Tractor(cairo_t* cr, double cx, double cy, double s, const Rgb& c)
{
    SetColour(cr, c);
    cairo_rectangle(cr, cx - s * 0.4, cy - s * 0.15, s * 0.55, s * 0.25);
    cairo_rectangle(cr, cx - s * 0.2, cy - s * 0.42, s * 0.28, s * 0.28);
    cairo_fill(cr);
    // The wheels differ in size but share a ground line: 0.2 + 0.2 puts the big one's foot at 0.4
    // s below cy, 0.25 + 0.14 the small one's at 0.39 s.
    cairo_arc(cr, cx - s * 0.22, cy + s * 0.2, s * 0.2, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.28, cy + s * 0.25, s * 0.14, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Person(cairo_t* cr, double cx, double cy, double s, const Rgb& c)
{
    SetColour(cr, c);
    cairo_arc(cr, cx, cy - s * 0.25, s * 0.18, 0, 2 * M_PI);
    cairo_fill(cr);
    // Angles from pi to two pi give the upper half circle, as y grows downwards; the fill closes
    // it with a straight lower edge. The shoulders peak at 0.06 s below cy and the head ends 0.07
    // s above it, which leaves a gap for the neck.
    cairo_arc(cr, cx, cy + s * 0.4, s * 0.34, M_PI, 2 * M_PI);
    cairo_fill(cr);
}

void Sack(cairo_t* cr, double cx, double cy, double s, const Rgb& c)
{
    RoundedRectPath(cr, cx - s * 0.3, cy - s * 0.28, s * 0.6, s * 0.7, s * 0.15);
    SetColour(cr, c);
    cairo_fill(cr);
    cairo_move_to(cr, cx - s * 0.14, cy - s * 0.28);
    cairo_line_to(cr, cx, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.14, cy - s * 0.28);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Binds the glyph by value, so the symbol stays valid after this call returns and fits the same
// signature as the hand-drawn ones.
Symbol GlyphSymbol(Glyph glyph)
{
    return [glyph](cairo_t* cr, double cx, double cy, double s, const Rgb& c) { DrawGlyph(cr, glyph, cx, cy, s, c); };
}

// The four patterns of a sticky button: normal, hover, held down (lit) and disabled.
std::vector<Picture> StickyButton(int size, const Rgb& plate, const Symbol& symbol, int marks)
{
    std::vector<Picture> states;
    // Draws one state from its plate colour, ink and opacity; the symbol and the dots share the
    // ink.
    auto face = [&](const Rgb& fill, const Rgb& ink, double alpha) {
        Picture p(size, size);
        // The whole face is drawn into a group and painted back once. With an alpha below 1 it
        // then fades as one picture, and the plate does not show through the symbol.
        cairo_push_group(p.cr);
        ButtonFace(p.cr, 0, 0, size, size, fill, 6);
        symbol(p.cr, size / 2.0 - 0.5, size / 2.0 - 1.5 - (marks > 0 ? 2 : 0), size * 0.58, ink);
        // Sub-kinds of one group tell themselves apart by a row of dots.
        SetColour(p.cr, ink);
        // The row is centred on the button: three marks at size 30 sit at x 10, 15 and 20. The
        // arcs share one path, but the lines joining them run along one height and back, so they
        // fill nothing.
        for (int i = 0; i < marks; ++i)
            cairo_arc(p.cr, size / 2.0 - (marks - 1) * 2.5 + i * 5, size - 6.5, 1.6, 0, 2 * M_PI);
        cairo_fill(p.cr);
        cairo_pop_group_to_source(p.cr);
        cairo_paint_with_alpha(p.cr, alpha);
        return p;
    };
    states.push_back(face(plate, Palette::Parchment, 1.0));
    states.push_back(face(plate.Lighter(0.15), Palette::Parchment, 1.0));
    // The lit face turns yellow for each category, so the ink takes the darkened plate colour and
    // still tells the group.
    states.push_back(face(Palette::FarmYellow, plate.Darker(0.35), 1.0));
    // The disabled face leaves the plate colour out and is grey for all groups.
    states.push_back(face(Palette::Stone, Palette::Parchment.Darker(0.1), 0.6));
    return states;
}

struct tCategoryArt {
    Rgb plate;
    Symbol symbol;
};

// By main category, roads to farm workers.
std::vector<tCategoryArt> CategoryArt()
{
    // The position in this list is the category number. CategoryButtons walks it for the main
    // sheet and indexes it for the sub-categories, so a new order here changes both.
    return {{Palette::Stone.Darker(0.2), RoadStrip},
            {Palette::FarmGreen, GlyphSymbol(Glyph::Wheat)},
            {Palette::Wood, Sack},
            {Palette::Water, GlyphSymbol(Glyph::Drop)},
            {Palette::FruitOrange.Darker(0.1), GlyphSymbol(Glyph::Paw)},
            {Palette::FarmRed, House},
            {Palette::FarmBlue, Tractor},
            {Palette::FruitPurple, Person}};
}

void CategoryButtons(ArchiveWriter& archive)
{
    const std::vector<tCategoryArt> art = CategoryArt();
    ImageSheet main("button_gui_FarmersCenterMainCategory_30x30", 30, 30);
    for (const tCategoryArt& a : art)
        main.AddPatterns(StickyButton(30, a.plate, a.symbol, 0));
    archive.AddImage(main);

    // Sub-category 0 is "all"; then the kinds of each group in their order, numbered by dots.
    struct tGroup {
        int category;
        int count;
    };
    // The order of these rows numbers the sub-categories: category 5 takes 1 to 5, category 1
    // takes 6 to 15, category 4 takes 16 to 18, and so on up to 28. Changing a count shifts all
    // later rows.
    const tGroup groups[] = {{5, 5}, {1, 10}, {4, 3}, {6, 6}, {2, 2}, {3, 2}};
    ImageSheet sub("button_gui_FarmersCenterSubCategory_30x30", 30, 30);
    sub.AddPatterns(StickyButton(30, Palette::UiBlue, GlyphSymbol(Glyph::Plus), 0));
    for (const tGroup& g : groups) {
        for (int k = 0; k < g.count; ++k)
            sub.AddPatterns(StickyButton(30, art[static_cast<std::size_t>(g.category)].plate,
                                         art[static_cast<std::size_t>(g.category)].symbol, k + 1));
    }
    archive.AddImage(sub);

    // The helper's button goes through ButtonStates from a single face, as it has no lit state to
    // hold.
    ImageSheet helper("button_gui_FarmersCenterGetHelper_30x30", 30, 30);
    Picture face(30, 30);
    ButtonFace(face.cr, 0, 0, 30, 30, Palette::FarmGreen, 6);
    DrawGlyph(face.cr, Glyph::Question, 14.5, 14.5, 18, Palette::Parchment);
    helper.AddPatterns(ButtonStates(face));
    archive.AddImage(helper);
}

// The panel: 1087 x 748, its scroll bar along the right edge from y 157 down to the bottom.
void ShopPanel(ArchiveWriter& archive)
{
    constexpr int kWidth = 1087, kHeight = 748;
    ImageSheet sheet("gui_panel_FarmersCenter", kWidth, kHeight);
    Picture& p = sheet.AddPattern();
    Panel(p.cr, 0, 0, kWidth, kHeight, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true, 30, 0});
    // The category rows and the card area sit in recessed fields.
    const Rgb recess = Palette::Parchment.Darker(0.07);
    RoundedRectPath(p.cr, 12, 34, 930, 82, 6);
    SetColour(p.cr, recess);
    cairo_fill(p.cr);
    // This field ends at x 1052, which leaves 35 pixels on the right for the scroll bar.
    RoundedRectPath(p.cr, 12, 150, 1040, 592, 6);
    SetColour(p.cr, recess);
    cairo_fill(p.cr);
    // The half-pixel inset centres the one-pixel line on whole pixels, so it stays sharp.
    RoundedRectPath(p.cr, 12.5, 150.5, 1039, 591, 6);
    SetColour(p.cr, Palette::Wood.Mix(Palette::Parchment, 0.6));
    cairo_set_line_width(p.cr, 1);
    cairo_stroke(p.cr);
    archive.AddImage(sheet);
}

// Both parts write to the one archive opened here, under different sheet names.
void FarmersCentre(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    ShopPanel(archive);
    CategoryButtons(archive);
}

StepRegistrar farmersCentre("art-farmers-centre", 21, FarmersCentre);

} // namespace

} // namespace quorvane::content
