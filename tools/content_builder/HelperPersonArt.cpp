// "MissionGUI.asvf": "helperPersons_84x84", the advisers who greet the player in the business
// windows: 0 the farmers centre's farmer, 1 the market trader, 2 the weather reader, 3 the
// banker. Each is a bust on a round plate, lit from the upper left.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>

namespace quorvane::content {

namespace {

struct Adviser {
    Rgb plate;
    Rgb coat;
    Rgb hat;
    Rgb accent;
    int hatKind; // 0 straw hat, 1 cap, 2 rain hat, 3 none, combed hair
};

void Ellipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void DrawAdviser(Picture& p, const Adviser& a)
{
    cairo_t* cr = p.cr;
    Badge(cr, 41.5, 41.5, 40, a.plate);
    // Clip to the plate so the shoulders end at its rim.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_arc(cr, 41.5, 41.5, 38, 0, 2 * M_PI);
    cairo_clip(cr);
    // Shoulders and coat.
    Ellipse(cr, 42, 86, 32, 26);
    FillOutlined(cr, a.coat);
    cairo_move_to(cr, 42, 62);
    cairo_line_to(cr, 36, 84);
    cairo_line_to(cr, 48, 84);
    cairo_close_path(cr);
    FillOutlined(cr, a.accent);
    // Neck and head.
    const Rgb skin = Rgb::Hex(0xE9B98F);
    cairo_rectangle(cr, 37, 50, 10, 12);
    FillOutlined(cr, skin.Darker(0.08));
    Ellipse(cr, 42, 38, 14, 16);
    FillOutlined(cr, skin);
    // Eyes and a smile.
    SetColour(cr, Palette::Wood.Darker(0.6));
    Ellipse(cr, 37, 37, 1.6, 2);
    Ellipse(cr, 47, 37, 1.6, 2);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.4);
    cairo_arc(cr, 42, 41, 6, 0.25 * M_PI, 0.75 * M_PI);
    cairo_stroke(cr);
    switch (a.hatKind) {
    case 0:
        Ellipse(cr, 42, 26, 24, 5);
        FillOutlined(cr, a.hat);
        Ellipse(cr, 42, 21, 13, 8);
        FillOutlined(cr, a.hat.Lighter(0.1));
        break;
    case 1:
        Ellipse(cr, 42, 25, 14, 9);
        FillOutlined(cr, a.hat);
        Ellipse(cr, 50, 28, 10, 3);
        FillOutlined(cr, a.hat.Darker(0.15));
        break;
    case 2:
        Ellipse(cr, 42, 27, 22, 6);
        FillOutlined(cr, a.hat);
        Ellipse(cr, 42, 22, 12, 9);
        FillOutlined(cr, a.hat.Lighter(0.15));
        break;
    default:
        Ellipse(cr, 42, 26, 14, 8);
        FillOutlined(cr, a.hat);
        break;
    }
    cairo_restore(cr);
    // A thin rim over the clipped figure.
    cairo_new_path(cr);
    cairo_arc(cr, 41.5, 41.5, 38, 0, 2 * M_PI);
    SetColour(cr, a.plate.Darker(0.45));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void HelperPersons(const BuildContext& ctx)
{
    const Adviser advisers[] = {
        {Palette::GrassLight, Palette::FarmGreen, Palette::CropGold, Palette::FarmRed, 0},
        {Palette::FruitOrange.Lighter(0.4), Palette::Parchment, Palette::FarmRed, Palette::FruitOrange, 1},
        {Palette::Sky, Palette::Water, Palette::FarmYellow, Palette::WaterLight, 2},
        {Palette::Stone.Lighter(0.35), Palette::UiBlue.Darker(0.35), Palette::Wood.Darker(0.5), Palette::FarmRed, 3},
    };
    ImageSheet sheet("helperPersons_84x84", 84, 84);
    for (const Adviser& a : advisers)
        DrawAdviser(sheet.AddPattern(), a);
    PackArchive(ctx, "graphics/MissionGUI.asvf").AddImage(sheet);
}

const StepRegistrar registrar("art-helper-persons", 22, HelperPersons);

} // namespace

} // namespace quorvane::content
