// The road cells of every country: "road_dirt_64x32" and "road_tarmac_64x32" in the country's
// archive, 19 patterns each. A road is two cells wide; the second lane shows its first lane's
// picture turned half round, so a lane carries the verge on its outer side and half the centre
// line on its inner side, and the two halves meet. Patterns: 0 crossing, 1 and 2 straight along
// the map's y and x axes with a centre dash, 17 and 18 the same without it (every second cell),
// 3..10 junctions open towards the sides that have road, 11..16 straights as 1 and 2.
// Also the shop icon of the two kinds and the markers of a vehicle's trip.

#include "ArtKit.h"
#include "ContentPack.h"
#include "DefinitionSources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace quorvane::content {
namespace {

constexpr int kWidth = 64, kHeight = 32, kPatterns = 19;

// Sides of a cell by the neighbour across them: -x, -y, +y, +x.
enum Side { sMinusX, sMinusY, sPlusY, sPlusX };

struct CellLook {
    std::array<bool, 4> closed{}; // a verge on this side
    int centreSide = -1;          // the side shared with the other lane, or none
    bool dash = false;
};

CellLook LookOfPattern(int pattern)
{
    CellLook look;
    // Junctions: which sides have no road (from the table of neighbours a, b, c, d).
    static const std::array<std::array<bool, 4>, 11> junction{{{false, false, false, false},
                                                               {},
                                                               {},
                                                               {false, true, false, false},
                                                               {true, false, false, false},
                                                               {false, false, true, false},
                                                               {false, false, false, true},
                                                               {false, false, true, true},
                                                               {true, true, false, false},
                                                               {false, true, false, true},
                                                               {true, false, true, false}}};
    if (pattern == 0 || (pattern >= 3 && pattern <= 10)) {
        look.closed = junction[size_t(pattern)];
        return look;
    }
    const bool alongY = pattern == 1 || pattern == 17 || (pattern >= 11 && pattern <= 13);
    // The first lane lies on the smaller coordinate's side of the road.
    if (alongY) {
        look.closed[sMinusX] = true;
        look.centreSide = sPlusX;
    } else {
        look.closed[sMinusY] = true;
        look.centreSide = sPlusY;
    }
    look.dash = pattern < 17;
    return look;
}

uint32_t Argb(const Rgb& c)
{
    auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

Picture RoadPattern(bool tarmac, int pattern, uint32_t seed)
{
    const CellLook look = LookOfPattern(pattern);
    const Rgb surface = tarmac ? Rgb::Hex(0x55595E) : Rgb::Hex(0x9A7650);
    const Rgb verge = tarmac ? Rgb::Hex(0xA8A291) : Rgb::Hex(0x6F8A3E);
    const Rgb line = tarmac ? Rgb::Hex(0xE8E4D0) : Rgb::Hex(0x7A5A38);
    Picture p(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // The pixel's place in the cell along the map's axes, 0..1 each.
            const double sx = x + 0.5 - kWidth / 2.0, sy = y + 0.5 - kHeight / 2.0;
            const double u = (sx / 32 + sy / 16) / 2 + 0.5;
            const double v = (sy / 16 - sx / 32) / 2 + 0.5;
            // A pixel beyond the diamond by less than a pixel closes the seam to the next cell.
            if (u < -0.02 || u > 1.02 || v < -0.02 || v > 1.02)
                continue;
            const double toSide[4] = {u, v, 1 - v, 1 - u};
            const double speck = Noise(seed, x, y);
            Rgb c = surface.Mix(speck > 0.5 ? surface.Lighter(0.08) : surface.Darker(0.08), std::abs(speck - 0.5));
            if (!tarmac) {
                // Wheel ruts a third of the way in from either side of the lane.
                const double across = look.centreSide == sPlusX || look.centreSide < 0 ? u : v;
                if (look.centreSide >= 0 && (std::abs(across - 0.3) < 0.06 || std::abs(across - 0.75) < 0.06))
                    c = c.Darker(0.16);
            }
            if (look.centreSide >= 0 && toSide[look.centreSide] < 0.05) {
                const double along = look.centreSide == sPlusX ? v : u;
                if (tarmac ? (look.dash && along > 0.2 && along < 0.8) : speck > 0.6)
                    c = line;
            }
            for (int side = 0; side < 4; ++side) {
                if (!look.closed[size_t(side)])
                    continue;
                if (toSide[side] < 0.1)
                    c = verge.Mix(verge.Darker(0.2), Noise(seed + 3, x, y) * 0.6);
                else if (toSide[side] < 0.14)
                    c = tarmac ? Rgb::Hex(0xC9C6BC) : c.Mix(verge, 0.5);
            }
            p.SetArgb(x, y, Argb(c));
        }
    }
    return p;
}

// A seed of the country's name, the same on every machine: each country's roads wear its own way.
uint32_t NameSeed(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h & 0xFFFF;
}

void Roads(const BuildContext& ctx)
{
    for (const auto& path : DefinitionFiles(ctx, "climate")) {
        const uint32_t country = NameSeed(path.stem().string());
        ArchiveWriter archive = PackArchive(ctx, "graphics/climate/" + path.stem().string() + ".asvf");
        for (const bool tarmac : {false, true}) {
            ImageSheet sheet(tarmac ? "road_tarmac_64x32" : "road_dirt_64x32", kWidth, kHeight);
            for (int i = 0; i < kPatterns; ++i)
                sheet.AddPattern(RoadPattern(tarmac, i, country * 977 + uint32_t(i) * 131 + (tarmac ? 7 : 0)));
            archive.AddImage(sheet);
        }
    }
}

// "icon_road_128x128" in "Map.asvf": 0 dirt, 1 tarmac, a piece of road over a patch of grass.
void RoadIcons(const BuildContext& ctx)
{
    ImageSheet sheet("icon_road_128x128", 128, 128);
    for (const bool tarmac : {false, true}) {
        Picture& p = sheet.AddPattern();
        IsoDiamondPath(p.cr, 4, 36, 120, 60);
        SetColour(p.cr, Palette::Grass);
        cairo_fill_preserve(p.cr);
        SetColour(p.cr, Palette::GrassDark);
        cairo_set_line_width(p.cr, 2);
        cairo_stroke(p.cr);
        // The road runs along the map's x axis: from the left corner's side to the bottom one's.
        const auto band = [&p](double half) {
            cairo_move_to(p.cr, 34 - half * 2, 51 + half);
            cairo_line_to(p.cr, 34 + half * 2, 51 - half);
            cairo_line_to(p.cr, 94 + half * 2, 81 - half);
            cairo_line_to(p.cr, 94 - half * 2, 81 + half);
            cairo_close_path(p.cr);
        };
        band(13);
        SetColour(p.cr, tarmac ? Rgb::Hex(0xA8A291) : Rgb::Hex(0x6F8A3E));
        cairo_fill(p.cr);
        band(11);
        SetColour(p.cr, tarmac ? Rgb::Hex(0x55595E) : Rgb::Hex(0x9A7650));
        cairo_fill(p.cr);
        cairo_set_line_width(p.cr, 2);
        if (tarmac) {
            const double dashes[] = {8, 6};
            cairo_set_dash(p.cr, dashes, 2, 0);
            SetColour(p.cr, Rgb::Hex(0xE8E4D0));
            cairo_move_to(p.cr, 36, 52);
            cairo_line_to(p.cr, 92, 80);
            cairo_stroke(p.cr);
            cairo_set_dash(p.cr, nullptr, 0, 0);
        } else {
            SetColour(p.cr, Rgb::Hex(0x7A5A38));
            for (const double off : {-5.0, 5.0}) {
                cairo_move_to(p.cr, 36 + off * 2 * 0.45, 52 - off * 0.45 * 2);
                cairo_line_to(p.cr, 92 + off * 2 * 0.45, 80 - off * 0.45 * 2);
                cairo_stroke(p.cr);
            }
        }
    }
    PackArchive(ctx, "graphics/Map.asvf").AddImage(sheet);
}

// "waypoint_16x16", a small ring on the ground at every cell of a trip, and the animated
// "waypoint_pointer_14x26" that bobs over its last cell, in "MissionGUI.asvf".
void TripMarkers(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    ImageSheet point("waypoint_16x16", 16, 16);
    Picture& dot = point.AddPattern();
    cairo_save(dot.cr);
    cairo_translate(dot.cr, 8, 8);
    cairo_scale(dot.cr, 1, 0.5);
    cairo_arc(dot.cr, 0, 0, 6, 0, 2 * M_PI);
    cairo_restore(dot.cr);
    SetColour(dot.cr, Palette::FarmYellow.WithAlpha(0.85));
    cairo_set_line_width(dot.cr, 2);
    cairo_stroke(dot.cr);
    archive.AddImage(point);

    constexpr int kFrames = 8;
    ImageSheet pointer("waypoint_pointer_14x26", 14, 26);
    for (int i = 0; i < kFrames; ++i) {
        Picture& p = pointer.AddPattern();
        const double lift = 3.0 * (1 - std::cos(2 * M_PI * i / kFrames)) / 2;
        cairo_move_to(p.cr, 7, 24 - lift);
        cairo_line_to(p.cr, 1, 12 - lift);
        cairo_line_to(p.cr, 4.5, 12 - lift);
        cairo_line_to(p.cr, 4.5, 2 - lift + 3);
        cairo_line_to(p.cr, 9.5, 2 - lift + 3);
        cairo_line_to(p.cr, 9.5, 12 - lift);
        cairo_line_to(p.cr, 13, 12 - lift);
        cairo_close_path(p.cr);
        SetColour(p.cr, Palette::FarmYellow);
        cairo_fill_preserve(p.cr);
        SetColour(p.cr, Palette::FruitOrange.Darker(0.45));
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
    }
    archive.AddImage(pointer);
}

const StepRegistrar registrar("art-roads", 31, Roads);
const StepRegistrar icons("art-road-icons", 21, RoadIcons);
const StepRegistrar markers("art-trip-markers", 21, TripMarkers);

} // namespace
} // namespace quorvane::content
