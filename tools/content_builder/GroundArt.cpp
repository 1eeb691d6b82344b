// The ground of the map in "Map.asvf": the soil-quality ramp, the ground under buildings and the
// default season set that country records name or override.

#include "ArtKit.h"
#include "ContentPack.h"

#include <array>
#include <string>

namespace quorvane::content {

namespace {

constexpr int kSeasonPatterns = 4;

// A 72 x 44 season pattern: the 64 x 32 cell diamond 4 pixels in and 6 down, with a soft edge
// around it that hides the seams between neighbouring cells.
void SoftEdgedTile(Picture& p, const TileStyle& style)
{
    const Rgb edge = style.base;
    SetColour(p.cr, edge.WithAlpha(0.22));
    IsoDiamondPath(p.cr, 0, 4, 72, 36);
    cairo_fill(p.cr);
    SetColour(p.cr, edge.WithAlpha(0.45));
    IsoDiamondPath(p.cr, 2, 5, 68, 34);
    cairo_fill(p.cr);
    IsoTile(p.cr, 4, 6, style);
}

void SeasonSheet(ArchiveWriter& archive, const std::string& key, const Rgb& base, TileTexture texture, uint32_t seed)
{
    ImageSheet sheet(key, 72, 44);
    for (int i = 0; i < kSeasonPatterns; ++i) {
        // Neighbouring cells take different patterns: each shifts the shade and the speckles.
        const Rgb shade = i % 2 == 0 ? base.Lighter(0.03 * i) : base.Darker(0.03 * i);
        SoftEdgedTile(sheet.AddPattern(), {shade, texture, seed + static_cast<uint32_t>(i) * 7919});
    }
    archive.AddImage(sheet);
}

void Ground(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Map.asvf");

    // Soil quality: pattern 0 the richest, dark and green; pattern 19 the poorest, pale sand.
    ImageSheet mature("ground_mature_64x32", 64, 32);
    const Rgb rich = Palette::GrassDark.Mix(Palette::WetSoil, 0.25);
    for (int i = 0; i < 20; ++i) {
        const double t = i / 19.0;
        const Rgb c = t < 0.5 ? rich.Mix(Palette::DrySoil, t * 2) : Palette::DrySoil.Mix(Palette::Sand, (t - 0.5) * 2);
        IsoTile(mature.AddPattern().cr, 0, 0, {c, TileTexture::Noise, 300u + static_cast<uint32_t>(i)});
    }
    archive.AddImage(mature);

    ImageSheet building("ground_building_64x32", 64, 32);
    for (int i = 0; i < kSeasonPatterns; ++i)
        IsoTile(building.AddPattern().cr, 0, 0,
                {Palette::Stone.Lighter(0.1 + 0.04 * i), TileTexture::Noise, 400u + static_cast<uint32_t>(i)});
    archive.AddImage(building);

    struct Season {
        const char* tag;
        Rgb grass, soil, underTrees;
    };
    const std::array<Season, 4> seasons{{
        {"SPR", Palette::GrassLight, Palette::Ploughed, Palette::Grass},
        {"SUM", Palette::Grass.Mix(Palette::CropGold, 0.2), Palette::DrySoil.Darker(0.15), Palette::GrassDark},
        {"AUT", Palette::Grass.Mix(Palette::CropBrown, 0.45), Palette::Ploughed.Darker(0.1),
         Palette::CropBrown.Darker(0.1)},
        {"WIN", Palette::Snow, Palette::SnowShade, Palette::Snow.Mix(Palette::SnowShade, 0.5)},
    }};
    uint32_t seed = 500;
    for (const Season& s : seasons) {
        SeasonSheet(archive, std::string("ground_base_") + s.tag + "_72x44", s.grass, TileTexture::Noise, seed);
        SeasonSheet(archive, std::string("ground_for_plants_") + s.tag + "_72x44", s.soil, TileTexture::Furrows,
                    seed + 100);
        SeasonSheet(archive, std::string("ground_for_trees_") + s.tag + "_72x44", s.underTrees, TileTexture::Noise,
                    seed + 200);
        seed += 1000;
    }
}

// After the map's own art, in the same archive.
StepRegistrar ground("art-ground", 21, Ground);

} // namespace

} // namespace quorvane::content
