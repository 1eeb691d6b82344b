// "MainMenu.asvf": the main menu's backgrounds, page panels, header, logo, buttons and icons.

#include "ArtKit.h"
#include "BuildingArt.h"
#include "ContentPack.h"
#include "FarmArt.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <vector>

namespace quorvane::content {

namespace {

// The kind of ground of a map cell in the menu's landscapes: a tarmac road along one row, a
// dirt track along one column, and between them fields of 6 x 4 cells with a grass hedge round
// each, every field sown with its own crop.
enum class Ground { Grass, Tarmac, Track, Ploughed, Young, Ripe, Pasture };

Ground GroundOf(int mx, int my, int roadRow, int trackCol, uint32_t seed)
{
    if (my == roadRow)
        return Ground::Tarmac;
    if (mx == trackCol)
        return Ground::Track;
    const int fx = mx - trackCol - 1, fy = my > roadRow ? my - roadRow - 1 : roadRow - 1 - my;
    const int bx = fx >= 0 ? fx / 7 : (fx - 6) / 7, by = fy / 5;
    if (fx - bx * 7 == 6 || fy - by * 5 == 4)
        return Ground::Grass;
    const int side = my > roadRow ? 1 : 0;
    const int kind = int(Noise(seed, bx * 2 + side, by) * 5);
    const Ground kinds[] = {Ground::Ploughed, Ground::Young, Ground::Ripe, Ground::Pasture, Ground::Ripe};
    return kinds[kind % 5];
}

void Landscape(Picture& p, uint32_t seed, bool soft)
{
    cairo_t* cr = p.cr;
    cairo_rectangle(cr, 0, 0, p.width, p.height);
    FillVertical(cr, 0, p.height, Palette::Sky, Palette::GrassLight);
    cairo_new_path(cr);
    auto style = [&](Ground g, int mx, int my) {
        const uint32_t s = seed + uint32_t((mx * 7 + my * 13) & 0xFF);
        switch (g) {
        case Ground::Tarmac: return TileStyle{Palette::Tarmac, TileTexture::Flat, s};
        case Ground::Track: return TileStyle{Palette::DirtRoad, TileTexture::Noise, s};
        case Ground::Ploughed: return TileStyle{Palette::Ploughed, TileTexture::Furrows, seed, Palette::Furrow};
        case Ground::Young: return TileStyle{Palette::CropGreen, TileTexture::Rows, seed + 2};
        case Ground::Ripe: return TileStyle{Palette::CropGold, TileTexture::Rows, seed + 3};
        case Ground::Pasture: return TileStyle{Palette::GrassLight, TileTexture::Noise, s};
        default: return TileStyle{Palette::Grass, TileTexture::Noise, s};
        }
    };
    // Map cell (mx, my) has its top corner at (ox + (mx - my) * 32, oy + (mx + my) * 16).
    const double ox = p.width * 0.55, oy = 30 - p.height * 0.5;
    const int reach = int(p.width + p.height) / 24 + 8;
    // The road and the track cross a little off the picture's centre.
    const double cu = (p.width * 0.5 - ox) / 32, cs = (p.height * 0.5 - oy) / 16;
    const int roadRow = int(std::lround((cs - cu) / 2)) + 2, trackCol = int(std::lround((cs + cu) / 2)) - 5;
    std::vector<std::pair<double, double>> trees;
    for (int depth = -2 * reach; depth <= 2 * reach; ++depth)
        for (int mx = -reach; mx <= reach; ++mx) {
            const int my = depth - mx;
            const double x = ox + (mx - my) * 32 - 32, y = oy + (mx + my) * 16;
            if (x < -64 || x > p.width || y < -32 || y > p.height)
                continue;
            const Ground g = GroundOf(mx, my, roadRow, trackCol, seed);
            IsoTile(cr, x, y, style(g, mx, my));
            if (g == Ground::Tarmac && (mx & 1)) {
                // The centre line of the road.
                cairo_move_to(cr, x + 28, y + 14);
                cairo_line_to(cr, x + 36, y + 18);
                SetColour(cr, Palette::Marking);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            if (g == Ground::Grass && Noise(seed + 9, mx, my) > 0.78)
                trees.emplace_back(x + 32, y + 22);
        }
    const CropLook tree = LookOfPlant("APPLE");
    for (const auto& [tx, ty] : trees)
        DrawTree(cr, tx, ty, 0.42, tree, 5, uint32_t(tx + ty));
    if (soft) {
        // The stretched background sits behind everything: veil it so the panels stand out.
        cairo_rectangle(cr, 0, 0, p.width, p.height);
        FillVertical(cr, 0, p.height, Rgb::Hex(0xE4F2FB, 0.55), Rgb::Hex(0x2F4F2A, 0.45));
        cairo_new_path(cr);
    }
}

// A building of the pack, scaled, with its bottom corner at (x, y).
void PlaceBuilding(cairo_t* cr, const Picture& building, double x, double y, double scale)
{
    cairo_save(cr);
    cairo_translate(cr, x - building.width * scale / 2, y - building.height * scale);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, building.surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

void MenuPanel(Picture& p, const Rgb& accent)
{
    Panel(p.cr, 0, 0, p.width, p.height, PanelStyle{Palette::Wood, Palette::Parchment, 8, 14, false});
    // A band behind the header picture and a thin coloured rule under it.
    cairo_t* cr = p.cr;
    // Both end above the pages' titles at 144.
    RoundedRectPath(cr, 12, 11, p.width - 28, 130, 8);
    SetColour(cr, Palette::Wood.WithAlpha(0.18));
    cairo_fill(cr);
    cairo_rectangle(cr, 24, 141, p.width - 52, 2);
    SetColour(cr, accent);
    cairo_fill(cr);
    // Corner leaves in the accent colour at the bottom.
    for (int side = 0; side < 2; ++side) {
        const double x = side ? p.width - 34 : 26;
        cairo_save(cr);
        cairo_translate(cr, x, p.height - 26);
        cairo_scale(cr, side ? -1 : 1, 1);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, 6, -12, 16, -14, 22, -12);
        cairo_curve_to(cr, 18, -4, 10, 2, 0, 0);
        FillOutlined(cr, accent);
        cairo_restore(cr);
    }
}

void HeaderImage(Picture& p, const Picture& farm)
{
    cairo_t* cr = p.cr;
    RoundedRectPath(cr, 0.5, 0.5, p.width - 1, p.height - 1, 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Picture scene(p.width, p.height);
    Landscape(scene, 21, false);
    cairo_set_source_surface(cr, scene.surface, 0, 0);
    cairo_paint(cr);
    PlaceBuilding(cr, farm, 222, 124, 0.36);
    Vehicle(cr, 92, 104, 3, VehicleStyle{});
    cairo_restore(cr);
    SetColour(cr, Palette::Wood.Darker(0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

void Logo(Picture& p)
{
    cairo_t* cr = p.cr;
    Badge(cr, 40, 40, 36, Palette::FarmGreen);
    cairo_arc(cr, 40, 40, 29, 0, 2 * M_PI);
    SetColour(cr, Palette::UiBeige.WithAlpha(0.9));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    DrawGlyph(cr, Glyph::Wheat, 32, 40, 40, Palette::CropGold);
    DrawGlyph(cr, Glyph::Wheat, 48, 42, 34, Palette::CropGold.Lighter(0.15));
}

// One line of the credits in the builder's font, centred on the page at the baseline y.
void CreditLine(cairo_t* cr, double centre, double y, const char* text, double size, bool bold, const Rgb& colour)
{
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text, &ext);
    cairo_move_to(cr, centre - ext.width / 2 - ext.x_bearing, y);
    SetColour(cr, colour);
    cairo_show_text(cr, text);
}

void Credits(Picture& p, const Picture& mill)
{
    cairo_t* cr = p.cr;
    Panel(cr, 0, 0, p.width, p.height, PanelStyle{Palette::Wood, Palette::Parchment, 8, 14, false});
    RoundedRectPath(cr, 24, 24, p.width - 52, 170, 8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Picture scene(p.width, 200);
    Landscape(scene, 33, false);
    cairo_set_source_surface(cr, scene.surface, 0, 14);
    cairo_paint(cr);
    PlaceBuilding(cr, mill, 196, 184, 0.5);
    Vehicle(cr, 96, 166, 2, VehicleStyle{Palette::FarmYellow});
    cairo_restore(cr);
    SetColour(cr, Palette::Wood.Darker(0.3));
    cairo_stroke(cr);

    // The title, painted as on the splash, then the credits in sections with a heading each.
    const double centre = (p.width - 4) / 2.0;
    const Rgb ink = Palette::Wood.Darker(0.45), heading = Palette::FarmGreen.Darker(0.25);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 30);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, "Quorvane", &ext);
    GoldenTitle(cr, centre - ext.width / 2 - ext.x_bearing, 234, 24, 1.5);
    CreditLine(cr, centre, 252, "A farm business game", 11, false, ink);

    struct Section {
        const char* heading;
        std::vector<const char*> lines;
    };
    const Section sections[] = {
        {"Pictures, sounds and music", {"drawn, synthesized and composed", "by its own content builder"}},
        {"Built on",
         {"SDL2, OpenGL through libepoxy, EGL", "libsndfile, zlib, libpng, pugixml, fmt", "Cairo and FreeType"}},
        {"Font", {"DejaVu Sans"}},
        {"Thank you for playing!", {}},
    };
    // Clear of the back button at 489.
    double y = 276;
    for (const Section& section : sections) {
        cairo_rectangle(cr, 60, y - 15, p.width - 124, 1);
        SetColour(cr, Palette::Wood.WithAlpha(0.25));
        cairo_fill(cr);
        CreditLine(cr, centre, y + 2, section.heading, 12, true, heading);
        y += 18;
        for (const char* line : section.lines) {
            CreditLine(cr, centre, y, line, 11, false, ink);
            y += 16;
        }
        y += 12;
    }
}

// A round radio button: a sunk well, with a lit dot in the farm green when it is selected.
Picture RadioButton(bool selected)
{
    Picture p(32, 32);
    cairo_t* cr = p.cr;
    cairo_arc(cr, 16, 16, 12, 0, 2 * M_PI);
    cairo_pattern_t* well = cairo_pattern_create_linear(0, 4, 0, 28);
    const Rgb top = Palette::UiBeige.Darker(0.25), bottom = Palette::UiBeige.Lighter(0.4);
    cairo_pattern_add_color_stop_rgb(well, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(well, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, well);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(well);
    SetColour(cr, Palette::Wood.Darker(0.3));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    if (selected) {
        cairo_arc(cr, 16, 16, 7, 0, 2 * M_PI);
        FillOutlined(cr, Palette::FarmGreen);
        cairo_arc(cr, 14, 14, 2.5, 0, 2 * M_PI);
        SetColour(cr, Rgb::Hex(0xFFFFFF, 0.6));
        cairo_fill(cr);
    }
    return p;
}

// A small square step button with an arrow up (the previous entry) or down (the next).
Picture StepButton(bool up)
{
    Picture p(16, 16);
    ButtonFace(p.cr, 0, 0, 16, 16, Palette::UiBeige.Mix(Palette::Wood, 0.25), 3);
    DrawGlyph(p.cr, up ? Glyph::ArrowUp : Glyph::ArrowDown, 7.5, 7.5, 11, Palette::Wood.Darker(0.35));
    return p;
}

// A farmyard in one farm colour: the barn-red-roofed shed and the silo take the colour, the
// meadow and the track stay the same.
Picture Farmyard(const BuildContext& ctx, char letter)
{
    Picture p(150, 90);
    cairo_t* cr = p.cr;
    RoundedRectPath(cr, 0.5, 0.5, 149, 89, 6);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    Picture scene(150, 90);
    Landscape(scene, 41, false);
    cairo_set_source_surface(cr, scene.surface, 0, 0);
    cairo_paint(cr);
    PlaceBuilding(cr, BuildingPicture(ctx, "GARAGE SMALL", letter), 52, 84, 0.42);
    PlaceBuilding(cr, BuildingPicture(ctx, "SILO SMALL", letter), 112, 74, 0.34);
    Vehicle(cr, 104, 80, 3, VehicleStyle{Palette::FarmColour(letter)});
    cairo_restore(cr);
    SetColour(cr, Palette::Wood.Darker(0.3));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    return p;
}

Picture ButtonWithGlyph(int w, int h, const Rgb& fill, Glyph glyph, const Rgb& glyphColour)
{
    Picture p(w, h);
    ButtonFace(p.cr, 0, 0, w, h, fill, 7);
    DrawGlyph(p.cr, glyph, w / 2.0 - 1, h / 2.0 - 1, h * 0.6, glyphColour);
    return p;
}

void MainMenu(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MainMenu.asvf");

    ImageSheet bg("mainbg-bg", 1024, 768);
    Landscape(bg.AddPattern(), 5, true);
    archive.AddImage(bg);

    Picture s(1000, 640);
    Landscape(s, 9, false);
    // The farmstead on the left and a greenhouse on the right, clear of the centred panel, with
    // machines on the road.
    PlaceBuilding(s.cr, BuildingPicture(ctx, "SILO SMALL", 'r'), 140, 360, 0.55);
    PlaceBuilding(s.cr, BuildingPicture(ctx, "PEN FOR LARGE ANIMALS SMALL", 'r'), 215, 500, 0.6);
    PlaceBuilding(s.cr, BuildingPicture(ctx, "GREENHOUSE SMALL", 'g'), 860, 560, 0.6);
    PlaceBuilding(s.cr, BuildingPicture(ctx, "PROCESSING MILL SMALL", 'y'), 850, 330, 0.5);
    Vehicle(s.cr, 770, 380, 1, VehicleStyle{});
    Vehicle(s.cr, 230, 560, 2, VehicleStyle{Palette::FarmBlue});
    // Fade the edges into the background.
    // An ellipse that reaches the picture's edges, so that no straight edge shows.
    cairo_pattern_t* edge = cairo_pattern_create_radial(0, 0, 0.6, 0, 0, 1.0);
    cairo_matrix_t toUnit;
    cairo_matrix_init_scale(&toUnit, 1.0 / 500, 1.0 / 320);
    cairo_matrix_translate(&toUnit, -500, -320);
    cairo_pattern_set_matrix(edge, &toUnit);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0);
    Picture faded(1000, 640);
    cairo_set_source_surface(faded.cr, s.surface, 0, 0);
    cairo_mask(faded.cr, edge);
    cairo_pattern_destroy(edge);
    ImageSheet fadedScene("mainbg", 1000, 640);
    fadedScene.AddPattern(std::move(faded));
    archive.AddImage(fadedScene);

    const std::pair<const char*, Rgb> panels[] = {{"gui_window_335x543", Palette::FarmGreen},
                                                  {"gui_window_new_game_335x543", Palette::FarmYellow},
                                                  {"gui_window_new_game_country_335x543", Palette::FarmBlue}};
    for (const auto& [name, accent] : panels) {
        ImageSheet panel(name, 335, 543);
        MenuPanel(panel.AddPattern(), accent);
        archive.AddImage(panel);
    }

    // One header per language folder of the language files.
    std::set<std::string> languages;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ctx.contentDir / "text", ec))
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "main.txt"))
            languages.insert(entry.path().filename().string());
    if (languages.empty())
        languages.insert("eng");
    for (const auto& language : languages) {
        ImageSheet header("menu_header_image_305x128_" + language, 305, 128);
        HeaderImage(header.AddPattern(), BuildingPicture(ctx, "PEN FOR LARGE ANIMALS SMALL", 'g'));
        archive.AddImage(header);
    }

