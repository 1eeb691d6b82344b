// "MissionGUI.asvf": the on-map panels of fields and buildings, their work and warning buttons
// and small icons; "Map.asvf": the border drawn round the field under the mouse.

#include "ArtKit.h"
#include "ContentPack.h"

#include <vector>

namespace quorvane::content {

namespace {

struct ButtonLook {
    Rgb plate;
    Glyph glyph;
    Rgb colour;
};

// The four states of a button on a map panel. The panel's buttons stand beside its board on the
// map, so a disabled one keeps its shape opaque: its face a light grey that reads on the board's
// dark fill and on the ground, with a dark rim for the light crops and snow, its icon lighter still.
std::vector<Picture> PanelButtonStates(const Picture& normal)
{
    std::vector<Picture> states = ButtonStates(normal);
    Picture& disabled = states[3];
    const int w = normal.width, h = normal.height;
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h && normal.Argb(x, y) >> 24 >= 128;
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t p = normal.Argb(x, y);
            const uint32_t a = p >> 24;
            if (a == 0)
                continue;
            const double grey = 0.299 * ((p >> 16) & 255) + 0.587 * ((p >> 8) & 255) + 0.114 * (p & 255);
            const bool rim = !solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1);
            const auto shade = uint32_t(rim ? 64 : 120 + 0.55 * grey + 0.5);
            disabled.SetArgb(x, y, a << 24 | shade << 16 | shade << 8 | shade);
        }
    return states;
}

// One look per button, each as its four states.
ImageSheet Buttons(const char* key, int size, const std::vector<ButtonLook>& looks, bool round)
{
    ImageSheet sheet(key, size, size);
    for (const ButtonLook& look : looks) {
        Picture face(size, size);
        const double c = (size - 1) / 2.0;
        if (round) {
            Badge(face.cr, c, c, c - 0.5, look.plate, false);
        } else {
            ButtonFace(face.cr, 0.5, 0.5, size - 1, size - 1, look.plate, size / 6.0);
        }
        DrawGlyph(face.cr, look.glyph, c, c, size * 0.6, look.colour);
        sheet.AddPatterns(PanelButtonStates(face));
    }
    return sheet;
}

// The panel's sign board: the interface's dark fill, on which its light labels read, on a frame
// (wood for fields, stone for buildings), the player's with a green edge, the computer
// farmer's with a red one.
ImageSheet PanelBoards(const char* key, const Rgb& frame)
{
    ImageSheet sheet(key, 130, 76);
    for (const Rgb& edge : {Palette::FarmGreen, Palette::FarmRed}) {
        Picture& p = sheet.AddPattern();
        PanelStyle style;
        style.frameWidth = 3;
        style.radius = 6;
        style.headerBand = false;
        style.shadow = 0;
        style.frame = frame;
        style.fill = Palette::UiDark.WithAlpha(0.9);
        Panel(p.cr, 0.5, 0.5, 129, 75, style);
        RoundedRectPath(p.cr, 3.5, 3.5, 123, 69, 4);
        SetColour(p.cr, edge.WithAlpha(0.8));
        cairo_set_line_width(p.cr, 1.5);
        cairo_stroke(p.cr);
    }
    return sheet;
}

ImageSheet SingleIcon(const char* key, int size, const Rgb& plate, Glyph glyph, const Rgb& colour, bool rounded)
{
    ImageSheet sheet(key, size, size);
    Picture& p = sheet.AddPattern();
    const double c = (size - 1) / 2.0;
    Badge(p.cr, c, c, c - 0.5, plate, rounded);
    DrawGlyph(p.cr, glyph, c, c, size * 0.65, colour);
    return sheet;
}

