// "Fertilizers/", "Sprays/" and "Workers/": the icons of fertilizers and sprays, and the farm
// workers' icons and walking pictures, one set per farm colour (the "?" of their image names).

#include "ContentPack.h"
#include "DefinitionSources.h"
#include "IconSheets.h"

#include <cmath>
#include <stdexcept>

namespace quorvane::content {
namespace {

// These letters replace the "?" of an image name and also pick shirt colours in the workers'
// icons, which index them with i % 4; that 4 has to follow the length of this list.
const char kColourLetters[] = {'g', 'r', 'b', 'y'};

// Gives 2 for LARGE, 1 for MEDIUM and 0 for anything else, compared exactly and in capitals. The
// name's last word goes along as the second argument; in a name without a space, npos + 1 wraps to
// 0 and the whole name is used.
int SizeIndex(const DefinitionSource& record)
{
    const std::string size = record.Text("[SIZE TYPE]", record.name.substr(record.name.rfind(' ') + 1));
    return size == "LARGE" ? 2 : (size == "MEDIUM" ? 1 : 0);
}

// baseY is the bottom of the bag. The curves meet at the bottom centre and closing the path draws
// the straight top; the band lies between 0.62 h and 0.32 h above the base, about 35 to 18 for h =
// 56.
void Bag(cairo_t* cr, double cx, double baseY, double w, double h, const Rgb& cloth, const Rgb& band)
{
    cairo_move_to(cr, cx - w * 0.45, baseY - h);
    cairo_curve_to(cr, cx - w * 0.55, baseY - h * 0.4, cx - w * 0.55, baseY, cx, baseY);
    cairo_curve_to(cr, cx + w * 0.55, baseY, cx + w * 0.55, baseY - h * 0.4, cx + w * 0.45, baseY - h);
    cairo_close_path(cr);
    FillOutlined(cr, cloth, 0.35);
    cairo_rectangle(cr, cx - w * 0.45, baseY - h * 0.62, w * 0.9, h * 0.3);
    FillOutlined(cr, band, 0.3);
}

void Fertilizer(cairo_t* cr, double size, bool organic, int amount)
{
    Badge(cr, size / 2, size / 2, size * 0.44,
          organic ? Palette::Grass.Mix(Palette::Parchment, 0.5) : Palette::UiBlueLight.Mix(Palette::Parchment, 0.5),
          true);
    const Rgb cloth = organic ? Rgb::Hex(0xB08A5A) : Rgb::Hex(0xF2F4F6);
    const Rgb band = organic ? Palette::FarmGreen : Palette::FarmBlue;
    // The lengths below are in units of a 128 pixel icon, so one drawing scales to the size asked
    // for.
    const double u = size / 128.0;
    // Draws amount + 1 bags, counting down so that the leftmost comes last and in front. At size
    // 128 with amount 2 the centres are 90, 64 and 38, and the middle bag stands 6 higher.
    for (int i = amount; i >= 0; --i) {
        const double cx = size / 2 + (i - amount / 2.0) * 26 * u, baseY = size * 0.8 - (i % 2) * 6 * u;
        Bag(cr, cx, baseY, 40 * u, 56 * u, cloth, band);
        if (organic)
            DrawGlyph(cr, Glyph::Wheat, cx, baseY - 30 * u, 14 * u, Palette::Parchment);
        else
            for (int k = 0; k < 3; ++k) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, cx - 6 * u + k * 6 * u, baseY - 30 * u + (k % 2) * 3 * u, 2.2 * u, 0, 2 * M_PI);
                FillOutlined(cr, Palette::Parchment, 0.3);
            }
    }
}

