// The starting town and the wild trees, in "Map.asvf":
//   residentials_200x200  24 houses, each in the middle of its 4 x 3 cell plot, whose bottom
//                         corner is the picture's bottom centre;
//   water_tower           a 128 x 200 picture; the tower's 2 x 2 cells have their middle 47
//                         pixels above the picture's bottom, where the map puts it;
//   cityMarket_288x176    the market square of 5 x 4 cells with its stalls and hall, its bottom
//                         corner at the picture's bottom centre;
//   trees_200x200         broadleaf trees and conifers, the trunk on the middle of the cell.

#include "ArtKit.h"
#include "ContentPack.h"
#include "FarmArt.h"

#include <cmath>
#include <vector>

namespace quorvane::content {
namespace {

// Darkening for the face towards +v, the face towards +u and the flat top of a house's walls.
// Block and GableRoof share the first two, so a gable matches the wall under it.
constexpr double kLitSide = 0.0, kDarkSide = 0.35, kTopShade = 0.12;

// Expects an open path laid by the caller with Move and Line, and supplies the last edge itself.
void Close(cairo_t* cr, const Rgb& fill, double outline = 0.35)
{
    cairo_close_path(cr);
    FillOutlined(cr, fill, outline);
}

// The plane of one quad in map space; a face is drawn from its four corners.
struct Corner {
    // u and v run along the ground and z points up, all in map pixels.
    double u, v, z;
};
// The corners have to go round the edge in order, or the quad crosses itself. There is no depth
// test: a face covers whatever was painted before it, so callers must paint from back to front.
void Face(cairo_t* cr, const IsoSpace& s, Corner a, Corner b, Corner c, Corner d, const Rgb& fill,
          double outline = 0.35)
{
    s.Move(cr, a.u, a.v, a.z);
    s.Line(cr, b.u, b.v, b.z);
    s.Line(cr, c.u, c.v, c.z);
    s.Line(cr, d.u, d.v, d.z);
    Close(cr, fill, outline);
}

// A block over u0..u1, v0..v1 from z0 to z1: the lit face towards +v, the dark one towards +u.
void Block(cairo_t* cr, const IsoSpace& s, double u0, double u1, double v0, double v1, double z0, double z1,
           const Rgb& wall, const Rgb& top)
{
    // Only the three faces that can be seen are drawn. Each pair shares an edge, so their order
    // among themselves does not matter much, but the whole block has to come after what stands
    // behind it.
    Face(cr, s, {u0, v1, z0}, {u1, v1, z0}, {u1, v1, z1}, {u0, v1, z1}, wall.Darker(kLitSide));
    Face(cr, s, {u1, v0, z0}, {u1, v1, z0}, {u1, v1, z1}, {u1, v0, z1}, wall.Darker(kDarkSide));
    Face(cr, s, {u0, v0, z1}, {u1, v0, z1}, {u1, v1, z1}, {u0, v1, z1}, top);
}

// The outline doubles back along v1, so the filled part is the strip from u1 to u1 + reach beside
// the dark wall, cut off at a slant at its rear end. It lies on the ground and goes in before the
// block that casts it.
void GroundShadow(cairo_t* cr, const IsoSpace& s, double u0, double u1, double v0, double v1, double reach)
{
    s.Move(cr, u0 + reach, v1);
    s.Line(cr, u1 + reach, v1);
    s.Line(cr, u1 + reach, v0 + reach);
    s.Line(cr, u1, v0);
    s.Line(cr, u1, v1);
    s.Line(cr, u0, v1);
    cairo_close_path(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
}

// A gable roof over the block's top at height z, rising h; the ridge runs along u when alongU.
void GableRoof(cairo_t* cr, const IsoSpace& s, double u0, double u1, double v0, double v1, double z, double h,
               bool alongU, const Rgb& roof, const Rgb& wall)
{
    // The slopes stick out this far past the walls, and their lower edges sit at z - 1, so the
    // roof covers the top edge of the wall.
    const double e = 3; // eaves
    if (alongU) {
        // The ridge lies halfway between v0 and v1. The far slope comes first, then the gable
        // triangle towards +u, then the near slope, which overlaps the gable's edge by 1.
        const double vm = (v0 + v1) / 2;
        Face(cr, s, {u0, v0 - e, z - 1}, {u1 + 1, v0 - e, z - 1}, {u1 + 1, vm, z + h}, {u0, vm, z + h},
             roof.Darker(0.2));
        s.Move(cr, u1, v0, z);
        s.Line(cr, u1, v1, z);
        s.Line(cr, u1, vm, z + h);
        Close(cr, wall.Darker(kDarkSide), 0.25);
        Face(cr, s, {u0, v1 + e, z - 1}, {u1 + 1, v1 + e, z - 1}, {u1 + 1, vm, z + h}, {u0, vm, z + h}, roof);
        SetColour(cr, roof.Darker(0.25).WithAlpha(0.55));
        cairo_set_line_width(cr, 1);
        // Three lines of tiles at a quarter, half and three quarters of the way from ridge to
        // eaves. The drop is h + 1 because the eaves lie at z - 1: with z 24 and h 16 the middle
        // line is at 40 - 8.5 = 31.5.
        for (double t = 0.25; t < 1; t += 0.25) {
            s.Move(cr, u0 + 1, vm + (v1 + e - vm) * t, z + h - (h + 1) * t);
            s.Line(cr, u1, vm + (v1 + e - vm) * t, z + h - (h + 1) * t);
            cairo_stroke(cr);
        }
    } else {
        // The same roof turned by a quarter: the gable now faces +v and takes the lit wall colour,
        // while the slope towards +u is the one in shade.
        const double um = (u0 + u1) / 2;
        Face(cr, s, {u0 - e, v0, z - 1}, {u0 - e, v1 + 1, z - 1}, {um, v1 + 1, z + h}, {um, v0, z + h},
             roof.Darker(0.05));
        s.Move(cr, u0, v1, z);
        s.Line(cr, u1, v1, z);
        s.Line(cr, um, v1, z + h);
        Close(cr, wall.Darker(kLitSide), 0.25);
        Face(cr, s, {u1 + e, v0, z - 1}, {u1 + e, v1 + 1, z - 1}, {um, v1 + 1, z + h}, {um, v0, z + h},
             roof.Darker(0.3));
        SetColour(cr, roof.Darker(0.45).WithAlpha(0.55));
        cairo_set_line_width(cr, 1);
        // As above, but the lines run along v and step down the slope towards +u.
        for (double t = 0.25; t < 1; t += 0.25) {
            s.Move(cr, um + (u1 + e - um) * t, v0 + 1, z + h - (h + 1) * t);
            s.Line(cr, um + (u1 + e - um) * t, v1, z + h - (h + 1) * t);
            cairo_stroke(cr);
        }
    }
}

// A window on the +v face (front) or the +u face (side) centred at (along, z).
void Window(cairo_t* cr, const IsoSpace& s, bool front, double plane, double along, double z, double w, double h,
            bool lit)
{
    const Rgb frame = Rgb::Hex(0xF4F1EA);
    const Rgb glass = lit ? Rgb::Hex(0xCFE6F2) : Rgb::Hex(0x8FB3C8);
    // Turns a place on the wall into map space. plane is the wall's v for a front window and its u
    // for a side one, so the drawing below serves both walls.
    auto at = [&](double a, double zz) { return front ? Corner{a, plane, zz} : Corner{plane, a, zz}; };
    // The frame is a full quad, 1 pixel larger than the glass on every side; the glass painted
    // over it leaves just the rim visible.
    Face(cr, s, at(along - w / 2 - 1, z - h / 2 - 1), at(along + w / 2 + 1, z - h / 2 - 1),
         at(along + w / 2 + 1, z + h / 2 + 1), at(along - w / 2 - 1, z + h / 2 + 1), frame.Darker(front ? 0 : 0.3),
         0.3);
    Face(cr, s, at(along - w / 2, z - h / 2), at(along + w / 2, z - h / 2), at(along + w / 2, z + h / 2),
         at(along - w / 2, z + h / 2), glass.Darker(front ? 0 : 0.25), 0.25);
    // The upright bar in the middle of the pane, drawn last so that the glass does not cover it.
    s.Move(cr, at(along, z - h / 2).u, at(along, z - h / 2).v, z - h / 2);
    s.Line(cr, at(along, z + h / 2).u, at(along, z + h / 2).v, z + h / 2);
    SetColour(cr, frame.Darker(front ? 0 : 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A door on a +v wall, where plane is the wall's v. It is 10 wide and 17 high, and the flat step
// before it is 14 wide and 6 deep.
void Door(cairo_t* cr, const IsoSpace& s, double plane, double along, const Rgb& colour)
{
    Face(cr, s, {along - 5, plane, 0}, {along + 5, plane, 0}, {along + 5, plane, 17}, {along - 5, plane, 17}, colour,
         0.35);
    Face(cr, s, {along - 7, plane + 6, 0}, {along + 7, plane + 6, 0}, {along + 7, plane, 0}, {along - 7, plane, 0},
         Palette::Stone.Lighter(0.2), 0.25);
}

// The top is half as bright as the brick so that it looks like an opening. Callers choose z0 to
// suit whether the roof is painted after the chimney or before it.
void Chimney(cairo_t* cr, const IsoSpace& s, double u, double v, double z0, double z1, const Rgb& brick)
{
    Block(cr, s, u - 3, u + 3, v - 3, v + 3, z0, z1, brick, brick.Darker(0.5));
}

// All that sets one house apart from the next, worked out by LookOfHouse and only read by House.
struct HouseLook {
    Rgb wall, roof, door;
    double length, depth; // along u and v, map pixels
    int storeys;
    int roofKind; // 0 ridge along u, 1 ridge along v, 2 flat
    bool chimney, annex, tree, hedge;
    double roofHeight;
};

// LookOfHouse takes its indices modulo 8, 6 and 4, the lengths of these three lists; a list that
// changes its length needs the matching number changed too.
const Rgb kWalls[] = {Rgb::Hex(0xEFE4CC), Rgb::Hex(0xF3F0E8), Rgb::Hex(0xE9D58F), Rgb::Hex(0xB8664A),
                      Rgb::Hex(0xB9CFDD), Rgb::Hex(0xC9C1B2), Rgb::Hex(0xE6C4A8), Rgb::Hex(0xCFE0C0)};
const Rgb kRoofs[] = {Rgb::Hex(0xB5452F), Rgb::Hex(0x5E6470), Rgb::Hex(0x8A5A3C),
                      Rgb::Hex(0x4E7A52), Rgb::Hex(0xC9673A), Rgb::Hex(0x6A4A6E)};
const Rgb kDoors[] = {Palette::Wood, Rgb::Hex(0x2F5F8A), Rgb::Hex(0x8A2F2F), Rgb::Hex(0x2F6A3A)};

// Derives the look from the index alone, so a house comes out the same in each build. House 5, for
// example, gets wall 7, roof 1, door 1, length 75, depth 65, two storeys and a flat roof.
HouseLook LookOfHouse(int i)
{
    HouseLook h;
    // 3 and 8 have no common factor, so eight houses in a row use all eight wall colours.
    h.wall = kWalls[(i * 3) % 8];
    // Six houses in a row use all six roofs, and i / 6 shifts the order for the next six: house 0
    // has roof 0, house 6 has roof 1.
    h.roof = kRoofs[(i * 5 + i / 6) % 6];
    h.door = kDoors[i % 4];
    // 7 and 24 have no common factor, so the 24 houses have 24 different lengths, from 64 to 87.
    h.length = 64 + (i * 7) % 24;
    h.depth = 50 + (i * 11) % 20;
    h.storeys = (i % 3 == 1) ? 1 : 2;
    // Houses 5, 12 and 19 are flat. For the others the ridge changes direction after each pair: 0
    // and 1 along u, 2 and 3 along v.
    h.roofKind = (i % 7 == 5) ? 2 : ((i / 2) % 2);
    // Has no effect on a flat roof, where House does not ask for it.
    h.chimney = i % 4 != 3;
    h.annex = i % 5 == 2 || i % 5 == 4;
    h.tree = i % 3 != 0;
    h.hedge = i % 2 == 0;
    h.roofHeight = 18 + (i * 13) % 12;
    return h;
}

// The plot's low hedge along its two front edges, broken for the path.
void Hedge(cairo_t* cr, const IsoSpace& s, double u1, double v1, double gapAt)
{
    // The front run leaves a gap of 20 around gapAt, wider than the path of 12. The side run stops
    // at v1 - 5, where the front run begins, so the two do not overlap in the corner.
    const Rgb green = Rgb::Hex(0x3F7A34);
    Block(cr, s, -58, gapAt - 10, v1 - 5, v1, 0, 6, green, green.Lighter(0.15));
    Block(cr, s, gapAt + 10, u1, v1 - 5, v1, 0, 6, green, green.Lighter(0.15));
    Block(cr, s, u1 - 5, u1, -42, v1 - 5, 0, 6, green, green.Lighter(0.15));
}

// Builds the picture in layers from the ground up: path, tree and shadow first, then walls,
// windows and door, then the roof, and the hedge at the very front. Moving a step changes what
// hides what.
void House(Picture& p, int index)
{
    cairo_t* cr = p.cr;
    const HouseLook h = LookOfHouse(index);
    // The plot's middle: 4 x 3 cells (128 x 96 map pixels) ending in the bottom centre.
    const IsoSpace s{84, 144};
    // The house stands 8 and 6 pixels back from the plot's middle, which leaves room at the two
    // front edges. House 0, 64 by 50, covers u -40 to 24 and v -31 to 19.
    const double u0 = -h.length / 2 - 8, u1 = h.length / 2 - 8, v0 = -h.depth / 2 - 6, v1 = h.depth / 2 - 6;
    // A storey is 22 high; the window heights below count with the same 22.
    const double wallH = 22.0 * h.storeys;
    // The path from the door to the plot's front edge.
    const double doorAt = u0 + (u1 - u0) * (index % 2 ? 0.3 : 0.65);
    // v = 48 is the plot's front edge, half of its 96 pixels.
    Face(cr, s, {doorAt - 6, v1, 0}, {doorAt + 6, v1, 0}, {doorAt + 6, 48, 0}, {doorAt - 6, 48, 0},
         Palette::Sand.Darker(0.05), 0.15);
    // The tree stands in the rear corner and is painted before the house, which may cover part of
    // it.
    if (h.tree) {
        CropLook look{CropForm::Tree, Rgb::Hex(index % 2 ? 0x4F8F3A : 0x5A9A40), Palette::FruitRed,
                      0.9 + 0.1 * (index % 3), 1.0};
        DrawTree(cr, s.X(-50, -36), s.Y(-50, -36), 0.55, look, 5, uint32_t(index + 3));
    }
    GroundShadow(cr, s, u0, u1, v0, v1, 10);
    if (h.annex) {
        const double a1 = u1 + 26;
        GroundShadow(cr, s, u1, a1, v0 + 14, v1, 6);
        Block(cr, s, u1, a1, v0 + 14, v1, 0, 16, h.wall.Darker(0.08), h.roof.Darker(0.2));
        Face(cr, s, {u1 + 4, v1, 0}, {a1 - 4, v1, 0}, {a1 - 4, v1, 12}, {u1 + 4, v1, 12}, Palette::Metal, 0.35);
        // Slats at heights 3, 6 and 9 on a door 12 high, gathered in one path and stroked once.
        for (double z = 3; z < 12; z += 3) {
            s.Move(cr, u1 + 4, v1, z);
            s.Line(cr, a1 - 4, v1, z);
        }
        SetColour(cr, Palette::Metal.Darker(0.3));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    Block(cr, s, u0, u1, v0, v1, 0, wallH, h.wall, h.wall.Darker(kTopShade));
    // A plinth line and the windows of every storey.
    Face(cr, s, {u0, v1, 0}, {u1, v1, 0}, {u1, v1, 3}, {u0, v1, 3}, Palette::Stone.Darker(0.1), 0.3);
    Face(cr, s, {u1, v0, 0}, {u1, v1, 0}, {u1, v1, 3}, {u1, v0, 3}, Palette::Stone.Darker(0.4), 0.3);
    // Lengths of 64 to 87 give three windows, or four from 80 on.
    const int frontWindows = int((u1 - u0) / 20);
    for (int storey = 0; storey < h.storeys; ++storey) {
        const double z = storey * 22 + 12;
        for (int w = 0; w < frontWindows; ++w) {
            const double along = u0 + (u1 - u0) * (w + 0.5) / frontWindows;
            // Leaves out a ground floor window that would run into the door. In house 0 the door
            // is at 1.6 and the windows at -29.3, -8 and 13.3: the middle one is 9.6 away and
            // dropped, the last 11.7 away and kept.
            if (storey == 0 && std::abs(along - doorAt) < 11)
                continue;
            Window(cr, s, true, v1, along, z, 8, 9, (index + w) % 3 == 0);
        }
        // The depths LookOfHouse gives, 50 to 69, make two; the lower limit of 1 keeps a shallower
        // house from having a blank side.
        const int sideWindows = std::max(1, int((v1 - v0) / 24));
        for (int w = 0; w < sideWindows; ++w)
            Window(cr, s, false, u1, v0 + (v1 - v0) * (w + 0.5) / sideWindows, z, 7, 9, false);
    }
    Door(cr, s, v1, doorAt, h.door);
    // A thin slab standing out 1 pixel all round, with a metal box on top in place of a ridge and
    // chimney.
    if (h.roofKind == 2) {
        Block(cr, s, u0 - 1, u1 + 1, v0 - 1, v1 + 1, wallH, wallH + 3, h.roof.Lighter(0.3), h.roof.Mix(h.wall, 0.5));
        Block(cr, s, u0 + 8, u0 + 24, v0 + 6, v0 + 22, wallH + 3, wallH + 10, Palette::Metal, Palette::Metal);
    } else {
        const bool alongU = h.roofKind == 0;
        // With the ridge along u the chimney stands 6 behind it, so it goes in first and the near
        // slope hides its foot.
        if (h.chimney && alongU)
            Chimney(cr, s, u0 + 10, (v0 + v1) / 2 - 6, wallH, wallH + h.roofHeight + 6, Rgb::Hex(0x9A4A36));
        GableRoof(cr, s, u0, u1, v0, v1, wallH, h.roofHeight, alongU, h.roof, h.wall);
        // With the ridge along v the chimney stands on the near slope, so it has to follow the
        // roof and starts partway up instead of at the wall.
        if (h.chimney && !alongU)
            Chimney(cr, s, (u0 + u1) / 2 + 4, v0 + 10, wallH + h.roofHeight * 0.4, wallH + h.roofHeight + 8,
                    Rgb::Hex(0x9A4A36));
    }
    // 60 and 44 keep the hedge 4 pixels inside the plot's front edges at 64 and 48.
    if (h.hedge)
        Hedge(cr, s, 60, 44, doorAt);
}

void WaterTower(Picture& p)
{
    cairo_t* cr = p.cr;
    // 153 is 47 above the bottom of a picture 200 high, the middle of the tower's cells.
    const IsoSpace s{64, 153};
    const Rgb steel = Rgb::Hex(0x7E8C96), tank = Rgb::Hex(0xA9B9C4);
    // The shadow of the tank falls on the tower's own cells.
    cairo_save(cr);
    cairo_translate(cr, s.X(6, 6), s.Y(6, 6));
    cairo_scale(cr, 34, 16);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restoring the scale leaves the path alone, so the ellipse can still be filled afterwards.
    cairo_restore(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    const double legs[4][2] = {{-18, -18}, {18, -18}, {-18, 18}, {18, 18}};
    const double tankZ = 80;
    // The first pass paints the back leg, number 0, and the braces; the second paints the other
    // three legs over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i : {0, 1, 2, 3}) {
            const bool back = i == 0;
            if ((pass == 0) != back)
                continue;
            const double u = legs[i][0], v = legs[i][1];
            Block(cr, s, u - 2.5, u + 2.5, v - 2.5, v + 2.5, 0, tankZ, steel, steel);
        }
        if (pass == 0) {
            // Cross braces between the legs, behind the front legs.
            cairo_set_line_width(cr, 1.2);
            SetColour(cr, steel.Darker(0.25));
            // z0 takes 4, 28 and 52, so the crosses end at 76, just under the tank at 80. They
            // cover the two sides that face the viewer.
            for (double z0 = 4; z0 < tankZ - 10; z0 += 24) {
                s.Move(cr, -18, 18, z0);
                s.Line(cr, 18, 18, z0 + 24);
                s.Move(cr, 18, 18, z0);
                s.Line(cr, -18, 18, z0 + 24);
                s.Move(cr, 18, -18, z0);
                s.Line(cr, 18, 18, z0 + 24);
                s.Move(cr, 18, 18, z0);
                s.Line(cr, 18, -18, z0 + 24);
            }
            cairo_stroke(cr);
        }
    }
    // A ladder up the front-left leg.
    SetColour(cr, steel.Darker(0.4));
    cairo_set_line_width(cr, 1);
    // The rungs run from 6 to 76 in steps of 5 and cross the leg at u -18, v 18.
    for (double z = 6; z < tankZ; z += 5) {
        s.Move(cr, -24, 20, z);
        s.Line(cr, -16, 20, z);
    }
    cairo_stroke(cr);
    // The tank: a cylinder with bands and a cone roof.
    const double cx = s.X(0, 0), base = s.Y(0, 0, tankZ), r = 34, h = 40;
    // The outline goes down the left side, round the lower front edge and up the right side. The
    // arc is added while the scale is in force, and the path carries on after the restore.
    cairo_move_to(cr, cx - r, base - h);
    cairo_line_to(cr, cx - r, base);
    cairo_save(cr);
    cairo_translate(cr, cx, base);
    cairo_scale(cr, r, r / 2);
    // With y pointing down, going backwards from pi to 0 passes through the bottom, so the edge
    // bulges towards the viewer.
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_line_to(cr, cx + r, base - h);
    cairo_close_path(cr);
    cairo_pattern_t* shade = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
    const Rgb lit = tank.Lighter(0.2), dark = tank.Darker(0.35);
    cairo_pattern_add_color_stop_rgb(shade, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(shade, 0.35, tank.r, tank.g, tank.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the pattern as its source, so this one can be given
    // up; the variable is used again for the roof.
    cairo_pattern_destroy(shade);
    SetColour(cr, tank.Darker(0.45));
    cairo_stroke(cr);
    // The bands repeat the curve of the lower edge, flattened to half its width, at three heights
    // on a tank 40 high.
    for (double z : {8.0, 20.0, 32.0}) {
        cairo_save(cr);
        cairo_translate(cr, cx, base - z);
        cairo_scale(cr, r, r / 2);
        cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
        cairo_restore(cr);
        SetColour(cr, tank.Darker(0.3).WithAlpha(0.7));
        cairo_stroke(cr);
    }
    // A painted stripe with the town's blue.
    cairo_save(cr);
    cairo_translate(cr, cx, base - 24);
    cairo_scale(cr, r, r / 2);
    // The upper edge goes from left to right and the lower one back from right to left; in the
    // same direction the two would cross and the stripe would fill as a twisted shape.
    cairo_arc_negative(cr, 0, 0, 1, M_PI, 0);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, base - 16);
    cairo_scale(cr, r, r / 2);
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_close_path(cr);
    SetColour(cr, Palette::UiBlue.WithAlpha(0.85));
    cairo_fill(cr);
    // Cone roof.
    cairo_save(cr);
    cairo_translate(cr, cx, base - h);
    cairo_scale(cr, r + 3, (r + 3) / 2);
    // Only the front half of the rim is needed, 3 wider than the tank on each side; the lines to
    // the tip and back close the cone.
    cairo_arc(cr, 0, 0, 1, 0, M_PI);
    cairo_restore(cr);
    cairo_line_to(cr, cx, base - h - 30);
    cairo_close_path(cr);
    shade = cairo_pattern_create_linear(cx - r, 0, cx + r, 0);
    const Rgb roof = Rgb::Hex(0x5C6770);
    cairo_pattern_add_color_stop_rgb(shade, 0, roof.Lighter(0.25).r, roof.Lighter(0.25).g, roof.Lighter(0.25).b);
    cairo_pattern_add_color_stop_rgb(shade, 1, roof.Darker(0.35).r, roof.Darker(0.35).g, roof.Darker(0.35).b);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    SetColour(cr, roof.Darker(0.5));
    cairo_stroke(cr);
    cairo_move_to(cr, cx, base - h - 30);
    cairo_line_to(cr, cx, base - h - 38);
    SetColour(cr, roof.Darker(0.5));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

// A market stall at (u, v): a counter with goods under a striped awning.
void Stall(cairo_t* cr, const IsoSpace& s, double u, double v, const Rgb& stripe, int goods)
{
    const Rgb wood = Palette::Wood;
    GroundShadow(cr, s, u - 14, u + 14, v - 10, v + 10, 8);
    // The post nearest the viewer is left out here and drawn after the goods, because it stands in
    // front of the counter.
    for (const double pu : {-13.0, 13.0})
        for (const double pv : {-9.0, 9.0})
            if (!(pu > 0 && pv > 0))
                Block(cr, s, u + pu - 1, u + pu + 1, v + pv - 1, v + pv + 1, 0, 22, wood, wood);
    Block(cr, s, u - 12, u + 12, v + 2, v + 9, 0, 9, wood.Lighter(0.1), wood.Lighter(0.2));
    const Rgb goodsColour[] = {Palette::FruitRed, Palette::FruitOrange, Palette::CropGreen, Palette::CropGold,
                               Palette::FruitPurple};
    // The goods lie in pairs of one colour, three colours to a stall, starting at goods and
    // wrapping after five: 4 gives purple, red and orange. They sit at 10.5, on a counter 9 high.
    for (int i = 0; i < 6; ++i) {
        const Rgb c = goodsColour[(goods + i / 2) % 5];
        const double gu = u - 9 + i * 3.6, gv = v + 5;
        cairo_arc(cr, s.X(gu, gv), s.Y(gu, gv, 10.5), 2.2, 0, 2 * M_PI);
        FillOutlined(cr, c, 0.3);
    }
    // The fourth post, at the same 13 and 9 from the middle as the others.
    Block(cr, s, u + 12, u + 14, v + 8, v + 10, 0, 22, wood, wood);
    // The awning slopes down to the front in stripes.
    const int stripes = 6;
    for (int i = 0; i < stripes; ++i) {
        // 32.0 keeps the division out of whole numbers; each stripe is 32 / 6, about 5.3, wide,
        // and the next starts where it ends.
        const double a0 = u - 16 + 32.0 * i / stripes, a1 = u - 16 + 32.0 * (i + 1) / stripes;
        const Rgb c = i % 2 ? Rgb::Hex(0xF6F2EA) : stripe;
        Face(cr, s, {a0, v - 12, 26}, {a1, v - 12, 26}, {a1, v + 13, 19}, {a0, v + 13, 19}, c, 0.2);
    }
    // The front edge hangs down 3 pixels from the awning's lower end.
    Face(cr, s, {u - 16, v + 13, 19}, {u + 16, v + 13, 19}, {u + 16, v + 13, 16}, {u - 16, v + 13, 16},
         stripe.Darker(0.1), 0.3);
}

// Painted from the back corner forwards: paving, hall, then the stalls and the lamp at the front.
void CityMarket(Picture& p)
{
    cairo_t* cr = p.cr;
    // Half of 5 x 4 cells is 80 by 64, which puts the front corner at 128 + 80 - 64 = 144 and 104
    // + 72 = 176, the bottom centre of the picture.
    const IsoSpace s{128, 104};
    const double u0 = -62, u1 = 78, v0 = -62, v1 = 62;
    // Paving in square slabs.
    Face(cr, s, {u0, v0, 0}, {u1, v0, 0}, {u1, v1, 0}, {u0, v1, 0}, Rgb::Hex(0xB9B1A3), 0.25);
    cairo_set_line_width(cr, 1);
    SetColour(cr, Rgb::Hex(0x958C7E).WithAlpha(0.6));
    // Slabs of 14 divide the 140 along u evenly; along v the last row is just 12 deep. All joints
    // go into one path for a single stroke.
    for (double u = u0 + 14; u < u1; u += 14) {
        s.Move(cr, u, v0);
        s.Line(cr, u, v1);
    }
    for (double v = v0 + 14; v < v1; v += 14) {
        s.Move(cr, u0, v);
        s.Line(cr, u1, v);
    }
    cairo_stroke(cr);
    Face(cr, s, {u0, v1 - 3, 0}, {u1, v1 - 3, 0}, {u1, v1, 0}, {u0, v1, 0}, Palette::Stone.Darker(0.1), 0.3);
    Face(cr, s, {u1 - 3, v0, 0}, {u1, v0, 0}, {u1, v1, 0}, {u1 - 3, v1, 0}, Palette::Stone.Darker(0.3), 0.3);
    // The hall at the back: brick with a long roof and arched openings.
    const Rgb brick = Rgb::Hex(0xB8664A), roof = Rgb::Hex(0x5E6470);
    const double hu0 = -58, hu1 = 30, hv0 = -58, hv1 = -26;
    GroundShadow(cr, s, hu0, hu1, hv0, hv1, 10);
    Block(cr, s, hu0, hu1, hv0, hv1, 0, 24, brick, brick.Darker(0.1));
    // Five openings, at -47, -31, -15, 1 and 17; the limit keeps the last one clear of the hall's
    // corner.
    for (double a = hu0 + 11; a < hu1 - 5; a += 16)
        Face(cr, s, {a - 5, hv1, 0}, {a + 5, hv1, 0}, {a + 5, hv1, 15}, {a - 5, hv1, 15}, Rgb::Hex(0x4A3A30), 0.2);
    Window(cr, s, false, hu1, (hv0 + hv1) / 2, 14, 10, 10, false);
    // The ridge runs at v -42 and height 40. The turret below is centred on it and starts at 36,
    // about where the slope passes under its front wall.
    GableRoof(cr, s, hu0, hu1, hv0, hv1, 24, 16, true, roof, brick);
    // A clock turret on the ridge.
    Block(cr, s, -18, -8, -47, -37, 36, 48, Rgb::Hex(0xF3F0E8), roof);
    // The clock is a plain circle in the picture, not skewed to the wall it hangs on.
    cairo_arc(cr, s.X(-13, -37), s.Y(-13, -37, 43), 3, 0, 2 * M_PI);
    FillOutlined(cr, Rgb::Hex(0xF6F2EA), 0.5);
    // Stalls in two rows, each with its colour; a tree and benches in the corner.
    const Rgb stripes[] = {Rgb::Hex(0xC83C32), Rgb::Hex(0x3C9B3C), Rgb::Hex(0x3C64C8),
                           Rgb::Hex(0xE6BE32), Rgb::Hex(0xEE8E2C), Rgb::Hex(0x7A4A9A)};
    // The rear row comes first, and in each row u increases, so a nearer stall is painted over the
    // one behind it. The loop needs six entries here and in stripes.
    const double places[][2] = {{-40, -4}, {-6, -4}, {28, -4}, {-40, 34}, {-6, 34}, {28, 34}};
    for (int i = 0; i < 6; ++i)
        Stall(cr, s, places[i][0], places[i][1], stripes[i], i);
    const CropLook look{CropForm::Tree, Rgb::Hex(0x4F8F3A), Palette::FruitRed, 1.0, 1.0};
    DrawTree(cr, s.X(60, -44), s.Y(60, -44), 0.7, look, 5, 7);
    for (const double bv : {-12.0, 20.0})
        Block(cr, s, 58, 64, bv, bv + 18, 0, 4, Palette::Wood, Palette::Wood.Lighter(0.2));
    // A lamp post at the front corner.
    Block(cr, s, 66, 68, 50, 52, 0, 34, Rgb::Hex(0x3A3F44), Rgb::Hex(0x3A3F44));
    // The light sits 2 above the top of the post and overlaps it, so the two join.
    cairo_arc(cr, s.X(67, 51), s.Y(67, 51, 36), 3, 0, 2 * M_PI);
    FillOutlined(cr, Rgb::Hex(0xF6E7A8), 0.4);
}

// cx and baseY mark the foot of the trunk. The shadow is shifted to the right, away from the lit
// left side.
void Conifer(cairo_t* cr, double cx, double baseY, double scale, const Rgb& green, uint32_t seed)
{
    cairo_save(cr);
    cairo_translate(cr, cx + 8 * scale, baseY);
    cairo_scale(cr, 24 * scale, 8 * scale);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 2.5 * scale, baseY - 14 * scale, 5 * scale, 14 * scale);
    FillOutlined(cr, Rgb::Hex(0x6B4428), 0.3);
    const int tiers = 4;
    // The tiers go from the bottom up, each covering the tip of the one below: they start 22 apart
    // and are 36 high. The last ends 112 times scale above the ground, about 146 for a scale of
    // 1.3.
    for (int t = 0; t < tiers; ++t) {
        // The half widths shrink by 6 per tier, from 30 to 12, and the noise varies them by seed
        // and tier so that the outline is not a perfect cone.
        const double w = (30 - t * 6) * scale * (0.9 + 0.2 * Noise(seed, t, 1));
        const double bottom = baseY - (10 + t * 22) * scale, top = bottom - 36 * scale;
        cairo_move_to(cr, cx - w, bottom);
        cairo_curve_to(cr, cx - w * 0.4, bottom + 4 * scale, cx + w * 0.4, bottom + 4 * scale, cx + w, bottom);
        cairo_line_to(cr, cx, top);
        cairo_close_path(cr);
        cairo_pattern_t* shade = cairo_pattern_create_linear(cx - w, 0, cx + w, 0);
        const Rgb lit = green.Lighter(0.15), dark = green.Darker(0.35);
        cairo_pattern_add_color_stop_rgb(shade, 0, lit.r, lit.g, lit.b);
        cairo_pattern_add_color_stop_rgb(shade, 0.4, green.r, green.g, green.b);
        cairo_pattern_add_color_stop_rgb(shade, 1, dark.r, dark.g, dark.b);
        cairo_set_source(cr, shade);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(shade);
        SetColour(cr, green.Darker(0.45));
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
}

void Trees(ImageSheet& sheet)
{
    // The cell's middle lies 16 pixels above the picture's bottom centre.
    const double cx = 100, base = 184;
    // width and height shape the crown through CropLook, while scale sizes the tree as a whole in
    // DrawTree.
    struct Broadleaf {
        uint32_t leaf;
        double width, height, scale;
    };
    const Broadleaf broadleaves[] = {{0x4F8F3A, 1.0, 1.0, 1.9},  {0x5E9E3E, 1.25, 0.85, 1.7},
                                     {0x3F7F34, 0.8, 1.3, 1.9},  {0x6AA444, 1.15, 1.1, 1.5},
                                     {0x7A9A3A, 1.0, 0.95, 1.8}, {0x4A8A44, 0.7, 1.45, 2.0}};
    // Counts on through both loops, so no two trees share a seed: 11 to 16 for the broadleaf
    // trees, 17 to 19 for the conifers.
    uint32_t seed = 11;
    for (const Broadleaf& b : broadleaves) {
        Picture& p = sheet.AddPattern();
        const CropLook look{CropForm::Tree, Rgb::Hex(b.leaf), Palette::FruitRed, b.width, b.height};
        DrawTree(p.cr, cx, base, b.scale, look, 5, seed++);
    }
    // Used in step with scales; the conifers follow the six broadleaf trees as the last three
    // patterns of the sheet.
    const uint32_t conifers[] = {0x2F6A3A, 0x3A7044, 0x2C5E40};
    const double scales[] = {1.15, 0.95, 1.3};
    for (int i = 0; i < 3; ++i)
        Conifer(sheet.AddPattern().cr, cx, base, scales[i], Rgb::Hex(conifers[i]), seed++);
}

void Town(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Map.asvf");
    ImageSheet houses("residentials_200x200", 200, 200);
    // The index is both the pattern's place in the sheet and the seed of the look, so the two stay
    // tied together.
    for (int i = 0; i < 24; ++i)
        House(houses.AddPattern(), i);
    archive.AddImage(houses);
    ImageSheet tower("water_tower", 128, 200);
    WaterTower(tower.AddPattern());
    archive.AddImage(tower);
    ImageSheet market("cityMarket_288x176", 288, 176);
    CityMarket(market.AddPattern());
    archive.AddImage(market);
    ImageSheet trees("trees_200x200", 200, 200);
    // Each sheet is filled before it goes to AddImage, here as with the three above.
    Trees(trees);
    archive.AddImage(trees);
}

StepRegistrar town("art-town", 21, Town);

} // namespace
} // namespace quorvane::content
