// "MissionGUI.asvf": the HUD's control bar along the top of the screen (value boxes, date box,
// day-and-night dial, view switches, map jumps, weather and speed buttons) and the menu column
// on the left. Everything sits on wood-framed parchment, so it reads over green fields as well
// as over snow. A button that stays down (a view switch, a speed, an open window) shows its
// clicked pattern pressed in and lit, so "on" never looks merely darker.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>
#include <functional>
#include <tuple>
#include <vector>

namespace quorvane::content {

namespace {

using IconFn = std::function<void(cairo_t* cr, double cx, double cy, double size, bool lit)>;

const Rgb kLitRim = Rgb::Hex(0xFFD84A);
const Rgb kInk = Palette::Wood.Darker(0.45);

void Circle(cairo_t* cr, double x, double y, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
}

void Polygon(cairo_t* cr, std::initializer_list<std::pair<double, double>> points)
{
    bool first = true;
    for (const auto& [x, y] : points) {
        if (first)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
        first = false;
    }
    cairo_close_path(cr);
}

void Stroke(cairo_t* cr, const Rgb& colour, double width)
{
    SetColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// The pressed-in, lit face of a button that is switched on: sunk by a pixel with a shadow along
// its inner top edge, a warm glow in the middle and a bright rim.
void OnFace(cairo_t* cr, double w, double h, const Rgb& fill, double radius)
{
    RoundedRectPath(cr, 0.5, 1.5, w - 2, h - 2, radius);
    FillVertical(cr, 1, h, fill.Darker(0.05), fill.Lighter(0.3));
    SetColour(cr, fill.Darker(0.55));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    cairo_save(cr);
    RoundedRectPath(cr, 0.5, 1.5, w - 2, h - 2, radius);
    cairo_clip(cr);
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h / 2 + 1, 1, w / 2, h / 2 + 1, std::max(w, h) * 0.6);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.96, 0.75, 0.45);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.85, 0.3, 0.0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    RoundedRectPath(cr, 0.5, -1, w - 2, 5, radius);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_restore(cr);
    RoundedRectPath(cr, 2.5, 3.5, w - 6, h - 6, std::max(1.0, radius - 2));
    Stroke(cr, kLitRim.WithAlpha(0.95), 2.0);
}

// Four patterns: normal, hover, clicked, disabled. A sticky button's clicked pattern is the lit
// "on" face; a plain button's is the usual pressed look.
std::vector<Picture> ButtonPatterns(int w, int h, const Rgb& fill, double radius, bool sticky, const IconFn& icon)
{
    const double size = std::min(w, h) * 0.8;
    Picture normal(w, h);
    ButtonFace(normal.cr, 0, 0, w, h, fill, radius);
    icon(normal.cr, (w - 2) / 2.0, (h - 2) / 2.0, size, false);
    std::vector<Picture> states = ButtonStates(normal);
    if (sticky) {
        Picture on(w, h);
        OnFace(on.cr, w, h, fill, radius);
        icon(on.cr, (w - 2) / 2.0, (h - 2) / 2.0 + 1, size, true);
        states[2] = std::move(on);
    }
    return states;
}

// Icons, drawn on a 20 x 20 grid around their centre.
void BeginIcon(cairo_t* cr, double cx, double cy, double size)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, size / 20.0, size / 20.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
}

void Fill(cairo_t* cr, const Rgb& colour)
{
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    Stroke(cr, colour.Darker(0.45), 0.9);
}

void CoinIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    Circle(cr, 1.5, 1.5, 8.5);
    Fill(cr, Palette::CropGold.Darker(0.25));
    Circle(cr, -0.5, -0.5, 8.5);
    Fill(cr, Palette::CropGold);
    Circle(cr, -0.5, -0.5, 5.8);
    Stroke(cr, Palette::CropGold.Darker(0.35), 1.0);
    Polygon(cr, {{-0.5, -4}, {3, -0.5}, {-0.5, 3}, {-4, -0.5}});
    Fill(cr, Palette::CropGold.Lighter(0.35));
    cairo_restore(cr);
}

