/*
 * Draws the shared shapes of the generated art with cairo: isometric tiles, boxes, roofs and
 * vehicles, and the panels, buttons, badges and glyphs of the interface. Colours are plain values
 * that derive lighter, darker and mixed shades, and a picture owns the surface and context that
 * the drawing functions paint on. Path helpers only add to the current path, fill helpers paint
 * it, and some of those keep it for a later stroke, so the order of calls around them matters.
 * Shading and noise depend on the arguments alone, so the same input draws the same picture.
 */
#include "ArtKit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace quorvane::content {

// Splits 0xRRGGBB into channels from 0 to 1; 0x5E3F26 gives 94, 63 and 38 over 255, about 0.37,
// 0.25 and 0.15. Bits above the lowest 24 are ignored, and alpha comes separately.
Rgb Rgb::Hex(uint32_t rgb, double alpha)
{
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}

// The white it mixes with carries this colour's own alpha, so transparency stays as it was. A
// channel of 0.6 lightened by 0.25 becomes 0.7.
Rgb Rgb::Lighter(double amount) const
{
    return Mix(Rgb{1, 1, 1, a}, amount);
}
// Mixes towards black with the same alpha; a channel of 0.6 darkened by 0.25 becomes 0.45.
Rgb Rgb::Darker(double amount) const
{
    return Mix(Rgb{0, 0, 0, a}, amount);
}

// Linear between this colour at 0 and the other at 1, alpha included. The amount is not clamped,
// so values outside that range can push channels below 0 or above 1.
Rgb Rgb::Mix(const Rgb& o, double t) const
{
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Rgb Rgb::WithAlpha(double alpha) const
{
    return {r, g, b, alpha};
}

// A letter other than r, b or y gives green.
Rgb Palette::FarmColour(char letter)
{
    switch (letter) {
    case 'r': return FarmRed;
    case 'b': return FarmBlue;
    case 'y': return FarmYellow;
    default: return FarmGreen;
    }
}

Picture::Picture(int w, int h) : width(w), height(h)
{
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr = cairo_create(surface);
    // A context made on a failed surface carries the error too, so this one check covers both
    // calls.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot create a picture of " + std::to_string(w) + "x" + std::to_string(h));
}

// A moved-from picture holds null pointers and releases nothing.
Picture::~Picture()
{
    if (cr)
        cairo_destroy(cr);
    if (surface)
        cairo_surface_destroy(surface);
}

// Taking the pointers out of the source leaves each surface and context with one owner, so they
// are released once.
Picture::Picture(Picture&& o) noexcept
    : width(o.width), height(o.height), surface(std::exchange(o.surface, nullptr)), cr(std::exchange(o.cr, nullptr))
{
}

// Swapping hands the old surface and context to the source, whose destructor releases them;
// assigning a picture to itself changes nothing.
Picture& Picture::operator=(Picture&& o) noexcept
{
    std::swap(width, o.width);
    std::swap(height, o.height);
    std::swap(surface, o.surface);
    std::swap(cr, o.cr);
    return *this;
}

// Gives a pixel with straight colour, while the surface stores colour multiplied by alpha. The
// coordinates are not checked and must lie inside the picture.
uint32_t Picture::Argb(int x, int y) const
{
    // Pending drawing must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    // The stride counts bytes and may exceed four times the width, so the row is found on the byte
    // pointer before the cast.
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    // With no alpha the colour cannot be recovered, and the division below would be by zero.
    const uint32_t a = p >> 24;
    if (a == 0)
        return 0;
    // Adding half of alpha rounds to nearest. A stored 128 at alpha 128 gives 32704 / 128, which
    // is 255; the cap matters where a stored channel exceeds its alpha.
    auto un = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | un((p >> 16) & 255) << 16 | un((p >> 8) & 255) << 8 | un(p & 255);
}

// The counterpart of Argb: takes straight colour and stores it multiplied by alpha. At alpha 128 a
// channel of 255 is stored as 32767 / 255, which is 128. Coordinates must lie inside the picture
// here too.
void Picture::SetArgb(int x, int y, uint32_t argb)
{
    cairo_surface_flush(surface);
    auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    const uint32_t a = argb >> 24;
    auto pre = [a](uint32_t c) { return (c * a + 127) / 255; };
    reinterpret_cast<uint32_t*>(row)[x] =
        a << 24 | pre((argb >> 16) & 255) << 16 | pre((argb >> 8) & 255) << 8 | pre(argb & 255);
    // Tells cairo that the pixels changed behind its back, so later drawing does not use stale
    // contents.
    cairo_surface_mark_dirty(surface);
}

void Picture::SavePng(const std::string& path) const
{
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void SetColour(cairo_t* cr, const Rgb& c)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Draws the title with its left end at x on the baseline, in whatever font the context has set.
// The height only spans the gradient from light to deep gold; it does not scale the letters.
void GoldenTitle(cairo_t* cr, double x, double baseline, double height, double outlineWidth)
{
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, "Quorvane");
    cairo_pattern_t* g = cairo_pattern_create_linear(0, baseline - height, 0, baseline);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.89, 0.62, 0.18);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so this one can be dropped at once.
    cairo_pattern_destroy(g);
    SetColour(cr, Rgb::Hex(0x5E3F26));
    cairo_set_line_width(cr, outlineWidth);
    cairo_stroke(cr);
}

