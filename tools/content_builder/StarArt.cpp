#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>

namespace quorvane::content {
namespace {

constexpr int kStarSize = 35;
constexpr int kStarFrames = 18;

// A five-pointed star turned about its upright axis: its width follows the cosine of the turn,
// and the far side shows a little darker. hover lights it and adds a glow.
void DrawStar(Picture& p, int frame, bool hover)
{
    const double turn = 2 * M_PI * frame / kStarFrames;
    const double squeeze = std::max(0.15, std::abs(std::cos(turn)));
    const bool backSide = std::cos(turn) < 0;
    cairo_t* cr = p.cr;
    const double c = kStarSize / 2.0;
    if (hover) {
        cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, 2, c, c, c);
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.6, 0.8);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.9, 0.4, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        cairo_pattern_destroy(glow);
    }
    cairo_save(cr);
    cairo_translate(cr, c, c + 1);
    cairo_scale(cr, squeeze, 1);
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 15.0 : 6.5;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            cairo_move_to(cr, r * std::cos(a), r * std::sin(a));
        else
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    Rgb fill = hover ? Rgb::Hex(0xFFE15A) : Palette::FarmYellow;
    if (backSide)
        fill = fill.Darker(0.2);
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::FruitOrange.Darker(0.35));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // A highlight on the front face.
    if (!backSide) {
        cairo_save(cr);
        cairo_translate(cr, c - 3 * squeeze, c - 3);
        cairo_scale(cr, squeeze, 1);
        cairo_arc(cr, 0, 0, 2.2, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Rgb::Hex(0xFFFFFF, 0.75));
        cairo_fill(cr);
    }
}

// "animatedStar_35x35": the star a field or building offers when stars wait there, 18 frames
// of its turn and, from pattern 18, the same turn lit while the mouse is over it.
void CollectStar(const BuildContext& ctx)
{
    ImageSheet sheet("animatedStar_35x35", kStarSize, kStarSize);
    for (const bool hover : {false, true})
        for (int frame = 0; frame < kStarFrames; ++frame)
            DrawStar(sheet.AddPattern(), frame, hover);
    PackArchive(ctx, "graphics/MissionGUI.asvf").AddImage(sheet);
}

const StepRegistrar registrar("art-collect-star", 21, CollectStar);

} // namespace
} // namespace quorvane::content
