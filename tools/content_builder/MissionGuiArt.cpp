// "MissionGUI.asvf": the in-game toolkit's pictures: hint balloon, message boxes, scroll bars,
// alert icons, the HUD log and the tutorial window.

#include "ArtKit.h"
#include "ContentPack.h"

#include <cmath>
#include <string>

namespace quorvane::content {

namespace {

// The nine parts of the hint balloon: a light rounded card cut into corners, edges and middle.
void HintBalloon(ArchiveWriter& archive)
{
    // Each corner curve must fit inside its own part. The radius of 8 starting at 0.5 bends until
    // 8.5, short of the cut at 12, and on the far side from 26.5, past the cut at 24. A smaller
    // kPart needs a smaller radius too, or the curves spill into the edge pieces.
    constexpr int kPart = 12;
    Picture whole(kPart * 3, kPart * 3);
    // Half-pixel coordinates put the 1-pixel outline exactly on whole pixels; on whole coordinates
    // it would smear over two. The path is still there after FillVertical, so the stroke below
    // follows the same shape.
    RoundedRectPath(whole.cr, 0.5, 0.5, kPart * 3 - 2, kPart * 3 - 2, 8);
    FillVertical(whole.cr, 0, kPart * 3, Rgb::Hex(0xFFFDF6), Palette::Parchment);
    SetColour(whole.cr, Palette::Wood);
    cairo_set_line_width(whole.cr, 1.0);
    cairo_stroke(whole.cr);
    // Drawn after the outline so that it darkens it: a strip from x 33.5 to 35 and y 3 to 33,
    // which falls entirely into the right-hand column of parts.
    RoundedRectPath(whole.cr, kPart * 3 - 2.5, 3, 1.5, kPart * 3 - 6, 0);
    SetColour(whole.cr, Rgb{0, 0, 0, 0.2});
    cairo_fill(whole.cr);
    for (int i = 0; i < 9; ++i) {
        ImageSheet part("hint_0" + std::to_string(i + 1), kPart, kPart);
        Picture& p = part.AddPattern();
        // Shifting the whole card left and up brings one part under the small picture, which crops
        // the rest. For i = 5 the column is 2 and the row 1, so the offset is (-24, -12) and
        // hint_06 gets the right edge piece.
        cairo_set_source_surface(p.cr, whole.surface, -(i % 3) * kPart, -(i / 3) * kPart);
        cairo_paint(p.cr);
        archive.AddImage(part);
    }
}

// Takes its size from the picture, so both box sizes share one style; the style's measures are
// fixed and don't grow with the box.
void MessagePanel(Picture& p)
{
    // The box's title stands in the band and its message starts 24 pixels down, below it. The
    // buttons end 7 pixels above the bottom edge: a thin frame and a short shadow keep them on
    // the parchment.
    Panel(p.cr, 0, 0, p.width, p.height, PanelStyle{Palette::Wood, Palette::Parchment, 3, 8, true, 22, 2});
}

void ScrollBars(ArchiveWriter& archive)
{
    ImageSheet track("scrollbar_bg_vertical_26x200", 26, 200);
    // The loop index is the pattern number: 0 is the idle look, 1 the active one, as for the knob
    // below.
    for (int active = 0; active < 2; ++active) {
        Picture& p = track.AddPattern();
        RoundedRectPath(p.cr, 6.5, 1.5, 12, 196, 6);
        // The active trough is darkened by 0.15 less than the idle one at both ends, so the
        // gradient keeps its span and only its brightness changes.
        FillVertical(p.cr, 0, 200, Palette::Wood.Darker(active ? 0.2 : 0.35),
                     Palette::Wood.Darker(active ? 0.05 : 0.2));
        SetColour(p.cr, Palette::Wood.Darker(0.55));
        cairo_set_line_width(p.cr, 1);
        cairo_stroke(p.cr);
    }
    archive.AddImage(track);

    ImageSheet buttons("scrollbar_buttons_26x26", 26, 26);
    // The states of the up arrow are appended before those of the down arrow, so reordering this
    // list renumbers the patterns.
    for (Glyph g : {Glyph::ArrowUp, Glyph::ArrowDown}) {
        Picture face(26, 26);
        ButtonFace(face.cr, 0, 0, 26, 26, Palette::UiBeige.Mix(Palette::Wood, 0.3), 6);
        DrawGlyph(face.cr, g, 12, 12, 13, Palette::Wood.Darker(0.2));
        buttons.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(buttons);

    ImageSheet knob("scrollbar_pos_26x10", 26, 10);
    for (int active = 0; active < 2; ++active) {
        Picture& p = knob.AddPattern();
        // The knob spans x 2 to 24, wider than the trough's 6.5 to 18.5, so it overlaps the trough
        // on both sides when the two sheets share a left edge.
        ButtonFace(p.cr, 2, 0, 22, 10, active ? Palette::FarmYellow : Palette::UiBeige.Mix(Palette::Wood, 0.3), 4);
    }
    archive.AddImage(knob);
}

// Alert kinds by pattern: 0 ill, 1 water shortage, 2 frost, 3 burnt, 4 unused, 5 food shortage,
// 6 damaged fence, 7 leaky fence, 8 harvestable.
void Alerts(ArchiveWriter& archive)
{
    struct Alert {
        Rgb plate;
        Glyph glyph;
        Rgb colour;
    };
    // Position in this table is the pattern number, because the loop below appends in order; an
    // entry inserted in the middle shifts all later kinds. Entries 6 and 7 share plate and glyph,
    // so only the glyph colour tells them apart.
    const Alert alerts[] = {
        {Palette::FruitPurple, Glyph::Cross, Palette::Parchment},
        {Palette::Water, Glyph::Drop, Palette::WaterLight},
        {Palette::SnowShade.Darker(0.3), Glyph::Snowflake, Palette::Snow},
        {Palette::FruitOrange, Glyph::Flame, Palette::FarmYellow},
        {Palette::Stone, Glyph::Exclamation, Palette::Parchment},
        {Palette::FarmRed, Glyph::Paw, Palette::Parchment},
        {Palette::Wood, Glyph::Fence, Palette::FarmRed.Lighter(0.3)},
        {Palette::Wood, Glyph::Fence, Palette::WaterLight},
        {Palette::FarmGreen, Glyph::Wheat, Palette::CropGold},
    };
    ImageSheet sheet("icon_gui_Alerts_26x26", 26, 26);
    for (const auto& a : alerts) {
        Picture& p = sheet.AddPattern();
        Badge(p.cr, 12.5, 12.5, 11.5, a.plate);
        DrawGlyph(p.cr, a.glyph, 12.5, 12.5, 15, a.colour);
    }
    archive.AddImage(sheet);
}

void LogWindow(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_Log", 675, 160);
    Panel(panel.AddPattern().cr, 0, 0, 675, 160, PanelStyle{Palette::Wood, Palette::Parchment, 5, 8, false});
    archive.AddImage(panel);

    ImageSheet minMax("button_min_max_16x16", 16, 16);
    // Minus fills the first group of button states and Restore the second.
    for (Glyph g : {Glyph::Minus, Glyph::Restore}) {
        Picture face(16, 16);
        ButtonFace(face.cr, 0, 0, 16, 16, Palette::UiBlueLight, 4);
        DrawGlyph(face.cr, g, 7.5, 7.5, 9, Palette::Parchment);
        minMax.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(minMax);

    ImageSheet info("log_info_32x32", 32, 32);
    Picture& p = info.AddPattern();
    Badge(p.cr, 15.5, 15.5, 13, Palette::UiBlue);
    DrawGlyph(p.cr, Glyph::Info, 15.5, 15.5, 18, Palette::Parchment);
    archive.AddImage(info);
}

void Tutorial(ArchiveWriter& archive)
{
    ImageSheet panel("gui_panel_Tutorial", 636, 284);
    Panel(panel.AddPattern().cr, 0, 0, 636, 284, PanelStyle{Palette::Wood, Palette::Parchment, 6, 10, true});
    archive.AddImage(panel);

    ImageSheet close("button_close_16x16", 16, 16);
    Picture face(16, 16);
    ButtonFace(face.cr, 0, 0, 16, 16, Palette::FarmRed, 4);
    DrawGlyph(face.cr, Glyph::Cross, 7.5, 7.5, 9, Palette::Parchment);
    close.AddPatterns(ButtonStates(face));
    archive.AddImage(close);

    ImageSheet next("button_gui_tutorial_60x40", 60, 40);
    Picture nextFace(60, 40);
    ButtonFace(nextFace.cr, 0, 0, 60, 40, Palette::FarmGreen, 8);
    DrawGlyph(nextFace.cr, Glyph::ArrowRight, 29, 19, 22, Palette::Parchment);
    next.AddPatterns(ButtonStates(nextFace));
    archive.AddImage(next);

    // Points right with its point at the right edge's middle; the tutorial turns it towards
    // what it shows.
    ImageSheet arrow("icon_gui_tutorial_arrow_70x55", 70, 55);
    Picture& a = arrow.AddPattern();
    // Traces the outline moved by d both ways, so shadow and arrow share one set of points. The
    // shape is symmetric about y = 27.5, half the sheet's height: 2 pairs with 53 and 16 with 39.
    auto shape = [&a](double d) {
        cairo_move_to(a.cr, 67 + d, 27.5 + d);
        cairo_line_to(a.cr, 38 + d, 2 + d);
        cairo_line_to(a.cr, 38 + d, 16 + d);
        cairo_line_to(a.cr, 3 + d, 16 + d);
        cairo_line_to(a.cr, 3 + d, 39 + d);
        cairo_line_to(a.cr, 38 + d, 39 + d);
        cairo_line_to(a.cr, 38 + d, 53 + d);
        cairo_close_path(a.cr);
    };
    // The shadow goes first so that the arrow covers all but its lower right rim. An offset of 2
    // is the most that fits, as the lowest point 53 then reaches the sheet's height of 55.
    shape(2);
    SetColour(a.cr, Rgb{0, 0, 0, 0.3});
    cairo_fill(a.cr);
    shape(0);
    FillVertical(a.cr, 2, 52, Palette::FarmYellow.Lighter(0.3), Palette::FruitOrange);
    SetColour(a.cr, Palette::FruitOrange.Darker(0.45));
    cairo_set_line_width(a.cr, 1.5);
    cairo_stroke(a.cr);
    archive.AddImage(arrow);
}

void MissionGui(const BuildContext& ctx)
{
    // One archive is passed by reference through all the helpers, and each adds its finished
    // sheets to it.
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    HintBalloon(archive);
    ImageSheet small("gui_panel_MessageBox_small", 500, 140);
    MessagePanel(small.AddPattern());
    archive.AddImage(small);
    ImageSheet large("gui_panel_MessageBox_large", 510, 420);
    MessagePanel(large.AddPattern());
    archive.AddImage(large);
    ScrollBars(archive);
    Alerts(archive);
    LogWindow(archive);
    Tutorial(archive);
}

// Constructing this object hands MissionGui over under its step name; nothing here calls the
// function directly, so without this line the archive would not be built.
StepRegistrar missionGui("art-mission-gui", 20, MissionGui);

} // namespace

} // namespace quorvane::content
