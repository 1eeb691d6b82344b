// "MissionGUI.asvf": the weather forecast window's panel, its four service toggles and its
// icons: the column heads, the accuracy marks, the weather types and the months.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>

namespace quorvane::content {

namespace {

constexpr double kPi = 3.14159265358979;

void Circle(cairo_t* cr, double x, double y, double r)
{
    // Starting a sub-path keeps cairo_arc from drawing a straight line from the current point to
    // the arc's start, which would tie the circles of a cloud together.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// Eight rays, 45 degrees apart, run from 1.5 to 4 beyond the disc, so a sun needs r + 4 around its
// centre plus 0.8 for the round line ends: with r 5.5 at 12.5 it reaches 22.8 in a picture 26
// wide.
void Sun(cairo_t* cr, double cx, double cy, double r)
{
    for (int i = 0; i < 8; ++i) {
        const double a = i * kPi / 4;
        cairo_move_to(cr, cx + (r + 1.5) * std::cos(a), cy + (r + 1.5) * std::sin(a));
        cairo_line_to(cr, cx + (r + 4) * std::cos(a), cy + (r + 4) * std::sin(a));
    }
    SetColour(cr, Palette::FruitOrange);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Circle(cr, cx, cy, r);
    FillOutlined(cr, Palette::FarmYellow, 0.4);
}

// Three circles and a rectangle share one path, scaled by k around the centre: it spans 8 * k to
// each side, 6.3 * k up and 4.5 * k down. The rectangle ends level with the outer circles and
// fills the gap between them at the foot.
void Cloud(cairo_t* cr, double cx, double cy, double k, const Rgb& colour)
{
    Circle(cr, cx - 4.5 * k, cy + 1 * k, 3.5 * k);
    Circle(cr, cx, cy - 1.5 * k, 4.8 * k);
    Circle(cr, cx + 4.5 * k, cy + 1 * k, 3.5 * k);
    cairo_rectangle(cr, cx - 4.5 * k, cy + 0.5 * k, 9 * k, 4 * k);
    // The pieces overlap, and under the even-odd rule overlaps could come out as holes.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    FillOutlined(cr, colour, 0.35);
}

void Drops(cairo_t* cr, double cx, double cy, int count)
{
    SetColour(cr, Palette::Water);
    cairo_set_line_width(cr, 1.6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        // Centres the row on cx: three drops stand at -5, 0 and 5 from it, four at -7.5, -2.5, 2.5
        // and 7.5.
        const double x = cx - (count - 1) * 2.5 + i * 5;
        cairo_move_to(cr, x + 1, cy);
        cairo_line_to(cr, x - 1, cy + 4);
    }
    cairo_stroke(cr);
}

// A thermometer whose bulb and column take the colour of the reading.
void Thermometer(cairo_t* cr, double cx, double cy, const Rgb& colour, double level)
{
    RoundedRectPath(cr, cx - 2.5, cy - 10, 5, 15, 2.5);
    FillOutlined(cr, Palette::Parchment, 0.5);
    Circle(cr, cx, cy + 6, 4);
    FillOutlined(cr, colour, 0.35);
    // The column stands on a fixed foot at cy + 4, inside the bulb whose top is at cy + 2, so no
    // gap shows, and it grows upwards with level. The tube starts at cy - 10, so a level above 14
    // would stick out of it.
    cairo_rectangle(cr, cx - 1, cy + 4 - level, 2, level);
    SetColour(cr, colour);
    cairo_fill(cr);
}

// The weather types by their ordinal: sunny, partly cloudy, cloudy, rain, heavy rain, storm,
// snow.
void WeatherType(cairo_t* cr, int type)
{
    const double c = 12.5;
    switch (type) {
    case 0: Sun(cr, c, c, 5.5); break;
    case 1:
        Sun(cr, c - 3, c - 3, 4.5);
        Cloud(cr, c + 2, c + 3, 0.9, Palette::Snow);
        break;
    case 2:
        Cloud(cr, c - 3, c - 3, 0.7, Palette::SnowShade);
        Cloud(cr, c + 1, c + 1, 1.0, Palette::Snow.Darker(0.05));
        break;
    case 3:
        Cloud(cr, c, c - 3, 1.0, Palette::SnowShade);
        Drops(cr, c, c + 5, 3);
        break;
    case 4:
        Cloud(cr, c, c - 4, 1.05, Palette::Stone);
        Drops(cr, c, c + 4, 4);
        Drops(cr, c + 2, c + 8, 3);
        break;
    case 5: {
        Cloud(cr, c, c - 4, 1.05, Palette::Stone.Darker(0.2));
        cairo_move_to(cr, c + 1, c + 1);
        cairo_line_to(cr, c - 3, c + 7);
        cairo_line_to(cr, c, c + 7);
        cairo_line_to(cr, c - 2, c + 12);
        cairo_line_to(cr, c + 4, c + 5);
        cairo_line_to(cr, c + 1, c + 5);
        cairo_close_path(cr);
        FillOutlined(cr, Palette::FarmYellow, 0.45);
        break;
    }
    // Type 6 comes here, and so would any number outside 0 to 5.
    default: DrawGlyph(cr, Glyph::Snowflake, c, c, 20, Palette::SnowShade.Darker(0.2)); break;
    }
}

// A small calendar page; with month 0..11 its months stand as a 4 x 3 grid and the month's own
// cell is filled in its season's colour.
void Calendar(cairo_t* cr, int month)
{
    RoundedRectPath(cr, 3.5, 4.5, 18, 17, 2);
    FillOutlined(cr, Palette::Parchment, 0.5);
    cairo_rectangle(cr, 3.5, 4.5, 18, 4);
    SetColour(cr, Palette::FarmRed);
    cairo_fill(cr);
    for (int ring : {7, 17}) {
        Circle(cr, ring + 0.5, 4.5, 1.2);
        SetColour(cr, Palette::Wood.Darker(0.4));
        cairo_fill(cr);
    }
    // Indexed by ((month + 1) % 12) / 3, which brings December round to the front: months 11, 0
    // and 1 give 0, 2 to 4 give 1, 5 to 7 give 2 and 8 to 10 give 3.
    const Rgb seasons[] = {Palette::SnowShade.Darker(0.25), Palette::CropGreen, Palette::FarmYellow,
                           Palette::FruitOrange};
    for (int i = 0; i < 12; ++i) {
        const double x = 5.5 + (i % 4) * 3.7, y = 10 + (i / 4) * 3.6;
        cairo_rectangle(cr, x, y, 2.8, 2.7);
        // With month -1 no cell matches, so all twelve stay stone coloured, and they are lightened
        // less than the cells around a marked month.
        if (i == month)
            SetColour(cr, seasons[((i + 1) % 12) / 3]);
        else
            SetColour(cr, Palette::Stone.Lighter(month < 0 ? 0.1 : 0.45));
        cairo_fill(cr);
    }
    // Drawn after all the cells, so that no later cell covers the frame. Its line lies 0.5 outside
    // the cell and is 0.8 wide, which just fills the gap of 0.9 to the neighbours.
    if (month >= 0) {
        const double x = 5.5 + (month % 4) * 3.7, y = 10 + (month / 4) * 3.6;
        cairo_rectangle(cr, x - 0.5, y - 0.5, 3.8, 3.7);
        SetColour(cr, Palette::Wood.Darker(0.5));
        cairo_set_line_width(cr, 0.8);
        cairo_stroke(cr);
    }
}

void ForecastPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_WeatherForecast", 530, 765);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 530, 765, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    // Light bands under the three lists: the days, the months and the warnings.
    const struct {
        double y, h;
    } lists[] = {{160, 340}, {514, 120}, {640, 115}};
    for (const auto& l : lists) {
        RoundedRectPath(p.cr, 16, l.y, 498, l.h, 6);
        SetColour(p.cr, Rgb::Hex(0xFFF8EA));
        cairo_fill_preserve(p.cr);
        SetColour(p.cr, Palette::Wood.WithAlpha(0.35));
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
    }
    // Every other day row is tinted so a row reads across its columns.
    for (int r = 0; r < 10; r += 2) {
        // Ten rows of 28 from 196 on end at 476, inside the first band, which ends at 500.
        cairo_rectangle(p.cr, 20, 196 + 28 * r, 458, 28);
        SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.12));
        cairo_fill(p.cr);
    }
    archive.AddImage(panel);
}