void StarShape(cairo_t* cr, double r, double inner)
{
    for (int i = 0; i < 10; ++i) {
        const double rr = i % 2 == 0 ? r : inner;
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else
            cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
}

void StarIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy + size * 0.04, size);
    StarShape(cr, 9.5, 4.2);
    Fill(cr, Palette::FarmYellow);
    cairo_arc(cr, -2.5, -2.5, 1.6, 0, 2 * M_PI);
    SetColour(cr, Rgb{1, 1, 1, 0.7});
    cairo_fill(cr);
    cairo_restore(cr);
}

void SiloIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    cairo_rectangle(cr, -5, -4, 10, 13);
    cairo_pattern_t* g = cairo_pattern_create_linear(-5, 0, 5, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.87, 0.9);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.5, 0.53, 0.57);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    Stroke(cr, Palette::Metal.Darker(0.5), 0.9);
    for (double y : {0.0, 4.0})
        cairo_move_to(cr, -5, y), cairo_line_to(cr, 5, y);
    Stroke(cr, Palette::Metal.Darker(0.35), 0.7);
    cairo_arc(cr, 0, -4, 5, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    Fill(cr, Palette::FarmRed);
    cairo_rectangle(cr, 5, -1, 4, 10);
    Fill(cr, Palette::Metal.Darker(0.15));
    cairo_restore(cr);
}

// A shed with a gable roof; the door shows what it stores.
void ShedIcon(cairo_t* cr, double cx, double cy, double size, const Rgb& wall, const Rgb& roof, int door)
{
    BeginIcon(cr, cx, cy, size);
    cairo_rectangle(cr, -8, -2, 16, 11);
    Fill(cr, wall);
    Polygon(cr, {{-10, -1}, {0, -9}, {10, -1}});
    Fill(cr, roof);
    cairo_rectangle(cr, -4, 2, 8, 7);
    Fill(cr, door == 2 ? Palette::Stone.Darker(0.2) : wall.Darker(0.3));
    if (door == 0) {
        cairo_move_to(cr, -4, 2), cairo_line_to(cr, 4, 9);
        cairo_move_to(cr, 4, 2), cairo_line_to(cr, -4, 9);
        Stroke(cr, Palette::Parchment, 1.0);
    } else if (door == 1) {
        cairo_restore(cr);
        DrawGlyph(cr, Glyph::Snowflake, cx, cy + size * 0.27, size * 0.38, Palette::Snow);
        return;
    } else {
        for (double y : {4.0, 6.0, 8.0})
            cairo_move_to(cr, -3.5, y), cairo_line_to(cr, 3.5, y);
        Stroke(cr, Palette::Metal.Lighter(0.3), 0.8);
    }
    cairo_restore(cr);
}

void TractorIcon(cairo_t* cr, double cx, double cy, double size, const Rgb& body)
{
    BeginIcon(cr, cx, cy, size);
    cairo_rectangle(cr, -7, -2, 13, 6);
    Fill(cr, body);
    cairo_rectangle(cr, -6, -8, 6, 6);
    Fill(cr, Palette::Glass.WithAlpha(1).Darker(0.1));
    Circle(cr, -4, 5, 4.5);
    Fill(cr, Palette::Tarmac.Darker(0.2));
    Circle(cr, 5.5, 6, 2.8);
    Fill(cr, Palette::Tarmac.Darker(0.2));
    cairo_restore(cr);
}

void PlaneIcon(cairo_t* cr, double cx, double cy, double size, const Rgb& body)
{
    BeginIcon(cr, cx, cy, size);
    Polygon(cr, {{-9, -1}, {6, -2}, {9, 0}, {6, 2}, {-9, 1}});
    Fill(cr, body);
    Polygon(cr, {{-1, -1}, {2, -1}, {1, -8}, {-1, -8}});
    Fill(cr, body.Lighter(0.2));
    Polygon(cr, {{-1, 1}, {2, 1}, {1, 8}, {-1, 8}});
    Fill(cr, body.Lighter(0.2));
    Polygon(cr, {{-9, -1}, {-7, -1}, {-8, -5}, {-9.5, -5}});
    Fill(cr, body.Lighter(0.2));
    cairo_restore(cr);
}

