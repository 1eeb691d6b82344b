#pragma once

// The files of the content pack the game cannot do without: every archive it ships and every
// file of its language. Without one the game would run on without a country, its menu or its
// HUD, or with every text shown as its raw key, so start-up stops instead, naming the file.

#include <span>
#include <string>

namespace quorvane {

enum class tContentFileKind { cfkArchive, cfkLanguage };

struct tContentFile {
    // Below the program folder, as the error names it.
    const char* path;
    tContentFileKind kind;
};

std::span<const tContentFile> ContentFiles();

// The start-up error for the first content file that is missing ("Content data file missing:
// FILE") or that is there but cannot serve ("Content data file damaged: FILE": not a regular
// file, empty or unreadable; a language file without a dictionary line, or a language's
// "main.txt" whose id on its second line is not its folder's name). Empty when all are fine.
std::string ContentFilesFault();

} // namespace quorvane
