// "MissionGUI.asvf": the buttons more than one window uses. "button_gui_ok_no_60x40" holds a red
// cross (patterns 0-3, no) and a green tick (patterns 4-7, OK), each in its four button states.

#include "ArtKit.h"
#include "ContentPack.h"

namespace quorvane::content {

namespace {

void OkNoButtons(ArchiveWriter& archive)
{
    ImageSheet sheet("button_gui_ok_no_60x40", 60, 40);
    for (bool ok : {false, true}) {
        Picture face(60, 40);
        ButtonFace(face.cr, 0, 0, 60, 40, ok ? Palette::FarmGreen : Palette::FarmRed, 8);
        DrawGlyph(face.cr, ok ? Glyph::Check : Glyph::Cross, 30, 19, 24, Palette::Parchment);
        sheet.AddPatterns(ButtonStates(face));
    }
    archive.AddImage(sheet);
}

void SharedIcons(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/MissionGUI.asvf");
    OkNoButtons(archive);
}

const StepRegistrar registrar("art-shared-icons", 22, SharedIcons);

} // namespace

} // namespace quorvane::content
