// "Buildings/Buildings.asvf": every building record's picture in the four farm colours (the
// first "?" of its image name; only roofs and paint change), standing on its footprint of
// "[MAP WIDTH]" x "[MAP HEIGHT]" cells with the footprint's left corner at the picture's left
// edge and its bottom corner at the picture's bottom; the pen fence in its three states; and
// the card icons, 54 patterns per farm colour.

#include "ContentPack.h"
#include "DefinitionSources.h"
#include "IconSheets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quorvane::content {
namespace {

const char kColourLetters[] = {'g', 'r', 'b', 'y'};
constexpr int kIconsPerColour = 54;

// Map space of a picture.
struct Ground : IsoSpace {
    // The bottom corner of the part of the footprint from (u0, v0) to (u1, v1), for ArtKit boxes.
    double BaseX(double u1, double v1) const { return X(u1, v1); }
    double BaseY(double u1, double v1) const { return Y(u1, v1); }
};

void Patch(cairo_t* cr, const Ground& g, double u0, double v0, double u1, double v1, const Rgb& c)
{
    g.Move(cr, u0, v0);
    g.Line(cr, u1, v0);
    g.Line(cr, u1, v1);
    g.Line(cr, u0, v1);
    cairo_close_path(cr);
    SetColour(cr, c);
    cairo_fill(cr);
}

// A box standing on the footprint part (u0..u1, v0..v1) in cells.
void Box(cairo_t* cr, const Ground& g, double u0, double v0, double u1, double v1, double height, const Rgb& wall,
         const Rgb& top)
{
    IsoBox(cr, g.BaseX(u1 * 32, v1 * 32) - 0, g.BaseY(u1 * 32, v1 * 32), u1 - u0, v1 - v0, height, wall, top);
}

void Roof(cairo_t* cr, const Ground& g, double u0, double v0, double u1, double v1, double wallH, double roofH,
          const Rgb& roof)
{
    IsoRoof(cr, g.BaseX(u1 * 32, v1 * 32), g.BaseY(u1 * 32, v1 * 32), u1 - u0, v1 - v0, wallH, roofH, roof);
}

// An upright cylinder standing at map point (u, v) in pixels.
void Cylinder(cairo_t* cr, const Ground& g, double u, double v, double r, double h, const Rgb& wall, const Rgb& cap,
              bool dome)
{
    const double x = g.X(u, v), y = g.Y(u, v);
    cairo_save(cr);
    cairo_translate(cr, x + r * 0.3, y + r * 0.15);
    cairo_scale(cr, r * 1.1, r * 0.55);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_move_to(cr, x - r, y - h);
    cairo_line_to(cr, x - r, y);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, r, r / 2);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, x + r, y - h);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(x - r, 0, x + r, 0);
    const Rgb lit = wall.Lighter(0.12), dark = wall.Darker(0.35);
    cairo_pattern_add_color_stop_rgba(shade, 0, lit.r, lit.g, lit.b, wall.a);
    cairo_pattern_add_color_stop_rgba(shade, 0.35, wall.r, wall.g, wall.b, wall.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, dark.r, dark.g, dark.b, wall.a);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColour(cr, wall.Darker(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    for (int ring = 1; ring < 4; ++ring) {
        cairo_save(cr);
        cairo_translate(cr, x, y - h * ring / 4);
        cairo_scale(cr, r, r / 2);
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
        cairo_restore(cr);
        SetColour(cr, wall.Darker(0.3).WithAlpha(0.6));
        cairo_stroke(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, x, y - h);
    if (dome) {
        cairo_move_to(cr, -r, 0);
        cairo_curve_to(cr, -r, -r * 0.9, r, -r * 0.9, r, 0);
        cairo_scale(cr, r, r / 2);
        cairo_arc(cr, 0, 0, 1, 0, M_PI);
    } else {
        cairo_scale(cr, r, r / 2);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    }
    cairo_restore(cr);
    FillOutlined(cr, cap, 0.35);
}

// A door or window drawn flat on the lit wall (the one facing +v) at v = v1, from u0 to u1.
void LitWallOpening(cairo_t* cr, const Ground& g, double v, double u0, double u1, double z0, double z1, const Rgb& c)
{
    g.Move(cr, u0, v, z0);
    g.Line(cr, u1, v, z0);
    g.Line(cr, u1, v, z1);
    g.Line(cr, u0, v, z1);
    cairo_close_path(cr);
    FillOutlined(cr, c, 0.3);
}

void DarkWallOpening(cairo_t* cr, const Ground& g, double u, double v0, double v1, double z0, double z1, const Rgb& c)
{
    g.Move(cr, u, v0, z0);
    g.Line(cr, u, v1, z0);
    g.Line(cr, u, v1, z1);
    g.Line(cr, u, v0, z1);
    cairo_close_path(cr);
    FillOutlined(cr, c, 0.3);
}

struct Site {
    const DefinitionSource& record;
    int w, h;
    Rgb paint;
};

void Silo(cairo_t* cr, const Ground& g, const Site& s)
{
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Stone.Lighter(0.2).WithAlpha(0.6));
    Box(cr, g, 0.3, s.h - 2.2, 2.3, s.h - 0.3, 34, Palette::Wood.Lighter(0.1), Palette::Wood);
    Roof(cr, g, 0.3, s.h - 2.2, 2.3, s.h - 0.3, 34, 14, s.paint);
    const int count = std::max(2, (s.w - 2) / 2);
    const double r = std::min(26.0, (s.w - 2.6) * 32 / count / 2 * 0.9);
    const double height = 70 + s.w * 4;
    for (int i = 0; i < count; ++i)
        for (int row = 0; row < (s.h >= 6 ? 2 : 1); ++row) {
            const double u = (2.8 + (i + 0.5) * (s.w - 3.0) / count) * 32;
            const double v = (row == 0 ? (s.h >= 6 ? s.h * 0.32 : s.h * 0.45) : s.h * 0.72) * 32;
            Cylinder(cr, g, u, v, r, height - row * 6, Palette::Metal.Lighter(0.1), s.paint, true);
        }
}

void Warehouse(cairo_t* cr, const Ground& g, const Site& s, bool cooled)
{
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Stone.Lighter(0.25).WithAlpha(0.6));
    const double wallH = 44 + s.h * 3;
    const Rgb wall = cooled ? Rgb::Hex(0xE8ECEE) : Palette::Wood.Lighter(0.15);
    Box(cr, g, 0.2, 0.3, s.w - 0.2, s.h - 0.2, wallH, wall, wall.Darker(0.1));
    const double v1 = (s.h - 0.2 - (s.h - 0.5) * 0.08) * 32;
    for (double u = 1.0; u + 1.4 < s.w; u += 2.2)
        LitWallOpening(cr, g, v1, u * 32, (u + 1.3) * 32, 0, wallH * 0.62, cooled ? Palette::Metal : Palette::Wood.Darker(0.25));
    if (cooled) {
        IsoBox(cr, g.BaseX((s.w - 0.2) * 32, (s.h - 0.2) * 32), g.BaseY((s.w - 0.2) * 32, (s.h - 0.2) * 32) - wallH,
               s.w - 0.4, s.h - 0.5, 6, s.paint, s.paint.Lighter(0.15));
        for (int i = 0; i < 2; ++i) {
            const double u = (1.5 + i * (s.w - 3.0)) * 32, v = s.h * 0.5 * 32;
            IsoBox(cr, g.X(u + 20, v + 20), g.Y(u + 20, v + 20) - wallH - 6, 1.2, 1.2, 12, Palette::Metal,
                   Palette::Metal.Lighter(0.2));
        }
    } else
        Roof(cr, g, 0.2, 0.3, s.w - 0.2, s.h - 0.2, wallH, 26 + s.h * 2, s.paint);
}

