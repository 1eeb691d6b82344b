// "MissionGUI.asvf": the territory window's panel, its soil stars and its rent and buy (or sell)
// buttons.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>

namespace quorvane::content {

namespace {

void StarPath(cairo_t* cr, double cx, double cy, double outer, double inner)
{
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A sunken well a button or a figure stands in.
void Well(cairo_t* cr, double x, double y, double w, double h)
{
    RoundedRectPath(cr, x, y, w, h, 6);
    SetColour(cr, Palette::Wood.WithAlpha(0.16));
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::Wood.WithAlpha(0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void TerritoryPanel(ArchiveWriter& archive)
{
    constexpr int kWidth = 367, kHeight = 268;
    ImageSheet sheet("gui_panel_RentBuySellTerritory", kWidth, kHeight);
    Picture& p = sheet.AddPattern();
    Panel(p.cr, 0, 0, kWidth - 4, kHeight - 4, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true, 30, 4});
    // The figures on a ledger with a ruled line under each row; the captions end at x 140.
    RoundedRectPath(p.cr, 14, 38, 337, 64, 6);
    SetColour(p.cr, Rgb::Hex(0xFFF8EA));
    cairo_fill_preserve(p.cr);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.35));
    cairo_set_line_width(p.cr, 1);
    cairo_stroke(p.cr);
    SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.35));
    for (double y : {60.5, 80.5}) {
        cairo_move_to(p.cr, 22, y);
        cairo_line_to(p.cr, 343, y);
    }
    cairo_stroke(p.cr);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.25));
    cairo_move_to(p.cr, 145.5, 42);
    cairo_line_to(p.cr, 145.5, 98);
    cairo_stroke(p.cr);
    // The wells of the two buttons, their prices above them, and the hint's box, tall enough for
    // the caption and every reason a rectangle can have at once.
    Well(p.cr, 154, 106, 66, 67);
    Well(p.cr, 272, 106, 66, 67);
    RoundedRectPath(p.cr, 12, 171, 343, 91, 6);
    SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.14));
    cairo_fill_preserve(p.cr);
    SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.45));
    cairo_stroke(p.cr);
    // The close box's seat.
    RoundedRectPath(p.cr, 339, 9, 20, 20, 4);
    SetColour(p.cr, Palette::Wood.Darker(0.2).WithAlpha(0.5));
    cairo_fill(p.cr);
    archive.AddImage(sheet);
}

void Stars(ArchiveWriter& archive)
{
    ImageSheet sheet("stars_16x16", 16, 16);
    Picture& filled = sheet.AddPattern();
    StarPath(filled.cr, 8, 8.5, 7.5, 3.2);
    FillOutlined(filled.cr, Palette::FarmYellow, 0.45);
    Picture& empty = sheet.AddPattern();
    StarPath(empty.cr, 8, 8.5, 7.5, 3.2);
    SetColour(empty.cr, Palette::Wood.WithAlpha(0.18));
    cairo_fill_preserve(empty.cr);
    SetColour(empty.cr, Palette::Wood.WithAlpha(0.6));
    cairo_set_line_width(empty.cr, 1);
    cairo_stroke(empty.cr);
    archive.AddImage(sheet);
}

// A field seen from above at an angle, with its furrows.
void Plot(cairo_t* cr, double cx, double cy)
{
    IsoDiamondPath(cr, cx - 16, cy - 8, 32, 16);
    FillOutlined(cr, Palette::Ploughed, 0.35);
    SetColour(cr, Palette::Furrow);
    cairo_set_line_width(cr, 1);
    // Furrows parallel to the upper left edge, from the lower left one.
    for (double t : {0.25, 0.5, 0.75}) {
        cairo_move_to(cr, cx - 16 + t * 16, cy + t * 8);
        cairo_rel_line_to(cr, 16, -8);
    }
    cairo_stroke(cr);
}

void Buttons(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_Territory_60x40", 60, 40);
    // Rent: the field with the circling arrow of a charge that comes again; buy or sell: the
    // field changing hands for a coin.
    for (bool rent : {true, false}) {
        Picture face(60, 40);
        ButtonFace(face.cr, 0, 0, 60, 40, rent ? Palette::FarmGreen : Palette::UiBlue, 8);
        Plot(face.cr, 24, 21);
        if (rent) {
            DrawGlyph(face.cr, Glyph::Restore, 45, 18, 18, Palette::Parchment);
        } else {
            cairo_arc(face.cr, 45, 18, 7.5, 0, 2 * M_PI);
            FillOutlined(face.cr, Palette::FarmYellow, 0.4);
            cairo_arc(face.cr, 45, 18, 4, 0, 2 * M_PI);
            SetColour(face.cr, Palette::FarmYellow.Darker(0.3));
            cairo_set_line_width(face.cr, 1);
            cairo_stroke(face.cr);
        }
        sheet.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(sheet);
}

void Territory(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    TerritoryPanel(archive);
    Stars(archive);
    Buttons(archive);
}

const StepRegistrar registrar("art-territory", 23, Territory);

} // namespace

} // namespace quorvane::content
