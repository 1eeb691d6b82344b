// "Products/Products.asvf": the icon of every product record, and "_empty_40x40", the icon
// shown for a product whose own icon is missing.

#include "ContentPack.h"
#include "DefinitionSources.h"
#include "FarmArt.h"
#include "IconSheets.h"

#include <array>

namespace quorvane::content {
namespace {

void Products(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Products/Products.asvf");
    IconSheets icons;
    for (const auto& product : LoadDefinitions(ctx, "Products"))
        icons.Draw(product,
                   [&](cairo_t* cr, double size) { DrawGood(cr, size / 2, size / 2, size * 0.95, product.name); });
    icons.AddTo(archive);

    ImageSheet empty("_empty_40x40", 40, 40);
    Picture& p = empty.AddPattern();
    RoundedRectPath(p.cr, 6.5, 6.5, 27, 27, 6);
    SetColour(p.cr, Palette::Parchment.WithAlpha(0.5));
    cairo_fill_preserve(p.cr);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.8));
    cairo_set_line_width(p.cr, 1.5);
    cairo_set_dash(p.cr, std::array<double, 2>{3, 2}.data(), 2, 0);
    cairo_stroke(p.cr);
    DrawGlyph(p.cr, Glyph::Question, 20, 20, 16, Palette::Wood);
    archive.AddImage(empty);
}

const StepRegistrar registrar("art-products", 30, Products);

} // namespace
} // namespace quorvane::content
