/*
 * Forwards language keys to the core lookup, returning an owned string.
 */
#include "screens/WindowText.h"

#include "core/DefinitionRecords.h"

namespace quorvane {

std::string Tr(std::string_view key)
{
    return TranslatedName(key);
}

} // namespace quorvane