void Garage(cairo_t* cr, const Ground& g, const Site& s, bool air)
{
    if (air) {
        // The landing pad with its circle, beside the hangar.
        Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Tarmac.WithAlpha(0.9));
        const double pu = (s.w - 1.2) * 32, pv = s.h * 0.5 * 32;
        cairo_save(cr);
        cairo_translate(cr, g.X(pu, pv), g.Y(pu, pv));
        cairo_scale(cr, 1.0, 0.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 26, 0, 2 * M_PI);
        cairo_restore(cr);
        SetColour(cr, Palette::Marking);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const double u1 = s.w - 2.4, wallH = 40 + s.h * 3;
        Box(cr, g, 0.2, 0.3, u1, s.h - 0.2, wallH, Palette::Metal.Darker(0.05), Palette::Metal);
        DarkWallOpening(cr, g, (u1 - (u1 - 0.2) * 0.16) * 32, 0.9 * 32, (s.h - 0.8) * 32, 0, wallH * 0.8,
                        Palette::Metal.Darker(0.5));
        Roof(cr, g, 0.2, 0.3, u1, s.h - 0.2, wallH, 24, s.paint);
        return;
    }
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Tarmac.Lighter(0.3).WithAlpha(0.8));
    const double wallH = 38 + s.w * 3;
    Box(cr, g, 0.15, 0.2, s.w - 0.15, s.h - 0.2, wallH, Palette::Stone.Lighter(0.1), Palette::Stone);
    const double v1 = (s.h - 0.2 - (s.h - 0.4) * 0.08) * 32;
    for (double u = 0.5; u + 1.0 < s.w; u += 1.4)
        LitWallOpening(cr, g, v1, u * 32, (u + 1.0) * 32, 0, wallH * 0.7, Palette::Metal.Darker(0.15));
    Roof(cr, g, 0.15, 0.2, s.w - 0.15, s.h - 0.2, wallH, 20, s.paint);
}