// "hud_top_112x60": six value boxes: money, stars, silo, warehouse, cold store, garage. The icon
// sits on a badge at the left; the value (right-aligned at x 100) or the 45 x 10 bar at (55, 24)
// takes the right; the garage box holds two bars at (59, 19) and (59, 31), each behind a small
// vehicle.
void ValueBoxes(ArchiveWriter& archive)
{
    ImageSheet sheet("hud_top_112x60", 112, 60);
    const Rgb badges[] = {Palette::FarmGreen, Palette::UiBlue,      Palette::FarmYellow.Darker(0.15),
                          Palette::Wood,      Palette::UiBlueLight, Palette::Stone};
    for (int kind = 0; kind < 6; ++kind) {
        Picture& p = sheet.AddPattern();
        cairo_t* cr = p.cr;
        Panel(cr, 2, 6, 110, 52, PanelStyle{Palette::Wood, Palette::Parchment, 3, 8, false, 0, 3});
        Badge(cr, 22, 30, 17, badges[kind]);
        const double s = 26;
        switch (kind) {
        case 0: CoinIcon(cr, 22, 30, s); break;
        case 1: StarIcon(cr, 22, 30, s); break;
        case 2: SiloIcon(cr, 22, 30, s); break;
        case 3: ShedIcon(cr, 22, 30, s, Palette::FarmRed, Palette::Stone.Darker(0.2), 0); break;
        case 4: ShedIcon(cr, 22, 30, s, Palette::FarmBlue.Lighter(0.2), Palette::Snow, 1); break;
        default: ShedIcon(cr, 22, 30, s, Palette::Stone.Lighter(0.15), Palette::Tarmac, 2); break;
        }
        // A sunk track under the bars, so an empty store still shows where its bar is.
        auto track = [cr](double x, double y) {
            RoundedRectPath(cr, x - 1.5, y - 1.5, 48, 13, 3);
            SetColour(cr, Palette::Wood.Darker(0.2).WithAlpha(0.35));
            cairo_fill_preserve(cr);
            Stroke(cr, Palette::Wood.Darker(0.35).WithAlpha(0.7), 1.0);
        };
        if (kind >= 2 && kind <= 4)
            track(55, 24);
        if (kind == 5) {
            track(59, 19);
            track(59, 31);
            TractorIcon(cr, 51, 24, 11, Palette::FarmGreen);
            PlaneIcon(cr, 51, 36, 11, Palette::FarmBlue);
        }
    }
    archive.AddImage(sheet);
}

// "hud_top_232x60": the date box; a round well at its left end holds the 60 x 60 weather button
// 3 pixels in, and the text starts at x 58.
void DateBox(ArchiveWriter& archive)
{
    ImageSheet sheet("hud_top_232x60", 232, 60);
    cairo_t* cr = sheet.AddPattern().cr;
    Panel(cr, 26, 6, 206, 52, PanelStyle{Palette::Wood, Palette::Parchment, 3, 8, false, 0, 3});
    // The well ends just before the text at x 58; the button's badge fills its dark middle.
    Circle(cr, 34, 31, 27);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    Circle(cr, 33, 30, 27.5);
    FillVertical(cr, 0, 60, Palette::Wood.Lighter(0.12), Palette::Wood.Darker(0.12));
    Stroke(cr, Palette::Wood.Darker(0.45), 1.0);
    Circle(cr, 33, 30, 25.5);
    SetColour(cr, Palette::Wood.Darker(0.5));
    cairo_fill(cr);
    archive.AddImage(sheet);
}

// "day_night_cycle": the dial, turned about its centre, which the HUD places 2 pixels below the
// screen's top edge (the picture's top stands 126 above it). Its lower half shows whole through
// the frame's half-round window; at midnight it stands turned by -10 degrees and at noon by 170,
// so the night sky with the moon fills its lower half and the day sky with the sun its upper half.
constexpr int kDialWidth = 98;
constexpr int kDialHeight = 256;
constexpr double kDialRadius = 48;
// The sun and the moon from the centre, so that either stands whole in the window at the bottom.
constexpr double kDialBodyDistance = 28;