// Takes the same parameters as Fertilizer so that SupplyIcons can call either. Heights count up
// from baseY; the cap ends at 64, below the body's top at 66, so no gap shows between them.
void Spray(cairo_t* cr, double size, bool organic, int strength)
{
    Badge(cr, size / 2, size / 2, size * 0.44,
          organic ? Palette::Grass.Mix(Palette::Parchment, 0.5) : Palette::FarmRed.Mix(Palette::Parchment, 0.6), true);
    const double u = size / 128.0, cx = size / 2, baseY = size * 0.84;
    const Rgb body = organic ? Palette::FarmGreen : Palette::FarmRed;
    RoundedRectPath(cr, cx - 26 * u, baseY - 66 * u, 52 * u, 66 * u, 10 * u);
    FillOutlined(cr, body, 0.35);
    RoundedRectPath(cr, cx - 10 * u, baseY - 78 * u, 20 * u, 14 * u, 3 * u);
    FillOutlined(cr, Palette::Metal, 0.35);
    cairo_move_to(cr, cx + 10 * u, baseY - 72 * u);
    cairo_line_to(cr, cx + 34 * u, baseY - 86 * u);
    SetColour(cr, Palette::Metal.Darker(0.3));
    cairo_set_line_width(cr, 4 * u);
    cairo_stroke(cr);
    RoundedRectPath(cr, cx - 18 * u, baseY - 50 * u, 36 * u, 34 * u, 4 * u);
    FillOutlined(cr, Palette::Parchment, 0.2);
    // One mark on the label per step of protection.
    for (int i = 0; i <= strength; ++i)
        DrawGlyph(cr, organic ? Glyph::Wheat : Glyph::Drop, cx + (i - strength / 2.0) * 11 * u, baseY - 33 * u, 16 * u,
                  body);
    // The droplets start just past the nozzle's end and grow on their way: radii 3, 4 and 5, each
    // 5 units further right and up.
    for (int i = 0; i < 3; ++i) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 38 * u + i * 5 * u, baseY - 92 * u - i * 5 * u, (3 + i) * u, 0, 2 * M_PI);
        SetColour(cr, Palette::WaterLight.Darker(0.15).WithAlpha(0.9));
        cairo_fill(cr);
    }
}

