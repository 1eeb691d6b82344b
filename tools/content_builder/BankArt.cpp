// "MissionGUI.asvf": the bank window's panel, its Accept and Repay buttons and the plus and
// minus buttons of its spin edits.

#include "ArtKit.h"
#include "ContentPack.h"

namespace quorvane::content {

namespace {

// A coin stack behind a hand-drawn arrow: taking money in (down into the stack) or paying it
// back (up out of it).
void CoinArrow(cairo_t* cr, double cx, double cy, bool takeIn)
{
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx - 8, cy + 9 - i * 4);
        cairo_scale(cr, 9, 3.5);
        cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979);
        cairo_restore(cr);
        FillOutlined(cr, Palette::FarmYellow, 0.45);
    }
    DrawGlyph(cr, takeIn ? Glyph::ArrowDown : Glyph::ArrowUp, cx + 9, cy, 20, Palette::Parchment);
}

void BankPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_Bank", 500, 250);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 500, 250, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    // The figures stand on a lighter ledger with ruled lines under each row.
    RoundedRectPath(p.cr, 118, 32, 368, 154, 6);
    SetColour(p.cr, Rgb::Hex(0xFFF8EA));
    cairo_fill_preserve(p.cr);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.35));
    cairo_set_line_width(p.cr, 1);
    cairo_stroke(p.cr);
    SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.35));
    for (double y : {54.5, 74.5, 94.5, 114.5, 144.5, 164.5}) {
        cairo_move_to(p.cr, 126, y);
        cairo_line_to(p.cr, 478, y);
    }
    cairo_stroke(p.cr);
    // The adviser's corner.
    RoundedRectPath(p.cr, 16, 46, 92, 92, 8);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.15));
    cairo_fill(p.cr);
    archive.AddImage(panel);
}

void Buttons(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_Bank_buttons_60x40", 60, 40);
    for (bool takeIn : {true, false}) {
        Picture face(60, 40);
        ButtonFace(face.cr, 0, 0, 60, 40, takeIn ? Palette::FarmGreen : Palette::UiBlue, 8);
        CoinArrow(face.cr, 29, 18, takeIn);
        sheet.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(sheet);
}

void Bank(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    BankPanel(archive);
    Buttons(archive);
}

const StepRegistrar registrar("art-bank", 22, Bank);

} // namespace

} // namespace quorvane::content