void Dial(ArchiveWriter& archive)
{
    ImageSheet sheet("day_night_cycle", kDialWidth, kDialHeight);
    cairo_t* cr = sheet.AddPattern().cr;
    const double cx = kDialWidth / 2.0, cy = kDialHeight / 2.0;
    cairo_save(cr);
    Circle(cr, cx, cy, kDialRadius);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, kDialWidth, cy);
    FillVertical(cr, cy - kDialRadius, cy, Palette::Sky.Darker(0.05), Palette::SkyLight);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, cy, kDialWidth, kDialHeight - cy);
    FillVertical(cr, cy, cy + kDialRadius, Rgb::Hex(0x2A3F6E), Rgb::Hex(0x121B38));
    cairo_new_path(cr);
    // Dawn and dusk where the halves meet.
    cairo_rectangle(cr, 0, cy - 4, kDialWidth, 8);
    FillVertical(cr, cy - 4, cy + 4, Palette::FruitOrange.WithAlpha(0.0), Palette::FruitOrange.WithAlpha(0.55));
    cairo_new_path(cr);
    for (const auto& [sx, sy, sr] : {std::tuple{-28.0, 14.0, 1.2},
                                     {-14.0, 26.0, 0.9},
                                     {22.0, 12.0, 1.1},
                                     {30.0, 24.0, 0.8},
                                     {-6.0, 40.0, 0.9},
                                     {12.0, 42.0, 1.0},
                                     {-34.0, 30.0, 0.8}}) {
        Circle(cr, cx + sx, cy + sy, sr);
        SetColour(cr, Palette::Snow);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The sun at the top.
    const double sunY = cy - kDialBodyDistance;
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        cairo_move_to(cr, cx + 12 * std::cos(a), sunY + 12 * std::sin(a));
        cairo_line_to(cr, cx + 16 * std::cos(a), sunY + 16 * std::sin(a));
    }
    Stroke(cr, Palette::FruitOrange, 2.0);
    Circle(cr, cx, sunY, 9.5);
    cairo_pattern_t* sun = cairo_pattern_create_radial(cx - 3, sunY - 3, 1, cx, sunY, 10);
    cairo_pattern_add_color_stop_rgb(sun, 0, 1, 0.97, 0.7);
    cairo_pattern_add_color_stop_rgb(sun, 1, 0.95, 0.72, 0.2);
    cairo_set_source(cr, sun);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sun);
    Stroke(cr, Palette::FruitOrange.Darker(0.3), 1.0);
    // The moon at the bottom: a crescent, its horns pointing away from the centre.
    const double moonY = cy + kDialBodyDistance;
    cairo_save(cr);
    Circle(cr, cx, moonY, 10);
    cairo_clip(cr);
    Circle(cr, cx, moonY, 10);
    SetColour(cr, Rgb::Hex(0xF3EDC8));
    cairo_fill(cr);
    Circle(cr, cx + 5, moonY - 3, 8.5);
    SetColour(cr, Rgb::Hex(0x1C2850));
    cairo_fill(cr);
    cairo_restore(cr);
    Circle(cr, cx, cy, kDialRadius - 0.5);
    Stroke(cr, Palette::Wood.Darker(0.4), 1.0);
    archive.AddImage(sheet);
}

// "day_night_cycle_frame": drawn over the dial, flush with the screen's top edge: a band along
// the edge and under it a half-round bowl whose window, centred on the dial's centre, shows the
// dial's lower half.
void DialFrame(ArchiveWriter& archive)
{
    constexpr int kWidth = 122, kHeight = 56;
    constexpr double kBand = 8, kBowl = 50, kWindow = 45;
    // The dial's centre seen from the frame: 12 pixels right of its left edge plus half the
    // dial, and 2 pixels below its top.
    const double cx = 12 + kDialWidth / 2.0, cy = 2;
    ImageSheet sheet("day_night_cycle_frame", kWidth, kHeight);
    cairo_t* cr = sheet.AddPattern().cr;
    auto outline = [cr, cx, cy](double inset) {
        const double r = kBowl - inset;
        const double a = std::asin((kBand - cy) / r);
        cairo_new_path(cr);
        cairo_move_to(cr, inset, 0);
        cairo_line_to(cr, kWidth - inset, 0);
        cairo_line_to(cr, kWidth - inset, kBand);
        cairo_arc(cr, cx, cy, r, a, M_PI - a);
        cairo_line_to(cr, inset, kBand);
        cairo_close_path(cr);
    };
    outline(2);
    cairo_translate(cr, 1.5, 1.5);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_translate(cr, -1.5, -1.5);
    outline(2);
    FillVertical(cr, 0, kHeight, Palette::Wood.Lighter(0.15), Palette::Wood.Darker(0.15));
    Stroke(cr, Palette::Wood.Darker(0.45), 1.0);
    // The window: a ring of darker wood round a clear hole.
    Circle(cr, cx, cy, kWindow + 2);
    SetColour(cr, Palette::Wood.Darker(0.45));
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    Circle(cr, cx, cy, kWindow);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    for (const double nx : {6.0, kWidth - 7.0}) {
        Circle(cr, nx, kBand / 2, 1.6);
        SetColour(cr, Palette::Metal.Darker(0.2));
        cairo_fill(cr);
    }
    archive.AddImage(sheet);
}