void Pen(cairo_t* cr, const Ground& g, const Site& s)
{
    const int barn = s.w - 3;
    Patch(cr, g, barn * 32, 0, s.w * 32, s.h * 32, Palette::DirtRoad.Mix(Palette::Grass, 0.35).WithAlpha(0.9));
    for (int i = 0; i < 14; ++i) {
        const double u = (barn + 0.2 + Noise(5, i, 1) * 2.6) * 32, v = (0.2 + Noise(5, i, 2) * (s.h - 0.4)) * 32;
        cairo_new_sub_path(cr);
        cairo_arc(cr, g.X(u, v), g.Y(u, v), 2.5, 0, 2 * M_PI);
        SetColour(cr, Palette::GrassDark.WithAlpha(0.7));
        cairo_fill(cr);
    }
    const double wallH = 36 + barn * 3;
    const Rgb wall = Palette::FarmRed.Mix(Palette::Wood, 0.45);
    Box(cr, g, 0.2, 0.3, barn, s.h - 0.3, wallH, wall, wall.Darker(0.1));
    DarkWallOpening(cr, g, barn * 32 - 1, 1.3 * 32, (s.h - 1.4) * 32, 0, wallH * 0.72, Palette::Wood.Darker(0.45));
    Roof(cr, g, 0.2, 0.3, barn, s.h - 0.3, wallH, 30, s.paint);
    // A feeding trough in the yard.
    IsoBox(cr, g.X((barn + 1.0) * 32, (s.h - 0.5) * 32), g.Y((barn + 1.0) * 32, (s.h - 0.5) * 32), 0.45, 1.6, 7,
           Palette::Wood, Palette::CropGold);
}

