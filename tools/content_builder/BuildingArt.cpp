// "Buildings/Buildings.asvf": every building record's picture in the four farm colours (the
// first "?" of its image name; only roofs and paint change), standing on its footprint of
// "[MAP WIDTH]" x "[MAP HEIGHT]" cells with the footprint's left corner at the picture's left
// edge and its bottom corner at the picture's bottom; the pen fence in its three states; and
// the card icons, 54 patterns per farm colour.

#include "BuildingArt.h"
#include "ContentPack.h"
#include "DefinitionSources.h"
#include "FarmArt.h"
#include "IconSheets.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

namespace quorvane::content {
namespace {

// Draws each building record once per farm colour and packs the pictures with the pen fences and
// card icons. Buildings loads the records, checks them and, for each colour, lets DrawBuilding
// pick a drawing routine by the record's type texts; BuildingPicture uses the same path for a
// single picture. The routines share a Ground, which projects map points to the screen, and a Site
// with the record, its size in cells and the paint. Nothing sorts by depth, so the order of calls
// decides what covers what. Box and the roof helpers take cells; the other shape helpers take map
// pixels, 32 to a cell.
const char kColourLetters[] = {'g', 'r', 'b', 'y'};
// Also the distance between the icon ranges of two neighbouring colours: the third letter, "b",
// starts at 2 * 54 = 108. Buildings rejects a record whose icon pattern is 54 or more, since it
// would run into the next colour's range.
constexpr int kIconsPerColour = 54;

// Map space of a picture.
struct Ground : IsoSpace {
    // The bottom corner of the part of the footprint from (u0, v0) to (u1, v1), for ArtKit boxes.
    double BaseX(double u1, double v1) const { return X(u1, v1); }
    double BaseY(double u1, double v1) const { return Y(u1, v1); }
};

// Takes map pixels, not cells, and fills without an outline at ground level. Callers paint it
// before anything that stands on it, because a later patch would cover the feet of walls and
// posts.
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
    // IsoBox wants its base corner in screen pixels but its footprint in cells, so only the corner
    // is multiplied by 32. The corner is the one with the largest u and v, which lies lowest on
    // the screen.
    IsoBox(cr, g.BaseX(u1 * 32, v1 * 32) - 0, g.BaseY(u1 * 32, v1 * 32), u1 - u0, v1 - v0, height, wall, top);
}

// Takes the same cell rectangle and wall height as the Box below it; if the two calls differ, the
// roof no longer sits on its walls. It has to follow the Box call, as it is painted over the top
// of the walls.
void Roof(cairo_t* cr, const Ground& g, double u0, double v0, double u1, double v1, double wallH, double roofH,
          const Rgb& roof, const Rgb& wall)
{
    IsoRoof(cr, g.BaseX(u1 * 32, v1 * 32), g.BaseY(u1 * 32, v1 * 32), u1 - u0, v1 - v0, wallH, roofH, roof, wall);
}

// A filled, outlined polygon through map points (u, v, z) in pixels.
struct MapPoint {
    // All three are map pixels, with z measured upwards from the ground.
    double u, v, z;
};
// The points are joined in the order given and the last is closed back to the first, so they must
// run around the edge. An outline of 0 or less gives a bare fill, which the greenhouse uses so
// that neighbouring translucent panes show no dark seams.
void Poly(cairo_t* cr, const Ground& g, std::initializer_list<MapPoint> points, const Rgb& fill, double outline = 0.35)
{
    bool first = true;
    for (const MapPoint& m : points) {
        if (first)
            g.Move(cr, m.u, m.v, m.z);
        else
            g.Line(cr, m.u, m.v, m.z);
        first = false;
    }
    cairo_close_path(cr);
    if (outline > 0)
        FillOutlined(cr, fill, outline);
    else {
        SetColour(cr, fill);
        cairo_fill(cr);
    }
}

// An upright cylinder standing at map point (u, v) in pixels.
void Cylinder(cairo_t* cr, const Ground& g, double u, double v, double r, double h, const Rgb& wall, const Rgb& cap,
              bool dome)
{
    const double x = g.X(u, v), y = g.Y(u, v);
    cairo_save(cr);
    // The shadow is an ellipse pushed right and down by a fraction of the radius. It is filled
    // first so that the body hides all but its lower right rim.
    cairo_translate(cr, x + r * 0.3, y + r * 0.15);
    cairo_scale(cr, r * 1.1, r * 0.55);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    // The body's outline runs down the left side, along the front half of the base ellipse and up
    // the right side. Cairo's y axis points down, so going from pi to 0 with the negative arc
    // passes through pi / 2, the front. The arc is added under a scaled matrix that is restored
    // before painting, which flattens the circle to 2:1 but leaves the later stroke evenly thick.
    cairo_move_to(cr, x - r, y - h);
    cairo_line_to(cr, x - r, y);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, r, r / 2);
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, x + r, y - h);
    cairo_close_path(cr);
    // The gradient runs across the cylinder only, so both y values can be 0. The lit tone is at
    // the left edge, the plain wall colour at 35 percent and the dark tone at the right edge,
    // which makes the flat shape look round.
    cairo_pattern_t* shade = cairo_pattern_create_linear(x - r, 0, x + r, 0);
    const Rgb lit = wall.Lighter(0.12), dark = wall.Darker(0.35);
    cairo_pattern_add_color_stop_rgba(shade, 0, lit.r, lit.g, lit.b, wall.a);
    cairo_pattern_add_color_stop_rgba(shade, 0.35, wall.r, wall.g, wall.b, wall.a);
    cairo_pattern_add_color_stop_rgba(shade, 1, dark.r, dark.g, dark.b, wall.a);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern, so releasing ours here does not disturb
    // the source.
    cairo_pattern_destroy(shade);
    SetColour(cr, wall.Darker(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Three hoops at a quarter, half and three quarters of the height follow the front half of the
    // ellipse only. They use the line width of 1 set for the outline above, and each stroke clears
    // the path for the next.
    for (int ring = 1; ring < 4; ++ring) {
        cairo_save(cr);
        cairo_translate(cr, x, y - h * ring / 4);
        cairo_scale(cr, r, r / 2);
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
        cairo_restore(cr);
        SetColour(cr, wall.Darker(0.3).WithAlpha(0.6));
        cairo_stroke(cr);
    }
    if (dome) {
        // A cone roof, its half turned to the light lighter, with a hatch at the top.
        const double apex = r * 0.8;
        // Each half is a slice from the apex to its side of the rim, then along the front of the
        // rim to the middle, and back to the apex. The matrix is scaled only after the straight
        // edge is added, so the arc is flattened but the slope is not. With r = 15 the apex stands
        // 12 pixels above the top of the wall.
        for (const bool sunny : {true, false}) {
            cairo_save(cr);
            cairo_translate(cr, x, y - h);
            cairo_move_to(cr, 0, -apex);
            cairo_line_to(cr, sunny ? -r : r, 0);
            cairo_scale(cr, r, r / 2);
            if (sunny)
                cairo_arc_negative(cr, 0, 0, 1, M_PI, M_PI / 2);
            else
                cairo_arc(cr, 0, 0, 1, 0, M_PI / 2);
            cairo_restore(cr);
            cairo_close_path(cr);
            FillOutlined(cr, sunny ? cap.Lighter(0.1) : cap.Darker(0.2), sunny ? 0.35 : 0.25);
        }
        cairo_save(cr);
        cairo_translate(cr, x, y - h - apex + r * 0.12);
        cairo_scale(cr, r * 0.22, r * 0.11);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillOutlined(cr, wall.Lighter(0.1), 0.4);
        // The cone already covers the open top, so the flat cap below is drawn only for cylinders
        // without a dome.
        return;
    }
    cairo_save(cr);
    cairo_translate(cr, x, y - h);
    cairo_scale(cr, r, r / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    // The whole ellipse is painted over the straight upper edge of the body, which gives the
    // cylinder a visible flat top.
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

// The counterpart of LitWallOpening for the wall facing +u: u is fixed and the opening runs along
// v. All values are map pixels, and the caller must give the u at which the wall stands, because
// nothing here knows the box behind it.
void DarkWallOpening(cairo_t* cr, const Ground& g, double u, double v0, double v1, double z0, double z1, const Rgb& c)
{
    g.Move(cr, u, v0, z0);
    g.Line(cr, u, v1, z0);
    g.Line(cr, u, v1, z1);
    g.Line(cr, u, v0, z1);
    cairo_close_path(cr);
    FillOutlined(cr, c, 0.3);
}

// The record is held by reference, so a Site must not outlive the record it was made from; both
// makers use it for one DrawBuilding call. Sizes are in cells, and paint is the only member that
// changes between the four colours of a building.
struct Site {
    const DefinitionSource& record;
    int w, h;
    Rgb paint;
};

void Silo(cairo_t* cr, const Ground& g, const Site& s)
{
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Stone.Lighter(0.2).WithAlpha(0.6));
    Box(cr, g, 0.3, s.h - 2.2, 2.3, s.h - 0.3, 34, Palette::Wood.Lighter(0.1), Palette::Wood);
    Roof(cr, g, 0.3, s.h - 2.2, 2.3, s.h - 0.3, 34, 14, s.paint, Palette::Wood.Lighter(0.1));
    // The integer division gives one silo per two cells beyond the first two, but at least two
    // silos. The radius is 90 percent of half the room each one has, capped at 26: with w = 6
    // there are 2 silos of radius 3.4 * 32 / 2 / 2 * 0.9 = 24.48, and they are 94 pixels high.
    const int count = std::max(2, (s.w - 2) / 2);
    const double r = std::min(26.0, (s.w - 2.6) * 32 / count / 2 * 0.9);
    const double height = 70 + s.w * 4;
    for (int i = 0; i < count; ++i)
        for (int row = 0; row < (s.h >= 6 ? 2 : 1); ++row) {
            // The silos share the width to the right of the wooden shed, each in the middle of its
            // part: for w = 6 they stand at 3.55 and 5.05 cells. From six cells of depth there is
            // a second row nearer the viewer, drawn after the back one and 6 pixels lower so that
            // the back row stays in sight.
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
    // The doors lie 8 percent of the box's depth inside its front edge. For h = 4 the box is 3.5
    // cells deep and ends at 3.8, so the doors are at 3.52 cells, or 112.64 pixels. Changing the
    // box's limits means changing this formula with them, here and in the other routines that use
    // the same 0.08.
    const double v1 = (s.h - 0.2 - (s.h - 0.5) * 0.08) * 32;
    for (double u = 1.0; u + 1.3 < s.w - 1.0; u += 2.2)
        LitWallOpening(cr, g, v1, u * 32, (u + 1.3) * 32, 0, wallH * 0.62,
                       cooled ? Palette::Metal : Palette::Wood.Darker(0.25));
    if (cooled) {
        // Subtracting the wall height from the screen y raises a box just as z would, so this thin
        // painted slab sits on top of the walls. The two cooling units in the loop are raised by
        // another 6 pixels, the slab's own height, to stand on it.
        IsoBox(cr, g.BaseX((s.w - 0.2) * 32, (s.h - 0.2) * 32), g.BaseY((s.w - 0.2) * 32, (s.h - 0.2) * 32) - wallH,
               s.w - 0.4, s.h - 0.5, 6, s.paint, s.paint.Lighter(0.15));
        for (int i = 0; i < 2; ++i) {
            const double u = (1.5 + i * (s.w - 3.0)) * 32, v = s.h * 0.5 * 32;
            IsoBox(cr, g.X(u + 20, v + 20), g.Y(u + 20, v + 20) - wallH - 6, 1.2, 1.2, 12, Palette::Metal,
                   Palette::Metal.Lighter(0.2));
        }
    } else {
        const double roofH = 26 + s.h * 2;
        Roof(cr, g, 0.2, 0.3, s.w - 0.2, s.h - 0.2, wallH, roofH, s.paint, wall);
        // Ventilators along the ridge, one per two cells.
        const double vm = (0.3 + s.h - 0.2) / 2 * 32;
        // Ventilators are 1.6 cells apart up to a width of 6 and 3 cells apart beyond it: w = 6
        // gives three, w = 8 gives two. Their base is 4 pixels below the ridge height, so the roof
        // and the box meet without a gap.
        for (double u = 1.2; u + 1.0 < s.w; u += (s.w <= 6 ? 1.6 : 3.0))
            IsoBox(cr, g.X(u * 32 + 10, vm + 10), g.Y(u * 32 + 10, vm + 10) - wallH - roofH + 4, 0.6, 0.6, 12,
                   Palette::Metal, Palette::Metal.Darker(0.2));
    }
}

void Garage(cairo_t* cr, const Ground& g, const Site& s, bool air)
{
    if (air) {
        // The landing pad with its circle, beside the hangar.
        Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Tarmac.WithAlpha(0.9));
        // The circle's centre is 1.2 cells from the right end of the footprint, inside the 2.4
        // cells that the hangar leaves free. The path is made under a halved y scale and stroked
        // after the restore, which keeps the 3 pixel line even all round.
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
        // The door is 16 percent of the hangar's width inside its +u edge. It is drawn between the
        // walls and the roof, so it covers the former and the latter may overlap its top.
        DarkWallOpening(cr, g, (u1 - (u1 - 0.2) * 0.16) * 32, 0.9 * 32, (s.h - 0.8) * 32, 0, wallH * 0.8,
                        Palette::Metal.Darker(0.5));
        Roof(cr, g, 0.2, 0.3, u1, s.h - 0.2, wallH, 24, s.paint, Palette::Metal.Darker(0.05));
        if (s.w == 6) {
            // The medium field has a small control hut with a glazed top at its far corner.
            const double cu = (s.w - 0.2) * 32, cv = 1.2 * 32;
            IsoBox(cr, g.X(cu, cv), g.Y(cu, cv), 0.9, 0.9, 52, Palette::Stone.Lighter(0.1), Palette::Stone);
            IsoBox(cr, g.X(cu, cv), g.Y(cu, cv) - 52, 0.9, 0.9, 14, Palette::Glass.WithAlpha(1.0).Darker(0.2), s.paint);
        }
        // Only footprints up to five cells wide go on to the windsock below; the control hut above
        // is for a width of exactly six, and wider ones get neither.
        if (s.w > 5)
            return;
        // The small field has no tower to tell the wind, so a windsock mast stands at its far corner.
        const double mu = (s.w - 0.3) * 32, mv = 0.4 * 32, mast = 70;
        g.Move(cr, mu, mv, 0);
        g.Line(cr, mu, mv, mast);
        SetColour(cr, Palette::Metal.Darker(0.3));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The sock hangs from the top of the mast and is laid out in screen pixels, not map space.
        // It narrows from 8 pixels at the mast to 4 at its free end.
        cairo_move_to(cr, g.X(mu, mv), g.Y(mu, mv, mast));
        cairo_line_to(cr, g.X(mu, mv) + 16, g.Y(mu, mv, mast) + 2);
        cairo_line_to(cr, g.X(mu, mv) + 16, g.Y(mu, mv, mast) + 6);
        cairo_line_to(cr, g.X(mu, mv), g.Y(mu, mv, mast) + 8);
        cairo_close_path(cr);
        FillOutlined(cr, Palette::FruitOrange, 0.35);
        return;
    }
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Tarmac.Lighter(0.3).WithAlpha(0.8));
    const double wallH = 38 + s.w * 3;
    Box(cr, g, 0.15, 0.2, s.w - 0.15, s.h - 0.2, wallH, Palette::Stone.Lighter(0.1), Palette::Stone);
    const double v1 = (s.h - 0.2 - (s.h - 0.4) * 0.08) * 32;
    // One door every 1.4 cells, as long as it ends more than 0.6 cells before the footprint's
    // edge: w = 4 gives doors at 0.5 and 1.9.
    for (double u = 0.5; u + 1.0 < s.w - 0.6; u += 1.4)
        LitWallOpening(cr, g, v1, u * 32, (u + 1.0) * 32, 0, wallH * 0.7, Palette::Metal.Darker(0.15));
    Roof(cr, g, 0.15, 0.2, s.w - 0.15, s.h - 0.2, wallH, 20, s.paint, Palette::Stone.Lighter(0.1));
}

// A flat roof with a low parapet on the box (u0..u1, v0..v1) cells of wall height wallH.
void FlatRoof(cairo_t* cr, const Ground& g, double u0, double v0, double u1, double v1, double wallH, const Rgb& edge)
{
    // The limits are drawn in by a few pixels from the box's edges. Both polygons lie at the same
    // height, so the parapet is not really raised: it is the 4 pixel border of the first shape
    // left showing around the second.
    const double a = u0 * 32 + 2, b = u1 * 32 - 4, c = v0 * 32 + 2, d = v1 * 32 - 2;
    Poly(cr, g, {{a, c, wallH}, {b, c, wallH}, {b, d, wallH}, {a, d, wallH}}, edge.Darker(0.2), 0.3);
    Poly(cr, g, {{a + 4, c + 4, wallH}, {b - 4, c + 4, wallH}, {b - 4, d - 4, wallH}, {a + 4, d - 4, wallH}},
         edge.Mix(Palette::Stone, 0.6).Darker(0.05), 0.2);
}

// A saw-tooth roof of north-light sheds along u on the box (u0..u1, v0..v1): each tooth rises
// towards +u and shows its glazed upright face on the dark side.
void SawtoothRoof(cairo_t* cr, const Ground& g, double u0, double v0, double u1, double v1, double wallH, int teeth,
                  const Rgb& roof)
{
    // The usable length is split evenly between the teeth. A box from 0.2 to 8.4 cells runs from
    // 8.4 to 264.8 pixels, so five teeth are 51.28 pixels each. The caller must pass at least one
    // tooth, as the length is divided by it.
    const double a = u0 * 32 + 2, b = u1 * 32 - 4, c = v0 * 32 + 1, d = v1 * 32 - 1, step = (b - a) / teeth, rise = 16;
    for (int i = 0; i < teeth; ++i) {
        // The upright pane stands at the tooth's high end and the slope climbs to it from the low
        // end. Teeth are painted in rising u, from the back towards the viewer.
        const double ua = a + i * step, ub = ua + step;
        Poly(cr, g, {{ub, c, wallH}, {ub, d, wallH}, {ub, d, wallH + rise}, {ub, c, wallH + rise}},
             Palette::Glass.WithAlpha(1.0).Darker(0.3), 0.35);
        Poly(cr, g, {{ua, c, wallH}, {ub, c, wallH + rise}, {ub, d, wallH + rise}, {ua, d, wallH}}, roof.Lighter(0.05));
    }
}

// Here (u, v) is the middle of the chimney in map pixels. The shaft is half a cell, 16 pixels,
// wide, so its bottom corner is 8 further along both axes; the slightly wider cap uses 9 and is
// raised by the height of the shaft.
void Chimney(cairo_t* cr, const Ground& g, double u, double v, double h, const Rgb& brick)
{
    IsoBox(cr, g.X(u + 8, v + 8), g.Y(u + 8, v + 8), 0.5, 0.5, h, brick, brick.Darker(0.4));
    IsoBox(cr, g.X(u + 9, v + 9), g.Y(u + 9, v + 9) - h, 0.56, 0.56, 4, brick.Darker(0.15), brick.Darker(0.5));
}

// Unlike Chimney, this takes the crate's bottom corner, not its middle.
void Crate(cairo_t* cr, const Ground& g, double u, double v, const Rgb& wood)
{
    IsoBox(cr, g.X(u, v), g.Y(u, v), 0.4, 0.4, 10, wood, wood.Lighter(0.2));
}

// A heap of hay bales: round bales for cattle, small square ones elsewhere.
void HayBale(cairo_t* cr, const Ground& g, double u, double v, double r)
{
    // The given map point is where the bale touches the ground, so the circle's centre is lifted
    // by its radius.
    const double x = g.X(u, v), y = g.Y(u, v);
    cairo_save(cr);
    cairo_translate(cr, x, y - r);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    FillOutlined(cr, Palette::CropGold.Darker(0.05), 0.35);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x - r * 0.3, y - r * 1.1, r * 0.45, 0, 2 * M_PI);
    SetColour(cr, Palette::CropGold.Lighter(0.3).WithAlpha(0.8));
    cairo_fill(cr);
}