// A little plot of ground seen from above at an angle.
void PlotPath(cairo_t* cr, double w, double h)
{
    Polygon(cr, {{0, -h}, {w, 0}, {0, h}, {-w, 0}});
}

void SoilQualityIcon(cairo_t* cr, double cx, double cy, double size, bool lit)
{
    BeginIcon(cr, cx, cy, size);
    cairo_translate(cr, 0, 3);
    PlotPath(cr, 10, 5);
    Fill(cr, Palette::Ploughed.Lighter(lit ? 0.15 : 0));
    // Quality rising from poor to good.
    const Rgb bars[] = {Palette::FruitRed, Palette::FarmYellow, Palette::CropGreen};
    for (int i = 0; i < 3; ++i) {
        const double h = 4 + 3.5 * i;
        cairo_rectangle(cr, -6 + i * 4.5, -h, 3.2, h);
        Fill(cr, lit ? bars[i].Lighter(0.25) : bars[i]);
    }
    cairo_restore(cr);
}

void OwnedLandIcon(cairo_t* cr, double cx, double cy, double size, bool lit)
{
    BeginIcon(cr, cx, cy, size);
    cairo_translate(cr, 0, 3);
    PlotPath(cr, 10, 5);
    Fill(cr, Palette::Grass.Lighter(lit ? 0.15 : 0));
    PlotPath(cr, 7, 3.5);
    Stroke(cr, lit ? kLitRim : Palette::Parchment, 1.0);
    cairo_move_to(cr, 1, 0);
    cairo_line_to(cr, 1, -12);
    Stroke(cr, kInk, 1.4);
    Polygon(cr, {{1, -12}, {8, -9.5}, {1, -7}});
    Fill(cr, Palette::FarmRed.Lighter(lit ? 0.2 : 0));
    cairo_restore(cr);
}

void PanelsIcon(cairo_t* cr, double cx, double cy, double size, bool lit)
{
    BeginIcon(cr, cx, cy, size);
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 0, 9);
    Stroke(cr, kInk, 1.6);
    RoundedRectPath(cr, -9, -9, 18, 11, 2);
    Fill(cr, lit ? Palette::Parchment.Lighter(0.3) : Palette::Parchment);
    for (double y : {-6.0, -3.0})
        cairo_move_to(cr, -6, y), cairo_line_to(cr, 6, y);
    cairo_move_to(cr, -6, 0), cairo_line_to(cr, 1, 0);
    Stroke(cr, Palette::UiBlue, 1.2);
    cairo_restore(cr);
}

void FarmIcon(cairo_t* cr, double cx, double cy, double size, const Rgb& roof)
{
    BeginIcon(cr, cx, cy, size);
    cairo_rectangle(cr, -7, -1, 12, 9);
    Fill(cr, Palette::Parchment.Darker(0.08));
    Polygon(cr, {{-9, 0}, {-1, -8}, {7, 0}});
    Fill(cr, roof);
    cairo_rectangle(cr, -3, 3, 4, 5);
    Fill(cr, Palette::Wood);
    // A silo beside the house.
    cairo_rectangle(cr, 6, -5, 4, 13);
    Fill(cr, Palette::Metal);
    cairo_arc(cr, 8, -5, 2, M_PI, 2 * M_PI);
    Fill(cr, roof);
    cairo_restore(cr);
}

