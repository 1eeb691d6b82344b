// "MissionGUI.asvf": the large warning icons the popup layer shows in the middle of the screen
// when a field or a pen needs the player.

#include "ArtKit.h"
#include "ContentPack.h"

namespace quorvane::content {

namespace {

// Pattern = popup key: 0 starving animals, 2 harvestable, 3 infected, 5 frost, 6 burn,
// 7 leaky fence, 8 damaged fence, 10 water shortage; the keys in between name no warning and
// stay empty.
void Warnings(const BuildContext& ctx)
{
    struct Warning {
        Rgb plate;
        Glyph glyph;
        Rgb colour;
        bool used = true;
    };
    const Warning plain{Palette::Stone, Glyph::Exclamation, Palette::Parchment, false};
    const Warning warnings[] = {
        {Palette::FarmRed, Glyph::Paw, Palette::Parchment},
        plain,
        {Palette::FarmGreen, Glyph::Wheat, Palette::CropGold},
        {Palette::FruitPurple, Glyph::Cross, Palette::Parchment},
        plain,
        {Palette::SnowShade.Darker(0.3), Glyph::Snowflake, Palette::Snow},
        {Palette::FruitOrange, Glyph::Flame, Palette::FarmYellow},
        {Palette::Wood, Glyph::Fence, Palette::WaterLight},
        {Palette::Wood, Glyph::Fence, Palette::FarmRed.Lighter(0.3)},
        plain,
        {Palette::Water, Glyph::Drop, Palette::WaterLight},
    };
    ImageSheet sheet("icon_gui_Warnings_128x128", 128, 128);
    for (const Warning& w : warnings) {
        Picture& p = sheet.AddPattern();
        if (!w.used)
            continue;
        Badge(p.cr, 63.5, 63.5, 60, w.plate.Darker(0.35));
        Badge(p.cr, 63.5, 63.5, 54, w.plate);
        DrawGlyph(p.cr, w.glyph, 63.5, 63.5, 72, w.colour);
    }
    PackArchive(ctx, "graphics/MissionGUI.asvf").AddImage(sheet);
}

StepRegistrar warnings("art-warnings", 25, Warnings);

} // namespace

} // namespace quorvane::content