// A trough on legs along v at u, from v0 to v1, holding fodder or water.
void Trough(cairo_t* cr, const Ground& g, double u, double v0, double v1, double width, const Rgb& content)
{
    IsoBox(cr, g.X(u + width, v1), g.Y(u + width, v1), width / 32, (v1 - v0) / 32, 7, Palette::Wood,
           Palette::Wood.Darker(0.2));
    // The content is a flat shape at height 7, the height of the box just drawn, and slightly
    // smaller, so that the wooden rim stays visible around it.
    Poly(cr, g, {{u + 2, v0 + 2, 7}, {u + width - 3, v0 + 2, 7}, {u + width - 3, v1 - 2, 7}, {u + 2, v1 - 2, 7}},
         content, 0.25);
}

enum class PenKind { Large, Medium, Small };

// The last three cells along u are the yard and the rest is the barn's ground, so the record has
// to be more than three cells wide for the barn to have any room. The yard fills the whole depth,
// while DrawFence has a fixed depth of four cells; the two agree when the map height is 4.
void Pen(cairo_t* cr, const Ground& g, const Site& s)
{
    // The kind comes from words in the record's name, not from a field, so renaming a record can
    // change its picture. A name with neither text is drawn as the small pen.
    const PenKind kind = s.record.name.find("LARGE ANIMALS") != std::string::npos    ? PenKind::Large
                         : s.record.name.find("MEDIUM ANIMALS") != std::string::npos ? PenKind::Medium
                                                                                     : PenKind::Small;
    const int barn = s.w - 3;
    const double yu0 = barn * 32, yu1 = s.w * 32, V = s.h * 32;
    // The yard: trodden earth for cattle, grass for sheep and goats, straw and sand for poultry.
    const Rgb yard = kind == PenKind::Large    ? Palette::DirtRoad.Mix(Palette::Grass, 0.25)
                     : kind == PenKind::Medium ? Palette::Grass.Mix(Palette::DirtRoad, 0.3)
                                               : Palette::Sand.Mix(Palette::CropGold, 0.3);
    Patch(cr, g, yu0, 0, yu1, V, yard.WithAlpha(0.95));
    for (int i = 0; i < 22; ++i) {
        // The fixed seed puts the specks in the same places for each farm colour and each build.
        // The offsets along u go from 6 to 90, which keeps them within the 96 pixel yard.
        const double u = yu0 + 6 + Noise(5, i, 1) * 84, v = 6 + Noise(5, i, 2) * (V - 12);
        cairo_new_sub_path(cr);
        cairo_arc(cr, g.X(u, v), g.Y(u, v), 1.5 + Noise(5, i, 3) * 1.5, 0, 2 * M_PI);
        SetColour(cr, (kind == PenKind::Small ? Palette::CropGold.Darker(0.2) : yard.Darker(0.25)).WithAlpha(0.6));
        cairo_fill(cr);
    }
    Patch(cr, g, 0, 0, yu0, V, Palette::Stone.Lighter(0.15).WithAlpha(0.6));
    if (kind == PenKind::Large) {
        // A tall cattle barn with a hay loft door under a steep roof, round bales and a long trough.
        const double wallH = 40 + barn * 3;
        const Rgb wall = Palette::FarmRed.Mix(Palette::Wood, 0.45);
        Box(cr, g, 0.2, 0.3, barn, s.h - 0.3, wallH, wall, wall.Darker(0.1));
        // The barn's own box ends at the yard's border, so its gate and loft door are placed one
        // pixel before that line.
        DarkWallOpening(cr, g, barn * 32 - 1, 1.1 * 32, (s.h - 1.1) * 32, 0, wallH * 0.7, Palette::Wood.Darker(0.45));
        DarkWallOpening(cr, g, barn * 32 - 1, (s.h / 2.0 - 0.35) * 32, (s.h / 2.0 + 0.35) * 32, wallH * 0.8, wallH + 14,
                        Palette::Wood.Darker(0.35));
        const double lit = (s.h - 0.3 - (s.h - 0.6) * 0.08) * 32;
        for (double u = 0.6; u + 0.6 < barn; u += 1.1)
            LitWallOpening(cr, g, lit, u * 32, (u + 0.5) * 32, wallH * 0.5, wallH * 0.75, Rgb::Hex(0xF0E6D2));
        Roof(cr, g, 0.2, 0.3, barn, s.h - 0.3, wallH, 38, s.paint, wall);
        Trough(cr, g, yu1 - 26, 14, V - 30, 14, Palette::CropGold);
        HayBale(cr, g, yu0 + 30, V - 24, 9);
        HayBale(cr, g, yu0 + 52, V - 16, 9);
    } else if (kind == PenKind::Medium) {
        // A long low sheep shed with an open lean-to towards the yard, a water trough and a hay rack.
        const double wallH = 26 + barn * 2;
        const Rgb wall = Palette::Wood.Lighter(0.12);
        Box(cr, g, 0.2, 0.6, barn - 0.9, s.h - 0.3, wallH, wall, wall.Darker(0.1));
        Roof(cr, g, 0.2, 0.6, barn - 0.9, s.h - 0.3, wallH, 22, s.paint, wall);
        // The lean-to: posts and a single slope down towards the yard.
        const double la = (barn - 0.9) * 32, lb = barn * 32 + 4;
        for (double v : {0.7 * 32, V / 2, V - 0.4 * 32}) {
            g.Move(cr, lb, v, 0);
            g.Line(cr, lb, v, wallH - 6);
        }
        SetColour(cr, Palette::Wood.Darker(0.3));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The slope falls 12 pixels from the shed to its outer edge. It is painted after the
        // posts, which end 2 pixels above that edge, so their tops disappear under the roof.
        Poly(cr, g,
             {{la, 0.6 * 32, wallH + 4},
              {lb, 0.6 * 32, wallH - 8},
              {lb, V - 0.3 * 32, wallH - 8},
              {la, V - 0.3 * 32, wallH + 4}},
             s.paint.Darker(0.1));
        Trough(cr, g, yu0 + 40, V - 40, V - 12, 10, Palette::Water);
        IsoBox(cr, g.X(yu1 - 16, 44), g.Y(yu1 - 16, 44), 0.4, 1.0, 14, Palette::Wood, Palette::CropGold);
    } else {
        // A hen house on stilts with a ramp, nest boxes on its lit side and a round feeder.
        const double lift = 12, wallH = 24 + barn * 2;
        const double hu0 = 0.5, hu1 = barn - 0.3, hv0 = 0.8, hv1 = s.h - 0.8;
        // The four legs are collected in one path and stroked together before the house is drawn,
        // so the house hides their upper ends.
        for (double u : {hu0 * 32 + 4, hu1 * 32 - 6})
            for (double v : {hv0 * 32 + 4, hv1 * 32 - 4}) {
                g.Move(cr, u, v, 0);
                g.Line(cr, u, v, lift);
            }
        SetColour(cr, Palette::Wood.Darker(0.35));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        const Rgb wall = Rgb::Hex(0xE8D8B0);
        // House and roof are moved up the screen by the lift to stand on the legs. Openings on the
        // house therefore start at z = lift, not at 0.
        IsoBox(cr, g.BaseX(hu1 * 32, hv1 * 32), g.BaseY(hu1 * 32, hv1 * 32) - lift, hu1 - hu0, hv1 - hv0, wallH, wall,
               wall.Darker(0.1));
        IsoRoof(cr, g.BaseX(hu1 * 32, hv1 * 32), g.BaseY(hu1 * 32, hv1 * 32) - lift, hu1 - hu0, hv1 - hv0, wallH, 20,
                s.paint, wall);
        const double lit = (hv1 - (hv1 - hv0) * 0.08) * 32;
        for (double u = hu0 + 0.5; u + 0.7 < hu1; u += 0.9)
            LitWallOpening(cr, g, lit + 4, u * 32, (u + 0.6) * 32, lift, lift + 9, s.paint.Darker(0.15));
        // The hatch is set in from the front edge by 4 pixels and 16 percent of the house's
        // length. The ramp starts at the same u, at the height of the lift, and reaches the ground
        // 34 pixels further into the yard, so both must move together.
        const double du = hu1 * 32 - 4 - (hu1 - hu0) * 32 * 0.16;
        DarkWallOpening(cr, g, du, V / 2 - 6, V / 2 + 6, lift, lift + 14, Palette::Wood.Darker(0.5));
        Poly(cr, g, {{du, V / 2 - 5, lift}, {du, V / 2 + 5, lift}, {du + 34, V / 2 + 5, 0}, {du + 34, V / 2 - 5, 0}},
             Palette::Wood.Lighter(0.1), 0.3);
        Cylinder(cr, g, yu0 + 56, V - 40, 6, 10, Palette::Metal, Palette::CropGold, false);
        for (int i = 0; i < 3; ++i)
            HayBale(cr, g, yu1 - 14 - i * 3, 22 + i * 12, 4);
    }
}

