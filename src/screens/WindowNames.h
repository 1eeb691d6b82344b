#pragma once

// The names the windows show and look their pictures up by.

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvane {

// The text of a language key, in the chosen language.
std::string Tr(std::string_view key);

// The archive a definition's pictures are named after; empty for an unknown one.
std::string ArchiveName(std::int32_t mediaFileID);

} // namespace quorvane
