// "Animals/Animals.asvf": for every animal record its three animations (two idle ones and
// grazing, four frames each), its card icon and its herd icon in "animal-icons_22x22", whose
// pattern is the record's icon pattern.

#include "ContentPack.h"
#include "DefinitionSources.h"
#include "FarmArt.h"
#include "IconSheets.h"

#include <stdexcept>

namespace quorvane::content {
namespace {

// Adds one image to the archive with a pattern for each pose, in the order given. The frame size
// is read from the image name itself, so a name without one ends in an exception that names the
// animal.
void Animation(ArchiveWriter& archive, const std::string& key, const std::string& animal,
               const std::vector<AnimalPose>& frames)
{
    int w = 0, h = 0;
    if (!DefinitionSource::SizeOfImageName(key, w, h))
        throw std::runtime_error("animal " + animal + ": image name " + key + " has no size");
    ImageSheet sheet(key, w, h);
    for (AnimalPose pose : frames) {
        Picture& p = sheet.AddPattern();
        // A frame of 64 by 48 passes 32, 45 and 46.08: centred across, three pixels above the
        // bottom edge, 72 percent of the width.
        DrawAnimal(p.cr, w / 2.0, h - 3.0, w * 0.72, animal, pose);
    }
    archive.AddImage(sheet);
}

void Animals(const BuildContext& ctx)
{
    ArchiveWriter archive = PackArchive(ctx, "graphics/Animals/Animals.asvf");
    // Gathers icons across the whole loop; they go into the archive through AddTo at the end.
    IconSheets icons;
    using P = AnimalPose;
    for (const auto& animal : LoadDefinitions(ctx, "Animals")) {
        Animation(archive, animal.Text("[ANIM IDLE1]"), animal.name, {P::Stand, P::Stand, P::Look, P::Look});
        Animation(archive, animal.Text("[ANIM IDLE2]"), animal.name, {P::Stand, P::Step, P::Stand, P::Step});
        Animation(archive, animal.Text("[ANIM EAT]"), animal.name, {P::Graze, P::Graze, P::Stand, P::Graze});
        icons.Draw(animal, [&](cairo_t* cr, double size) {
            Badge(cr, size / 2, size / 2, size * 0.44, Palette::Grass.Mix(Palette::Parchment, 0.55), true);
            DrawAnimal(cr, size / 2, size * 0.78, size * 0.7, animal.name, P::Stand);
        });
        icons.DrawAt("animal-icons_22x22", animal.Integer("[ICON PATTERN]"), [&](cairo_t* cr, double size) {
            DrawAnimal(cr, size / 2, size - 2, size * 0.95, animal.name, P::Stand);
        });
    }
    icons.AddTo(archive);
}

// Constructing this object during static initialisation registers the step; nothing here calls
// Animals directly.
const StepRegistrar registrar("art-animals", 30, Animals);

} // namespace
} // namespace quorvane::content