// A frame line through map points in the greenhouse's frame colour.
void FrameLine(cairo_t* cr, const Ground& g, std::initializer_list<MapPoint> points, const Rgb& frame, double width)
{
    // Works like Poly but leaves the line open, so a closed shape needs its first point repeated
    // at the end.
    bool first = true;
    for (const MapPoint& m : points) {
        if (first)
            g.Move(cr, m.u, m.v, m.z);
        else
            g.Line(cr, m.u, m.v, m.z);
        first = false;
    }
    SetColour(cr, frame);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

void Greenhouse(cairo_t* cr, const Ground& g, const Site& s)
{
    // U and V are the far edges of the glass house in map pixels, a little inside the footprint. H
    // is the height of the eaves, knee that of the solid base wall, and the ridge is 24 pixels
    // above the eaves, at z = 64.
    const double U = s.w * 32 - 6, V = s.h * 32 - 4, u0 = 4, v0 = 3, H = 40, knee = 8, ridge = H + 24;
    const Rgb pane = Rgb::Hex(0x84C6B8, 0.65), roofPane = Rgb::Hex(0xA2D6E0, 0.7);
    const Rgb frame = Palette::Metal.Darker(0.45), kneeWall = Palette::Stone.Darker(0.05);
    // Floor and the beds growing inside, seen through the glass.
    Poly(cr, g, {{u0, v0, 0}, {U, v0, 0}, {U, V, 0}, {u0, V, 0}}, Palette::Ploughed, 0.3);
    const CropLook tomato = LookOfPlant("TOMATO"), lettuce = LookOfPlant("LETTUCE");
    // Rows run from the back to the front so that nearer plants overlap those behind. They are 22
    // pixels apart, and the parity of v / 22 alternates the crops: v = 17 gives tomato, 39 lettuce
    // and 61 tomato.
    for (double v = v0 + 14; v < V - 6; v += 22)
        for (double u = u0 + 12; u < U - 6; u += 14)
            DrawCrop(cr, g.X(u, v), g.Y(u, v), 0.9, int(v / 22) % 2 ? lettuce : tomato, 3, uint32_t(u + v));
    // The back walls, then the front walls and roof over the beds.
    auto wall = [&](double ua, double va, double ub, double vb, const Rgb& glass) {
        // A wall is a solid strip up to the knee with a pane above it. The pane has no outline, as
        // its edges are covered later by the frame lines.
        Poly(cr, g, {{ua, va, 0}, {ub, vb, 0}, {ub, vb, knee}, {ua, va, knee}}, kneeWall, 0.35);
        Poly(cr, g, {{ua, va, knee}, {ub, vb, knee}, {ub, vb, H}, {ua, va, H}}, glass, 0.0);
    };
    const double vm = (v0 + V) / 2;
    // The two far walls use thinner glass than the near ones and come first, so that the near
    // panes tint everything behind them.
    wall(u0, v0, U, v0, pane.WithAlpha(0.35));
    wall(u0, v0, u0, V, pane.WithAlpha(0.35));
    wall(u0, V, U, V, pane);
    wall(U, v0, U, V, pane.Darker(0.2));
    Poly(cr, g, {{U, v0, H}, {U, V, H}, {U, vm, ridge}}, pane.Darker(0.2), 0.0);
    Poly(cr, g, {{u0, V, H}, {U, V, H}, {U, vm, ridge}, {u0, vm, ridge}}, roofPane, 0.0);
    // Light glints on the panes.
    for (double u = u0 + 20; u < U - 10; u += 48)
        FrameLine(cr, g, {{u, V, knee + 6}, {u + 14, V, H - 4}}, Rgb{1, 1, 1, 0.45}, 2);
    // The frame: posts on the long side and the gable, glazing bars on the roof.
    for (double u = u0; u <= U + 0.1; u += (U - u0) / std::round((U - u0) / 32)) {
        FrameLine(cr, g, {{u, V, 0}, {u, V, H}, {u, vm, ridge}}, frame, 1.6);
    }
    for (double v = v0; v <= V + 0.1; v += (V - v0) / std::round((V - v0) / 32))
        FrameLine(
            cr, g,
            {{U, v, 0}, {U, v, v < vm ? H + (ridge - H) * (v - v0) / (vm - v0) : H + (ridge - H) * (V - v) / (V - vm)}},
            frame, 1.6);
    FrameLine(cr, g, {{u0, V, H}, {U, V, H}, {U, v0, H}}, frame, 2);
    FrameLine(cr, g, {{u0, vm, ridge}, {U, vm, ridge}, {U, V, H}}, frame, 2);
    FrameLine(cr, g, {{U, vm, ridge}, {U, v0, H}}, frame, 2);
    FrameLine(cr, g, {{u0, V, 0}, {u0, V, H}, {u0, vm, ridge}}, frame, 2);
    // Roof vents propped open, and the door in the farm colour on the gable.
    for (double u = u0 + 40; u + 30 < U; u += 80)
        Poly(cr, g,
             {{u, vm + 10, ridge - 6},
              {u + 22, vm + 10, ridge - 6},
              {u + 22, vm + 16, ridge + 2},
              {u, vm + 16, ridge + 2}},
             roofPane.WithAlpha(0.9), 0.45);
    // This door and its centre line are the only parts painted in the farm colour, so they alone
    // tell the four greenhouse pictures apart.
    DarkWallOpening(cr, g, U, vm - 11, vm + 11, 0, 30, s.paint);
    FrameLine(cr, g, {{U, vm, 0}, {U, vm, 30}}, s.paint.Darker(0.4), 1);
}

// u1 is the hall's right end in cells and wallH its height in pixels. Each factory type picks its
// own values and then reuses them to place the roof and the yard equipment, so that these follow
// when the hall is resized.
struct Hall {
    double u1, wallH;
    Rgb wall;
};

// The main hall of a factory over (0.2..hall.u1, 0.3..h-0.2) with windows and a loading door.
void HallWalls(cairo_t* cr, const Ground& g, const Site& s, const Hall& hall, const Rgb& window, double band)
{
    Box(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, hall.wall, hall.wall.Darker(0.1));
    const double v1 = (s.h - 0.2 - (s.h - 0.5) * 0.08) * 32;
    // A band of 0 leaves out the painted strip below the roof. The strip ends 2 pixels short of
    // the wall's top.
    if (band > 0)
        LitWallOpening(cr, g, v1, 0.3 * 32, (hall.u1 - 0.4) * 32, hall.wallH - band, hall.wallH - 2, s.paint);
    // Windows start at 2.3 cells to clear the loading door, which spans 0.7 to 1.9. For a hall
    // ending at 6 they begin at 2.3, 3.5 and 4.7.
    for (double u = 2.3; u + 0.8 < hall.u1; u += 1.2)
        LitWallOpening(cr, g, v1, u * 32, (u + 0.7) * 32, hall.wallH * 0.4, hall.wallH * 0.7, window);
    LitWallOpening(cr, g, v1, 0.7 * 32, 1.9 * 32, 0, hall.wallH * 0.5, Palette::Metal.Darker(0.2));
}

// The factory type chooses the hall and its yard equipment. The last branch takes any text not
// matched before it, so an unknown or empty type is drawn as the timber press house and raises no
// error.
void Factory(cairo_t* cr, const Ground& g, const Site& s)
{
    const std::string type = s.record.Text("[FACTORY TYPE]");
    Patch(cr, g, 0, 0, s.w * 32, s.h * 32, Palette::Stone.Lighter(0.2).WithAlpha(0.7));
    const double wallH = 36 + s.h * 4;
    const double yardU = s.w - 0.2;
    if (type == "MILL") {
        // A stone mill: a tall tower with sails on its lit face beside a low granary.
        const Hall hall{s.w - 2.6, wallH - 8, Palette::Stone.Lighter(0.15)};
        HallWalls(cr, g, s, hall, Palette::Wood.Darker(0.3), 0);
        Roof(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, 20 + s.h * 2, s.paint, hall.wall);
        // The tower fills the 2.6 cells that the hall leaves free, less small margins, and stands
        // 58 pixels taller than the basic wall height. With h = 5 that height is 56, so the hall
        // is 48 high, the tower 114 and the hub of the sails 100.
        const double t0 = hall.u1 + 0.1, t1 = yardU, tv0 = s.h * 0.25, tv1 = s.h * 0.25 + 2.2, towerH = wallH + 58;
        Box(cr, g, t0, tv0, t1, tv1, towerH, Palette::Stone, Palette::Stone.Lighter(0.1));
        Roof(cr, g, t0, tv0, t1, tv1, towerH, 26, s.paint.Darker(0.1), Palette::Stone);
        const double cu = (t0 + t1) / 2 * 32 - 8, cv = tv1 * 32 - 2, cz = towerH - 14;
        const double hx = g.X(cu, cv), hy = g.Y(cu, cv, cz);
        for (int i = 0; i < 4; ++i) {
            // The sails form an X at 45, 135, 225 and 315 degrees, turned in screen space and not
            // along the wall. Each starts 3 pixels from the centre, and the hub drawn afterwards
            // covers these inner ends.
            const double a = M_PI / 4 + i * M_PI / 2;
            cairo_save(cr);
            cairo_translate(cr, hx, hy);
            cairo_rotate(cr, a);
            cairo_rectangle(cr, 3, -4, 40, 8);
            cairo_restore(cr);
            FillOutlined(cr, Palette::Parchment.Darker(0.05), 0.45);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, hx, hy, 4, 0, 2 * M_PI);
        FillOutlined(cr, Palette::Wood, 0.4);
        for (int i = 0; i < 3; ++i)
            HayBale(cr, g, (hall.u1 - 1.2 + i * 0.3) * 32, (s.h - 0.1) * 32 + 10, 5);
    } else if (type == "BUTCHERY") {
        // A white tiled hall with a flat roof, a striped awning over the door and cooling units.
        const Hall hall{s.w - 1.8, wallH - 6, Rgb::Hex(0xF2F0EA)};
        HallWalls(cr, g, s, hall, Palette::Glass.WithAlpha(1.0).Darker(0.1), 6);
        FlatRoof(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, s.paint.Mix(Rgb::Hex(0xD8D6D0), 0.5));
        const double v1 = (s.h - 0.2 - (s.h - 0.5) * 0.08) * 32;
        // Four stripes of 0.35 cells run from 0.6 to 2.0 and so overhang the door of HallWalls on
        // both sides. They slope down to half the wall's height, the top of that door, while
        // coming 12 pixels forward.
        for (int i = 0; i < 4; ++i)
            Poly(cr, g,
                 {{(0.6 + i * 0.35) * 32, v1, hall.wallH * 0.6},
                  {(0.95 + i * 0.35) * 32, v1, hall.wallH * 0.6},
                  {(0.95 + i * 0.35) * 32, v1 + 12, hall.wallH * 0.5},
                  {(0.6 + i * 0.35) * 32, v1 + 12, hall.wallH * 0.5}},
                 i % 2 ? Palette::Marking : s.paint, 0.3);
        for (int i = 0; i < 2; ++i)
            IsoBox(cr, g.X((1.6 + i * 1.6) * 32, (s.h * 0.55) * 32),
                   g.Y((1.6 + i * 1.6) * 32, (s.h * 0.55) * 32) - hall.wallH, 1.0, 1.0, 9, Palette::Metal,
                   Palette::Metal.Darker(0.3));
        IsoBox(cr, g.X(yardU * 32, (s.h - 0.4) * 32), g.Y(yardU * 32, (s.h - 0.4) * 32), 1.4, 2.0, 22,
               Rgb::Hex(0xE8ECEE), Palette::Metal);
        Chimney(cr, g, (hall.u1 - 1.2) * 32, 0.6 * 32, hall.wallH + 24, Palette::Metal.Darker(0.1));
    } else if (type == "CANNERY") {
        // A long brick hall under a saw-tooth roof, a tall brick chimney and stacked crates.
        const Hall hall{s.w - 1.6, wallH - 4, Rgb::Hex(0xA8553C)};
        HallWalls(cr, g, s, hall, Palette::Glass.WithAlpha(1.0), 0);
        SawtoothRoof(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, std::max(3, s.w / 2), s.paint);
        Chimney(cr, g, (hall.u1 + 0.2) * 32, 0.5 * 32, hall.wallH + 60, Rgb::Hex(0x9A4A34));
        for (int i = 0; i < 3; ++i)
            Crate(cr, g, (yardU - 0.1) * 32, (s.h - 0.5 - i * 0.45) * 32, Palette::Wood.Lighter(0.1));
        Crate(cr, g, (yardU - 0.5) * 32, (s.h - 0.6) * 32, Palette::Wood);
    } else if (type == "JUICE") {
        // A plastered hall with a flat roof and a row of fruit-coloured tanks joined by a pipe.
        const Hall hall{s.w - 2.2, wallH - 10, Rgb::Hex(0xF2E2B8)};
        HallWalls(cr, g, s, hall, Palette::Glass.WithAlpha(1.0), 8);
        FlatRoof(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, s.paint);
        const int tanks = s.h >= 5 ? 3 : 2;
        for (int i = 0; i < tanks; ++i) {
            // The tanks are spread evenly from 0.9 cells to h - 0.7: for h = 5 they stand at 0.9,
            // 2.6 and 4.3. There are at least two, so the division by tanks - 1 cannot be by zero.
            // The pipe below ends at the same two limits.
            const double v = (0.9 + i * (s.h - 1.6) / (tanks - 1)) * 32;
            Cylinder(cr, g, (hall.u1 + 1.1) * 32, v, 15, 50 + s.h * 4, Palette::FruitOrange.Mix(Palette::Metal, 0.35),
                     Palette::Metal, true);
        }
        FrameLine(cr, g,
                  {{hall.u1 * 32, 0.9 * 32, 30},
                   {(hall.u1 + 1.1) * 32, 0.9 * 32, 30},
                   {(hall.u1 + 1.1) * 32, (s.h - 0.7) * 32, 30}},
                  Palette::Metal.Darker(0.3), 3);
    } else if (type == "PASTEURISATION") {
        // A white dairy with a blue band, slim upright milk silos and a lying cooling tank.
        const Hall hall{s.w - 2.0, wallH, Rgb::Hex(0xF6F4EE)};
        HallWalls(cr, g, s, hall, Palette::Glass.WithAlpha(1.0), 0);
        const double v1 = (s.h - 0.2 - (s.h - 0.5) * 0.08) * 32;
        // The band is blue for each farm, so it is drawn here and not through the band of
        // HallWalls, which would take the farm colour.
        LitWallOpening(cr, g, v1, 0.3 * 32, (hall.u1 - 0.4) * 32, hall.wallH * 0.78, hall.wallH * 0.9,
                       Palette::FarmBlue);
        Roof(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, 16 + s.h, s.paint, hall.wall);
        for (int i = 0; i < 2; ++i)
            Cylinder(cr, g, (hall.u1 + 0.9) * 32, (0.8 + i * 1.3) * 32, 11, 80 + s.h * 4, Palette::Metal.Lighter(0.35),
                     Palette::Metal.Lighter(0.1), true);
        // A cooling tank lying on two cradles in front of the silos.
        const double tu = (hall.u1 + 0.9) * 32, tv = (s.h - 0.9) * 32;
        for (double du : {-14.0, 14.0})
            IsoBox(cr, g.X(tu + du + 4, tv + 10), g.Y(tu + du + 4, tv + 10), 0.25, 0.6, 10, Palette::Metal.Darker(0.3),
                   Palette::Metal.Darker(0.2));
        cairo_save(cr);
        cairo_translate(cr, g.X(tu, tv), g.Y(tu, tv, 20));
        // On the screen the u axis goes one pixel down for every two to the right. Turning by
        // atan2(1, 2), about 26.6 degrees, lays the tank along it, in line with its two cradles.
        cairo_rotate(cr, std::atan2(1, 2));
        RoundedRectPath(cr, -24, -10, 48, 20, 10);
        cairo_restore(cr);
        FillOutlined(cr, Palette::Metal.Lighter(0.3), 0.4);
    } else {
        // A timber press house with a hopper on stilts and a conveyor up into its gable.
        const Hall hall{s.w - 2.0, wallH - 4, Palette::Wood.Lighter(0.2)};
        HallWalls(cr, g, s, hall, Palette::Glass.WithAlpha(1.0), 0);
        Roof(cr, g, 0.2, 0.3, hall.u1, s.h - 0.2, hall.wallH, 30 + s.h * 2, s.paint, hall.wall);
        // The intake: a hopper on four legs in the yard and a belt rising from it into the gable.
        const double hu = (yardU - 0.15) * 32, hv = (s.h - 1.3) * 32, legs = 26, top = 62, half = 20;
        for (double du : {-2 * half + 4, -4.0})
            for (double dv : {-half + 4, half - 4}) {
                g.Move(cr, hu + du, hv + dv, 0);
                g.Line(cr, hu + du, hv + dv, legs + 2);
            }
        SetColour(cr, Palette::Metal.Darker(0.4));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        // The lit face, the dark face and the grain filling the mouth are painted over the legs,
        // which reach 2 pixels above the outlet so that no gap shows.
        Poly(cr, g,
             {{hu - 2 * half, hv + half, top},
              {hu, hv + half, top},
              {hu - half + 6, hv + 6, legs},
              {hu - half - 6, hv + 6, legs}},
             s.paint.Mix(Palette::Metal, 0.4), 0.4);
        Poly(cr, g,
             {{hu, hv - half, top}, {hu, hv + half, top}, {hu - half + 6, hv + 6, legs}, {hu - half + 6, hv - 6, legs}},
             s.paint.Mix(Palette::Metal, 0.4).Darker(0.3), 0.4);
        Poly(cr, g,
             {{hu - 2 * half, hv - half, top},
              {hu, hv - half, top},
              {hu, hv + half, top},
              {hu - 2 * half, hv + half, top}},
             Palette::CropGold.Darker(0.1), 0.4);
        // The belt leaves the hopper at z = 48 and meets the hall 12 pixels above its walls. With
        // h = 5 the hall is 52 high, so the belt climbs from 48 to 64.
        const double beltTop = hall.wallH + 12;
        Poly(cr, g,
             {{hu - half - 4, hv - 7, top - 14},
              {hall.u1 * 32, hv - 7, beltTop},
              {hall.u1 * 32, hv + 7, beltTop},
              {hu - half - 4, hv + 7, top - 14}},
             Palette::Metal.Darker(0.15), 0.4);
        for (double t = 0.15; t < 1.0; t += 0.2) {
            // Both values follow the belt's own straight line from its lower end (t = 0) to the
            // hall (t = 1), so the five cross bars lie on its surface. Changing the belt's corners
            // requires the same change here.
            const double u = hu - half - 4 + (hall.u1 * 32 - hu + half + 4) * t,
                         z = top - 14 + (beltTop - top + 14) * t;
            g.Move(cr, u, hv - 7, z);
            g.Line(cr, u, hv + 7, z);
        }
        SetColour(cr, Palette::Metal.Darker(0.5));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i)
            HayBale(cr, g, (yardU - 1.2 + i * 0.25) * 32, 0.9 * 32 + i * 6, 5);
    }
}