// Fills the current path, outlines it and uses it up. The outline is at least 0.8 opaque, so a
// faint fill still has a visible edge. The line width and round join stay set in the context.
void FillOutlined(cairo_t* cr, const Rgb& fill, double outlineDarker)
{
    SetColour(cr, fill);
    cairo_fill_preserve(cr);
    SetColour(cr, fill.Darker(outlineDarker).WithAlpha(std::max(fill.a, 0.8)));
    cairo_set_line_width(cr, 1.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Corners wider than half the shorter side would overlap; a 20 by 10 rectangle asked for
    // radius 8 gets 5.
    r = std::min({r, w / 2, h / 2});
    // Without a new subpath the first arc would be joined by a line to any point left from earlier
    // drawing.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Fills the current path from top colour at y0 to bottom colour at y1 and keeps the path, so the
// caller can stroke it. A caller that does not want it must clear it.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom)
{
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}

// Hashes seed and position to a repeatable value from 0 to 1, both ends included. The arithmetic
// wraps at 32 bits by design of unsigned integers, and seed, x and y all zero give exactly 0.
double Noise(uint32_t seed, int x, int y)
{
    uint32_t h = seed * 0x9E3779B9u ^ uint32_t(x) * 0x85EBCA6Bu ^ uint32_t(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / double(0xFFFFFF);
}

// The point x, y is the upper left corner of the bounding box, not a corner of the diamond; the
// path starts at the top corner and runs clockwise.
void IsoDiamondPath(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_move_to(cr, x + w / 2, y);
    cairo_line_to(cr, x + w, y + h / 2);
    cairo_line_to(cr, x + w / 2, y + h);
    cairo_line_to(cr, x, y + h / 2);
    cairo_close_path(cr);
}

void IsoTile(cairo_t* cr, double x, double y, const TileStyle& s)
{
    // An accent with zero alpha counts as not set and is derived from the base colour.
    const Rgb accent = s.accent.a > 0 ? s.accent : s.base.Darker(0.22);
    cairo_save(cr);
    IsoDiamondPath(cr, x, y);
    // The clip keeps the textures inside the diamond, and preserving the path leaves it ready for
    // the gradient fill.
    cairo_clip_preserve(cr);
    // Lit from the upper left: the upper-left half a little lighter than the lower right.
    cairo_pattern_t* g = cairo_pattern_create_linear(x + 16, y + 8, x + 48, y + 24);
    const Rgb hi = s.base.Lighter(0.08), lo = s.base.Darker(0.08);
    cairo_pattern_add_color_stop_rgb(g, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(g, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    switch (s.texture) {
    case TileTexture::Flat: break;
    case TileTexture::Noise:
        for (int py = 0; py < 32; py += 2)
            for (int px = 0; px < 64; px += 2) {
                const double n = Noise(s.seed, px, py);
                // Both tails of the noise make specks and the middle is left bare: 0.05 gives an
                // accent speck, 0.9 a light one, 0.97 a light one two pixels wide.
                if (n > 0.8 || n < 0.12) {
                    SetColour(cr, n > 0.5 ? s.base.Lighter(0.18) : accent);
                    cairo_rectangle(cr, x + px, y + py, n > 0.95 ? 2 : 1, 1);
                    cairo_fill(cr);
                }
            }
        break;
    case TileTexture::Furrows:
    case TileTexture::Rows:
        // Lines along the x axis of the map (down-right on screen), evenly across the cell.
        for (int i = 1; i < 8; ++i) {
            // Each line starts on the upper left edge and crosses to the lower right one. For i =
            // 4 it runs from 16, 8 to 48, 24 within the tile; 0 and 8 are left out because they
            // are the edges themselves.
            const double t = i / 8.0;
            const double sx = x + 32 - 32 * t, sy = y + 16 * t;
            SetColour(cr, accent);
            cairo_set_line_width(cr, s.texture == TileTexture::Furrows ? 1.5 : 2.5);
            cairo_move_to(cr, sx, sy);
            cairo_line_to(cr, sx + 32, sy + 16);
            cairo_stroke(cr);
            if (s.texture == TileTexture::Furrows) {
                // A light line just above each dark one makes the furrow look raised.
                SetColour(cr, s.base.Lighter(0.12));
                cairo_set_line_width(cr, 1.0);
                cairo_move_to(cr, sx, sy - 1.5);
                cairo_line_to(cr, sx + 32, sy + 14.5);
                cairo_stroke(cr);
            }
        }
        break;
    case TileTexture::Stripes:
        // Stripes lean 32 pixels right on their way down, so they start at -32 to cover the lower
        // left too. The clip trims what sticks out.
        for (int i = -4; i < 8; i += 2) {
            SetColour(cr, accent.WithAlpha(0.35));
            cairo_move_to(cr, x + i * 8, y);
            cairo_line_to(cr, x + i * 8 + 8, y);
            cairo_line_to(cr, x + i * 8 + 40, y + 32);
            cairo_line_to(cr, x + i * 8 + 32, y + 32);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
        break;
    }
    // Ends the clip, which would otherwise cut off the outer half of the outline.
    cairo_restore(cr);
    // The half-pixel shift and the size of 63 by 31 put the one-pixel line on pixel centres within
    // the 64 by 32 tile.
    IsoDiamondPath(cr, x + 0.5, y + 0.5, 63, 31);
    SetColour(cr, s.base.Darker(0.15).WithAlpha(0.5));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

namespace {

// An axis-aligned block: the visible walls facing +v (lit) and +u (dark), then the top.
void Block(cairo_t* cr, const IsoSpace& s, double u0, double u1, double v0, double v1, double z0, double z1,
           const Rgb& wall, const Rgb& top)
{
    s.Move(cr, u0, v1, z0);
    s.Line(cr, u1, v1, z0);
    s.Line(cr, u1, v1, z1);
    s.Line(cr, u0, v1, z1);
    cairo_close_path(cr);
    FillOutlined(cr, wall.Lighter(0.05));
    s.Move(cr, u1, v1, z0);
    s.Line(cr, u1, v0, z0);
    s.Line(cr, u1, v0, z1);
    s.Line(cr, u1, v1, z1);
    cairo_close_path(cr);
    // With a wall channel of 0.6 this side gets 0.39 and the lit side 0.62, which gives the block
    // its depth.
    FillOutlined(cr, wall.Darker(0.35), 0.25);
    s.Move(cr, u0, v0, z1);
    s.Line(cr, u1, v0, z1);
    s.Line(cr, u1, v1, z1);
    s.Line(cr, u0, v1, z1);
    cairo_close_path(cr);
    FillOutlined(cr, top);
}

} // namespace

void IsoBox(cairo_t* cr, double baseX, double baseY, double cellsX, double cellsY, double height, const Rgb& wall,
            const Rgb& top)
{
    // A cell is 32 units along each axis. A footprint of 2 by 1 cells has U = 64 and V = 32, so
    // the origin lies 32 left of the base point and 48 above it.
    const double U = cellsX * 32, V = cellsY * 32;
    const IsoSpace s{baseX - (U - V), baseY - (U + V) / 2};
    // The soft shadow stays on the footprint: a dark band along the lower-right edges.
    s.Move(cr, 0, 0, 0);
    s.Line(cr, U, 0, 0);
    s.Line(cr, U, V, 0);
    s.Line(cr, 0, V, 0);
    cairo_close_path(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    const double inset = std::min(U, V) * 0.08;
    // The far u side is drawn in by twice the inset, which leaves a wider band of shadow there.
    // For 2 by 1 cells the inset is 2.56, so the walls span 2.56 to 58.88 in u and 2.56 to 29.44
    // in v.
    Block(cr, s, inset, U - inset * 2, inset, V - inset, 0, height, wall, top);
}

// Draws only the roof and the gable triangle; the walls below come from IsoBox, drawn first with
// the same base point, cells and wall height.
void IsoRoof(cairo_t* cr, double baseX, double baseY, double cellsX, double cellsY, double wallHeight,
             double roofHeight, const Rgb& roof, const Rgb& wall)
{
    const double U = cellsX * 32, V = cellsY * 32;
    // The inset must match the one in IsoBox, or the roof would not sit on its walls.
    const double inset = std::min(U, V) * 0.08, over = 3;
    const IsoSpace s{baseX - (U - V), baseY - (U + V) / 2};
    // The slopes overhang the long walls as eaves but end at the gables, so the ridge stops
    // where the gable wall does.
    const double u0 = inset, u1 = U - inset * 2, v0 = inset - over, v1 = V - inset + over;
    const double vm = (v0 + v1) / 2, z = wallHeight, zr = wallHeight + roofHeight;
    // Back slope, gable end (the wall facing +u, in the wall's dark shade), then the lit front slope.
    s.Move(cr, u0, v0, z);
    s.Line(cr, u1, v0, z);
    s.Line(cr, u1, vm, zr);
    s.Line(cr, u0, vm, zr);
    cairo_close_path(cr);
    FillOutlined(cr, roof.Darker(0.15));
    s.Move(cr, u1, inset, z);
    s.Line(cr, u1, V - inset, z);
    // The gable tip stays one unit under the ridge, and the front slope painted next covers its
    // edge.
    s.Line(cr, u1, vm, zr - 1);
    cairo_close_path(cr);
    FillOutlined(cr, wall.WithAlpha(1.0).Darker(0.35), 0.25);
    s.Move(cr, u0, v1, z);
    s.Line(cr, u1, v1, z);
    s.Line(cr, u1, vm, zr);
    s.Line(cr, u0, vm, zr);
    cairo_close_path(cr);
    FillOutlined(cr, roof.Lighter(0.06));
    // Tiles: a few lines down the front slope.
    SetColour(cr, roof.Darker(0.25).WithAlpha(0.6));
    cairo_set_line_width(cr, 1.0);
    for (double t = 0.25; t < 1.0; t += 0.25) {
        // The same fraction moves a line out from the ridge and down the slope. With walls of 20
        // and a roof of 16, t = 0.5 lies midway at height 28.
        s.Move(cr, u0, vm + (v1 - vm) * t, zr - roofHeight * t);
        s.Line(cr, u1, vm + (v1 - vm) * t, zr - roofHeight * t);
        cairo_stroke(cr);
    }
}

// Direction 0 heads along -u, 1 along -v, 2 along +u and 3 along +v. The point cx, cy is the
// origin around which the parts are placed.
void Vehicle(cairo_t* cr, double cx, double cy, int direction, const VehicleStyle& st)
{
    // Heading along +u, -u, +v or -v; parts are blocks in a frame that turns with the heading.
    const int du[4] = {-1, 0, 1, 0}, dv[4] = {0, -1, 0, 1};
    // Wraps values outside 0 to 3, negative ones included: 5 becomes 1 and -1 becomes 3.
    const int d = ((direction % 4) + 4) % 4;
    const double hu = du[d], hv = dv[d];
    const double su = -hv, sv = hu; // a side axis
    const IsoSpace s{cx, cy};
    // A part spans f along the heading, s to the side and z upwards.
    struct Part {
        double f0, f1, s0, s1, z0, z1;
        Rgb wall, top;
    };
    const double L = st.length / 2, W = st.width / 2, H = st.height;
    const Rgb tyre = Rgb::Hex(0x2E2B28);
    // The order matters, because layers are chosen by index below: four wheels first, then body,
    // cab and exhaust. The rear wheels come before the front ones and are taller.
    std::vector<Part> parts = {
        {-L * 0.95, -L * 0.35, -W - 2, -W + 1, 0, H * 1.1, tyre, tyre.Lighter(0.15)},
        {-L * 0.95, -L * 0.35, W - 1, W + 2, 0, H * 1.1, tyre, tyre.Lighter(0.15)},
        {L * 0.45, L * 0.9, -W - 1, -W + 2, 0, H * 0.6, tyre, tyre.Lighter(0.15)},
        {L * 0.45, L * 0.9, W - 2, W + 1, 0, H * 0.6, tyre, tyre.Lighter(0.15)},
        {-L, L, -W + 2, W - 2, H * 0.35, H, st.body, st.body.Lighter(0.12)},
        {-L * 0.85, -L * 0.1, -W + 3, W - 3, H, H * 2.0, st.cab.Mix(st.body, 0.2), st.body.Lighter(0.25)},
        {L * 0.7, L * 0.8, -1, 1, H, H * 1.5, Palette::Metal.Darker(0.4), Palette::Metal},
    };
    struct Placed {
        double u0, u1, v0, v1, z0, z1;
        int layer;
        Rgb wall, top;
    };
    // Layers: wheels on the far side, body, wheels on the near side, cab, exhaust.
    std::vector<Placed> placed;
    for (size_t i = 0; i < parts.size(); ++i) {
        const Part& p = parts[i];
        const double ua = p.f0 * hu + p.s0 * su, ub = p.f1 * hu + p.s1 * su;
        const double va = p.f0 * hv + p.s0 * sv, vb = p.f1 * hv + p.s1 * sv;
        // Positive when the wheel lies on the side with the greater u + v, which is nearer the
        // viewer. Heading 0 has a side axis of 0, -1, so the wheels with negative s are the near
        // ones.
        const double sideDepth = (p.s0 + p.s1) * (su + sv);
        const int layer = i < 4 ? (sideDepth > 0 ? 2 : 0) : (i == 4 ? 1 : int(i) - 2);
        // Turning the frame can swap the ends of a span, so each pair is put in rising order for
        // Block.
        placed.push_back(
            {std::min(ua, ub), std::max(ua, ub), std::min(va, vb), std::max(va, vb), p.z0, p.z1, layer, p.wall, p.top});
    }
    // Shadow first, then the parts layer by layer.
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    // Absolute values give the same footprint for both ways along an axis. With length 40 and
    // width 20 at heading 0, u runs from -17 to 23 and v from -7 to 13, shifted by 3.
    s.Move(cr, -L * std::abs(hu) - W * std::abs(su) + 3, -L * std::abs(hv) - W * std::abs(sv) + 3, 0);
    s.Line(cr, L * std::abs(hu) + W * std::abs(su) + 3, -L * std::abs(hv) - W * std::abs(sv) + 3, 0);
    s.Line(cr, L * std::abs(hu) + W * std::abs(su) + 3, L * std::abs(hv) + W * std::abs(sv) + 3, 0);
    s.Line(cr, -L * std::abs(hu) - W * std::abs(su) + 3, L * std::abs(hv) + W * std::abs(sv) + 3, 0);
    cairo_close_path(cr);
    cairo_fill(cr);
    // Stable, so parts that share a layer keep their order in the list.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.layer < b.layer; });
    for (const auto& q : placed)
        Block(cr, s, q.u0, q.u1, q.v0, q.v1, q.z0, q.z1, q.wall, q.top);
}

// The shadow reaches 1.5 beyond the radius at the right and bottom, so the picture needs room
// there.
void Badge(cairo_t* cr, double cx, double cy, double r, const Rgb& fill, bool rounded)
{
    auto path = [&](double dx, double dy) {
        if (rounded)
            RoundedRectPath(cr, cx - r + dx, cy - r + dy, 2 * r, 2 * r, r * 0.35);
        else {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + dx, cy + dy, r, 0, 2 * M_PI);
        }
    };
    path(1.5, 1.5);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    path(0, 0);
    // The bright centre sits up and to the left, so the badge looks lit from there.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.4, cy - r * 0.4, r * 0.1, cx, cy, r * 1.1);
    const Rgb hi = fill.Lighter(0.3), lo = fill.Darker(0.15);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, fill.a);
    cairo_pattern_add_color_stop_rgba(g, 1, lo.r, lo.g, lo.b, fill.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    SetColour(cr, fill.Darker(0.4));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
}

// The given width and height include the shadow, so the frame itself is smaller by st.shadow each
// way.
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& st)
{
    const double f = st.frameWidth;
    const double sh = st.shadow;
    RoundedRectPath(cr, x + sh - 1, y + sh - 1, w - sh + 1, h - sh + 1, st.radius);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    RoundedRectPath(cr, x + 0.5, y + 0.5, w - sh, h - sh, st.radius);
    FillVertical(cr, y, y + h, st.frame.Lighter(0.12), st.frame.Darker(0.12));
    SetColour(cr, st.frame.Darker(0.45));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    // Wood grain on the frame.
    cairo_save(cr);
    // The stroke above used up the path, so it is built again for the clip.
    RoundedRectPath(cr, x + 0.5, y + 0.5, w - sh, h - sh, st.radius);
    cairo_clip(cr);
    for (int i = 0; i < int(h); i += 3) {
        // A fixed seed makes the grain the same on each run, with the strength varying from row to
        // row.
        SetColour(cr, st.frame.Darker(0.2).WithAlpha(0.25 * Noise(11, 0, i)));
        cairo_rectangle(cr, x, y + i, w, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // A width of 200 with shadow 4 and frame 8 leaves 200 - 4 - 16 = 180 inside.
    const double ix = x + f, iy = y + f, iw = w - sh - 2 * f, ih = h - sh - 2 * f;
    RoundedRectPath(cr, ix, iy, iw, ih, std::max(2.0, st.radius - f / 2));
    FillVertical(cr, iy, iy + ih, st.fill.Lighter(0.25), st.fill.Darker(0.04));
    SetColour(cr, st.frame.Darker(0.5));
    cairo_stroke(cr);
    // Bevel: light along the inner top and left, shade along the bottom and right.
    cairo_set_line_width(cr, 1.0);
    SetColour(cr, Rgb{1, 1, 1, 0.55});
    cairo_move_to(cr, ix + 2, iy + ih - 2);
    cairo_line_to(cr, ix + 1.5, iy + 1.5);
    cairo_line_to(cr, ix + iw - 2, iy + 1.5);
    cairo_stroke(cr);
    SetColour(cr, st.frame.Darker(0.3).WithAlpha(0.35));
    cairo_move_to(cr, ix + iw - 1.5, iy + 2);
    cairo_line_to(cr, ix + iw - 1.5, iy + ih - 1.5);
    cairo_line_to(cr, ix + 2, iy + ih - 1.5);
    cairo_stroke(cr);
    // Panels with 60 or less inside height go without the band. The header height counts from the
    // outer edge, so the frame is taken off: 32 with a frame of 8 makes a band of 24.
    if (st.headerBand && ih > 60) {
        const double band = st.headerHeight - f;
        cairo_rectangle(cr, ix + 1, iy + 1, iw - 2, band);
        FillVertical(cr, iy, iy + band, st.fill.Mix(st.frame, 0.35).Lighter(0.1), st.fill.Mix(st.frame, 0.5));
        // The fill keeps its path; without this the separator stroke would outline the whole band
        // too.
        cairo_new_path(cr);
        SetColour(cr, st.frame.Darker(0.3).WithAlpha(0.6));
        cairo_move_to(cr, ix + 1, iy + band + 1.5);
        cairo_line_to(cr, ix + iw - 1, iy + band + 1.5);
        cairo_stroke(cr);
    }
    // Nail heads in the corners of the frame.
    for (const auto& [nx, ny] :
         std::array<std::pair<double, double>, 4>{{{x + f / 2 + 1, y + f / 2 + 1},
                                                   {x + w - sh - f / 2 - 1, y + f / 2 + 1},
                                                   {x + f / 2 + 1, y + h - sh - f / 2 - 1},
                                                   {x + w - sh - f / 2 - 1, y + h - sh - f / 2 - 1}}}) {
        cairo_arc(cr, nx, ny, std::max(1.2, f / 4), 0, 2 * M_PI);
        SetColour(cr, Palette::Metal.Darker(0.2));
        cairo_fill(cr);
    }
}

// Layers a shadow, the shaded face with its outline, and a faint gloss. On a 40 by 20 button the
// gloss is 36 wide and 8 high, so it stays in the upper half.
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, const Rgb& fill, double radius)
{
    RoundedRectPath(cr, x + 1.5, y + 1.5, w - 1.5, h - 1.5, radius);
    SetColour(cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(cr);
    RoundedRectPath(cr, x + 0.5, y + 0.5, w - 2, h - 2, radius);
    FillVertical(cr, y, y + h, fill.Lighter(0.25), fill.Darker(0.12));
    SetColour(cr, fill.Darker(0.45));
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    RoundedRectPath(cr, x + 1.5, y + 1.5, w - 4, (h - 4) / 2, std::max(1.0, radius - 1));
    SetColour(cr, Rgb{1, 1, 1, 0.18});
    cairo_fill(cr);
}

void DrawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size, const Rgb& colour)
{
    const double k = size / 20.0; // glyphs are designed on a 20 x 20 grid around the centre
    // This saves the transform and line settings but not the path, so callers must arrive with an
    // empty one or their points would join the glyph.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, k, k);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    auto stroke = [cr, &colour, k](double width) {
        SetColour(cr, colour.Darker(0.55));
        // Two pixels wider than the line after scaling, so one dark pixel shows on each side at
        // any glyph size. At size 40, k is 2 and the extra width is 1 grid unit.
        cairo_set_line_width(cr, width + 2.0 / k);
        cairo_stroke_preserve(cr);
        SetColour(cr, colour);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    };
    auto fill = [cr, &colour, k] {
        SetColour(cr, colour);
        cairo_fill_preserve(cr);
        SetColour(cr, colour.Darker(0.55));
        cairo_set_line_width(cr, 1.0 / k);
        cairo_stroke(cr);
    };
    auto dot = [cr](double x, double y, double r) {
        // Starts apart from earlier points, so dots are not tied together by lines.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    };
    switch (glyph) {
    case Glyph::Check:
        cairo_move_to(cr, -7, 0);
        cairo_line_to(cr, -2, 5);
        cairo_line_to(cr, 7, -6);
        stroke(3.5);
        break;
    case Glyph::Cross:
        cairo_move_to(cr, -6, -6);
        cairo_line_to(cr, 6, 6);
        cairo_move_to(cr, 6, -6);
        cairo_line_to(cr, -6, 6);
        stroke(3.5);
        break;
    case Glyph::Question:
        cairo_arc(cr, 0, -3.5, 4.5, M_PI * 1.1, M_PI * 2.35);
        cairo_line_to(cr, 0, 3);
        stroke(3);
        dot(0, 7.5, 1.9);
        fill();
        break;
    case Glyph::Exclamation:
        cairo_move_to(cr, 0, -8);
        cairo_line_to(cr, 0, 2.5);
        stroke(3.5);
        dot(0, 7.5, 2);
        fill();
        break;
    case Glyph::Info:
        dot(0, -7, 2);
        fill();
        cairo_move_to(cr, -2, -2);
        cairo_line_to(cr, 0, -2);
        cairo_line_to(cr, 0, 7);
        cairo_move_to(cr, -2.5, 7);
        cairo_line_to(cr, 2.5, 7);
        stroke(3);
        break;
    case Glyph::ArrowUp:
    case Glyph::ArrowDown:
    case Glyph::ArrowLeft:
    case Glyph::ArrowRight: {
        // Indexed by distance from ArrowUp, so the enum must keep up, down, left and right in a
        // row. With y pointing down, a negative turn goes anticlockwise and points the arrow left.
        const double turn[] = {0, M_PI, -M_PI / 2, M_PI / 2};
        cairo_rotate(cr, turn[int(glyph) - int(Glyph::ArrowUp)]);
        cairo_move_to(cr, 0, -7);
        cairo_line_to(cr, 7, 3);
        cairo_line_to(cr, -7, 3);
        cairo_close_path(cr);
        fill();
        break;
    }
    case Glyph::Minus:
        cairo_move_to(cr, -6, 0);
        cairo_line_to(cr, 6, 0);
        stroke(3.5);
        break;
    case Glyph::Plus:
        cairo_move_to(cr, -6, 0);
        cairo_line_to(cr, 6, 0);
        cairo_move_to(cr, 0, -6);
        cairo_line_to(cr, 0, 6);
        stroke(3.5);
        break;
    case Glyph::Restore:
        cairo_rectangle(cr, -6, -4, 12, 10);
        stroke(2.5);
        cairo_move_to(cr, -6, -4);
        cairo_line_to(cr, 6, -4);
        stroke(3.5);
        break;
    case Glyph::Drop:
        cairo_move_to(cr, 0, -8);
        cairo_curve_to(cr, 3, -3, 7, 0, 7, 3);
        // The lower half circle joins the two curves into one closed outline.
        cairo_arc(cr, 0, 3, 7, 0, M_PI);
        cairo_curve_to(cr, -7, 0, -3, -3, 0, -8);
        fill();
        break;
    case Glyph::Snowflake:
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, -8 * std::cos(i * M_PI / 3), -8 * std::sin(i * M_PI / 3));
            cairo_line_to(cr, 8 * std::cos(i * M_PI / 3), 8 * std::sin(i * M_PI / 3));
        }
        // All three arms go in one stroke, so no dark outline of one arm crosses another.
        stroke(2.5);
        break;
    case Glyph::Flame:
        cairo_move_to(cr, 0, -9);
        cairo_curve_to(cr, 8, -2, 8, 8, 0, 8);
        cairo_curve_to(cr, -8, 8, -7, 0, -2, -4);
        cairo_curve_to(cr, -1, 0, 1, 1, 0, -9);
        fill();
        break;
    case Glyph::Wheat:
        cairo_move_to(cr, 0, 9);
        cairo_line_to(cr, 0, -8);
        stroke(2);
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            // Four pairs of grains sit at heights -6, -2.5, 1 and 4.5 along the stem.
            cairo_translate(cr, 0, -6 + i * 3.5);
            for (int side = -1; side <= 1; side += 2) {
                cairo_save(cr);
                cairo_rotate(cr, side * 0.6);
                cairo_scale(cr, 1.0, 0.55);
                dot(side * 2.5, 0, 2.6);
                // The points already added keep their squashed shape, while the outline in fill is
                // drawn with an even pen.
                cairo_restore(cr);
            }
            fill();
            cairo_restore(cr);
        }
        break;
    case Glyph::Fence:
        for (int i = -1; i <= 1; ++i) {
            cairo_move_to(cr, i * 6, 8);
            cairo_line_to(cr, i * 6, -6);
        }
        cairo_move_to(cr, -9, -2);
        cairo_line_to(cr, 9, -2);
        cairo_move_to(cr, -9, 4);
        cairo_line_to(cr, 9, 4);
        stroke(2.5);
        break;
    case Glyph::Paw:
        dot(0, 3, 5);
        fill();
        for (int i = 0; i < 4; ++i) {
            // The two middle toes stand 3 units higher, at -7, than the outer ones at -4.
            dot(-6 + i * 4, -4 - (i == 1 || i == 2 ? 3 : 0), 2.2);
            fill();
        }
        break;
    }
    cairo_restore(cr);
}

// Makes four pictures of the same size, in this order: unchanged, brighter, darker and moved down
// one row, and grey at half alpha. Callers depend on that order.
std::vector<Picture> ButtonStates(const Picture& normal)
{
    const int w = normal.width, h = normal.height;
    std::vector<Picture> states;
    for (int s = 0; s < 4; ++s)
        states.emplace_back(w, h);
    // Rounds to nearest and stops at 255, so brightening 230 by 1.15 cannot spill into the next
    // channel.
    auto scale = [](uint32_t c, double f) { return uint32_t(std::clamp(c * f + 0.5, 0.0, 255.0)); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = normal.Argb(x, y);
            const uint32_t a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            states[0].SetArgb(x, y, p);
            states[1].SetArgb(x, y, a << 24 | scale(r, 1.15) << 16 | scale(g, 1.15) << 8 | scale(b, 1.15));
            // The last row has nowhere to go and is dropped, and the top row stays transparent as
            // the new picture was.
            if (y + 1 < h)
                states[2].SetArgb(x, y + 1, a << 24 | scale(r, 0.9) << 16 | scale(g, 0.9) << 8 | scale(b, 0.9));
            // The weights add up to 1, so grey stays within 255; 200, 100, 50 gives 124.
            const uint32_t grey = uint32_t(0.299 * r + 0.587 * g + 0.114 * b + 0.5);
            states[3].SetArgb(x, y, (a / 2) << 24 | grey << 16 | grey << 8 | grey);
        }
    return states;
}

} // namespace quorvane::content