// A farm worker seen from the front-left, walking: frame 0..3 swings the legs and arms. The kind
// of hire shows in the head wear: 0 a farmhand's straw hat, 1 a seasonal worker's cap, 2 a work
// crew's helmet with a high-visibility band on the shirt, 3 a fruit picker's headscarf.
void Worker(cairo_t* cr, double cx, double baseY, double s, const Rgb& shirt, bool trees, int frame, int kind)
{
    // Frames 0 to 3 give 0, 3 s, 0 and -3 s, so frames 0 and 2 share one pose between the strides.
    const double swing = std::sin(frame * M_PI / 2) * 3 * s;
    const Rgb skin = Rgb::Hex(0xE8B890), trousers = Rgb::Hex(0x4A5A78);
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + 2 * s, baseY);
    cairo_scale(cr, 8 * s, 2.5 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // cairo_restore undoes the scale but keeps the path, so the flattened circle is still there to
    // fill.
    cairo_restore(cr);
    SetColour(cr, Rgb{0, 0, 0, 0.28});
    cairo_fill(cr);
    // The swing is multiplied by side, so the feet part and close: at frame 1 they stand at -5.5 s
    // and 5.5 s, at frame 3 they have just crossed, at 0.5 s and -0.5 s.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 2.5 * s, baseY - 14 * s);
        cairo_line_to(cr, cx + side * 2.5 * s + side * swing, baseY - 1 * s);
        SetColour(cr, side < 0 ? trousers.Darker(0.2) : trousers);
        cairo_set_line_width(cr, 3.2 * s);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
    }
    RoundedRectPath(cr, cx - 5 * s, baseY - 26 * s, 10 * s, 14 * s, 3 * s);
    FillOutlined(cr, shirt, 0.35);
    if (kind == 2) {
        cairo_rectangle(cr, cx - 5 * s, baseY - 20 * s, 10 * s, 2.2 * s);
        SetColour(cr, Rgb::Hex(0xF2E84A));
        cairo_fill(cr);
    }
    // The arms move against the legs by 0.6 of the swing: at frame 1 the hands come in from 6.5 s
    // to 4.7 s while the feet spread.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, cx + side * 5 * s, baseY - 24 * s);
        cairo_line_to(cr, cx + side * 6.5 * s - side * swing * 0.6, baseY - 15 * s);
        SetColour(cr, shirt.Darker(side < 0 ? 0.25 : 0.1));
        cairo_set_line_width(cr, 2.6 * s);
        cairo_stroke(cr);
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, baseY - 30 * s, 4 * s, 0, 2 * M_PI);
    FillOutlined(cr, skin, 0.3);
    // The last branch takes every kind other than 0, 1 and 3, while the band on the shirt is tied
    // to 2 alone.
    if (kind == 0) {
        cairo_new_sub_path(cr);
        cairo_save(cr);
        cairo_translate(cr, cx, baseY - 32.5 * s);
        cairo_scale(cr, 7 * s, 2 * s);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        FillOutlined(cr, Rgb::Hex(0xE6C86A), 0.3);
        RoundedRectPath(cr, cx - 3.5 * s, baseY - 37 * s, 7 * s, 4.5 * s, 1.5 * s);
        FillOutlined(cr, Rgb::Hex(0xE6C86A), 0.3);
    } else if (kind == 1) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, baseY - 32 * s, 4.2 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillOutlined(cr, shirt.Darker(0.2), 0.3);
        cairo_rectangle(cr, cx - 8 * s, baseY - 33 * s, 5 * s, 1.6 * s);
        FillOutlined(cr, shirt.Darker(0.2), 0.3);
    } else if (kind == 3) {
        cairo_new_sub_path(cr);
        // The arc runs 18 degrees past a half circle at both ends, and the line to the lower right
        // adds the scarf's loose corner.
        cairo_arc(cr, cx, baseY - 31 * s, 4.4 * s, M_PI * 0.9, 2.1 * M_PI);
        cairo_line_to(cr, cx + 6 * s, baseY - 27 * s);
        cairo_close_path(cr);
        FillOutlined(cr, Palette::FruitRed, 0.3);
    } else {
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, baseY - 32 * s, 4.8 * s, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillOutlined(cr, Palette::FruitOrange, 0.3);
        cairo_rectangle(cr, cx - 5.8 * s, baseY - 32.6 * s, 11.6 * s, 1.4 * s);
        FillOutlined(cr, Palette::FruitOrange.Darker(0.1), 0.3);
    }
    if (trees) {
        // A picking basket on the arm.
        RoundedRectPath(cr, cx + 4 * s, baseY - 17 * s, 8 * s, 6 * s, 1.5 * s);
        FillOutlined(cr, Palette::Wood.Lighter(0.2), 0.35);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx + 8 * s, baseY - 18 * s, 1.6 * s, 0, 2 * M_PI);
        FillOutlined(cr, Palette::FruitRed, 0.3);
    } else {
        // A hoe over the shoulder.
        cairo_move_to(cr, cx + 7 * s, baseY - 12 * s);
        // The hoe's upper end, 38 s above the feet, is the highest point of the figure.
        cairo_line_to(cr, cx - 4 * s, baseY - 38 * s);
        SetColour(cr, Palette::Wood);
        cairo_set_line_width(cr, 1.6 * s);
        cairo_stroke(cr);
        cairo_move_to(cr, cx - 4 * s, baseY - 38 * s);
        cairo_line_to(cr, cx - 8 * s, baseY - 34 * s);
        SetColour(cr, Palette::Metal.Darker(0.2));
        cairo_set_line_width(cr, 2.4 * s);
        cairo_stroke(cr);
    }
}

