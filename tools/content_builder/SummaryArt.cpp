// "MissionGUI.asvf": the panels of the monthly summary, the statistics and the game end, the
// summary's change arrows and advice mark, and the end screen's two pictures.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>

namespace quorvane::content {

namespace {

constexpr double kPi = 3.14159265358979;

// A lighter inset with a thin outline, where lists and charts lie.
void Inset(cairo_t* cr, double x, double y, double w, double h)
{
    RoundedRectPath(cr, x, y, w, h, 6);
    SetColour(cr, Rgb::Hex(0xFFF8EA));
    cairo_fill_preserve(cr);
    SetColour(cr, Palette::Wood.WithAlpha(0.35));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

void SummaryPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_MonthlySummary", 770, 500);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 770, 500, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    // The four rows on a ledger, the column of the month before shaded.
    Inset(p.cr, 30, 44, 710, 170);
    SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.12));
    cairo_rectangle(p.cr, 590, 46, 148, 166);
    cairo_fill(p.cr);
    SetColour(p.cr, Palette::UiBlueLight.WithAlpha(0.35));
    cairo_set_line_width(p.cr, 1);
    for (double y : {85.5, 125.5, 165.5}) {
        cairo_move_to(p.cr, 38, y);
        cairo_line_to(p.cr, 732, y);
    }
    cairo_stroke(p.cr);
    // The advice frame.
    Inset(p.cr, 31, 296, 716, 138);
    archive.AddImage(panel);
}

void StatisticsPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_Statistics", 780, 655);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 780, 655, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    Inset(p.cr, 12, 37, 756, 606);
    archive.AddImage(panel);
}

void GameEndPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_GameEnd", 700, 500);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 700, 500, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    // The picture's frame and the text's ledger.
    Inset(p.cr, 24, 44, 140, 140);
    Inset(p.cr, 192, 40, 484, 380);
    // The well the close button sits in.
    RoundedRectPath(p.cr, 314, 434, 72, 52, 8);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.2));
    cairo_fill(p.cr);
    archive.AddImage(panel);
}

// Rose (a green arrow up), unchanged (a grey bar) and fell (a red arrow down).
void ChangeIcons(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_monthlySummaryChange_32x32", 32, 32);
    DrawGlyph(sheet.AddPattern().cr, Glyph::ArrowUp, 16, 16, 26, Palette::FarmGreen);
    DrawGlyph(sheet.AddPattern().cr, Glyph::Minus, 16, 16, 26, Palette::Stone);
    DrawGlyph(sheet.AddPattern().cr, Glyph::ArrowDown, 16, 16, 26, Palette::FarmRed);
    archive.AddImage(sheet);
}

void InfoIcon(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_monthlySummaryInfo_32x32", 32, 32);
    Picture& p = sheet.AddPattern();
    Badge(p.cr, 16, 16, 14, Palette::UiBlue);
    DrawGlyph(p.cr, Glyph::Info, 16, 16, 18, Palette::Parchment);
    archive.AddImage(sheet);
}

// A wilted, broken-down field under a grey sky for the bankruptcy, a golden field under a
// setting sun for the end of the calendar.
void EndScreens(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_endscreen_128x128", 128, 128);
    for (bool bankrupt : {true, false}) {
        Picture& p = sheet.AddPattern();
        RoundedRectPath(p.cr, 2, 2, 124, 124, 10);
        cairo_save(p.cr);
        cairo_clip_preserve(p.cr);
        // The sky glows orange towards the horizon where the sun sets.
        FillVertical(p.cr, 2, 80, bankrupt ? Palette::Stone : Palette::Sky,
                     bankrupt ? Palette::SnowShade : Palette::FruitOrange);
        // The sky's path ends here, or the sun and the field would fill the whole board.
        cairo_new_path(p.cr);
        if (!bankrupt) {
            cairo_arc(p.cr, 64, 80, 22, kPi, 2 * kPi);
            FillOutlined(p.cr, Palette::FarmYellow, 0.3);
        }
        cairo_rectangle(p.cr, 0, 78, 128, 50);
        FillOutlined(p.cr, bankrupt ? Palette::DrySoil : Palette::CropGold, 0.3);
        SetColour(p.cr, bankrupt ? Palette::CropBrown : Palette::CropBrown.Lighter(0.2));
        cairo_set_line_width(p.cr, 2);
        for (int i = 0; i < 9; ++i) {
            const double x = 10 + i * 14;
            const double lean = bankrupt ? 6 * std::sin(i * 1.7) : 0;
            cairo_move_to(p.cr, x, 124);
            cairo_line_to(p.cr, x + lean, bankrupt ? 100 : 90);
        }
        cairo_stroke(p.cr);
        cairo_restore(p.cr);
        if (bankrupt)
            DrawGlyph(p.cr, Glyph::Cross, 64, 44, 44, Palette::FarmRed);
        RoundedRectPath(p.cr, 2, 2, 124, 124, 10);
        SetColour(p.cr, Palette::Wood);
        cairo_set_line_width(p.cr, 2);
        cairo_stroke(p.cr);
    }
    archive.AddImage(sheet);
}

void Summary(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    SummaryPanel(archive);
    StatisticsPanel(archive);
    GameEndPanel(archive);
    ChangeIcons(archive);
    InfoIcon(archive);
    EndScreens(archive);
}

const StepRegistrar registrar("art-summary", 22, Summary);

} // namespace

} // namespace quorvane::content