void Greenhouse(cairo_t* cr, const Ground& g, const Site& s)
{
    const double U = s.w * 32, V = s.h * 32, H = 44;
    const Rgb glass = Palette::Glass.WithAlpha(0.28), frame = Palette::Metal.Lighter(0.2);
    // Back walls, the crops show through them and through the roof.
    auto wall = [&](double ua, double va, double ub, double vb, double alpha) {
        g.Move(cr, ua, va, 0);
        g.Line(cr, ub, vb, 0);
        g.Line(cr, ub, vb, H);
        g.Line(cr, ua, va, H);
        cairo_close_path(cr);
        SetColour(cr, glass.WithAlpha(alpha));
        cairo_fill_preserve(cr);
        SetColour(cr, frame);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    };
    wall(0, 0, U, 0, 0.2);
    wall(0, 0, 0, V, 0.2);
    // Roof ridge along u.
    const double ridge = H + 22;
    g.Move(cr, 0, 0, H);
    g.Line(cr, U, 0, H);
    g.Line(cr, U, V / 2, ridge);
    g.Line(cr, 0, V / 2, ridge);
    cairo_close_path(cr);
    SetColour(cr, glass.WithAlpha(0.22));
    cairo_fill_preserve(cr);
    SetColour(cr, frame);
    cairo_stroke(cr);
    g.Move(cr, 0, V, H);
    g.Line(cr, U, V, H);
    g.Line(cr, U, V / 2, ridge);
    g.Line(cr, 0, V / 2, ridge);
    cairo_close_path(cr);
    SetColour(cr, Palette::SkyLight.WithAlpha(0.3));
    cairo_fill_preserve(cr);
    SetColour(cr, frame);
    cairo_stroke(cr);
    wall(0, V, U, V, 0.25);
    wall(U, 0, U, V, 0.3);
    // Gable ends, mullions and the door in the farm colour.
    g.Move(cr, U, 0, H);
    g.Line(cr, U, V, H);
    g.Line(cr, U, V / 2, ridge);
    cairo_close_path(cr);
    SetColour(cr, glass.WithAlpha(0.35));
    cairo_fill_preserve(cr);
    SetColour(cr, frame);
    cairo_stroke(cr);
    for (double u = 32; u < U; u += 32) {
        g.Move(cr, u, V, 0);
        g.Line(cr, u, V, H);
        g.Line(cr, u, V / 2, ridge);
    }
    for (double v = 32; v < V; v += 32) {
        g.Move(cr, U, v, 0);
        g.Line(cr, U, v, H);
    }
    SetColour(cr, frame.WithAlpha(0.9));
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    DarkWallOpening(cr, g, U, V / 2 - 12, V / 2 + 12, 0, 30, s.paint.WithAlpha(0.9));
}

