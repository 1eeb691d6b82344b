// "MissionGUI.asvf": pictures that several windows and the on-map panels share: the empty sign
// that stands for a product not chosen yet, the organic leaf and the OK and No buttons.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>

namespace quorvane::content {

namespace {

void Leaf(cairo_t* cr, double cx, double cy, double r)
{
    cairo_move_to(cr, cx - r, cy + r);
    cairo_curve_to(cr, cx - r, cy - r * 0.4, cx - r * 0.2, cy - r, cx + r, cy - r);
    cairo_curve_to(cr, cx + r, cy + r * 0.2, cx + r * 0.4, cy + r, cx - r, cy + r);
    cairo_close_path(cr);
    FillOutlined(cr, Palette::FarmGreen);
    SetColour(cr, Palette::FarmGreen.Darker(0.4));
    cairo_set_line_width(cr, 1);
    cairo_move_to(cr, cx - r * 0.8, cy + r * 0.8);
    cairo_line_to(cr, cx + r * 0.5, cy - r * 0.5);
    cairo_stroke(cr);
}

// A wooden sign on a post with a sprout painted on it.
void CropOnSign(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_cropOnSign", 32, 32);
    cairo_t* cr = sheet.AddPattern().cr;
    cairo_rectangle(cr, 14.5, 18, 3, 13);
    FillOutlined(cr, Palette::Wood);
    RoundedRectPath(cr, 3.5, 3.5, 25, 17, 3);
    FillOutlined(cr, Palette::Wood.Lighter(0.35));
    Leaf(cr, 16, 12, 5);
    archive.AddImage(sheet);
}

void OrganicMark(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_Organic_16x16", 16, 16);
    cairo_t* cr = sheet.AddPattern().cr;
    Badge(cr, 7.5, 7.5, 7, Palette::Parchment);
    Leaf(cr, 7.5, 7.5, 4.5);
    archive.AddImage(sheet);
}

// OK on green, No on red.
void OkNoButtons(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_ok_no_60x40", 60, 40);
    for (bool ok : {true, false}) {
        Picture face(60, 40);
        ButtonFace(face.cr, 0, 0, 60, 40, ok ? Palette::FarmGreen : Palette::FarmRed, 8);
        DrawGlyph(face.cr, ok ? Glyph::Check : Glyph::Cross, 29.5, 19, 22, Palette::Parchment);
        sheet.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(sheet);
}

void SharedIcons(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    CropOnSign(archive);
    OrganicMark(archive);
    OkNoButtons(archive);
}

const StepRegistrar registrar("art-shared-icons", 25, SharedIcons);

} // namespace

} // namespace quorvane::content
