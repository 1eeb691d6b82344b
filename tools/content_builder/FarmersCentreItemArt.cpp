// "MissionGUI.asvf": the farmers centre's item cards: the card's panel, the advice icon, the
// signs of the property lines and the card's action buttons.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace quorvane::content {

namespace {

using Sign = std::function<void(cairo_t* cr, double cx, double cy, const Rgb& ink)>;

// Ten corners, 36 degrees apart, alternate between the outer radius and 0.42 of it, starting
// straight up. With an outer radius of 8 the notches lie at 3.36.
void Star(cairo_t* cr, double cx, double cy, double outer, const Rgb& fill)
{
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : outer * 0.42;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    FillOutlined(cr, fill);
}

// The ink is left unnamed because the coin has its own colours; the parameter stays so that the
// function fits Sign.
void Coin(cairo_t* cr, double cx, double cy, const Rgb&)
{
    cairo_arc(cr, cx, cy, 6.5, 0, 2 * M_PI);
    FillOutlined(cr, Palette::FarmYellow);
    cairo_arc(cr, cx, cy, 3.5, 0, 2 * M_PI);
    SetColour(cr, Palette::FarmYellow.Darker(0.3));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void Tag(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    cairo_move_to(cr, cx - 7, cy - 4);
    cairo_line_to(cr, cx + 3, cy - 4);
    cairo_line_to(cr, cx + 7, cy);
    cairo_line_to(cr, cx + 3, cy + 4);
    cairo_line_to(cr, cx - 7, cy + 4);
    cairo_close_path(cr);
    FillOutlined(cr, ink);
}

void Gauge(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    // An arc draws a line to its start from any current point, and a stroke would show that line,
    // so the path is emptied first.
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + 3, 7, M_PI, 2 * M_PI);
    SetColour(cr, ink);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The needle is about 7.1 long, so its tip just reaches the dial's radius of 7. It reuses the
    // colour and line width set for the dial.
    cairo_move_to(cr, cx, cy + 3);
    cairo_line_to(cr, cx + 4.5, cy - 2.5);
    cairo_stroke(cr);
}

void Wrench(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    SetColour(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx - 5, cy + 5);
    cairo_line_to(cr, cx + 2, cy - 2);
    cairo_stroke(cr);
    // The head's circle reaches over the end of the shaft, which lies about 2.1 from its centre,
    // so the two join without a gap.
    cairo_arc(cr, cx + 3.5, cy - 3.5, 3.5, 0, 2 * M_PI);
    cairo_fill(cr);
}

void Garage(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    cairo_move_to(cr, cx - 7, cy - 1);
    cairo_line_to(cr, cx, cy - 7);
    cairo_line_to(cr, cx + 7, cy - 1);
    cairo_line_to(cr, cx + 7, cy + 7);
    cairo_line_to(cr, cx - 7, cy + 7);
    cairo_close_path(cr);
    FillOutlined(cr, ink);
    // The door stands on the wall's lower edge at cy + 7 and leaves three pixels of wall on either
    // side. Its shade comes from the ink, so it follows any colour passed in.
    cairo_rectangle(cr, cx - 4, cy + 1, 8, 6);
    SetColour(cr, ink.Darker(0.45));
    cairo_fill(cr);
}

// Furrows, seeds or drops over a strip of soil: the field work of a machine.
void Work(cairo_t* cr, double cx, double cy, int kind)
{
    // The soil fills cy + 2 to cy + 7 for each kind of work; the switch then draws the kind's own
    // symbol above it.
    cairo_rectangle(cr, cx - 8, cy + 2, 16, 5);
    FillOutlined(cr, Palette::Ploughed);
    SetColour(cr, Palette::Furrow);
    for (int i = 0; i < 3; ++i)
        cairo_rectangle(cr, cx - 6 + i * 5, cy + 3, 2, 3);
    cairo_fill(cr);
    switch (kind) {
    case 0: // plough: a share above the furrows
        cairo_move_to(cr, cx - 6, cy - 1);
        cairo_line_to(cr, cx + 6, cy - 7);
        cairo_line_to(cr, cx + 3, cy - 1);
        cairo_close_path(cr);
        FillOutlined(cr, Palette::Metal);
        break;
    case 1: // fertilize: a sack
        RoundedRectPath(cr, cx - 4, cy - 7, 8, 8, 2);
        FillOutlined(cr, Palette::Wood.Lighter(0.2));
        break;
    case 2: // sow: seeds falling
        // Each seed is filled and outlined before the next begins. Gathered in one path, the arcs
        // would be joined by lines that the outline would show. The middle seed sits three pixels
        // higher, since i % 2 is 1 for it alone.
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, cx - 4 + i * 4, cy - 3 - (i % 2) * 3, 1.6, 0, 2 * M_PI);
            FillOutlined(cr, Palette::CropGold);
        }
        break;
    case 3: // spray: drops
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, cx - 5 + i * 5, cy - 3, 1.8, 0, 2 * M_PI);
            FillOutlined(cr, Palette::WaterLight);
        }
        break;
    // Any kind other than 0 to 3 ends here; PropertySigns passes 4.
    default: // harvest: ripe ears
        DrawGlyph(cr, Glyph::Wheat, cx, cy - 3, 11, Palette::CropGold);
        break;
    }
}