void Factory(cairo_t* cr, const Ground& g, const Site& s)
{
    const std::string type = s.record.Text("[FACTORY TYPE]");
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Stone.Lighter(0.2).WithAlpha(0.7));
    const double hall = s.w - 1.8, wallH = 40 + s.h * 4;
    const Rgb wall = type == "BUTCHERY" || type == "PASTEURISATION" ? Rgb::Hex(0xEEEAE2) : Rgb::Hex(0xD8C8A8);
    if (type == "MILL") {
        Box(cr, g, hall + 0.1, 0.4, s.w - 0.2, 1.9, wallH + 40, Palette::Stone, Palette::Stone.Lighter(0.1));
        Roof(cr, g, hall + 0.1, 0.4, s.w - 0.2, 1.9, wallH + 40, 16, s.paint);
    } else if (type == "CANNERY" || type == "BUTCHERY") {
        const double u = (hall + 0.8) * 32, v = 0.9 * 32;
        Cylinder(cr, g, u, v, 7, wallH + 46, Rgb::Hex(0xA05A40), Palette::Stone.Darker(0.3), false);
    }
    Box(cr, g, 0.2, 0.3, hall, s.h - 0.2, wallH, wall, wall.Darker(0.1));
    const double v1 = (s.h - 0.2 - (s.h - 0.5) * 0.08) * 32;
    for (double u = 0.7; u + 0.8 < hall; u += 1.2)
        LitWallOpening(cr, g, v1, u * 32, (u + 0.7) * 32, wallH * 0.45, wallH * 0.8, Palette::Glass);
    LitWallOpening(cr, g, v1, 0.8 * 32, 2.0 * 32, 0, wallH * 0.38, Palette::Metal.Darker(0.2));
    Roof(cr, g, 0.2, 0.3, hall, s.h - 0.2, wallH, 24 + s.h * 2, s.paint);
    if (type == "JUICE" || type == "PASTEURISATION") {
        const int tanks = s.h >= 5 ? 3 : 2;
        for (int i = 0; i < tanks; ++i)
            Cylinder(cr, g, (hall + 0.9) * 32, (1.0 + i * (s.h - 1.6) / (tanks - 1)) * 32, 13, 40 + s.h * 3,
                     type == "JUICE" ? Palette::FruitOrange.Mix(Palette::Metal, 0.6) : Palette::Metal.Lighter(0.2),
                     Palette::Metal, true);
    } else if (type == "PRESS AND SORTING") {
        IsoBox(cr, g.X((s.w - 0.2) * 32, (s.h - 0.4) * 32), g.Y((s.w - 0.2) * 32, (s.h - 0.4) * 32), 1.4, 1.6, 30,
               Palette::Metal, Palette::Metal.Lighter(0.2));
        IsoBox(cr, g.X((s.w - 0.4) * 32, 2.0 * 32), g.Y((s.w - 0.4) * 32, 2.0 * 32), 1.0, 1.2, 46, s.paint.Mix(Palette::Metal, 0.5),
               Palette::Metal);
    } else if (type == "BUTCHERY") {
        IsoBox(cr, g.X((s.w - 0.2) * 32, (s.h - 0.4) * 32), g.Y((s.w - 0.2) * 32, (s.h - 0.4) * 32), 1.4, 2.0, 22,
               Rgb::Hex(0xE8ECEE), Palette::Metal);
    } else if (type == "CANNERY") {
        IsoBox(cr, g.X((s.w - 0.2) * 32, (s.h - 0.4) * 32), g.Y((s.w - 0.2) * 32, (s.h - 0.4) * 32), 1.4, 2.0, 16,
               Palette::Wood, Palette::Wood.Lighter(0.2));
    }
}

void DrawBuilding(Picture& p, const Site& s)
{
    const Ground g{s.h * 32.0, p.height - 16.0 * (s.w + s.h)};
    const std::string type = s.record.Text("[BUILDING TYPE]");
    if (type == "STORAGE") {
        const std::string storage = s.record.Text("[STORAGE TYPE]");
        if (storage == "SILO")
            Silo(p.cr, g, s);
        else
            Warehouse(p.cr, g, s, storage == "COOLED WAREHOUSE");
    } else if (type == "GARAGE")
        Garage(p.cr, g, s, s.record.Text("[GARAGE TYPE]") == "AIR");
    else if (type == "ANIMAL RELATED")
        Pen(p.cr, g, s);
    else if (type == "GREENHOUSE")
        Greenhouse(p.cr, g, s);
    else
        Factory(p.cr, g, s);
}

