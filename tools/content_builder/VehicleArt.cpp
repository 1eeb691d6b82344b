// "Vehicles/Vehicles.asvf": every vehicle record's machine in the four map directions and four
// farm colours (the "?" of its image names), driving and at work, the rotor of aircraft (two
// frames per direction), and the card icons: pattern = icon pattern + vehicle count x colour.

#include "ContentPack.h"
#include "DefinitionSources.h"
#include "IconSheets.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace quorvane::content {
namespace {

// The order fixes each colour's index: Vehicles offsets the card icon patterns by count times this
// index, so reordering the letters moves icons. Directions also writes each letter over the "?" of
// an image name.
const char kColourLetters[] = {'g', 'r', 'b', 'y'};

// Map space of one picture with a heading: f runs along the heading, s across it.
struct Frame {
    IsoSpace space;
    // Unit heading in map axes. One of the two is 0 and the other is 1 or -1, so every turn is a
    // quarter turn and blocks stay axis-aligned.
    double hu, hv;
    explicit Frame(double x, double y, int direction) : space{x, y}
    {
        // Directions 0 to 3 head towards -u, -v, +u and +v. The mask wraps other values into that
        // range.
        const int du[4] = {-1, 0, 1, 0}, dv[4] = {0, -1, 0, 1};
        hu = du[direction & 3];
        hv = dv[direction & 3];
    }
    // Turns (f, s) onto the map axes. For f = 2, s = 3, direction 0 gives u = -2, v = -3, and
    // direction 3 gives u = -3, v = 2.
    double U(double f, double s) const { return f * hu - s * hv; }
    double V(double f, double s) const { return f * hv + s * hu; }
    double X(double f, double s) const { return space.X(U(f, s), V(f, s)); }
    double Y(double f, double s, double z) const { return space.Y(U(f, s), V(f, s), z); }
    // Depth towards the viewer of a point: larger is nearer.
    double Depth(double f, double s) const { return U(f, s) + V(f, s); }
};

// Filled by position in brace lists, so the field order matters. Extents are along the heading,
// across it and upwards, and the two f or s ends may come in either order because Block sorts
// them.
struct Part {
    double f0, f1, s0, s1, z0, z1;
    Rgb wall, top;
    // A layer of -1 is a placeholder for parts that sit on one side, such as wheels; DrawParts
    // turns it into 0 or 2 once the direction is known.
    int layer = 1; // within a group: 0 far wheels, 1 body, 2 near wheels, 3 cab and what sits on top
    // Also the index into the two-element arrays of DrawParts, so no value but 0 or 1 is allowed.
    int group = 0; // 0 the machine, 1 its implement; groups are drawn far to near
};

// Leaves a closed path for the caller to fill. The corners must go round the outline in order, or
// the sides would cross.
void Quad(cairo_t* cr, const Frame& fr, double u[4], double v[4], double z[4])
{
    fr.space.Move(cr, u[0], v[0], z[0]);
    for (int i = 1; i < 4; ++i)
        fr.space.Line(cr, u[i], v[i], z[i]);
    cairo_close_path(cr);
}

// An axis-aligned block in map space: the wall facing +v (lit), the one facing +u (dark), the top.
void Block(cairo_t* cr, const Frame& fr, const Part& p)
{
    const double ua = fr.U(p.f0, p.s0), ub = fr.U(p.f1, p.s1), va = fr.V(p.f0, p.s0), vb = fr.V(p.f1, p.s1);
    // Turning can swap the ends: in direction 0, f from -2 to 4 becomes u from 2 to -4. Sorting
    // them keeps u1 and v1 on the viewer's side, where the two visible walls are drawn.
    const double u0 = std::min(ua, ub), u1 = std::max(ua, ub), v0 = std::min(va, vb), v1 = std::max(va, vb);
    {
        double u[4] = {u0, u1, u1, u0}, v[4] = {v1, v1, v1, v1}, z[4] = {p.z0, p.z0, p.z1, p.z1};
        Quad(cr, fr, u, v, z);
        FillOutlined(cr, p.wall.Lighter(0.05));
    }
    {
        double u[4] = {u1, u1, u1, u1}, v[4] = {v1, v0, v0, v1}, z[4] = {p.z0, p.z0, p.z1, p.z1};
        Quad(cr, fr, u, v, z);
        FillOutlined(cr, p.wall.Darker(0.35), 0.25);
    }
    {
        // The top lies at z1 over the full footprint and comes last, so it covers the inner half
        // of the walls' upper outlines.
        double u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1}, z[4] = {p.z1, p.z1, p.z1, p.z1};
        Quad(cr, fr, u, v, z);
        FillOutlined(cr, p.top);
    }
}

