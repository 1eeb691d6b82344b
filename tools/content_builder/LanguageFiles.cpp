#include "BuildStep.h"

#include <filesystem>
#include <stdexcept>

namespace quorvane::content {
namespace {

namespace fs = std::filesystem;

// DATA/text/: "defaultlang.txt" and one folder per language with its "main.txt" and
// dictionary files, copied from content/text/ as they are.
void BuildLanguageFiles(const BuildContext& ctx)
{
    const fs::path source = ctx.contentDir / "text";
    const fs::path target = ctx.dataDir / "text";
    if (!fs::is_regular_file(source / "defaultlang.txt"))
        throw std::runtime_error("language files: " + (source / "defaultlang.txt").string() + " is missing");
    fs::remove_all(target);
    fs::create_directories(target);
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        const fs::path relative = fs::relative(entry.path(), source);
        if (entry.is_directory())
            fs::create_directories(target / relative);
        else if (entry.is_regular_file() && entry.path().extension() == ".txt")
            fs::copy_file(entry.path(), target / relative, fs::copy_options::overwrite_existing);
    }
}

const StepRegistrar registrar("language files", 20, BuildLanguageFiles);

} // namespace
} // namespace quorvane::content