// Makes one sheet per farm colour. A name without a size or a "?" throws, naming the worker. For h
// = 47 the scale is 1, the feet stand at y 43 and the hoe's top is at y 5.
void Walking(ArchiveWriter& archive, const std::string& name, const std::string& worker, bool trees, int kind)
{
    int w = 0, h = 0;
    if (!DefinitionSource::SizeOfImageName(name, w, h) || name.find('?') == std::string::npos)
        throw std::runtime_error("farm worker " + worker + ": image name " + name + " has no colour mark or size");
    for (char letter : kColourLetters) {
        std::string key = name;
        // Only the first "?" is replaced, and the check above ensures there is one.
        key[key.find('?')] = letter;
        ImageSheet sheet(key, w, h);
        // The walk animates over every pattern but the last, which is the worker standing.
        for (int frame = 0; frame < 5; ++frame)
            Worker(sheet.AddPattern().cr, w / 2.0, h - 4.0, h / 47.0, Palette::FarmColour(letter), trees,
                   frame < 4 ? frame : 0, kind);
        archive.AddImage(sheet);
    }
}

// Fertilizers and sprays share one recipe: an icon per record, organic ("BIO") or synthetic,
// in the strength of its size.
template <typename DrawIcon>
void SupplyIcons(const BuildContext& ctx, const std::string& folder, DrawIcon drawIcon)
{
    // The folder name serves twice in the path and once more to load the records: "Sprays" opens
    // graphics/Sprays/Sprays.asvf.
    ArchiveWriter archive = PackArchive(ctx, "graphics/" + folder + "/" + folder + ".asvf");
    IconSheets icons;
    for (const auto& d : LoadDefinitions(ctx, folder))
        icons.Draw(d,
                   [&](cairo_t* cr, double size) { drawIcon(cr, size, d.Text("[SUB TYPE]") == "BIO", SizeIndex(d)); });
    // Has to follow the loop, since the sheets are complete only when the last record has drawn
    // its icon.
    icons.AddTo(archive);
}

void Fertilizers(const BuildContext& ctx)
{
    SupplyIcons(ctx, "Fertilizers", Fertilizer);
}

void Sprays(const BuildContext& ctx)
{
    SupplyIcons(ctx, "Sprays", Spray);
}

// Each record yields two walking sets, one with the hoe for plants and one with the basket for
// trees, and one icon.
void Workers(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Workers/Workers.asvf");
    IconSheets icons;
    for (const auto& worker : LoadDefinitions(ctx, "Workers")) {
        const int crew = SizeIndex(worker);
        // Matched on the full name; a name not listed here gets the headscarf.
        const int kind = worker.name == "FARMHAND"          ? 0
                         : worker.name == "SEASONAL WORKER" ? 1
                         : worker.name == "WORK CREW"       ? 2
                                                            : 3;
        Walking(archive, worker.Text("[IMAGE FILE FOR PLANTS]"), worker.name, false, kind);
        Walking(archive, worker.Text("[IMAGE FILE FOR TREES]"), worker.name, true, kind);
        const bool trees = worker.name.find("PICKER") != std::string::npos;
        icons.Draw(worker, [&](cairo_t* cr, double size) {
            Badge(cr, size / 2, size / 2, size * 0.44, Palette::SkyLight.Mix(Palette::Parchment, 0.4), true);
            // Counting down puts the green figure in front; a crew of 2 adds red and blue behind
            // it, the red one standing 3 percent of the size higher.
            for (int i = crew; i >= 0; --i)
                Worker(cr, size / 2 + (i - crew / 2.0) * size * 0.2, size * (0.84 - 0.03 * (i % 2)), size / 50.0,
                       Palette::FarmColour(kColourLetters[i % 4]), trees, 0, kind);
        });
    }
    icons.AddTo(archive);
}

// The constructors hand the functions over during static initialisation; nothing in this file
// calls them by name.
const StepRegistrar fertilizers("art-fertilizers", 30, Fertilizers);
const StepRegistrar sprays("art-sprays", 30, Sprays);
const StepRegistrar workers("art-workers", 30, Workers);

} // namespace
} // namespace quorvane::content