void Triangle(cairo_t* cr, double x, double halfHeight, double width)
{
    Polygon(cr, {{x, -halfHeight}, {x + width, 0}, {x, halfHeight}});
}

// Pause (two bars), play (one arrow) and the fast speeds (two and three arrows).
void SpeedIcon(cairo_t* cr, double cx, double cy, double size, int arrows, bool lit)
{
    const Rgb colour = lit ? Rgb::Hex(0xFFF6D0) : Palette::Parchment;
    BeginIcon(cr, cx, cy, size);
    if (arrows == 0) {
        cairo_rectangle(cr, -5, -6, 3.6, 12);
        cairo_rectangle(cr, 1.4, -6, 3.6, 12);
    } else {
        const double w = arrows == 1 ? 10 : arrows == 2 ? 7 : 5.5;
        const double x0 = -w * arrows / 2.0;
        for (int i = 0; i < arrows; ++i)
            Triangle(cr, x0 + i * w, 6, w);
    }
    SetColour(cr, colour);
    cairo_fill_preserve(cr);
    Stroke(cr, Palette::UiBlue.Darker(0.5), 0.9);
    cairo_restore(cr);
}

void ViewAndSpeedButtons(ArchiveWriter& archive)
{
    const Rgb face = Palette::UiBeige;
    ImageSheet soil("button_gui_show_soil_quality_54x29", 54, 29);
    soil.AddPatterns(ButtonPatterns(54, 29, face, 6, true, SoilQualityIcon));
    archive.AddImage(soil);

    ImageSheet territory("button_gui_show_soil_territory_54x29", 54, 29);
    territory.AddPatterns(ButtonPatterns(54, 29, face, 6, true, OwnedLandIcon));
    territory.AddPatterns(ButtonPatterns(54, 29, face, 6, true, PanelsIcon));
    archive.AddImage(territory);

    ImageSheet jumps("button_gui_hq_or_ai_54x29", 54, 29);
    for (const Rgb& roof : {Palette::FarmGreen, Palette::FarmRed})
        jumps.AddPatterns(
            ButtonPatterns(54, 29, face, 6, false, [&roof](cairo_t* cr, double cx, double cy, double s, bool) {
                FarmIcon(cr, cx, cy, s, roof);
            }));
    archive.AddImage(jumps);

    const char* names[] = {"button_gui_pause_54x29", "button_gui_play_54x29", "button_gui_ff1_54x29",
                           "button_gui_ff2_54x29"};
    for (int arrows = 0; arrows < 4; ++arrows) {
        ImageSheet speed(names[arrows], 54, 29);
        speed.AddPatterns(ButtonPatterns(54, 29, Palette::UiBlueLight, 6, true,
                                         [arrows](cairo_t* cr, double cx, double cy, double s, bool lit) {
                                             SpeedIcon(cr, cx, cy, s, arrows, lit);
                                         }));
        archive.AddImage(speed);
    }
}

void SunIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        cairo_move_to(cr, 6.5 * std::cos(a), 6.5 * std::sin(a));
        cairo_line_to(cr, 9.5 * std::cos(a), 9.5 * std::sin(a));
    }
    Stroke(cr, Palette::FarmYellow.Lighter(0.3), 1.8);
    Circle(cr, 0, 0, 5);
    Fill(cr, Palette::FarmYellow);
    cairo_restore(cr);
}

void CloudPath(cairo_t* cr, double x, double y, double k)
{
    Circle(cr, x - 4 * k, y + 1 * k, 3.5 * k);
    Circle(cr, x + 0.5 * k, y - 1.5 * k, 4.5 * k);
    Circle(cr, x + 5 * k, y + 1 * k, 3.5 * k);
    cairo_rectangle(cr, x - 4 * k, y + 0.5 * k, 9 * k, 4 * k);
}