void Clock(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    cairo_arc(cr, cx, cy, 7, 0, 2 * M_PI);
    FillOutlined(cr, Palette::Parchment);
    SetColour(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - 5);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + 3.5, cy + 1);
    cairo_stroke(cr);
}

// Six corners trace both bulbs in one outline, with a neck two pixels wide at cy. The sand is a
// triangle low in the bottom bulb: at cy + 6 it is 4 wide to each side, where the glass has about
// 5.3.
void Hourglass(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    cairo_move_to(cr, cx - 6, cy - 7);
    cairo_line_to(cr, cx + 6, cy - 7);
    cairo_line_to(cr, cx + 1, cy);
    cairo_line_to(cr, cx + 6, cy + 7);
    cairo_line_to(cr, cx - 6, cy + 7);
    cairo_line_to(cr, cx - 1, cy);
    cairo_close_path(cr);
    FillOutlined(cr, ink);
    cairo_move_to(cr, cx - 4, cy + 6);
    cairo_line_to(cr, cx + 4, cy + 6);
    cairo_line_to(cr, cx, cy + 2);
    cairo_close_path(cr);
    SetColour(cr, Palette::CropGold);
    cairo_fill(cr);
}

void Heart(cairo_t* cr, double cx, double cy, const Rgb&)
{
    // The path runs from the lower tip up the left side to the notch at cy - 3 and down the right
    // side again. The control points mirror each other about cx, so a change to one side needs the
    // same on the other.
    cairo_move_to(cr, cx, cy + 6);
    cairo_curve_to(cr, cx - 9, cy, cx - 5, cy - 8, cx, cy - 3);
    cairo_curve_to(cr, cx + 5, cy - 8, cx + 9, cy, cx, cy + 6);
    FillOutlined(cr, Palette::FruitRed);
}

void Scale(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    SetColour(cr, ink);
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, cx, cy - 7);
    cairo_line_to(cr, cx, cy + 6);
    cairo_move_to(cr, cx - 7, cy - 4);
    cairo_line_to(cr, cx + 7, cy - 4);
    cairo_move_to(cr, cx - 4, cy + 6);
    cairo_line_to(cr, cx + 4, cy + 6);
    cairo_stroke(cr);
    // The pans are lower half circles in one path. The line between them and the closing line both
    // run along cy + 1, so nothing is filled between the pans; at unequal heights a sliver would
    // appear there.
    cairo_arc(cr, cx - 6, cy + 1, 3, 0, M_PI);
    cairo_arc(cr, cx + 6, cy + 1, 3, 0, M_PI);
    cairo_fill(cr);
}

void Bottle(cairo_t* cr, double cx, double cy, const Rgb&)
{
    RoundedRectPath(cr, cx - 4, cy - 2, 8, 10, 2);
    FillOutlined(cr, Palette::Snow);
    cairo_rectangle(cr, cx - 2, cy - 7, 4, 5);
    FillOutlined(cr, Palette::Snow);
}

// The second curve ends where the top edge began, so the outline closes without an extra line.
// Both sides meet in the point at cy + 8.
void Shield(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    cairo_move_to(cr, cx - 7, cy - 6);
    cairo_line_to(cr, cx + 7, cy - 6);
    cairo_curve_to(cr, cx + 7, cy + 2, cx + 3, cy + 6, cx, cy + 8);
    cairo_curve_to(cr, cx - 3, cy + 6, cx - 7, cy + 2, cx - 7, cy - 6);
    FillOutlined(cr, ink);
}