// Takes the list by value because it rewrites layers and reorders the parts. There is no depth
// buffer: what is painted later covers what came before, so the sort decides what is visible.
void DrawParts(cairo_t* cr, const Frame& fr, std::vector<Part> parts)
{
    auto centre = [&](const Part& p) { return fr.Depth((p.f0 + p.f1) / 2, (p.s0 + p.s1) / 2); };
    double groupDepth[2] = {0, 0};
    int groupCount[2] = {0, 0};
    for (Part& p : parts) {
        groupDepth[p.group] += centre(p);
        ++groupCount[p.group];
        // Measured at f = 0 so that front and rear wheels are judged by their side alone. In
        // directions 0 and 3 the near side has negative s, in directions 1 and 2 positive s.
        if (p.layer < 0) // a wheel: behind the body on the far side, in front of it on the near side
            p.layer = fr.Depth(0, (p.s0 + p.s1) / 2) > 0 ? 2 : 0;
    }
    // Helicopters and harvesters have no implement, so group 1 can be empty; the check avoids
    // dividing by zero.
    for (int g = 0; g < 2; ++g)
        groupDepth[g] = groupCount[g] ? groupDepth[g] / groupCount[g] : 0;
    // The mean depth orders whole groups, so parts of tractor and implement do not interleave.
    // With the tractor in front, the implement is painted last in directions 0 and 1 and first in
    // 2 and 3. The stable sort keeps insertion order on full ties.
    std::stable_sort(parts.begin(), parts.end(), [&](const Part& a, const Part& b) {
        if (a.group != b.group)
            return groupDepth[a.group] < groupDepth[b.group];
        // Layer goes before depth because a cab's centre can lie farther away than the centre of
        // the body it stands on, and must still be painted over it.
        if (a.layer != b.layer)
            return a.layer < b.layer;
        return centre(a) < centre(b);
    });
    for (const Part& p : parts)
        Block(cr, fr, p);
}

// Here w is half the width. Call it before DrawParts, so that the machine covers its own shadow.
void Shadow(cairo_t* cr, const Frame& fr, double f0, double f1, double w)
{
    double u[4], v[4], z[4] = {0, 0, 0, 0};
    const double fs[4][2] = {{f0, -w}, {f1, -w}, {f1, w}, {f0, w}};
    for (int i = 0; i < 4; ++i) {
        // The shift is added after the turn, in map axes, so the shadow falls the same way in all
        // four directions.
        u[i] = fr.U(fs[i][0], fs[i][1]) + 3;
        v[i] = fr.V(fs[i][0], fs[i][1]) + 3;
    }
    Quad(cr, fr, u, v, z);
    SetColour(cr, Rgb{0, 0, 0, 0.28});
    cairo_fill(cr);
}

const Rgb kTyre = Rgb::Hex(0x2E2B28);

void Wheels(std::vector<Part>& parts, double fBack, double fFront, double halfW, double rBack, double rFront)
{
    for (int side = -1; side <= 1; side += 2) {
        parts.push_back({fBack - rBack, fBack + rBack, side * halfW - 2.5, side * halfW + 2.5, 0, rBack * 2, kTyre,
                         kTyre.Lighter(0.15), -1});
        parts.push_back({fFront - rFront, fFront + rFront, side * (halfW - 1) - 2, side * (halfW - 1) + 2, 0,
                         rFront * 2, kTyre, kTyre.Lighter(0.15), -1});
    }
}

