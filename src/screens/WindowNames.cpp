/*
 * Turns language keys and media file indexes into strings returned by value.
 */
#include "screens/WindowNames.h"

#include "core/DefinitionRecords.h"
#include "core/UGameVariables.h"

#include <cstddef>

namespace quorvane {

std::string Tr(std::string_view key)
{
    return TranslatedName(key);
}

std::string ArchiveName(std::int32_t mediaFileID)
{
    // Valid indexes run from 0 to size minus one; others give an empty string.
    if (mediaFileID < 0 || static_cast<std::size_t>(mediaFileID) >= MediaFiles.size())
        return {};
    return MediaFiles[static_cast<std::size_t>(mediaFileID)].MediaFileName.Str();
}

} // namespace quorvane