void Moon(cairo_t* cr, double cx, double cy, const Rgb&)
{
    // The outer arc runs round the left and leaves 1.2 radians open on the right. The second arc
    // runs backwards along the left side of a smaller circle four pixels further right, which cuts
    // the hollow of the crescent.
    cairo_arc(cr, cx, cy, 7, 0.6, 2 * M_PI - 0.6);
    cairo_arc_negative(cr, cx + 4, cy - 1, 5.5, 2 * M_PI - 1.2, 1.2);
    cairo_close_path(cr);
    FillOutlined(cr, Palette::FarmYellow.Lighter(0.3));
}

void Calendar(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    cairo_rectangle(cr, cx - 7, cy - 6, 14, 13);
    FillOutlined(cr, Palette::Parchment);
    cairo_rectangle(cr, cx - 7, cy - 6, 14, 4);
    SetColour(cr, ink);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i)
        cairo_rectangle(cr, cx - 5 + i * 4, cy + 1, 2, 2);
    cairo_fill(cr);
}

void Sprout(cairo_t* cr, double cx, double cy, const Rgb&)
{
    SetColour(cr, Palette::CropGreen.Darker(0.3));
    cairo_set_line_width(cr, 1.6);
    cairo_move_to(cr, cx, cy + 7);
    cairo_line_to(cr, cx, cy - 2);
    cairo_stroke(cr);
    // Each leaf is a unit circle stretched to 4.5 by 2.5. The scale is undone before the outline
    // is drawn, or the line would be stretched with it; the path itself survives the restore, as
    // cairo keeps it apart from the saved state.
    cairo_save(cr);
    cairo_translate(cr, cx - 4, cy - 3);
    cairo_scale(cr, 4.5, 2.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillOutlined(cr, Palette::CropGreen);
    cairo_save(cr);
    cairo_translate(cr, cx + 4, cy - 5);
    cairo_scale(cr, 4.5, 2.5);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    FillOutlined(cr, Palette::CropGreen);
}

void Hands(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    // A cog and a glove: machine or hand work.
    for (int i = 0; i < 8; ++i) {
        // Eight square teeth stand 45 degrees apart on a radius of 5.5; taking off 1.2, half their
        // side, centres each on its spot. The disc of radius 4.5 drawn afterwards covers their
        // inner parts.
        const double a = i * M_PI / 4;
        cairo_rectangle(cr, cx - 3 + 5.5 * std::cos(a) - 1.2, cy - 1 + 5.5 * std::sin(a) - 1.2, 2.4, 2.4);
    }
    SetColour(cr, ink);
    cairo_fill(cr);
    cairo_arc(cr, cx - 3, cy - 1, 4.5, 0, 2 * M_PI);
    FillOutlined(cr, ink);
    RoundedRectPath(cr, cx + 2, cy, 6, 7, 2);
    FillOutlined(cr, Palette::UiBeige);
}

void Box(cairo_t* cr, double cx, double cy, const Rgb&)
{
    cairo_rectangle(cr, cx - 7, cy - 5, 14, 11);
    FillOutlined(cr, Palette::Wood.Lighter(0.25));
    SetColour(cr, Palette::Wood.Darker(0.2));
    cairo_rectangle(cr, cx - 7, cy - 1, 14, 1.5);
    cairo_fill(cr);
}

void Bowl(cairo_t* cr, double cx, double cy, const Rgb&)
{
    cairo_arc(cr, cx, cy - 1, 7, 0, M_PI);
    // A fill closes the half circle by itself, but an outline does not, so the rim has to be added
    // to the path.
    cairo_close_path(cr);
    FillOutlined(cr, Palette::Wood.Lighter(0.2));
    // The grains come after the bowl and reach down to cy - 0.2, so they overlap its rim at cy -
    // 1.
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, cx - 3 + i * 3, cy - 2, 1.8, 0, 2 * M_PI);
        FillOutlined(cr, Palette::CropGold);
    }
}

void Factory(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    // The outline climbs over two sloping roof teeth and then the chimney, which rises to cy - 8
    // between cx + 2 and cx + 6.
    cairo_move_to(cr, cx - 8, cy + 7);
    cairo_line_to(cr, cx - 8, cy - 1);
    cairo_line_to(cr, cx - 3, cy - 4);
    cairo_line_to(cr, cx - 3, cy - 1);
    cairo_line_to(cr, cx + 2, cy - 4);
    cairo_line_to(cr, cx + 2, cy - 8);
    cairo_line_to(cr, cx + 6, cy - 8);
    cairo_line_to(cr, cx + 6, cy + 7);
    cairo_close_path(cr);
    FillOutlined(cr, ink);
}

