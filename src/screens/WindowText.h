#pragma once

#include <string>
#include <string_view>

namespace quorvane {

// The text of a language key, in the chosen language: the windows' captions, hints and names.
std::string Tr(std::string_view key);

} // namespace quorvane
