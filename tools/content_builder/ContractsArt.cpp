// "MissionGUI.asvf": the contracts window's panel, its four tab buttons, the small row icons,
// the big row pictures and the accept button that also finishes and collects.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>
#include <functional>
#include <vector>

namespace quorvane::content {

namespace {

using Draw = std::function<void(cairo_t*, double cx, double cy, double s)>;

// Ten points, 36 degrees apart, alternate between the outer radius and 0.45 of it. The first is at
// -90 degrees, which is straight up because cairo's y axis points down.
void Star(cairo_t* cr, double cx, double cy, double outer)
{
    for (int i = 0; i < 10; ++i) {
        const double a = -M_PI / 2 + i * M_PI / 5;
        const double r = i % 2 == 0 ? outer : outer * 0.45;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    FillOutlined(cr, Palette::FarmYellow);
}

void Coin(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillOutlined(cr, Palette::FarmYellow);
    // The ring needs an empty path at this point, because cairo_arc would otherwise join the rim
    // to it with a line.
    cairo_arc(cr, cx, cy, r * 0.55, 0, 2 * M_PI);
    SetColour(cr, Palette::FarmYellow.Darker(0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// A sheet of paper with ruled lines: a contract.
void Paper(cairo_t* cr, double cx, double cy, double s, const Rgb& seal)
{
    const double w = s * 0.62, h = s * 0.8;
    RoundedRectPath(cr, cx - w / 2, cy - h / 2, w, h, s * 0.06);
    FillOutlined(cr, Palette::Parchment, 0.45);
    SetColour(cr, Palette::UiBlueLight.WithAlpha(0.8));
    // Small icons would get hairlines: at s = 17 the quotient is 0.425 and is raised to 1, while
    // at s = 62 it is 1.55.
    cairo_set_line_width(cr, std::max(1.0, s / 40));
    for (int i = 0; i < 4; ++i) {
        // The rules lie at 20, 34, 48 and 62 percent of the paper's height. The seal's top edge is
        // at 65 percent, so it stays just below the last one.
        const double y = cy - h / 2 + h * (0.2 + 0.14 * i);
        cairo_move_to(cr, cx - w * 0.34, y);
        cairo_line_to(cr, cx + w * 0.34, y);
    }
    cairo_stroke(cr);
    cairo_arc(cr, cx + w * 0.22, cy + h * 0.3, s * 0.12, 0, 2 * M_PI);
    FillOutlined(cr, seal);
}

// A clock face with its hands.
void Clock(cairo_t* cr, double cx, double cy, double r)
{
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    FillOutlined(cr, Palette::Parchment, 0.5);
    SetColour(cr, Palette::UiDark);
    cairo_set_line_width(cr, std::max(1.0, r / 5));
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx, cy - r * 0.7);
    cairo_move_to(cr, cx, cy);
    cairo_line_to(cr, cx + r * 0.5, cy);
    cairo_stroke(cr);
}

// The corners are joined crosswise, so the two slanted edges meet in the centre and one path forms
// both the upper and the lower triangle.
void Hourglass(cairo_t* cr, double cx, double cy, double r)
{
    cairo_move_to(cr, cx - r * 0.7, cy - r);
    cairo_line_to(cr, cx + r * 0.7, cy - r);
    cairo_line_to(cr, cx - r * 0.7, cy + r);
    cairo_line_to(cr, cx + r * 0.7, cy + r);
    cairo_close_path(cr);
    FillOutlined(cr, Palette::Sand, 0.5);
}

// A trophy cup: an achievement.
void Trophy(cairo_t* cr, double cx, double cy, double s, const Rgb& metal)
{
    // The outline runs from the left end of the rim across to the right, down the right side to
    // the foot and back up the left. The left points mirror the right ones, so a change of shape
    // has to be made on both sides.
    cairo_move_to(cr, cx - s * 0.3, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.3, cy - s * 0.32);
    cairo_curve_to(cr, cx + s * 0.3, cy + s * 0.05, cx + s * 0.12, cy + s * 0.12, cx + s * 0.06, cy + s * 0.14);
    cairo_line_to(cr, cx + s * 0.06, cy + s * 0.26);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.34);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.26);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.14);
    cairo_curve_to(cr, cx - s * 0.12, cy + s * 0.12, cx - s * 0.3, cy + s * 0.05, cx - s * 0.3, cy - s * 0.32);
    cairo_close_path(cr);
    FillOutlined(cr, metal);
    cairo_set_line_width(cr, std::max(1.5, s / 22));
    SetColour(cr, metal.Darker(0.3));
    // The handles are half circles that bulge outwards, this one through the angle pi and the
    // other through 0. Each is stroked before the next begins, or cairo would draw a line between
    // them.
    cairo_arc(cr, cx - s * 0.3, cy - s * 0.15, s * 0.12, M_PI / 2, 3 * M_PI / 2);
    cairo_stroke(cr);
    cairo_arc(cr, cx + s * 0.3, cy - s * 0.15, s * 0.12, -M_PI / 2, M_PI / 2);
    cairo_stroke(cr);
}

void ContractsPanel(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_Contracts", 790, 580);
    Picture& p = panel.AddPattern();
    Panel(p.cr, 0, 0, 790, 580, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    // A ledger card behind each of the three rows, and the tab strip above them.
    RoundedRectPath(p.cr, 310, 34, 240, 40, 6);
    SetColour(p.cr, Palette::Wood.WithAlpha(0.15));
    cairo_fill(p.cr);
    for (int k = 0; k < 3; ++k) {
        // The cards start at 80, 244 and 408. A height of 152 in steps of 164 leaves gaps of 12,
        // and the last card ends at 560, inside the panel's 580.
        RoundedRectPath(p.cr, 18, 80 + 164 * k, 734, 152, 8);
        SetColour(p.cr, Rgb::Hex(0xFFF8EA));
        // Keeps the path, so that the border below follows the same rounded rectangle.
        cairo_fill_preserve(p.cr);
        SetColour(p.cr, Palette::Wood.WithAlpha(0.35));
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
    }
    archive.AddImage(panel);
}

// Active, offers, done, achievements; the chosen tab is ringed in yellow.
void TabButtons(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_Contracts_subcategory_30x30", 30, 30);
    const std::vector<Draw> tabs = {
        [](cairo_t* cr, double cx, double cy, double s) { Paper(cr, cx, cy, s, Palette::FarmGreen); },
        [](cairo_t* cr, double cx, double cy, double s) { Paper(cr, cx, cy, s, Palette::FarmBlue); },
        [](cairo_t* cr, double cx, double cy, double s) {
            Paper(cr, cx - 1, cy, s, Palette::Stone);
            DrawGlyph(cr, Glyph::Check, cx + 5, cy + 5, s * 0.45, Palette::FarmGreen);
        },
        [](cairo_t* cr, double cx, double cy, double s) { Trophy(cr, cx, cy, s, Palette::FarmYellow); },
    };
    // The states of one tab stay together in the sheet, and the tabs follow in the order of the
    // list, so a pattern's number depends on both orders.
    for (const Draw& draw : tabs) {
        Picture face(30, 30);
        ButtonFace(face.cr, 0, 0, 30, 30, Palette::UiBeige.Mix(Palette::Wood, 0.35), 5);
        draw(face.cr, 14.5, 14.5, 24);
        std::vector<Picture> states = ButtonStates(face);
        // The ring goes on after the states are made, so only the third one gets it; ButtonStates
        // has to return at least three pictures. The rectangle is inset so that the 2 pixel line
        // stays inside the 30x30 pattern.
        RoundedRectPath(states[2].cr, 1.5, 2.5, 27, 26, 5);
        SetColour(states[2].cr, Palette::FarmYellow);
        cairo_set_line_width(states[2].cr, 2);
        cairo_stroke(states[2].cr);
        sheet.AddPatterns(std::move(states));
    }
    archive.AddImage(sheet);
}

// Description, star, time left, offer ends, failed, completed, money.
void RowIcons(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_Contracts_18x18", 18, 18);
    const std::vector<Draw> icons = {
        [](cairo_t* cr, double cx, double cy, double s) { Paper(cr, cx, cy, s, Palette::FarmRed); },
        [](cairo_t* cr, double cx, double cy, double s) { Star(cr, cx, cy, s * 0.45); },
        [](cairo_t* cr, double cx, double cy, double s) { Clock(cr, cx, cy, s * 0.42); },
        [](cairo_t* cr, double cx, double cy, double s) { Hourglass(cr, cx, cy, s * 0.4); },
        [](cairo_t* cr, double cx, double cy, double s) { DrawGlyph(cr, Glyph::Cross, cx, cy, s, Palette::FarmRed); },
        [](cairo_t* cr, double cx, double cy, double s) { DrawGlyph(cr, Glyph::Check, cx, cy, s, Palette::FarmGreen); },
        [](cairo_t* cr, double cx, double cy, double s) { Coin(cr, cx, cy, s * 0.42); },
    };
    // An icon's place in the list is its pattern number in the record, so inserting one in the
    // middle renumbers those after it. Each reference from AddPattern is used up before the next
    // call can invalidate it.
    for (const Draw& draw : icons)
        draw(sheet.AddPattern().cr, 8.5, 8.5, 17);
    archive.AddImage(sheet);
}

// Offer, active contract, done contract, achievement to reach, achievement collected.
void RowPictures(ArchiveWriter& archive)
{
    ImageSheet sheet("icon_gui_contracts_80x80", 80, 80);
    const std::vector<Draw> pictures = {
        [](cairo_t* cr, double cx, double cy, double s) {
            Paper(cr, cx, cy, s, Palette::FarmBlue);
            DrawGlyph(cr, Glyph::Question, cx + s * 0.28, cy - s * 0.28, s * 0.32, Palette::FarmBlue);
        },
        [](cairo_t* cr, double cx, double cy, double s) {
            Paper(cr, cx, cy, s, Palette::FarmGreen);
            // The small mark sits at the upper right of the paper: for s = 62 its centre is 17.36
            // pixels right of and above the middle, with a radius of 9.3.
            Clock(cr, cx + s * 0.28, cy - s * 0.28, s * 0.15);
        },
        [](cairo_t* cr, double cx, double cy, double s) {
            Paper(cr, cx, cy, s, Palette::Stone);
            DrawGlyph(cr, Glyph::Check, cx + s * 0.26, cy - s * 0.26, s * 0.36, Palette::FarmGreen);
        },
        [](cairo_t* cr, double cx, double cy, double s) { Trophy(cr, cx, cy, s, Palette::Stone.Lighter(0.2)); },
        [](cairo_t* cr, double cx, double cy, double s) {
            Trophy(cr, cx, cy, s, Palette::FarmYellow);
            Star(cr, cx, cy - s * 0.12, s * 0.12);
        },
    };
    for (const Draw& draw : pictures) {
        Picture& p = sheet.AddPattern();
        // The badge is painted first because the picture has to lie on top of it.
        Badge(p.cr, 39.5, 39.5, 37, Palette::UiBeige.Mix(Palette::Wood, 0.2));
        draw(p.cr, 39.5, 40.5, 62);
    }
    archive.AddImage(sheet);
}

void AcceptButton(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_Contracts_accept_60x40", 60, 40);
    Picture face(60, 40);
    ButtonFace(face.cr, 0, 0, 60, 40, Palette::FarmGreen, 8);
    DrawGlyph(face.cr, Glyph::Check, 29.5, 19, 24, Palette::Parchment);
    // The check mark is already on the face when the states are derived, so it is part of what
    // ButtonStates works from.
    sheet.AddPatterns(ButtonStates(face));
    archive.AddImage(sheet);
}

// All five parts share one writer, so their records enter the archive in the order of these calls.
// Nothing reaches the disk here; the records wait for WritePendingArchives.
void Contracts(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    ContractsPanel(archive);
    TabButtons(archive);
    RowIcons(archive);
    RowPictures(archive);
    AcceptButton(archive);
}

// Constructing this object at program start is what hands Contracts to the builder; no code here
// calls it directly.
const StepRegistrar registrar("art-contracts", 23, Contracts);

} // namespace

} // namespace quorvane::content