// The fence of a pen's yard, three cells along x and four along y, in its three states:
// intact, damaged (bent rails) and leaky (a gap with a fallen post).
void Fence(ArchiveWriter& archive, const std::string& name)
{
    int w = 0, h = 0;
    if (!DefinitionSource::SizeOfImageName(name, w, h))
        throw std::runtime_error("fence image name " + name + " has no size");
    const double cellsU = 3, cellsV = 4;
    ImageSheet sheet(name, w, h);
    for (int state = 0; state < 3; ++state) {
        Picture& p = sheet.AddPattern();
        const Ground g{cellsV * 32, h - 16.0 * (cellsU + cellsV)};
        const double U = cellsU * 32 - 3, V = cellsV * 32 - 3, u0 = 3, v0 = 3;
        const double edges[4][4] = {{u0, v0, U, v0}, {u0, v0, u0, V}, {U, v0, U, V}, {u0, V, U, V}};
        for (int e = 0; e < 4; ++e) {
            const double* ed = edges[e];
            const double len = std::hypot(ed[2] - ed[0], ed[3] - ed[1]);
            const int posts = int(len / 16);
            for (int i = 0; i <= posts; ++i) {
                const double t0 = double(i) / posts, t1 = double(i + 1) / posts;
                const double ua = ed[0] + (ed[2] - ed[0]) * t0, va = ed[1] + (ed[3] - ed[1]) * t0;
                const double ub = ed[0] + (ed[2] - ed[0]) * t1, vb = ed[1] + (ed[3] - ed[1]) * t1;
                const bool gap = state == 2 && e == 3 && (i == 2 || i == 3);
                const bool bent = state >= 1 && e >= 2 && i % 3 == 1;
                if (i < posts && !gap) {
                    for (double z : {5.0, 10.0}) {
                        g.Move(p.cr, ua, va, z);
                        g.Line(p.cr, ub, vb, bent && z > 6 ? z - 5 : z);
                    }
                    SetColour(p.cr, Palette::Wood.Lighter(0.15));
                    cairo_set_line_width(p.cr, 2);
                    cairo_stroke(p.cr);
                }
                if (gap && i == 3) {
                    g.Move(p.cr, ua, va, 0);
                    g.Line(p.cr, ua + 10, va + 6, 1);
                } else {
                    g.Move(p.cr, ua, va, 0);
                    g.Line(p.cr, ua + (bent ? 3 : 0), va, 13);
                }
                SetColour(p.cr, Palette::Wood.Darker(0.25));
                cairo_set_line_width(p.cr, 3);
                cairo_stroke(p.cr);
            }
        }
    }
    archive.AddImage(sheet);
}

void Buildings(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Buildings/Buildings.asvf");
    IconSheets icons;
    std::vector<std::string> fences;
    for (const auto& b : LoadDefinitions(ctx, "Buildings")) {
        const std::string image = b.Text("[IMAGE]");
        int pw = 0, ph = 0;
        const int w = b.Integer("[MAP WIDTH]"), h = b.Integer("[MAP HEIGHT]");
        if (!DefinitionSource::SizeOfImageName(image, pw, ph) || image.find('?') == std::string::npos || w <= 0 || h <= 0)
            throw std::runtime_error("building " + b.name + ": image name " + image + " or its map size is wrong");
        if (pw != 32 * (w + h) || ph < 16 * (w + h))
            throw std::runtime_error("building " + b.name + ": a " + std::to_string(w) + "x" + std::to_string(h) +
                                     " footprint needs a picture " + std::to_string(32 * (w + h)) + " wide");
        if (b.Integer("[ICON PATTERN]", -1) >= kIconsPerColour)
            throw std::runtime_error("building " + b.name + ": icon pattern above " + std::to_string(kIconsPerColour - 1));
        for (int c = 0; c < 4; ++c) {
            std::string key = image;
            key[key.find('?')] = kColourLetters[c];
            ImageSheet sheet(key, pw, ph);
            Picture& p = sheet.AddPattern();
            DrawBuilding(p, Site{b, w, h, Palette::FarmColour(kColourLetters[c])});
            icons.Draw(b, [&](cairo_t* cr, double size) {
                Badge(cr, size / 2, size / 2, size * 0.44, Palette::SkyLight.Mix(Palette::Grass, 0.3), true);
                const double scale = std::min(size * 0.84 / pw, size * 0.8 / ph);
                cairo_save(cr);
                cairo_translate(cr, (size - pw * scale) / 2, size * 0.9 - ph * scale);
                cairo_scale(cr, scale, scale);
                cairo_set_source_surface(cr, p.surface, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            }, kIconsPerColour * c);
            archive.AddImage(sheet);
        }
        const std::string fence = b.Text("[FENCE IMAGE]");
        if (!fence.empty() && std::find(fences.begin(), fences.end(), fence) == fences.end()) {
            fences.push_back(fence);
            Fence(archive, fence);
        }
    }
    icons.Reserve("building_icons_128x128", kIconsPerColour * 4);
    icons.AddTo(archive);
}

const StepRegistrar registrar("art-buildings", 30, Buildings);

} // namespace
} // namespace quorvane::content