struct Machine {
    std::string type; // the record's vehicle type word
    int size = 0;     // 0 small, 1 medium, 2 large
    // Tested before the type, so an aircraft never reaches the ground machine branches.
    bool air = false;
};

// A tractor with its implement, a harvester or an aircraft, centred on the picture's ground
// point; `work` adds what the machine leaves behind it while it works.
void DrawMachine(cairo_t* cr, double cx, double cy, int direction, const Machine& m, const Rgb& paint, bool work,
                 double scale)
{
    // The size factor is 1.0, 1.18 or 1.36. DrawRotor computes the same k, and the two must stay
    // equal for the rotor to meet the mast.
    const double k = (1.0 + 0.18 * m.size) * scale;
    const Frame fr(cx, cy, direction);
    std::vector<Part> parts;
    // Filled by the ground machines and painted after their parts; the aircraft branch paints its
    // own drops and returns before that.
    std::vector<std::pair<double, double>> effects; // (f, spread) of the work effect
    const Rgb metal = Palette::Metal, dark = Palette::Metal.Darker(0.45);
    if (m.air) {
        // A crop-spraying helicopter: cabin, tail boom, skids, spray bar; the rotor is its own image.
        const double L = 30 * k, W = 9 * k;
        Shadow(cr, fr, -L * 0.9, L * 0.5, W);
        parts.push_back({-L * 0.2, L * 0.45, -W / 2, W / 2, 12 * k, 24 * k, paint, paint.Lighter(0.15)});
        parts.push_back({L * 0.3, L * 0.55, -W / 2 + 1, W / 2 - 1, 14 * k, 22 * k, Palette::Glass.Mix(paint, 0.2),
                         Palette::Glass, 3});
        parts.push_back({-L * 0.95, -L * 0.2, -1.5 * k, 1.5 * k, 19 * k, 22 * k, paint.Darker(0.1), paint, 0});
        parts.push_back({-L * 1.0, -L * 0.88, -0.8 * k, 0.8 * k, 19 * k, 28 * k, paint.Darker(0.1), paint, 0});
        // The mast ends at 27 * k, the height at which DrawRotor places the hub. Change both
        // together.
        parts.push_back({-L * 0.05, L * 0.05, -1, 1, 24 * k, 27 * k, dark, metal, 3});
        for (int side = -1; side <= 1; side += 2) {
            parts.push_back(
                {-L * 0.25, L * 0.5, side * W * 0.6 - 1, side * W * 0.6 + 1, 8 * k, 10 * k, dark, metal, 0});
            parts.push_back(
                {-L * 0.1, -L * 0.05, side * W * 0.6 - 0.8, side * W * 0.6 + 0.8, 10 * k, 12 * k, dark, metal, 0});
        }
        // Half the bar's length in units of W. The falling drops below use it too, stopping 0.1 W
        // short of each end.
        const double boom = m.size >= 2 ? 2.4 : 1.8;
        parts.push_back({-L * 0.05, L * 0.05, -W * boom, W * boom, 9 * k, 10.5 * k, dark, metal, 0});
        // The tanks borrow the wheels' layer of -1, so the far one is hidden by the cabin and the
        // near one covers it.
        if (m.type == "SPRAYER") {
            // Spray tanks slung on both sides of the cabin.
            for (int side = -1; side <= 1; side += 2)
                parts.push_back({-L * 0.15, L * 0.3, side * W * 0.75 - 2 * k, side * W * 0.75 + 2 * k, 11 * k, 16 * k,
                                 Rgb::Hex(0xF0F0EC), Rgb::Hex(0xFFFFFF), -1});
        } else {
            // A spreader hopper under the belly.
            parts.push_back({-L * 0.15, L * 0.25, -W * 0.4, W * 0.4, 10 * k, 13 * k, Palette::FarmBlue.Lighter(0.2),
                             Palette::FarmBlue.Lighter(0.4), 0});
        }
        if (m.size >= 2)
            parts.push_back({L * 0.1, L * 0.2, -W / 2 - 0.5, W / 2 + 0.5, 24 * k, 25.5 * k, Palette::FarmYellow,
                             Palette::FarmYellow.Lighter(0.2), 3});
        DrawParts(cr, fr, parts);
        // Columns of three drops, 0.42 W apart: nine columns for a boom of 1.8, eleven for 2.4.
        // Within a column the drops fall from 8 k to 5.5 k and 3 k, growing and trailing further
        // back.
        if (work)
            for (double s = -W * (boom - 0.1); s <= W * (boom - 0.1); s += W * 0.42)
                for (int drop = 0; drop < 3; ++drop) {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, fr.X(-drop * 2, s), fr.Y(-drop * 2, s, 8 * k - drop * 2.5 * k), 1.2 + drop * 0.4, 0,
                              2 * M_PI);
                    SetColour(cr, (m.type == "SPRAYER" ? Palette::WaterLight : Palette::Parchment).WithAlpha(0.7));
                    cairo_fill(cr);
                }
        return;
    }
    if (m.type == "HARVESTER") {
        // The header factor is half the cutting width in units of W, so the large machine's header
        // reaches 1.25 W to each side. The trail left at work takes 80 percent of it.
        const double L = 26 * k, W = 13 * k, header = m.size == 0 ? 0.65 : (m.size == 1 ? 0.85 : 1.25);
        Shadow(cr, fr, -L * 0.55, L * 0.75, W * 0.8);
        // Unlike the tractor, the harvester has its larger wheels in front.
        Wheels(parts, -L * 0.35, L * 0.3, W / 2, 3.5 * k, 5 * k);
        if (m.size >= 1) {
            // A grain tank behind the cab, and on the large one the unloading auger along its side.
            parts.push_back({-L * 0.4, L * 0.05, -W / 2 + 2, W / 2 - 2, 19 * k, (m.size == 2 ? 26 : 22) * k,
                             paint.Darker(0.05), Palette::CropGold, 3});
            if (m.size == 2)
                parts.push_back({-L * 0.5, L * 0.1, -W / 2 - 2, -W / 2, 21 * k, 23 * k, dark, metal, 3});
        }
        parts.push_back({-L * 0.55, L * 0.4, -W / 2 + 1, W / 2 - 1, 4 * k, 16 * k, paint, paint.Lighter(0.12)});
        parts.push_back({-L * 0.45, L * 0.05, -W / 2 + 2, W / 2 - 2, 16 * k, 19 * k, paint.Darker(0.1), metal, 3});
        parts.push_back({L * 0.1, L * 0.4, -W / 2 + 2, W / 2 - 4, 16 * k, 24 * k, Palette::Glass.Mix(paint, 0.25),
                         paint.Lighter(0.3), 3});
        // The header shares the body's layer, so depth decides between them: it is painted before
        // the body in directions 0 and 1, where it points away, and after it in 2 and 3.
        parts.push_back({L * 0.45, L * 0.75, -W * header, W * header, 1 * k, 5 * k, Palette::FarmYellow.Darker(0.1),
                         Palette::FarmYellow, 1});
        parts.push_back({-L * 0.3, L * 0.1, W / 2 - 1, W / 2 + 1.5, 14 * k, 16 * k, dark, metal, 3});
        DrawParts(cr, fr, parts);
        if (work)
            effects.push_back({-L * 0.6, W * header * 0.8});
    } else {
        // Tractor in front, implement behind.
        // A small tractor is short with an open safety frame, a medium one has a cab, a large one a
        // long bonnet, four big equal wheels with twin rears and a beacon; implements widen with size.
        const double L = (m.size == 2 ? 21 : 18) * k, W = 11 * k, H = 8 * k;
        const double off = 7 * k; // the rig's centre lies between tractor and implement
        const double tf = off;    // tractor centre along the heading
        const double iw = m.size == 0 ? 0.75 : (m.size == 1 ? 1.0 : 1.45);
        Shadow(cr, fr, tf - L * 1.2 - 12 * k, tf + L * 0.55, W * 0.75);
        if (m.size == 2) {
            Wheels(parts, tf - L * 0.3, tf + L * 0.32, W / 2, 3.8 * k, 3.6 * k);
            // The outer rear tyres start 4 beyond the inner ones' middle, which leaves a gap of
            // 1.5. On the negative side s0 is greater than s1, which Block sorts out.
            for (int side = -1; side <= 1; side += 2)
                parts.push_back({tf - L * 0.3 - 3.8 * k, tf - L * 0.3 + 3.8 * k, side * (W / 2 + 4),
                                 side * (W / 2 + 4) + side * 4, 0, 7.6 * k, kTyre, kTyre.Lighter(0.15), -1});
        } else
            Wheels(parts, tf - L * 0.3, tf + L * (m.size == 0 ? 0.28 : 0.35), W / 2, (m.size == 0 ? 3.0 : 3.6) * k,
                   (m.size == 0 ? 2.0 : 2.4) * k);
        parts.push_back(
            {tf - L * 0.5, tf + L * 0.55, -W / 2 + 2, W / 2 - 2, H * 0.3, H * 1.1, paint, paint.Lighter(0.12)});
        if (m.size == 0) {
            // Safety frame: two posts and a canopy over an open seat.
            for (int side = -1; side <= 1; side += 2)
                parts.push_back({tf - L * 0.45, tf - L * 0.38, side * (W / 2 - 3) - 0.8, side * (W / 2 - 3) + 0.8,
                                 H * 1.1, H * 2.1, dark, metal, 3});
            parts.push_back({tf - L * 0.5, tf - L * 0.15, -W / 2 + 2, W / 2 - 2, H * 2.1, H * 2.3, paint.Darker(0.1),
                             paint.Lighter(0.2), 3});
            parts.push_back(
                {tf - L * 0.35, tf - L * 0.2, -2, 2, H * 1.1, H * 1.5, Rgb::Hex(0x3A3A3A), Rgb::Hex(0x4A4A4A), 3});
        } else {
            // The large cab ends at 2.4 H, exactly where the beacon starts; the medium one stops
            // at 2.2 H.
            parts.push_back({tf - L * 0.5, tf - L * 0.05, -W / 2 + 2.5, W / 2 - 2.5, H * 1.1,
                             H * (m.size == 2 ? 2.4 : 2.2), Palette::Glass.Mix(paint, 0.2), paint.Lighter(0.25), 3});
            if (m.size == 2)
                parts.push_back({tf - L * 0.3, tf - L * 0.22, -1.2, 1.2, H * 2.4, H * 2.6, Palette::FruitOrange,
                                 Palette::FarmYellow, 3});
        }
        parts.push_back(
            {tf + L * 0.3, tf + L * 0.38, -0.8, 0.8, H * 1.1, H * (m.size == 2 ? 2.0 : 1.7), dark, metal, 3});
        // The tractor's body ends at tf - 0.5 L, so a gap of 0.1 L stays between it and the
        // implement.
        const double i1 = tf - L * 0.6, i0 = i1 - 12 * k; // implement from i0 to i1 along the heading
        // Implement parts must go through here: a part pushed directly stays in group 0 and would
        // be sorted among the tractor's.
        auto implement = [&](Part p, int layer) {
            p.layer = layer;
            p.group = 1;
            parts.push_back(p);
        };
        if (m.type == "PLOUGH") {
            const int bodies = 2 + m.size * 2;
            implement({i0, i1, -W * 0.55 * iw, W * 0.55 * iw, 2 * k, 4 * k, metal.Darker(0.2), metal}, 1);
            for (int b = 0; b < bodies; ++b) {
                // Spreads the bodies so that the outer edges of the first and last meet the
                // implement's working width. With k = 1 and size 0, W * iw is 8.25: the bodies
                // start at -4.125 and 1.125, and the second ends at 4.125.
                const double sb = -W * 0.5 * iw + b * (W * iw - 3 * k) / std::max(1, bodies - 1);
                // The remainder staggers the bodies in steps of 4 k; the third ends at 10.5 k,
                // still within the frame's 12 k.
                implement({i0 + (b % 3) * 4 * k, i0 + (b % 3) * 4 * k + 2.5 * k, sb, sb + 3 * k, 0, 2.5 * k, dark,
                           metal.Darker(0.1)},
                          1);
            }
            if (work)
                effects.push_back({i0 - 2, W * 0.5 * iw});
        } else if (m.type == "FERTILIZER") {
            implement({i0 + 2 * k, i1, -W * 0.4, W * 0.4, 2 * k, (6 + m.size * 2.5) * k, Palette::FarmBlue.Lighter(0.2),
                       Palette::Parchment},
                      1);
            implement({i0, i0 + 2 * k, -W * 0.2 * iw, W * 0.2 * iw, 1 * k, 3 * k, dark, metal}, 1);
            if (m.size == 2)
                implement({i0 - 1 * k, i0, -W * iw, W * iw, 2 * k, 3 * k, dark, metal}, 1);
            if (work)
                effects.push_back({i0 - 2, W * 0.9 * iw});
        } else if (m.type == "PLANTER GREEN") {
            const int hoppers = 2 + m.size;
            implement({i0, i1, -W * 0.75 * iw, W * 0.75 * iw, 1.5 * k, 3.5 * k, metal.Darker(0.15), metal}, 1);
            for (int h = 0; h < hoppers; ++h) {
                // Hopper centres run evenly from -0.6 to 0.6 of W * iw. There are at least two
                // hoppers, so the divisor is never zero.
                const double sh = -W * 0.6 * iw + h * (W * 1.2 * iw) / (hoppers - 1);
                implement({i0 + 3 * k, i1 - 2 * k, sh - 2 * k, sh + 2 * k, 3.5 * k, 7.5 * k,
                           Palette::FarmYellow.Darker(0.15), Palette::FarmYellow},
                          3);
            }
            if (work)
                effects.push_back({i0 - 2, W * 0.7 * iw});
        } else if (m.type == "PLANTER TREE") {
            // The bed grows backwards with size, to 8 k, 12 k or 16 k long. The trees below are
            // placed from the same rear edge, one pair more per size step, and stand on the bed's
            // top at 5 k.
            implement({i0 - (m.size - 1) * 4 * k, i1, -W * 0.5, W * 0.5, 3 * k, 5 * k, Palette::Wood,
                       Palette::Wood.Lighter(0.2)},
                      1);
            for (int t = 0; t < 1 + m.size; ++t)
                for (int side = -1; side <= 1; side += 2)
                    implement({i0 - (m.size - 1) * 4 * k + 1 * k + t * 4.5 * k,
                               i0 - (m.size - 1) * 4 * k + 3.5 * k + t * 4.5 * k, side * 2.5 * k - 1.2 * k,
                               side * 2.5 * k + 1.2 * k, 5 * k, 11 * k, Palette::CropGreen.Darker(0.2),
                               Palette::CropGreen.Lighter(0.1)},
                              3);
            if (work)
                effects.push_back({i0 - 2, W * 0.3});
        } else {
            // Sprayer: a round-topped tank and a wide boom.
            implement({i0 + 2 * k, i1, -W * 0.35, W * 0.35, 2 * k, (6 + m.size * 2.5) * k, Rgb::Hex(0xF0F0EC),
                       Rgb::Hex(0xFFFFFF)},
                      1);
            // Layer 3 paints the boom over the tank whatever the direction.
            implement({i0, i0 + 1.5 * k, -W * 1.3 * iw, W * 1.3 * iw, 3 * k, 4.2 * k, dark, metal}, 3);
            if (work)
                effects.push_back({i0, W * 1.3 * iw});
        }
        DrawParts(cr, fr, parts);
    }
    for (const auto& [f, spread] : effects) {
        for (int i = 0; i < 14; ++i) {
            // A noise of 0 lands at -spread, 0.5 on the centre line and 1 at +spread. The seeds
            // are the direction and the dot's number, so all colours of a vehicle get the same
            // scatter.
            const double s = (Noise(uint32_t(direction + 1), i, 1) - 0.5) * 2 * spread;
            const double back = Noise(uint32_t(direction + 1), i, 2) * 6 * k;
            const double z = m.type == "SPRAYER" ? 2 + Noise(3, i, 3) * 3 : 0.5;
            // Ploughs and tree planters keep this default of opaque soil-coloured dots; the other
            // trades replace colour and radius below.
            Rgb c = Palette::Furrow;
            double r = 1.6 * k;
            if (m.type == "FERTILIZER" || m.type == "PLANTER GREEN") {
                c = m.type == "FERTILIZER" ? Palette::Parchment : Palette::CropGold;
                r = 0.9 * k;
            } else if (m.type == "SPRAYER") {
                c = Palette::WaterLight.WithAlpha(0.55);
                r = 2.2 * k;
            } else if (m.type == "HARVESTER") {
                c = Palette::CropGold.WithAlpha(0.75);
                r = 1.8 * k;
            }
            // Without a new subpath, cairo_arc would draw a line to the arc from any current
            // point.
            cairo_new_sub_path(cr);
            cairo_arc(cr, fr.X(f - back, s), fr.Y(f - back, s, z), r, 0, 2 * M_PI);
            SetColour(cr, c);
            cairo_fill(cr);
        }
    }
}