void Stack(cairo_t* cr, double cx, double cy, const Rgb& ink)
{
    // The layers go from the bottom up, each 0.1 lighter than the one below. A step of five with a
    // height of four leaves a one-pixel gap between them.
    for (int i = 0; i < 3; ++i) {
        cairo_rectangle(cr, cx - 7, cy + 3 - i * 5, 14, 4);
        FillOutlined(cr, ink.Lighter(0.1 * i));
    }
}

void Plus(cairo_t* cr, double cx, double cy, const Rgb&)
{
    DrawGlyph(cr, Glyph::Plus, cx, cy, 14, Palette::CropGreen);
}

// By property, in the order of their ordinals: a sign on a plate of the property's group.
void PropertySigns(ArchiveWriter& archive)
{
    // One plate colour for each group of properties. It also tells apart signs that share a
    // drawing, such as Sprout, which appears on both an animal and a plant plate.
    const Rgb money = Palette::Wood, kind = Palette::UiBlue, field = Palette::FarmGreen.Darker(0.1),
              animal = Palette::FruitOrange.Darker(0.15), plant = Palette::CropGreen.Darker(0.25),
              building = Palette::FarmRed.Darker(0.1), time = Palette::FruitPurple;
    // Turns a kind of field work into a Sign. The number is copied into the inner function, which
    // outlives this call inside the list.
    auto work = [](int k) { return [k](cairo_t* cr, double cx, double cy, const Rgb&) { Work(cr, cx, cy, k); }; };
    // The position in this list is the property's ordinal, so an entry must go in at its ordinal
    // and not at a convenient place. Entry 0 has a sign that draws nothing, which leaves a bare
    // plate and keeps the later ones in step: the coin is 1, the plough 7 and the hourglass 30.
    const std::vector<std::pair<Rgb, Sign>> signs = {
        {Palette::Stone, [](cairo_t*, double, double, const Rgb&) {}},
        {money, Coin},
        {money, [](cairo_t* cr, double cx, double cy, const Rgb&) { Star(cr, cx, cy, 8, Palette::FarmYellow); }},
        {kind, Tag},
        {kind, Gauge},
        {money, Wrench},
        {kind, Garage},
        {field, work(0)},
        {field, work(1)},
        {field, work(2)},
        {field, work(3)},
        {field, work(4)},
        {animal, Sprout},
        {animal, Heart},
        {animal, [](cairo_t* cr, double cx, double cy,
                    const Rgb&) { DrawGlyph(cr, Glyph::Fence, cx, cy, 15, Palette::Wood.Lighter(0.3)); }},
        {animal, Scale},
        {animal, Bottle},
        {plant, Plus},
        {plant, Shield},
        {plant,
         [](cairo_t* cr, double cx, double cy, const Rgb&) {
             Star(cr, cx - 4, cy + 2, 5, Palette::FarmYellow);
             Star(cr, cx + 4, cy - 2, 5, Palette::FarmYellow);
         }},
        {time, Moon},
        {time, Calendar},
        {time, Clock},
        {plant, [](cairo_t* cr, double cx, double cy,
                   const Rgb&) { DrawGlyph(cr, Glyph::Wheat, cx, cy, 15, Palette::CropGold); }},
        {plant, Sprout},
        {kind, Hands},
        {building, Box},
        {animal, Bowl},
        {building, Factory},
        {building, Stack},
        {building, Hourglass},
    };
    ImageSheet sheet("icon_gui_FarmersMarket_ItemProperties_26x26", 26, 26);
    for (const auto& [plate, sign] : signs) {
        Picture& p = sheet.AddPattern();
        // The plate goes down first, as the sign is painted over it. Signs use fixed pixel offsets
        // and do not scale: a corner of the soil strip at (-8, 7) lies about 10.6 from the centre,
        // inside the plate's radius of 11.5.
        Badge(p.cr, 12.5, 12.5, 11.5, plate, true);
        sign(p.cr, 12.5, 12.5, Palette::Parchment);
    }
    archive.AddImage(sheet);
}

