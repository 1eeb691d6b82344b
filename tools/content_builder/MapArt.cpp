// "Map.asvf" (the map's own overlays) and the first archive of every content folder.

#include "ArtKit.h"
#include "ContentPack.h"

namespace quorvane::content {

namespace {

// The cell marker: pattern 0 where something may be placed, pattern 1 where it may not.
void Map(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Map.asvf");
    ImageSheet marker("marker_64x32", 64, 32);
    for (const Rgb& c : {Palette::CropGreen, Palette::FarmRed}) {
        Picture& p = marker.AddPattern();
        IsoDiamondPath(p.cr, 1, 1, 62, 30);
        SetColour(p.cr, c.WithAlpha(0.35));
        cairo_fill_preserve(p.cr);
        SetColour(p.cr, c.Lighter(0.3));
        cairo_set_line_width(p.cr, 2);
        cairo_stroke(p.cr);
        IsoDiamondPath(p.cr, 5, 3, 54, 26);
        SetColour(p.cr, c.Lighter(0.5).WithAlpha(0.6));
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
    }
    archive.AddImage(marker);
}

// Start-up needs at least one archive in every content folder. Each begins with a text record
// whose first line names no definition kind, so reading the folder adds nothing by itself;
// the recipes of the folder's content add their records to the same archive.
void ContentFolders(const BuildContext& ctx)
{
    const char* folders[][2] = {{"climate", "Climate"},         {"Plants", "Plants"},       {"Products", "Products"},
                                {"Animals", "Animals"},         {"Buildings", "Buildings"}, {"Vehicles", "Vehicles"},
                                {"Fertilizers", "Fertilizers"}, {"Sprays", "Sprays"},       {"Workers", "Workers"}};
    for (const auto& [folder, name] : folders)
        PackArchive(ctx, std::string("graphics/") + folder + "/" + name + ".asvf")
            .AddText("folder.txt", std::string("Quorvane content: ") + name + "\n");
}

StepRegistrar map("art-map", 20, Map);
StepRegistrar folders("content-folders", 5, ContentFolders);

} // namespace

} // namespace quorvane::content