// The picture must be 32 * (w + h) wide and at least half that high, which Buildings checks
// beforehand. Building types without a branch of their own go to Factory.
void DrawBuilding(Picture& p, const Site& s)
{
    // This origin puts the footprint's left corner at x = 0 and its bottom corner on the lower
    // edge. A 4x3 building in a picture 224 wide and 200 high gets the origin (96, 88): its left
    // corner (0, 96) lands at x = 0 and its bottom corner (128, 96) at y = 88 + 112 = 200.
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

// The fence of a pen's yard, three cells along x and four along y, with g's origin at the yard's
// top corner, in one of its three states: intact, damaged (bent rails) and leaky (a gap with a
// fallen post).
void DrawFence(cairo_t* cr, const Ground& g, int state)
{
    const double U = 3 * 32 - 3, V = 4 * 32 - 3, u0 = 3, v0 = 3;
    // The order is back, left, right, front, so the near sides are painted over the far ones. The
    // tests on e below depend on it: 2 and 3 are the near sides, and 3 is the one with the gap.
    const double edges[4][4] = {{u0, v0, U, v0}, {u0, v0, u0, V}, {U, v0, U, V}, {u0, V, U, V}};
    for (int e = 0; e < 4; ++e) {
        const double* ed = edges[e];
        const double len = std::hypot(ed[2] - ed[0], ed[3] - ed[1]);
        // Despite its name this counts the sections between posts; the loop draws one post more. A
        // side along u is 90 pixels long and gets 5 sections of 18.
        const int posts = int(len / 16);
        for (int i = 0; i <= posts; ++i) {
            const double t0 = double(i) / posts, t1 = double(i + 1) / posts;
            const double ua = ed[0] + (ed[2] - ed[0]) * t0, va = ed[1] + (ed[3] - ed[1]) * t0;
            const double ub = ed[0] + (ed[2] - ed[0]) * t1, vb = ed[1] + (ed[3] - ed[1]) * t1;
            // The leaky state loses the rails of two sections on the front side, and the post
            // between them lies on the ground. It keeps the bent sections of the damaged state as
            // well, since those apply from state 1 upwards.
            const bool gap = state == 2 && e == 3 && (i == 2 || i == 3);
            const bool bent = state >= 1 && e >= 2 && i % 3 == 1;
            if (i < posts && !gap) {
                for (double z : {5.0, 10.0}) {
                    g.Move(cr, ua, va, z);
                    // Only the upper rail sags, by 5 pixels at its far end; the test against 6
                    // tells the rail at 10 from the one at 5.
                    g.Line(cr, ub, vb, bent && z > 6 ? z - 5 : z);
                }
                SetColour(cr, Palette::Wood.Lighter(0.15));
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            if (gap && i == 3) {
                g.Move(cr, ua, va, 0);
                g.Line(cr, ua + 10, va + 6, 1);
            } else {
                g.Move(cr, ua, va, 0);
                g.Line(cr, ua + (bent ? 3 : 0), va, 13);
            }
            SetColour(cr, Palette::Wood.Darker(0.25));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
    }
}

// The position of a pattern in the sheet is its state: 0 intact, 1 damaged, 2 leaky. The size is
// read from the image name, and a name without one stops the build.
void Fence(ArchiveWriter& archive, const std::string& name)
{
    int w = 0, h = 0;
    if (!DefinitionSource::SizeOfImageName(name, w, h))
        throw std::runtime_error("fence image name " + name + " has no size");
    ImageSheet sheet(name, w, h);
    for (int state = 0; state < 3; ++state) {
        Picture& p = sheet.AddPattern();
        // The same placing as in DrawBuilding for a 3x4 footprint: 4 cells to the left of the
        // origin and 3 + 4 = 7 half cell heights of 16 pixels below it.
        DrawFence(p.cr, Ground{4 * 32, h - 16.0 * 7}, state);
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
        if (!DefinitionSource::SizeOfImageName(image, pw, ph) || image.find('?') == std::string::npos || w <= 0 ||
            h <= 0)
            throw std::runtime_error("building " + b.name + ": image name " + image + " or its map size is wrong");
        // The width must match the footprint exactly, while any extra height becomes room for
        // walls and roofs. A 5x4 building needs 288 pixels of width and at least 144 of height.
        if (pw != 32 * (w + h) || ph < 16 * (w + h))
            throw std::runtime_error("building " + b.name + ": a " + std::to_string(w) + "x" + std::to_string(h) +
                                     " footprint needs a picture " + std::to_string(32 * (w + h)) + " wide");
        if (b.Integer("[ICON PATTERN]", -1) >= kIconsPerColour)
            throw std::runtime_error("building " + b.name + ": icon pattern above " +
                                     std::to_string(kIconsPerColour - 1));
        for (int c = 0; c < 4; ++c) {
            std::string key = image;
            // Only the first "?" is replaced; a further one would stay in the image's name.
            key[key.find('?')] = kColourLetters[c];
            ImageSheet sheet(key, pw, ph);
            Picture& p = sheet.AddPattern();
            DrawBuilding(p, Site{b, w, h, Palette::FarmColour(kColourLetters[c])});
            // The card shows a pen with the fence the map draws around its yard.
            Picture card(pw, ph);
            // The fence goes on a copy, so that the building's own picture in the archive stays
            // without one.
            cairo_set_source_surface(card.cr, p.surface, 0, 0);
            cairo_paint(card.cr);
            if (!b.Text("[FENCE IMAGE]").empty()) {
                const Ground g{h * 32.0, ph - 16.0 * (w + h)};
                // The projection is linear, so a Ground whose origin is the projected top corner
                // of the yard lets DrawFence count from zero. For w = 6 and h = 4 that corner is
                // (96, 0), which lies 224 pixels from the left edge.
                DrawFence(card.cr, Ground{g.X((w - 3) * 32, 0), g.Y((w - 3) * 32, 0)}, 0);
            }
            // The drawing function captures the card and other locals by reference, so it is valid
            // only during this pass of the loop.
            icons.Draw(
                b,
                [&](cairo_t* cr, double size) {
                    // Glass would melt into the pale plate, so the greenhouse sits on a deeper green one.
                    const bool glass = b.Text("[BUILDING TYPE]") == "GREENHOUSE";
                    Badge(cr, size / 2, size / 2, size * 0.44,
                          glass ? Palette::GrassDark.Mix(Palette::SkyLight, 0.25)
                                : Palette::SkyLight.Mix(Palette::Grass, 0.3),
                          true);
                    // The smaller ratio wins, so the picture keeps its proportions and fits in 84
                    // percent of the width and 80 percent of the height. At size 128 a 288x240
                    // picture gets min(0.373, 0.427) = 0.373; it is centred across and its lower
                    // edge rests at 90 percent of the height.
                    const double scale = std::min(size * 0.84 / pw, size * 0.8 / ph);
                    cairo_save(cr);
                    cairo_translate(cr, (size - pw * scale) / 2, size * 0.9 - ph * scale);
                    cairo_scale(cr, scale, scale);
                    // The source is set after the scaling because Cairo ties it to the matrix in
                    // force at that moment; set earlier, it would be painted at full size.
                    cairo_set_source_surface(cr, card.surface, 0, 0);
                    cairo_paint(cr);
                    cairo_restore(cr);
                },
                kIconsPerColour * c);
            archive.AddImage(sheet);
        }
        const std::string fence = b.Text("[FENCE IMAGE]");
        // Several pens may name the same fence image, so the names already drawn are remembered
        // and each sheet is added once.
        if (!fence.empty() && std::find(fences.begin(), fences.end(), fence) == fences.end()) {
            fences.push_back(fence);
            Fence(archive, fence);
        }
    }
    icons.Reserve("building_icons_128x128", kIconsPerColour * 4);
    icons.AddTo(archive);
}

// Runs during static initialisation, so the step is known without being called from anywhere in
// this code.
const StepRegistrar registrar("art-buildings", 30, Buildings);

} // namespace

// Draws the first record with this name afresh, without the fence that the card icons show. An
// image name without a size leaves the loop and ends in the same exception as an unknown name. The
// map size is not compared with the picture here, as Buildings does that for its own pictures.
Picture BuildingPicture(const BuildContext& ctx, const std::string& name, char colourLetter)
{
    for (const auto& b : LoadDefinitions(ctx, "Buildings")) {
        if (b.name != name)
            continue;
        int pw = 0, ph = 0;
        if (!DefinitionSource::SizeOfImageName(b.Text("[IMAGE]"), pw, ph))
            break;
        Picture p(pw, ph);
        DrawBuilding(p,
                     Site{b, b.Integer("[MAP WIDTH]"), b.Integer("[MAP HEIGHT]"), Palette::FarmColour(colourLetter)});
        return p;
    }
    throw std::runtime_error("no building record named " + name);
}
} // namespace quorvane::content
