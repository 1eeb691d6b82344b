// The definition records of the game's content: every content/definitions/<Folder>/<item>.txt
// becomes a text record "<item>.txt" of the folder's archive, "graphics/<Folder>/<Folder>.asvf",
// in the order of the file names, so the reading order of the catalogues is the same on
// every machine.

#include "ContentPack.h"
#include "DefinitionSources.h"

namespace quorvane::content {
namespace {

void BuildDefinitionRecords(const BuildContext& ctx)
{
    for (const char* folder : DefinitionFolders) {
        ArchiveWriter archive = PackArchive(ctx, std::string("graphics/") + folder + "/" + folder + ".asvf");
        for (const auto& path : DefinitionFiles(ctx, folder))
            archive.AddText(path.filename().string(), ReadDefinitionFile(path));
    }
}

const StepRegistrar registrar("definition records", 10, BuildDefinitionRecords);

} // namespace
} // namespace quorvane::content