// Less, moderately, mostly recommended: a thumb of one, two or three bars on a plate.
void AdviceIcon(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_preferredItem_20x20", 20, 20);
    const Rgb plates[] = {Palette::FarmRed, Palette::FarmYellow.Darker(0.1), Palette::FarmGreen};
    for (int advice = 0; advice < 3; ++advice) {
        Picture& p = sheet.AddPattern();
        Badge(p.cr, 9.5, 9.5, 9, plates[advice]);
        SetColour(p.cr, Palette::Parchment);
        // Advice 0 draws one bar and advice 2 draws three. Each bar starts three pixels higher and
        // is three taller than the one before, with heights of 2.5, 5.5 and 8.5, so all stand on y
        // 15.5.
        for (int bar = 0; bar <= advice; ++bar)
            cairo_rectangle(p.cr, 4.5 + bar * 4, 13 - bar * 3, 3, 2.5 + bar * 3);
        cairo_fill(p.cr);
    }
    archive.AddImage(sheet);
}

// The card: a recessed field of parchment, the picture's frame and the buttons' corner.
void CardPanel(ArchiveWriter& archive)
{
    constexpr int kWidth = 520, kHeight = 290;
    ImageSheet sheet("gui_panel_FarmersCenterItemHolder", kWidth, kHeight);
    Picture& p = sheet.AddPattern();
    RoundedRectPath(p.cr, 1.5, 1.5, kWidth - 3, kHeight - 3, 8);
    SetColour(p.cr, Palette::Parchment.Lighter(0.3));
    // The path is kept for the border; a plain fill would clear it and the stroke would draw
    // nothing.
    cairo_fill_preserve(p.cr);
    SetColour(p.cr, Palette::Wood.Mix(Palette::Parchment, 0.4));
    cairo_set_line_width(p.cr, 2);
    cairo_stroke(p.cr);
    // The name's band.
    RoundedRectPath(p.cr, 8, 2.5, kWidth - 16, 22, 5);
    SetColour(p.cr, Palette::Wood.Mix(Palette::Parchment, 0.75));
    cairo_fill(p.cr);
    // The picture's frame and the buttons' field below it.
    RoundedRectPath(p.cr, 12.5, 26.5, 135, 135, 5);
    SetColour(p.cr, Palette::Parchment.Darker(0.08));
    cairo_fill_preserve(p.cr);
    SetColour(p.cr, Palette::Wood.Mix(Palette::Parchment, 0.55));
    cairo_set_line_width(p.cr, 1);
    cairo_stroke(p.cr);
    // This field starts five pixels below the frame, which ends at y 161.5, and has the same
    // width. Its 135 by 108 pixels have room for two rows of two action buttons of 48 pixels.
    RoundedRectPath(p.cr, 12.5, 166.5, 135, 108, 5);
    SetColour(p.cr, Palette::Parchment.Darker(0.05));
    cairo_fill(p.cr);
    // A rule between the property lines and what lies below them.
    SetColour(p.cr, Palette::Wood.Mix(Palette::Parchment, 0.7));
    // The rule runs from x 160, clear of the picture's column, to x 508, which is 12 pixels short
    // of the card's edge.
    cairo_rectangle(p.cr, 160, 130, kWidth - 172, 1);
    cairo_fill(p.cr);
    archive.AddImage(sheet);
}

// The symbol draws straight onto the finished plate in the button's own pixels, with no centre or
// size passed in, so its coordinates hold for 48 by 48 alone. ButtonStates then makes the states
// from this one face.
std::vector<Picture> ActionButton(const Rgb& plate, const std::function<void(cairo_t*)>& symbol)
{
    Picture face(48, 48);
    ButtonFace(face.cr, 0, 0, 48, 48, plate, 8);
    symbol(face.cr);
    return ButtonStates(face);
}