// The rotor of an aircraft for one direction: a soft disc and two blades at one of two angles.
void DrawRotor(cairo_t* cr, double cx, double cy, int direction, int frame, int size, const Rgb& tips,
               double scale = 1.0)
{
    const double k = (1.0 + 0.18 * size) * scale;
    const Frame fr(cx, cy, direction);
    // The hub is at f = s = 0, which the heading cannot move, and the blade angles depend on the
    // frame alone.
    const double hubX = fr.X(0, 0), hubY = fr.Y(0, 0, 27 * k);
    const double R = 30 * k;
    cairo_save(cr);
    // Translate first, then flatten: the other way round the hub's own y would be halved too. The
    // scale turns the circle into an ellipse half as high as wide.
    cairo_translate(cr, hubX, hubY);
    cairo_scale(cr, 1.0, 0.5);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, R, 0, 2 * M_PI);
    SetColour(cr, Rgb{0.2, 0.2, 0.2, 0.12});
    cairo_fill(cr);
    for (int b = 0; b < 2; ++b) {
        // Frame 0 puts the blades at 0 and 180 degrees, frame 1 at 45 and 225.
        const double a = frame * M_PI / 4 + b * M_PI;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * R, std::sin(a) * R);
    }
    // Cairo keeps the path already transformed, so restoring before the stroke keeps the flattened
    // blades but draws them with an even line width.
    cairo_restore(cr);
    SetColour(cr, Rgb::Hex(0x3A3A3A, 0.8));
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // Painted blade tips, the colour of the aircraft's trade.
    cairo_save(cr);
    cairo_translate(cr, hubX, hubY);
    cairo_scale(cr, 1.0, 0.5);
    for (int b = 0; b < 2; ++b) {
        const double a = frame * M_PI / 4 + b * M_PI;
        // Only the outer 18 percent of each blade is painted, slightly wider than the blade so
        // that it covers it.
        cairo_move_to(cr, std::cos(a) * R * 0.82, std::sin(a) * R * 0.82);
        cairo_line_to(cr, std::cos(a) * R, std::sin(a) * R);
    }
    cairo_restore(cr);
    SetColour(cr, tips);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
}

