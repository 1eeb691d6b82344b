#pragma once

// Drawing toolkit for content recipes, over Cairo. Every image of the pack follows one art
// direction, and these helpers carry it so recipes need not repeat it:
//
//   Projection  2:1 isometric; a map cell is a 64x32 diamond. IsoTile fills one cell; IsoBox
//               and IsoRoof stand on a footprint of cells whose bottom corner is (baseX, baseY)
//               and grow upwards.
//   Light       from the upper left: left faces lightest, right faces about 35 % darker, tops
//               in between; soft shadows (30 % black) to the lower right.
//   Line        every shape is outlined with 1 pixel of a darker shade of its own colour.
//   Palette     the Palette namespace holds the shared colours (ground, crops, water, roads,
//               farm colours, materials, interface).
//   Interface   Panel draws window panels (parchment on wood), ButtonFace the face of a button,
//               ButtonStates turns one drawn face into the four patterns normal, hover (15 %
//               brighter), clicked (1 pixel lower, 10 % darker) and disabled (grey, 50 % alpha).
//               Badge draws the round or rounded-square plate that icons sit on, DrawGlyph
//               the simple symbols that go on badges and buttons.
//   Vehicles    Vehicle draws a farm machine facing one of the four map directions (0 towards
//               x-1 up-left, 1 towards y-1 up-right, 2 towards x+1 down-right, 3 towards y+1
//               down-left).
//
// A Picture is one pattern being drawn: a premultiplied ARGB32 Cairo surface with its context.
// Example:
//     Picture p(64, 32);
//     IsoTile(p.cr, 0, 0, TileStyle{Palette::Grass, TileTexture::Noise, 7});

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::content {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;

    static Rgb Hex(uint32_t rgb, double alpha = 1.0);
    Rgb Lighter(double amount) const; // towards white by the fraction
    Rgb Darker(double amount) const;  // towards black by the fraction
    Rgb Mix(const Rgb& other, double t) const;
    Rgb WithAlpha(double alpha) const;
};

namespace Palette {
inline const Rgb Grass = Rgb::Hex(0x6FA84A), GrassLight = Rgb::Hex(0x86BE5A), GrassDark = Rgb::Hex(0x4F8A3A);
inline const Rgb DrySoil = Rgb::Hex(0xB58E5A), Ploughed = Rgb::Hex(0x7A5535), Furrow = Rgb::Hex(0x5E3F26);
inline const Rgb WetSoil = Rgb::Hex(0x5C4632), Sand = Rgb::Hex(0xD8C38A);
inline const Rgb Snow = Rgb::Hex(0xEEF3F6), SnowShade = Rgb::Hex(0xC9D8E6);
inline const Rgb CropGreen = Rgb::Hex(0x5DBB3F), CropGold = Rgb::Hex(0xE2B93B), CropBrown = Rgb::Hex(0xA0773A);
inline const Rgb FruitRed = Rgb::Hex(0xD8412F), FruitOrange = Rgb::Hex(0xEE8E2C), FruitPurple = Rgb::Hex(0x7A4A9A);
inline const Rgb Water = Rgb::Hex(0x3E7FC0), WaterLight = Rgb::Hex(0x7FB5E8);
inline const Rgb Tarmac = Rgb::Hex(0x5A5D61), Marking = Rgb::Hex(0xE8E4D8), DirtRoad = Rgb::Hex(0xA27C50);
inline const Rgb FarmGreen = Rgb::Hex(0x3C9B3C), FarmRed = Rgb::Hex(0xC83C32), FarmBlue = Rgb::Hex(0x3C64C8),
                 FarmYellow = Rgb::Hex(0xE6BE32);
inline const Rgb Wood = Rgb::Hex(0x8A5A33), Stone = Rgb::Hex(0x9A948A), Metal = Rgb::Hex(0xA8B0B8),
                 Glass = Rgb::Hex(0xBFE3F2, 0.7);
inline const Rgb UiDark = Rgb::Hex(0x333333, 0.96), UiBeige = Rgb::Hex(0xFAE1C7), UiOlive = Rgb::Hex(0x6D5B02),
                 UiBlue = Rgb::Hex(0x3D629A), UiBlueLight = Rgb::Hex(0x6791B1), Parchment = Rgb::Hex(0xF6EBD9);
inline const Rgb Sky = Rgb::Hex(0x9CCBEA), SkyLight = Rgb::Hex(0xE4F2FB);
// The colour of the farm colour letter "g", "r", "b" or "y" (green for anything else).
Rgb FarmColour(char letter);
} // namespace Palette

class Picture {
public:
    Picture(int width, int height);
    ~Picture();
    Picture(Picture&& other) noexcept;
    Picture& operator=(Picture&& other) noexcept;
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    int width = 0, height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;