void ServiceButtons(ArchiveWriter& archive)
{
    // Weekly accurate, monthly fair, monthly accurate, warnings; on shows a tick.
    const Rgb plates[] = {Palette::FarmGreen, Palette::UiBlueLight, Palette::UiBlue, Palette::FruitOrange};
    ImageSheet sheet("button_gui_Weather_18x18", 18, 18);
    for (const Rgb& plate : plates) {
        Picture off(18, 18);
        ButtonFace(off.cr, 0, 0, 18, 18, Palette::UiBeige.Mix(plate, 0.25), 4);
        std::vector<Picture> states = ButtonStates(off);
        Picture on(18, 18);
        ButtonFace(on.cr, 0, 1, 17, 17, plate, 4);
        DrawGlyph(on.cr, Glyph::Check, 8.5, 9, 13, Palette::Parchment);
        // Overwrites the third of the states derived from the off picture, so ButtonStates has to
        // return at least three.
        states[2] = std::move(on);
        sheet.AddPatterns(std::move(states));
    }
    archive.AddImage(sheet);
}

void Icons(ArchiveWriter& archive)
{
    // The patterns follow the order of the AddPattern calls below, so an icon put in between would
    // shift the ones after it.
    ImageSheet heads("icon_gui_Weather_26x26", 26, 26);
    Calendar(heads.AddPattern().cr, -1);
    DrawGlyph(heads.AddPattern().cr, Glyph::Drop, 12.5, 12.5, 18, Palette::Water);
    Thermometer(heads.AddPattern().cr, 12.5, 12, Palette::Water, 4);
    Thermometer(heads.AddPattern().cr, 12.5, 12, Palette::FarmGreen, 8);
    Thermometer(heads.AddPattern().cr, 12.5, 12, Palette::FarmRed, 12);
    {
        // Sunshine: the hours of sun, a small sun inside the sweep of a dial.
        Picture& p = heads.AddPattern();
        cairo_new_path(p.cr);
        // Angles grow clockwise here because y points down: the arc runs from the top through the
        // right and the bottom to the left, three quarters of a circle.
        cairo_arc(p.cr, 12.5, 12.5, 11, -kPi / 2, kPi);
        SetColour(p.cr, Palette::FruitOrange.Darker(0.2));
        cairo_set_line_width(p.cr, 1.5);
        cairo_stroke(p.cr);
        Sun(p.cr, 12.5, 12.5, 3.5);
    }
    {
        // The weather-type column: sun, cloud and rain together.
        Picture& p = heads.AddPattern();
        Sun(p.cr, 8, 8, 4);
        Cloud(p.cr, 15, 11, 0.85, Palette::Snow);
        Drops(p.cr, 14, 17, 3);
    }
    {
        Picture& p = heads.AddPattern();
        Badge(p.cr, 12.5, 12.5, 10, Palette::Stone);
        DrawGlyph(p.cr, Glyph::Question, 12.5, 12.5, 13, Palette::Parchment);
    }
    {
        Picture& p = heads.AddPattern();
        Badge(p.cr, 12.5, 12.5, 10, Palette::FarmGreen);
        DrawGlyph(p.cr, Glyph::Check, 12.5, 12.5, 13, Palette::Parchment);
    }
    archive.AddImage(heads);

    ImageSheet types("icon_gui_WeatherTypes_26x26", 26, 26);
    for (int type = 0; type < 7; ++type)
        WeatherType(types.AddPattern().cr, type);
    archive.AddImage(types);

    ImageSheet months("icon_gui_Weather_Month_26x26", 26, 26);
    for (int month = 0; month < 12; ++month)
        Calendar(months.AddPattern().cr, month);
    archive.AddImage(months);
}

void WeatherForecast(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    ForecastPanel(archive);
    ServiceButtons(archive);
    Icons(archive);
}

// The steps run side by side, so 22 does not make this one finish before the warnings' 25; it
// places its archive records ahead of theirs.
const StepRegistrar registrar("art-weather-forecast", 22, WeatherForecast);

} // namespace

} // namespace quorvane::content
