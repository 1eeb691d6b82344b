#include "ContentPack.h"
#include "FontAtlas.h"

namespace quorvane::content {
namespace {

// The game's one font: a clear bold sans-serif of about 9 points (12 pixels to the em),
// covering every letter of Windows-1252.
constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int32_t PixelSize = 12;

void Fonts(const BuildContext& ctx)
{
    const FontAtlas atlas = RasterizeFont(FontFile, PixelSize, Windows1252Letters());
    ImageSheet sheet("tahoma9b.image", atlas.width, atlas.height);
    Picture& picture = sheet.AddPattern();
    for (int32_t y = 0; y < atlas.height; ++y) {
        for (int32_t x = 0; x < atlas.width; ++x)
            picture.SetArgb(x, y, atlas.pixels[static_cast<std::size_t>(y) * atlas.width + x]);
    }
    ArchiveWriter archive = PackArchive(ctx, "graphics/Fonts.asvf");
    archive.AddImage(sheet);
    archive.AddText("tahoma9b.xml", FontDescriptionXml(atlas));
}

StepRegistrar fonts("font", 20, Fonts);

} // namespace
} // namespace quorvane::content