    ImageSheet logo("main_logo", 80, 80);
    Logo(logo.AddPattern());
    archive.AddImage(logo);

    ImageSheet mainButton("main_btn_242x37", 242, 37);
    Picture face(242, 37);
    ButtonFace(face.cr, 0, 0, 242, 37, Palette::UiBeige.Mix(Palette::Wood, 0.25), 9);
    mainButton.AddPatterns(ButtonStates(face));
    archive.AddImage(mainButton);

    ImageSheet yesNo("gui_buttons_48x32", 48, 32);
    yesNo.AddPatterns(ButtonStates(ButtonWithGlyph(48, 32, Palette::FarmGreen, Glyph::Check, Palette::Parchment)));
    yesNo.AddPatterns(ButtonStates(ButtonWithGlyph(48, 32, Palette::FarmRed, Glyph::Cross, Palette::Parchment)));
    archive.AddImage(yesNo);

    ImageSheet credits("credits", 335, 543);
    Credits(credits.AddPattern(), BuildingPicture(ctx, "PROCESSING MILL SMALL", 'r'));
    archive.AddImage(credits);

    ImageSheet radio("radio_btn_32x32", 32, 32);
    radio.AddPatterns(ButtonStates(RadioButton(true)));
    radio.AddPatterns(ButtonStates(RadioButton(false)));
    archive.AddImage(radio);

    ImageSheet steps("btn_16x16", 16, 16);
    steps.AddPatterns(ButtonStates(StepButton(true)));
    steps.AddPatterns(ButtonStates(StepButton(false)));
    archive.AddImage(steps);

    ImageSheet colours("colors_150x90", 150, 90);
    for (const char letter : {'g', 'r', 'b', 'y'})
        colours.AddPattern(Farmyard(ctx, letter));
    archive.AddImage(colours);

    ImageSheet icons("gui_64x64", 64, 64);
    Picture& error = icons.AddPattern();
    Badge(error.cr, 31, 31, 28, Palette::FarmRed);
    DrawGlyph(error.cr, Glyph::Exclamation, 31, 31, 38, Palette::Parchment);
    Picture& question = icons.AddPattern();
    Badge(question.cr, 31, 31, 28, Palette::UiBlue);
    DrawGlyph(question.cr, Glyph::Question, 31, 31, 38, Palette::Parchment);
    archive.AddImage(icons);
}

StepRegistrar mainMenu("art-main-menu", 20, MainMenu);

} // namespace

} // namespace quorvane::content