Rgb RotorTips(const std::string& type)
{
    return type == "SPRAYER" ? Palette::Marking : Palette::FarmYellow;
}

Machine MachineOf(const DefinitionSource& v)
{
    // Any size word other than LARGE or MEDIUM, an empty one included, counts as small.
    const std::string size = v.Text("[SIZE TYPE]");
    return Machine{v.Text("[VEHICLE TYPE]"), size == "LARGE" ? 2 : (size == "MEDIUM" ? 1 : 0),
                   v.Text("[GARAGE TYPE]") == "AIR"};
}

void Directions(ArchiveWriter& archive, const std::string& name, const Machine& m, bool work)
{
    int w = 0, h = 0;
    // Without a "?" all four colours would get the same image name, so the build stops here
    // instead.
    if (!DefinitionSource::SizeOfImageName(name, w, h) || name.find('?') == std::string::npos)
        throw std::runtime_error("vehicle image name " + name + " has no colour mark or size");
    for (char letter : kColourLetters) {
        std::string key = name;
        // Replaces every mark in the name, not just the first. The loop ends because no colour
        // letter is itself a "?".
        for (size_t q = key.find('?'); q != std::string::npos; q = key.find('?'))
            key[q] = letter;
        ImageSheet sheet(key, w, h);
        // Patterns are added in direction order. The ground point, 16 above the middle of the
        // bottom edge, is the one used for the rotor sheets, so both pictures line up by it.
        for (int d = 0; d < 4; ++d)
            DrawMachine(sheet.AddPattern().cr, w / 2.0, h - 16.0, d, m, Palette::FarmColour(letter), work, 1.0);
        archive.AddImage(sheet);
    }
}