    // Straight (not premultiplied) 0xAARRGGBB of a pixel.
    uint32_t Argb(int x, int y) const;
    void SetArgb(int x, int y, uint32_t argb);
    // Writes the picture as an RGBA PNG; throws on failure.
    void SavePng(const std::string& path) const;
};

void SetColour(cairo_t* cr, const Rgb& c);
// Fills the current path with the colour and strokes it with 1 pixel of its darker shade.
void FillOutlined(cairo_t* cr, const Rgb& fill, double outlineDarker = 0.35);
void RoundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
// The game's name in the current font at (x, baseline): golden from the top of its letters,
// height pixels above the baseline, down, with a dark brown outline of the given width.
void GoldenTitle(cairo_t* cr, double x, double baseline, double height, double outlineWidth);
// A vertical gradient over the current path's height from top to bottom colour.
void FillVertical(cairo_t* cr, double y0, double y1, const Rgb& top, const Rgb& bottom);
// Deterministic noise in 0..1 for a seed and a position.
double Noise(uint32_t seed, int x, int y);

enum class TileTexture { Flat, Noise, Furrows, Rows, Stripes };

struct TileStyle {
    Rgb base;
    TileTexture texture = TileTexture::Noise;
    uint32_t seed = 1;
    Rgb accent = Rgb::Hex(0x000000, 0.0); // furrow, row or stripe colour (default: darker base)
};

// Map space in pixels: u along map x (down-right), v along map y (down-left), z up; a cell edge
// is 32 units. Screen x = ox + u - v, y = oy + (u + v) / 2 - z.
struct IsoSpace {
    double ox, oy;
    double X(double u, double v) const { return ox + u - v; }
    double Y(double u, double v, double z = 0) const { return oy + (u + v) / 2 - z; }
    void Move(cairo_t* cr, double u, double v, double z = 0) const { cairo_move_to(cr, X(u, v), Y(u, v, z)); }
    void Line(cairo_t* cr, double u, double v, double z = 0) const { cairo_line_to(cr, X(u, v), Y(u, v, z)); }
};

// The diamond of one map cell with its top-left corner of the 64x32 box at (x, y).
void IsoDiamondPath(cairo_t* cr, double x, double y, double w = 64, double h = 32);
void IsoTile(cairo_t* cr, double x, double y, const TileStyle& style);

// A box on a footprint of cellsX x cellsY cells; (baseX, baseY) is the footprint's bottom
// corner. Draws its soft shadow, the two visible walls and the top.
void IsoBox(cairo_t* cr, double baseX, double baseY, double cellsX, double cellsY, double height, const Rgb& wall,
            const Rgb& top);
// A gable roof on such a box, its ridge along the x axis, rising roofHeight above the walls; the
// gable end is filled in the box's wall colour.
void IsoRoof(cairo_t* cr, double baseX, double baseY, double cellsX, double cellsY, double wallHeight,
             double roofHeight, const Rgb& roof, const Rgb& wall);

struct VehicleStyle {
    Rgb body = Palette::FarmGreen;
    Rgb cab = Palette::Glass;
    double length = 30, width = 16, height = 10;
};
// A tractor-like machine centred on (cx, cy) at ground level, facing the map direction.
void Vehicle(cairo_t* cr, double cx, double cy, int direction, const VehicleStyle& style);

// A plate for an icon: a circle, or with rounded set a rounded square, lit from the upper left.
void Badge(cairo_t* cr, double cx, double cy, double radius, const Rgb& fill, bool rounded = false);

struct PanelStyle {
    Rgb frame = Palette::Wood;
    Rgb fill = Palette::Parchment;
    double frameWidth = 6;
    double radius = 10;
    bool headerBand = true;   // a darker band at the top, where windows are dragged
    double headerHeight = 30; // from the panel's top edge
    double shadow = 4;        // how far the drop shadow reaches right and down past the frame
};
void Panel(cairo_t* cr, double x, double y, double w, double h, const PanelStyle& style);
// A raised button face filling (x, y, w, h).
void ButtonFace(cairo_t* cr, double x, double y, double w, double h, const Rgb& fill, double radius = 6);
// Simple symbols for icons and buttons, drawn as shapes (never as letters), centred on (cx, cy)
// within a square of the given size, in the colour with a darker outline.
enum class Glyph {
    Check,
    Cross,
    Question,
    Exclamation,
    Info,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Minus,
    Plus,
    Restore,
    Drop,
    Snowflake,
    Flame,
    Wheat,
    Fence,
    Paw
};
void DrawGlyph(cairo_t* cr, Glyph glyph, double cx, double cy, double size, const Rgb& colour);
// The four patterns of a button from its normal face.
std::vector<Picture> ButtonStates(const Picture& normal);

} // namespace quorvane::content