// Use, buy, rent and sell, four patterns each.
void ActionButtons(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_FarmersCenterForItems_48x48", 48, 48);
    // The order of these calls sets the order of the patterns in the sheet: with four to a button,
    // use starts at 0, buy at 4, rent at 8 and sell at 12.
    sheet.AddPatterns(ActionButton(Palette::UiBlue, [](cairo_t* cr) {
        // Use: the key of one's own machine.
        cairo_arc(cr, 17, 23.5, 7, 0, 2 * M_PI);
        // Both circles turn the same way, so the winding rule would fill the key's eye. Even-odd
        // leaves the inner one open; the rule is read when the path is filled, so it may be set
        // between the arcs.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_arc(cr, 17, 23.5, 3, 0, 2 * M_PI);
        FillOutlined(cr, Palette::FarmYellow);
        // The rule stays on the context until it is changed, so the default is put back for the
        // shaft and the bits.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_rectangle(cr, 23, 22, 14, 4);
        cairo_rectangle(cr, 31, 26, 3, 5);
        cairo_rectangle(cr, 35, 26, 2, 4);
        FillOutlined(cr, Palette::FarmYellow);
    }));
    sheet.AddPatterns(ActionButton(Palette::FarmGreen, [](cairo_t* cr) {
        // Buy: a cart.
        SetColour(cr, Palette::Parchment);
        cairo_set_line_width(cr, 2.5);
        // One open line makes the handle, the post, the floor and the front, then comes back along
        // the top to (15.5, 18), where it meets the post again.
        cairo_move_to(cr, 9, 13);
        cairo_line_to(cr, 14, 13);
        cairo_line_to(cr, 18, 30);
        cairo_line_to(cr, 36, 30);
        cairo_line_to(cr, 39, 18);
        cairo_line_to(cr, 15.5, 18);
        cairo_stroke(cr);
        cairo_arc(cr, 20, 35.5, 2.8, 0, 2 * M_PI);
        cairo_arc(cr, 33, 35.5, 2.8, 0, 2 * M_PI);
        cairo_fill(cr);
    }));
    sheet.AddPatterns(ActionButton(Palette::FruitOrange.Darker(0.15), [](cairo_t* cr) {
        // Rent: a clock over a coin.
        cairo_arc(cr, 30, 30, 8, 0, 2 * M_PI);
        FillOutlined(cr, Palette::FarmYellow);
        // Drawn after the coin, the clock covers part of it: the centres lie about 15.6 apart,
        // less than the two radii of 10 and 8 together.
        cairo_arc(cr, 19, 19, 10, 0, 2 * M_PI);
        FillOutlined(cr, Palette::Parchment);
        SetColour(cr, Palette::Wood.Darker(0.2));
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 19, 19);
        cairo_line_to(cr, 19, 12);
        cairo_move_to(cr, 19, 19);
        cairo_line_to(cr, 24, 21);
        cairo_stroke(cr);
    }));
    sheet.AddPatterns(ActionButton(Palette::FarmRed, [](cairo_t* cr) {
        // Sell: a coin going out.
        cairo_arc(cr, 19, 26, 9, 0, 2 * M_PI);
        FillOutlined(cr, Palette::FarmYellow);
        DrawGlyph(cr, Glyph::ArrowRight, 34, 19, 16, Palette::Parchment);
    }));
    archive.AddImage(sheet);
}

// The lock of an entry still to be unlocked, which the player opens for stars.
void UnlockButton(ArchiveWriter& archive)
{
    Picture face(80, 80);
    cairo_t* cr = face.cr;
    cairo_arc(cr, 39.5, 39.5, 37, 0, 2 * M_PI);
    // The disc is partly transparent, so the card beneath still shows through it.
    SetColour(cr, Palette::UiDark.WithAlpha(0.55));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 39.5, 32, 11, M_PI, 2 * M_PI);
    SetColour(cr, Palette::Metal.Lighter(0.2));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The legs carry on from the ends of the bow, at 39.5 less and plus 11, down to y 38. The body
    // starts at y 37 and is drawn later, so it hides their ends.
    cairo_move_to(cr, 28.5, 32);
    cairo_line_to(cr, 28.5, 38);
    cairo_move_to(cr, 50.5, 32);
    cairo_line_to(cr, 50.5, 38);
    cairo_stroke(cr);
    RoundedRectPath(cr, 22, 37, 35, 26, 4);
    FillOutlined(cr, Palette::FarmYellow);
    // The star sits at the middle of the body, which spans y 37 to 63.
    Star(cr, 39.5, 50, 8, Palette::Parchment);
    ImageSheet sheet("button_gui_FarmersCenterItemUnlock_80x80", 80, 80);
    sheet.AddPatterns(ButtonStates(face));
    archive.AddImage(sheet);
}

// The step of the panel and category buttons names the same archive path, so the sheet names must
// stay distinct across the two.
void FarmersCentreItems(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    CardPanel(archive);
    AdviceIcon(archive);
    PropertySigns(archive);
    ActionButtons(archive);
    UnlockButton(archive);
}

// Being a global object, this is built as the program starts up and hands over the step's name,
// number and function; nothing here calls the function directly.
StepRegistrar farmersCentreItems("art-farmers-centre-items", 21, FarmersCentreItems);

} // namespace

} // namespace quorvane::content
