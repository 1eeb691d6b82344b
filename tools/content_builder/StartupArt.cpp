// The pictures shown before the game's graphics start: the splash screen and the cursor.

#include "ArtKit.h"
#include "BuildStep.h"

#include <cmath>
#include <filesystem>

namespace quorvane::content {

namespace {

void Hills(cairo_t* cr, double w, double baseY, double amplitude, double phase, const Rgb& colour)
{
    cairo_move_to(cr, 0, baseY);
    for (double x = 0; x <= w; x += 4)
        cairo_line_to(cr, x,
                      baseY - amplitude * std::sin(x / w * 3.1 + phase) - amplitude * 0.4 * std::sin(x / 37 + phase));
    cairo_line_to(cr, w, 400);
    cairo_line_to(cr, 0, 400);
    cairo_close_path(cr);
    FillOutlined(cr, colour, 0.2);
}

void Splash(const BuildContext& ctx)
{
    Picture p(450, 280);
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, 0, 0, 450, 280);
    FillVertical(cr, 0, 190, Palette::Sky, Palette::SkyLight);
    cairo_new_path(cr);
    cairo_arc(cr, 46, 46, 26, 0, 2 * M_PI);
    SetColour(cr, Rgb::Hex(0xFFE27A));
    cairo_fill(cr);
    cairo_arc(cr, 46, 46, 34, 0, 2 * M_PI);
    SetColour(cr, Rgb::Hex(0xFFE27A, 0.3));
    cairo_fill(cr);
    Hills(cr, 450, 170, 14, 0.5, Palette::GrassLight);
    Hills(cr, 450, 200, 10, 2.2, Palette::Grass);
    // Three fields one behind the other down the near slope, ploughed, green and ripe, with
    // grass strips between them.
    for (int depth = 0; depth <= 9; ++depth)
        for (int c = 0; c <= 1; ++c) {
            const int r = depth - c;
            if (r < 0 || r > 7)
                continue;
            const TileStyle style = r == 2 || r == 5 ? TileStyle{Palette::Grass, TileTexture::Noise, uint32_t(c + r)}
                                    : r < 2 ? TileStyle{Palette::Ploughed, TileTexture::Furrows, 3, Palette::Furrow}
                                    : r < 5 ? TileStyle{Palette::CropGreen, TileTexture::Rows, 4}
                                            : TileStyle{Palette::CropGold, TileTexture::Rows, 5};
            cairo_save(cr);
            cairo_translate(cr, 215 + (c - r) * 22.4, 176 + (c + r) * 11.2);
            cairo_scale(cr, 0.7, 0.7);
            IsoTile(cr, 0, 0, style);
            cairo_restore(cr);
        }
    // The farm: a red barn with a grey roof and a silo.
    IsoBox(cr, 338, 246, 2, 1.4, 34, Palette::FarmRed, Palette::FarmRed.Lighter(0.2));
    IsoRoof(cr, 338, 246, 2, 1.4, 34, 20, Rgb::Hex(0x6E6A66), Palette::FarmRed);
    // The silo: a round metal tower lit from the left, with rings and a domed cap.
    cairo_move_to(cr, 392, 168);
    cairo_line_to(cr, 392, 234);
    cairo_curve_to(cr, 392, 239, 414, 239, 414, 234);
    cairo_line_to(cr, 414, 168);
    cairo_close_path(cr);
    cairo_pattern_t* round = cairo_pattern_create_linear(392, 0, 414, 0);
    const Rgb lit = Palette::Metal.Lighter(0.3), shade = Palette::Metal.Darker(0.35);
    cairo_pattern_add_color_stop_rgb(round, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(round, 0.35, Palette::Metal.r, Palette::Metal.g, Palette::Metal.b);
    cairo_pattern_add_color_stop_rgb(round, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, round);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(round);
    SetColour(cr, Palette::Metal.Darker(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (double y = 184; y < 234; y += 16) {
        cairo_move_to(cr, 392, y);
        cairo_curve_to(cr, 392, y + 4, 414, y + 4, 414, y);
    }
    SetColour(cr, Palette::Metal.Darker(0.3).WithAlpha(0.7));
    cairo_stroke(cr);
    cairo_arc(cr, 403, 168, 11, M_PI, 2 * M_PI);
    FillOutlined(cr, Palette::FarmRed);
    Vehicle(cr, 250, 258, 2, VehicleStyle{});
    // The title, painted only here: bold letters with a dark outline and a soft shadow.
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 58);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Quorvane", &ext);
    const double tx = 225 - ext.width / 2 - ext.x_bearing, ty = 112;
    cairo_move_to(cr, tx + 3, ty + 4);
    cairo_text_path(cr, "Quorvane");
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    GoldenTitle(cr, tx, ty, 44, 2.5);
    // A thin frame keeps the borderless splash window from melting into the desktop.
    cairo_rectangle(cr, 0.5, 0.5, 449, 279);
    SetColour(cr, Palette::Wood.Darker(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    std::filesystem::create_directories(ctx.dataDir / "graphics");
    p.SavePng((ctx.dataDir / "graphics/splash_screen.png").string());
}

// A pointer whose tip is the hot spot at the centre (16, 16), leaning to the lower right.
void Cursor(const BuildContext& ctx)
{
    Picture p(32, 32);
    cairo_t* cr = p.cr;
    auto arrow = [cr](double dx, double dy) {
        cairo_move_to(cr, 16 + dx, 16 + dy);
        cairo_line_to(cr, 16 + dx, 31 + dy);
        cairo_line_to(cr, 20 + dx, 27 + dy);
        cairo_line_to(cr, 23 + dx, 31.5 + dy);
        cairo_line_to(cr, 26 + dx, 30 + dy);
        cairo_line_to(cr, 23.5 + dx, 25.5 + dy);
        cairo_line_to(cr, 29 + dx, 25 + dy);
        cairo_close_path(cr);
    };
    arrow(1, 1);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    arrow(0, 0);
    FillVertical(cr, 16, 31, Palette::UiBeige.Lighter(0.5), Palette::FarmYellow);
    SetColour(cr, Rgb::Hex(0x5E3F26));
    cairo_set_line_width(cr, 1.2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    std::filesystem::create_directories(ctx.dataDir / "graphics");
    p.SavePng((ctx.dataDir / "graphics/cursor.png").string());
}

StepRegistrar splash("splash-screen", 10, Splash);
StepRegistrar cursor("cursor", 10, Cursor);

} // namespace

} // namespace quorvane::content