void PanelImages(const BuildContext& ctx)
{
    ArchiveWriter gui = PackArchive(ctx, "graphics/MissionGUI.asvf");
    gui.AddImage(PanelBoards("gui_panel_territory_130x76", Palette::Wood));
    gui.AddImage(PanelBoards("gui_panel_building_130x76", Palette::Stone.Darker(0.2)));

    const Rgb parchment = Palette::Parchment;
    gui.AddImage(SingleIcon("icon_soilQuality", 22, Palette::Ploughed, Glyph::Info, parchment, true));
    gui.AddImage(SingleIcon("icon_gui_garage_22x22", 22, Palette::Metal.Darker(0.2), Glyph::Restore, parchment, true));

    // The crop's and the herd's hover frame: only its clicked state shows a light ring.
    ImageSheet hover("button_gui_plant_hoover_22x22", 22, 22);
    for (int state = 0; state < 4; ++state) {
        Picture& p = hover.AddPattern();
        if (state == 1 || state == 2) {
            RoundedRectPath(p.cr, 1, 1, 20, 20, 4);
            SetColour(p.cr, Palette::FarmYellow.WithAlpha(state == 1 ? 0.9 : 0.6));
            cairo_set_line_width(p.cr, 2);
            cairo_stroke(p.cr);
        }
    }
    gui.AddImage(hover);

    // The field's warnings: ill, water, frost, heat, harvestable.
    gui.AddImage(Buttons("button_gui_TerritoryWarn_18x18", 18,
                         {{Palette::FruitPurple, Glyph::Cross, parchment},
                          {Palette::Water, Glyph::Drop, Palette::WaterLight},
                          {Palette::SnowShade.Darker(0.3), Glyph::Snowflake, Palette::Snow},
                          {Palette::FruitOrange, Glyph::Flame, Palette::FarmYellow},
                          {Palette::FarmGreen, Glyph::Wheat, Palette::CropGold}},
                         true));
    // The field's work: plough, fertilize, sow, spray twice, harvest, water, heater, sell or
    // end the rent, automatic watering.
    gui.AddImage(Buttons("button_gui_Territory_30x30", 30,
                         {{Palette::Ploughed, Glyph::Restore, parchment},
                          {Palette::CropBrown, Glyph::Plus, parchment},
                          {Palette::CropGreen.Darker(0.2), Glyph::Wheat, parchment},
                          {Palette::UiBlueLight, Glyph::Drop, parchment},
                          {Palette::UiBlue, Glyph::Drop, parchment},
                          {Palette::CropGold.Darker(0.2), Glyph::Wheat, Palette::Parchment},
                          {Palette::Water, Glyph::Drop, Palette::WaterLight},
                          {Palette::FruitOrange, Glyph::Flame, Palette::FarmYellow},
                          {Palette::FarmRed, Glyph::Minus, parchment},
                          {Palette::Water.Darker(0.2), Glyph::Restore, Palette::WaterLight}},
                         false));
    // The pen's and the plant's work: buy animals, fodder, organic fodder, repair the fence,
    // clear the pen, open the plant, the unused look, switch on, activate of itself, feed of itself.
    gui.AddImage(Buttons("button_gui_BuildingAnimals_30x30", 30,
                         {{Palette::FarmGreen, Glyph::Paw, parchment},
                          {Palette::CropGold.Darker(0.2), Glyph::Wheat, Palette::Wood.Darker(0.3)},
                          {Palette::FarmGreen.Darker(0.2), Glyph::Wheat, Palette::CropGreen.Lighter(0.4)},
                          {Palette::Wood, Glyph::Fence, parchment},
                          {Palette::FarmRed, Glyph::Cross, parchment},
                          {Palette::UiBlue, Glyph::ArrowRight, parchment},
                          {Palette::FarmGreen, Glyph::Check, parchment},
                          {Palette::UiBlueLight, Glyph::Restore, parchment},
                          {Palette::CropGold.Darker(0.3), Glyph::Restore, parchment}},
                         false));
    gui.AddImage(Buttons("button_gui_BuildingWarn_18x18", 18,
                         {{Palette::FarmRed, Glyph::Paw, parchment},
                          {Palette::Wood, Glyph::Fence, Palette::FarmRed.Lighter(0.3)},
                          {Palette::FruitPurple.Darker(0.25), Glyph::Paw, parchment}},
                         true));
    gui.AddImage(Buttons(
        "button_gui_ProductionWarn_18x18", 18,
        {{Palette::CropBrown, Glyph::Exclamation, parchment}, {Palette::FarmRed, Glyph::Exclamation, parchment}},
        true));

    // The plant's arrow from raw material to product: green running, grey stopped.
    ImageSheet arrow("icon_gui_ProductionArrow_70x32", 70, 32);
    for (const Rgb& colour : {Palette::FarmGreen, Palette::Stone}) {
        Picture& p = arrow.AddPattern();
        cairo_move_to(p.cr, 6, 12);
        cairo_line_to(p.cr, 46, 12);
        cairo_line_to(p.cr, 46, 5);
        cairo_line_to(p.cr, 64, 16);
        cairo_line_to(p.cr, 46, 27);
        cairo_line_to(p.cr, 46, 20);
        cairo_line_to(p.cr, 6, 20);
        cairo_close_path(p.cr);
        FillOutlined(p.cr, colour);
    }
    gui.AddImage(arrow);

    // The border: the cell's edges that lie on the field's outline. Edge 0 faces x-1 (upper
    // left), 1 faces y-1 (upper right), 2 faces x+1 (lower right), 3 faces y+1 (lower left);
    // the patterns are the left column, the top row, the right column, the bottom row, then
    // the corners bottom-left, top-right, top-left and bottom-right.
    ImageSheet border("territoryBorder_64x32", 64, 32);
    const double corners[4][2] = {{1, 16}, {32, 1}, {63, 16}, {32, 31}}; // left, top, right, bottom
    const std::vector<std::vector<int>> patterns = {{0}, {1}, {2}, {3}, {0, 3}, {2, 1}, {0, 1}, {2, 3}};
    for (const std::vector<int>& edges : patterns) {
        Picture& p = border.AddPattern();
        cairo_set_line_width(p.cr, 2.5);
        cairo_set_line_cap(p.cr, CAIRO_LINE_CAP_ROUND);
        for (int edge : edges) {
            const double* a = corners[edge];
            const double* b = corners[(edge + 1) % 4];
            cairo_move_to(p.cr, a[0], a[1]);
            cairo_line_to(p.cr, b[0], b[1]);
        }
        SetColour(p.cr, Palette::FarmYellow);
        cairo_stroke(p.cr);
    }
    PackArchive(ctx, "graphics/Map.asvf").AddImage(border);
}

StepRegistrar panels("art-map-panels", 25, PanelImages);

} // namespace

} // namespace quorvane::content
