// The countries: every content/definitions/climate/<Country>.txt becomes the archive
// "graphics/climate/<Country>.asvf" holding the record "<Country>.txt" and the season ground
// the record names (72x44, four patterns each), drawn from the record's own climate: the
// grass dries in a hot dry season, browns in autumn, rests in a cold winter, greys with frost
// and lies under snow where the season stays below freezing. The new-game page's
// "countries_150x90" in "MainMenu.asvf" gets one landscape per country at the record's icon
// pattern.

#include "ContentPack.h"
#include "DefinitionSources.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

namespace quorvane::content {
namespace {

// Turns each country record into season ground images and one menu landscape, with the climate
// figures steering colours only. For each season SeasonOf averages the record's months, LookOf
// turns the averages into 0..1 weights, and AddGround has GroundPattern paint pixels from those
// weights. Noise seeds come from the country's name, so the same record gives the same picture.
// Countries drives this and holds the landscapes back until every record is read, because their
// place in the shared sheet follows the icon pattern, not the file order.
constexpr int kGroundWidth = 72, kGroundHeight = 44, kGroundPatterns = 4;
const char* const kSeasons[] = {"SPRING", "SUMMER", "AUTUMN", "WINTER"};

// The averages of a season's months, from the record.
struct SeasonClimate {
    double tempMin = 0, tempMax = 0, rain = 0;
};

// Reads the season's comma-separated month numbers and averages those months' figures. A month
// listed twice counts twice.
SeasonClimate SeasonOf(const DefinitionSource& record, int season)
{
    SeasonClimate c;
    int months = 0;
    std::stringstream list(record.Text(std::string("[") + kSeasons[season] + " IN MONTH]"));
    for (std::string item; std::getline(list, item, ',');) {
        const int m = std::atoi(item.c_str());
        // atoi gives 0 for text that is no number, so such items are dropped here too. The check
        // also keeps the month within the two digits mm has room for.
        if (m < 1 || m > 12)
            continue;
        char mm[3];
        std::snprintf(mm, sizeof mm, "%02d", m);
        c.tempMin += record.Integer(std::string("[TEMP ") + mm + " MIN]");
        c.tempMax += record.Integer(std::string("[TEMP ") + mm + " MAX]");
        c.rain += record.Integer(std::string("[MOISTURE ") + mm + "]");
        ++months;
    }
    // Without a single usable month the divisions below would be by zero.
    if (months == 0)
        throw std::runtime_error("country " + record.name + ": no month in " + kSeasons[season]);
    c.tempMin /= months;
    c.tempMax /= months;
    c.rain /= months;
    return c;
}

// How the season looks: 0..1 each.
struct SeasonLook {
    double dry = 0, snow = 0, frost = 0, autumn = 0, fresh = 0, dull = 0;
};

SeasonLook LookOf(const SeasonClimate& c, int season)
{
    SeasonLook look;
    // Heat raises dryness and rain lowers it: an average maximum of 30 with rain 30 gives 1.0 *
    // 0.5 = 0.5.
    look.dry = std::clamp((c.tempMax - 15) / 15.0 * (1.0 - c.rain / 60.0), 0.0, 1.0);
    // Snow starts below an average maximum of 2 and is complete at -2; at 0 it is 0.5.
    look.snow = std::clamp((2.0 - c.tempMax) / 4.0, 0.0, 1.0);
    // Frost goes by the average minimum instead: none at 0, full at -4. A season can so have frost
    // without snow.
    look.frost = std::clamp(-c.tempMin / 4.0, 0.0, 1.0);
    look.autumn = season == 2 ? 1.0 : 0.0;
    look.fresh = season == 0 ? 1.0 : 0.0;
    // Grass rests through a cold winter.
    look.dull = season == 3 ? std::clamp((12.0 - c.tempMax) / 12.0, 0.0, 1.0) : 0.0;
    return look;
}

// Each tint is mixed into the result of the one before, so the order matters: frost, coming last,
// tints even dried grass. Snow is left out because GroundPattern lays it on pixel by pixel.
Rgb GrassOf(const SeasonLook& look)
{
    Rgb grass = Palette::Grass;
    grass = grass.Mix(Palette::GrassLight, 0.35 * look.fresh);
    grass = grass.Mix(Rgb::Hex(0x8E9A45), 0.45 * look.autumn);
    grass = grass.Mix(Rgb::Hex(0xC4A862), 0.85 * look.dry);
    grass = grass.Mix(Rgb::Hex(0x7D8A5C), 0.6 * look.dull);
    grass = grass.Mix(Rgb::Hex(0x8FA08C), 0.55 * look.frost);
    return grass;
}

Rgb SoilOf(const SeasonLook& look)
{
    Rgb soil = Palette::Ploughed;
    soil = soil.Mix(Palette::DrySoil, 0.6 * look.dry);
    // Full dryness cancels the wet tint. A frosty autumn with no dryness reaches the most, 0.3 * 2
    // = 0.6.
    soil = soil.Mix(Palette::WetSoil, 0.3 * (1 - look.dry) * (look.autumn + look.frost));
    return soil;
}

uint32_t Argb(const Rgb& c)
{
    // Clamping comes before scaling so that a channel mixed or lightened past 1 cannot spill into
    // the neighbouring byte.
    auto channel = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return channel(c.a) << 24 | channel(c.r) << 16 | channel(c.g) << 8 | channel(c.b);
}

// Value noise that changes smoothly over about `cell` pixels.
double SmoothNoise(uint32_t seed, double x, double y, double cell)
{
    const double gx = x / cell, gy = y / cell;
    const int x0 = int(std::floor(gx)), y0 = int(std::floor(gy));
    const double tx = gx - x0, ty = gy - y0;
    // Smoothstep weights: their slope is zero at both ends of a cell, so no creases show along the
    // lattice lines.
    const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const double top = Noise(seed, x0, y0) + (Noise(seed, x0 + 1, y0) - Noise(seed, x0, y0)) * sx;
    const double bottom = Noise(seed, x0, y0 + 1) + (Noise(seed, x0 + 1, y0 + 1) - Noise(seed, x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

enum class GroundKind { Open, UnderTrees, Field };

// One cell of ground: the 64x32 diamond drawn with offsets (4, 6) in the 72x44 picture and
// a pixel larger on every side, so that neighbouring cells close without seams.
Picture GroundPattern(GroundKind kind, const SeasonLook& look, uint32_t seed)
{
    Picture p(kGroundWidth, kGroundHeight);
    const Rgb grass = GrassOf(look);
    const Rgb base = kind == GroundKind::Field        ? SoilOf(look)
                     : kind == GroundKind::UnderTrees ? grass.Darker(0.14)
                                                      : grass;
    const Rgb snow = Palette::Snow, snowShade = Palette::SnowShade;
    const Rgb litter[] = {Rgb::Hex(0xC8702A), Rgb::Hex(0xB8452E), Rgb::Hex(0xD9A533), Palette::Wood};
    for (int y = 0; y < kGroundHeight; ++y) {
        for (int x = 0; x < kGroundWidth; ++x) {
            const double cx = x + 0.5 - 36, cy = y + 0.5 - 22;
            // The half axes 33 and 17 are the diamond's 32 and 16 plus the extra pixel. In row 21,
            // x = 3 gives 0.985 + 0.029 and is skipped, while x = 4 gives 0.955 + 0.029 and is
            // drawn.
            if (std::abs(cx) / 33.0 + std::abs(cy) / 17.0 > 1.0)
                continue;
            const double blotch = SmoothNoise(seed, x, y, 9) - 0.5;
            const double speck = Noise(seed + 7, x, y);
            Rgb c = base.Mix(blotch > 0 ? base.Lighter(0.1) : base.Darker(0.1), std::abs(blotch) * 1.6);
            if (kind == GroundKind::Field) {
                // Furrows run along the map's x axis, down-right on screen.
                const int row = int(std::floor(y - x * 0.5 + 64)) % 5;
                // The added 64 keeps the number before % 5 positive (28 at the least, at x 71, y
                // 0), so row is 0 to 4. Two pixels right and one down stay in the same row.
                if (row == 0)
                    c = c.Mix(Palette::Furrow, 0.7);
                else if (row == 1)
                    c = c.Lighter(0.07);
            }
            if (speck > 0.93)
                c = c.Lighter(0.16);
            else if (speck < 0.06)
                c = c.Darker(0.18);
            // Halving x makes a leaf spot two pixels wide. The threshold falls from 0.96 to 0.88
            // in autumn, so more leaves lie then, and in their full colour.
            if (kind == GroundKind::UnderTrees && Noise(seed + 13, x / 2, y) > 0.96 - 0.08 * look.autumn)
                c = litter[int(Noise(seed + 17, x, y) * 3.99)].Mix(c, 0.25 * (1 - look.autumn));
            if (look.frost > 0 && Noise(seed + 19, x, y) < 0.25 * look.frost)
                c = c.Mix(snow, 0.6);
            // Snow goes on last, so it hides furrows, leaves and frost. With look.snow at 0.5,
            // cover above 0.56 is full snow, 0.5 to 0.56 a thin shaded rim, and the rest stays
            // bare.
            if (look.snow > 0) {
                const double cover = SmoothNoise(seed + 23, x, y, 7);
                const double edge = 1.0 - look.snow;
                if (cover > edge + 0.06)
                    c = snow.Mix(snowShade, std::clamp((0.5 - blotch) * 0.5, 0.0, 0.6) + (speck < 0.1 ? 0.3 : 0.0));
                else if (cover > edge)
                    c = c.Mix(snowShade, 0.7);
            }
            p.SetArgb(x, y, Argb(c));
        }
    }
    return p;
}

// A seed of the country's name, the same on every machine.
uint32_t NameSeed(const std::string& name)
{
    // FNV-1a hashing, written out because std::hash may differ between libraries. The unsigned
    // char in the loop keeps bytes above 127 from being sign-extended.
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h & 0xFFFF;
}

std::string ReadWhole(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are, so the archive gets the record's exact bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("countries: cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AddGround(ArchiveWriter& archive, std::set<std::string>& drawn, const std::string& name, GroundKind kind,
               const SeasonLook& look, uint32_t seed)
{
    // A record may name one image for several seasons or uses. The first call draws it, so
    // spring's look wins over later seasons; an empty name means no image.
    if (name.empty() || !drawn.insert(name).second)
        return;
    int w = 0, h = 0;
    if (!DefinitionSource::SizeOfImageName(name, w, h) || w != kGroundWidth || h != kGroundHeight)
        throw std::runtime_error("countries: ground image " + name + " is not 72x44");
    ImageSheet sheet(name, w, h);
    for (int i = 0; i < kGroundPatterns; ++i)
        sheet.AddPattern(GroundPattern(kind, look, seed * 31 + uint32_t(i) * 977));
    archive.AddImage(sheet);
}

// A landscape of the country in its summer: sky, sun, a far line of hills (snow-capped where
// its winter is snowy) and a field in rows before a meadow.
void Landscape(cairo_t* cr, const SeasonLook& summer, const SeasonLook& winter)
{
    cairo_rectangle(cr, 0, 0, 150, 90);
    FillVertical(cr, 0, 56, Palette::Sky, Palette::SkyLight);
    cairo_arc(cr, 122, 18, 9, 0, 2 * M_PI);
    FillOutlined(cr, Rgb::Hex(0xF7D85A), 0.15);
    const Rgb hills = GrassOf(summer).Darker(0.25).Mix(Palette::UiBlueLight, 0.35);
    cairo_move_to(cr, 0, 50);
    cairo_curve_to(cr, 30, 26, 55, 30, 75, 42);
    cairo_curve_to(cr, 95, 24, 125, 22, 150, 40);
    cairo_line_to(cr, 150, 60);
    cairo_line_to(cr, 0, 60);
    cairo_close_path(cr);
    FillOutlined(cr, hills, 0.2);
    // 0.3 corresponds to a winter average maximum of 0.8. The two closed curves below lie along
    // the hill tops and are filled together.
    if (winter.snow > 0.3) {
        cairo_move_to(cr, 24, 35);
        cairo_curve_to(cr, 34, 29, 46, 29, 54, 33);
        cairo_curve_to(cr, 45, 37, 33, 38, 24, 35);
        cairo_move_to(cr, 104, 29);
        cairo_curve_to(cr, 114, 23, 126, 24, 134, 29);
        cairo_curve_to(cr, 124, 33, 112, 33, 104, 29);
        SetColour(cr, Palette::Snow);
        cairo_fill(cr);
    }
    // Starts at 54, above the hills' lower edge at 60, and so covers their outlined base.
    cairo_rectangle(cr, 0, 54, 150, 36);
    SetColour(cr, GrassOf(summer));
    cairo_fill(cr);
    const Rgb crop = summer.dry > 0.5 ? Palette::CropGold : Palette::CropGreen;
    // The rows start further left and slope more as they come nearer: the first runs level from x
    // 70, the last from x 16, falling 4.8 pixels.
    for (int i = 0; i < 7; ++i) {
        const double y = 60 + i * 4.2;
        cairo_move_to(cr, 70 - i * 9, y);
        cairo_line_to(cr, 150, y + i * 0.8);
        SetColour(cr, i % 2 ? crop : crop.Darker(0.25));
        cairo_set_line_width(cr, 2.4);
        cairo_stroke(cr);
    }
    // The half-pixel offset puts the one-pixel line squarely on the border pixels instead of
    // blurring it over two.
    cairo_rectangle(cr, 0.5, 0.5, 149, 89);
    SetColour(cr, Palette::Wood);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void Countries(const BuildContext& ctx)
{
    std::map<int, Picture> landscapes;
    for (const auto& path : DefinitionFiles(ctx, "climate")) {
        const DefinitionSource record(path);
        if (record.kind != "[COUNTRY]")
            throw std::runtime_error("countries: " + path.string() + " is no [COUNTRY] record");
        const std::string stem = path.stem().string();
        ArchiveWriter archive = PackArchive(ctx, "graphics/climate/" + stem + ".asvf");
        archive.AddText(path.filename().string(), ReadWhole(path));
        // Made anew for each country, so two countries may use the same image name in their own
        // archives.
        std::set<std::string> drawn;
        // Kept after the loop because the landscape needs summer (1) and winter (3) together.
        SeasonLook looks[4];
        for (int s = 0; s < 4; ++s) {
            looks[s] = LookOf(SeasonOf(record, s), s);
            const std::string season = kSeasons[s];
            const uint32_t seed = uint32_t(s + 1) * 7919u + NameSeed(record.name);
            AddGround(archive, drawn, record.Text("[GROUND FOR " + season + "]"), GroundKind::Open, looks[s], seed);
            AddGround(archive, drawn, record.Text("[GROUND FOR TREES " + season + "]"), GroundKind::UnderTrees,
                      looks[s], seed + 1);
            AddGround(archive, drawn, record.Text("[GROUND FOR PLANTS " + season + "]"), GroundKind::Field, looks[s],
                      seed + 2);
        }
        const int pattern = record.Integer("[ICON PATTERN]", -1);
        // A missing pattern reads as -1, and try_emplace refuses a number already taken; both stop
        // the build, so no country can overwrite another's landscape.
        if (pattern < 0 || !landscapes.try_emplace(pattern, 150, 90).second)
            throw std::runtime_error("countries: " + record.name + " needs an icon pattern of its own");
        Landscape(landscapes.at(pattern).cr, looks[1], looks[3]);
    }
    if (landscapes.empty())
        return;
    ImageSheet sheet("countries_150x90", 150, 90);
    // Walks every number up to the highest and puts an empty pattern in each gap. With icons 0 and
    // 2, pattern 1 is empty and the second landscape stays at 2.
    for (int i = 0; i <= landscapes.rbegin()->first; ++i) {
        auto it = landscapes.find(i);
        if (it == landscapes.end())
            sheet.AddPattern();
        else
            sheet.AddPattern(std::move(it->second));
    }
    PackArchive(ctx, "graphics/MainMenu.asvf").AddImage(sheet);
}

// Countries is called nowhere in this code; handing it to this object is what makes it a build
// step.
const StepRegistrar registrar("art-countries", 30, Countries);

} // namespace
} // namespace quorvane::content