// Spring: a sprout; summer: the sun; autumn: a leaf under a rain cloud; winter: a snowflake.
void SeasonIcon(cairo_t* cr, double cx, double cy, double size, int season)
{
    switch (season) {
    case 0: {
        BeginIcon(cr, cx, cy, size);
        cairo_move_to(cr, 0, 9);
        cairo_curve_to(cr, 0, 4, 0, 0, 0, -2);
        Stroke(cr, Palette::GrassDark, 1.8);
        Polygon(cr, {{0, -1}, {-4, -6}, {-9, -6}, {-6, -1}});
        Fill(cr, Palette::CropGreen);
        Polygon(cr, {{0, 2}, {4, -4}, {9, -4}, {6, 2}});
        Fill(cr, Palette::CropGreen.Lighter(0.2));
        Circle(cr, 0, -5, 2.5);
        Fill(cr, Palette::FruitRed.Lighter(0.3));
        cairo_restore(cr);
        break;
    }
    case 1: SunIcon(cr, cx, cy, size); break;
    case 2: {
        BeginIcon(cr, cx, cy, size);
        Polygon(cr, {{-7, 8}, {-8, 1}, {-3, -3}, {3, -1}, {2, 5}});
        Fill(cr, Palette::FruitOrange);
        cairo_move_to(cr, -7, 8), cairo_line_to(cr, 1, 0);
        Stroke(cr, Palette::FruitOrange.Darker(0.4), 0.8);
        for (double x : {2.0, 5.5, 9.0})
            cairo_move_to(cr, x, 0), cairo_line_to(cr, x - 1.5, 5);
        Stroke(cr, Palette::WaterLight, 1.4);
        CloudPath(cr, 4, -6, 1.0);
        Fill(cr, Palette::Snow.Darker(0.05));
        cairo_restore(cr);
        break;
    }
    default: DrawGlyph(cr, Glyph::Snowflake, cx, cy, size * 0.95, Palette::Snow); break;
    }
}

// "button_gui_weather_60x60": four patterns for each season (spring, summer, autumn, winter).
void WeatherButton(ArchiveWriter& archive)
{
    const Rgb plates[] = {Palette::GrassLight, Palette::Sky.Darker(0.1), Palette::CropBrown,
                          Palette::SnowShade.Darker(0.3)};
    ImageSheet sheet("button_gui_weather_60x60", 60, 60);
    for (int season = 0; season < 4; ++season) {
        Picture face(60, 60);
        Badge(face.cr, 29.5, 29.5, 25, plates[season]);
        Circle(face.cr, 29.5, 29.5, 22.5);
        Stroke(face.cr, Rgb{1, 1, 1, 0.35}, 1.0);
        SeasonIcon(face.cr, 29.5, 29.5, 36, season);
        sheet.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(sheet);
}

void MenuLinesIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    for (double y : {-5.5, 0.0, 5.5})
        cairo_move_to(cr, -7, y), cairo_line_to(cr, 7, y);
    SetColour(cr, Palette::Parchment.Darker(0.6));
    cairo_set_line_width(cr, 4.2);
    cairo_stroke_preserve(cr);
    Stroke(cr, Palette::Parchment, 2.6);
    cairo_restore(cr);
}

void MarketIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    cairo_rectangle(cr, -8, -1, 16, 9);
    Fill(cr, Palette::Wood.Lighter(0.15));
    for (int i = 0; i < 4; ++i) {
        Polygon(cr, {{-9 + i * 4.5, -8}, {-4.5 + i * 4.5, -8}, {-4.5 + i * 4.5, -2}, {-9 + i * 4.5, -2}});
        Fill(cr, i % 2 == 0 ? Palette::FarmRed : Palette::Parchment);
    }
    Circle(cr, -4, 2.5, 2.2);
    Fill(cr, Palette::FruitRed);
    Circle(cr, 0.5, 2.5, 2.2);
    Fill(cr, Palette::FruitOrange);
    Circle(cr, 5, 2.5, 2.2);
    Fill(cr, Palette::CropGreen);
    cairo_restore(cr);
}

void ContractIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    Polygon(cr, {{-7, -9}, {4, -9}, {7, -6}, {7, 9}, {-7, 9}});
    Fill(cr, Palette::Parchment.Lighter(0.3));
    for (double y : {-5.0, -2.0, 1.0})
        cairo_move_to(cr, -4, y), cairo_line_to(cr, 4, y);
    Stroke(cr, Palette::Stone, 1.0);
    cairo_move_to(cr, -3, 5), cairo_line_to(cr, -0.5, 7.5), cairo_line_to(cr, 5, 2);
    Stroke(cr, Palette::FarmGreen, 1.8);
    cairo_restore(cr);
}

void ChartIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    const double heights[] = {6, 11, 8, 15};
    const Rgb colours[] = {Palette::FarmBlue, Palette::FarmGreen, Palette::FarmYellow, Palette::FarmRed};
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, -8 + i * 4.2, 8 - heights[i], 3.4, heights[i]);
        Fill(cr, colours[i]);
    }
    cairo_move_to(cr, -9.5, -8), cairo_line_to(cr, -9.5, 8.5), cairo_line_to(cr, 9, 8.5);
    Stroke(cr, kInk, 1.2);
    cairo_restore(cr);
}

void BankIcon(cairo_t* cr, double cx, double cy, double size)
{
    BeginIcon(cr, cx, cy, size);
    Polygon(cr, {{-9, -3}, {0, -9}, {9, -3}});
    Fill(cr, Palette::Stone.Lighter(0.2));
    for (double x : {-6.5, -2.2, 2.2, 6.5}) {
        cairo_rectangle(cr, x - 1.2, -2, 2.4, 8);
        Fill(cr, Palette::Stone.Lighter(0.35));
    }
    cairo_rectangle(cr, -9.5, 6, 19, 2.5);
    Fill(cr, Palette::Stone.Lighter(0.1));
    cairo_restore(cr);
    CoinIcon(cr, cx + size * 0.3, cy + size * 0.22, size * 0.45);
}

// "btn_main_110x55": the menu column. Normal patterns: 0 main menu, 4 farmers centre, 8 land,
// 12 market, 16 unused, 20 contracts, 24 statistics, 28 bank, 32 tutorial; the window buttons
// stay down while their window is open.
void MenuColumn(ArchiveWriter& archive)
{
    struct Entry {
        Rgb plate;
        bool sticky;
        std::function<void(cairo_t*, double, double, double, bool)> icon;
    };
    const std::vector<Entry> entries = {
        {Palette::UiBlue, false, [](cairo_t* cr, double x, double y, double s, bool) { MenuLinesIcon(cr, x, y, s); }},
        {Palette::FarmGreen, true,
         [](cairo_t* cr, double x, double y, double s, bool) { TractorIcon(cr, x, y, s, Palette::FarmGreen); }},
        {Palette::GrassDark, true, OwnedLandIcon},
        {Palette::FruitOrange, true, [](cairo_t* cr, double x, double y, double s, bool) { MarketIcon(cr, x, y, s); }},
        {Palette::Stone, true, [](cairo_t*, double, double, double, bool) {}},
        {Palette::Wood, true, [](cairo_t* cr, double x, double y, double s, bool) { ContractIcon(cr, x, y, s); }},
        {Palette::UiBlueLight, true, [](cairo_t* cr, double x, double y, double s, bool) { ChartIcon(cr, x, y, s); }},
        {Palette::CropGold.Darker(0.2), true,
         [](cairo_t* cr, double x, double y, double s, bool) { BankIcon(cr, x, y, s); }},
        {Palette::FruitPurple, false,
         [](cairo_t* cr, double x, double y, double s, bool) {
             DrawGlyph(cr, Glyph::Question, x, y, s, Palette::Parchment);
         }},
    };
    ImageSheet sheet("btn_main_110x55", 110, 55);
    for (const Entry& e : entries) {
        const IconFn icon = [&e](cairo_t* cr, double cx, double cy, double, bool lit) {
            // The symbol sits on a coloured badge in the middle of the wide button.
            Badge(cr, cx, cy, 20, lit ? e.plate.Lighter(0.2) : e.plate);
            e.icon(cr, cx, cy, 30, lit);
        };
        sheet.AddPatterns(ButtonPatterns(110, 55, Palette::UiBeige, 10, e.sticky, icon));
    }
    archive.AddImage(sheet);
}

void HudArt(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    ValueBoxes(archive);
    DateBox(archive);
    Dial(archive);
    DialFrame(archive);
    ViewAndSpeedButtons(archive);
    WeatherButton(archive);
    MenuColumn(archive);
}

const StepRegistrar registrar("art-hud-bar", 22, HudArt);

} // namespace

} // namespace quorvane::content
