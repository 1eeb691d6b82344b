// "Plants/Plants.asvf": for every plant record its seven growth-stage pictures (the "?" of its
// "[IMAGE]" name is the stage) in two variants that the map picks at random, and its card icon.

#include "ContentPack.h"
#include "DefinitionSources.h"
#include "FarmArt.h"
#include "IconSheets.h"

#include <stdexcept>

namespace quorvane::content {
namespace {

// A field cell planted in rows: clumps on a grid inside the 64x32 diamond at the picture's
// bottom, drawn back to front.
void FieldCell(Picture& p, const CropLook& look, int stage, uint32_t seed)
{
    const bool sparse = look.form == CropForm::Head || look.form == CropForm::Vine || look.form == CropForm::Rosette ||
                        look.form == CropForm::Maize;
    const int n = sparse ? 3 : 4;
    const double dx = sparse ? 10 : 8, dy = dx / 2;
    const double cx = p.width / 2.0, cy = p.height - 16.0 - (n - 1) * dy;
    for (int depth = 0; depth <= 2 * (n - 1); ++depth)
        for (int a = 0; a < n; ++a) {
            const int b = depth - a;
            if (b < 0 || b >= n)
                continue;
            const double x = cx + (a - b) * dx + (Noise(seed, a, b) - 0.5) * 2;
            const double y = cy + depth * dy + (Noise(seed, b, a) - 0.5) * 1.5;
            DrawCrop(p.cr, x, y + 2, sparse ? 1.0 : 0.8, look, stage, seed * 31 + uint32_t(a * 7 + b));
        }
}

void OrchardCell(Picture& p, const CropLook& look, int stage, uint32_t seed)
{
    DrawTree(p.cr, p.width / 2.0, p.height - 16.0, 1.2, look, stage, seed);
}

// A seed of its own for every plant, so that two crops never share a drawing down to the pixel.
uint32_t SeedOfName(const std::string& name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    return h % 100000;
}

void Plants(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Plants/Plants.asvf");
    IconSheets icons;
    for (const auto& plant : LoadDefinitions(ctx, "Plants")) {
        const CropLook look = LookOfPlant(plant.name);
        const bool tree = plant.Text("[BASE TYPE]") == "TREE";
        const std::string image = plant.Text("[IMAGE]");
        int w = 0, h = 0;
        if (!DefinitionSource::SizeOfImageName(image, w, h) || image.find('?') == std::string::npos)
            throw std::runtime_error("plant " + plant.name + ": image name " + image + " has no stage mark or size");
        for (int stage = 0; stage < CropStages; ++stage) {
            std::string key = image;
            for (size_t q = key.find('?'); q != std::string::npos; q = key.find('?'))
                key[q] = char('0' + stage);
            ImageSheet sheet(key, w, h);
            for (uint32_t variant = 1; variant <= 2; ++variant) {
                Picture& p = sheet.AddPattern();
                const uint32_t seed = SeedOfName(plant.name) + variant * 97 + uint32_t(stage);
                if (tree)
                    OrchardCell(p, look, stage, seed);
                else
                    FieldCell(p, look, stage, seed);
            }
            archive.AddImage(sheet);
        }
        icons.Draw(plant, [&](cairo_t* cr, double size) {
            Badge(cr, size / 2, size / 2, size * 0.44, Palette::Sky.Mix(Palette::Parchment, 0.5), true);
            if (tree)
                DrawTree(cr, size / 2, size * 0.84, size / 100.0, look, 3, 7);
            else
                for (int i = 0; i < 3; ++i)
                    DrawCrop(cr, size * (0.32 + 0.18 * i), size * (i == 1 ? 0.8 : 0.72), size / 48.0, look, 3,
                             uint32_t(i + 3));
        });
    }
    icons.AddTo(archive);
}

const StepRegistrar registrar("art-plants", 30, Plants);

} // namespace
} // namespace quorvane::content