void Vehicles(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Vehicles/Vehicles.asvf");
    const auto vehicles = LoadDefinitions(ctx, "Vehicles");
    const int count = int(vehicles.size());
    IconSheets icons;
    for (const auto& v : vehicles) {
        const Machine m = MachineOf(v);
        Directions(archive, v.Text("[IMAGE]"), m, false);
        Directions(archive, v.Text("[IMAGE AT WORK]"), m, true);
        const std::string rotor = v.Text("[IMAGE PROPELLER]");
        // An empty name means the vehicle has no rotor. Rotor sheets are not made per colour, so
        // their names need a size but no "?".
        if (!rotor.empty()) {
            int w = 0, h = 0;
            if (!DefinitionSource::SizeOfImageName(rotor, w, h))
                throw std::runtime_error("vehicle " + v.name + ": rotor name " + rotor + " has no size");
            ImageSheet sheet(rotor, w, h);
            // The frame runs fastest, so a pattern's number is direction times 2 plus frame:
            // direction 3, frame 1 is 7.
            for (int d = 0; d < 4; ++d)
                for (int frame = 0; frame < 2; ++frame)
                    DrawRotor(sheet.AddPattern().cr, w / 2.0, h - 16.0, d, frame, m.size, RotorTips(m.type));
            archive.AddImage(sheet);
        }
        // With 20 vehicles, icon pattern 5 in the third colour becomes 5 + 20 * 2 = 45. The
        // drawing function refers to m and c, so it has to run before this pass of the loop ends.
        for (int c = 0; c < 4; ++c)
            icons.Draw(
                v,
                [&](cairo_t* cr, double size) {
                    Badge(cr, size / 2, size / 2, size * 0.44, Palette::SkyLight.Mix(Palette::Grass, 0.25), true);
                    // The whole rig fits the plate, a bigger machine a little bigger on it.
                    const double scale = (m.air ? 1.45 : 1.6) / (1.0 + 0.18 * m.size) * (0.9 + 0.08 * m.size);
                    // DrawMachine multiplies by the size factor again, which cancels the divisor
                    // in scale. Ground machines thus end at 1.44, 1.568 and 1.696, aircraft at
                    // about 1.31, 1.42 and 1.54.
                    DrawMachine(cr, size * (m.air ? 0.5 : 0.45), size * (m.air ? 0.86 : 0.74), 3, m,
                                Palette::FarmColour(kColourLetters[c]), false, scale);
                    // Needs the same ground point, direction and scale as the machine, or the hub
                    // would leave the mast.
                    if (m.air)
                        DrawRotor(cr, size / 2, size * 0.86, 3, 0, m.size, RotorTips(m.type), scale);
                },
                count * c);
    }
    // Comes after the loop because the icon sheets gather patterns from all vehicles.
    icons.AddTo(archive);
}

// Constructed during static initialisation, this hands Vehicles over as a build step; nothing else
// here calls it.
const StepRegistrar registrar("art-vehicles", 30, Vehicles);

} // namespace
} // namespace quorvane::content
