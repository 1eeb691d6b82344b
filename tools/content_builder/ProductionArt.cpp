// "MissionGUI.asvf": the production window's panel, the arrow from the raw material to the
// product, and the frame that lights up over a product icon the mouse points at.

#include "ArtKit.h"
#include "ContentPack.h"

namespace quorvane::content {

namespace {

void ProductionPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_Production", 850, 310);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 850, 310, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    // The chosen raw material and product sit on two plates above their lists.
    for (double x : {240.0, 600.0}) {
        RoundedRectPath(p.cr, x, 32, 200, 54, 6);
        SetColour(p.cr, Rgb::Hex(0xFFF8EA));
        cairo_fill_preserve(p.cr);
        SetColour(p.cr, Palette::Wood.WithAlpha(0.35));
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
    }
    archive.AddImage(panel);
}

void ProductArrow(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_ProductArrow_128x32", 128, 32);
    cairo_t* cr = sheet.AddPattern().cr;
    cairo_move_to(cr, 6, 11);
    cairo_line_to(cr, 96, 11);
    cairo_line_to(cr, 96, 4);
    cairo_line_to(cr, 122, 16);
    cairo_line_to(cr, 96, 28);
    cairo_line_to(cr, 96, 21);
    cairo_line_to(cr, 6, 21);
    cairo_close_path(cr);
    FillVertical(cr, 4, 28, Palette::FarmGreen.Lighter(0.25), Palette::FarmGreen.Darker(0.15));
    cairo_move_to(cr, 6, 11);
    cairo_line_to(cr, 96, 11);
    cairo_line_to(cr, 96, 4);
    cairo_line_to(cr, 122, 16);
    cairo_line_to(cr, 96, 28);
    cairo_line_to(cr, 96, 21);
    cairo_line_to(cr, 6, 21);
    cairo_close_path(cr);
    SetColour(cr, Palette::FarmGreen.Darker(0.45));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    archive.AddImage(sheet);
}

// Normal: nothing over the icon; hover: a yellow frame; clicked: a deeper frame; disabled: none.
void HooverFrame(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_Production_hoover_32x32", 32, 32);
    sheet.AddPattern();
    for (double alpha : {0.9, 1.0}) {
        cairo_t* cr = sheet.AddPattern().cr;
        RoundedRectPath(cr, 1.5, 1.5, 29, 29, 5);
        SetColour(cr, Palette::FarmYellow.WithAlpha(0.18 * alpha));
        cairo_fill_preserve(cr);
        SetColour(cr, alpha < 1 ? Palette::FarmYellow : Palette::FarmYellow.Darker(0.25));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    sheet.AddPattern();
    archive.AddImage(sheet);
}

void Production(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    ProductionPanel(archive);
    ProductArrow(archive);
    HooverFrame(archive);
}

const StepRegistrar registrar("art-production", 24, Production);

} // namespace

} // namespace quorvane::content
