#pragma once

#include <string_view>

namespace quorvane {

// Start-up and shut-down call these; the game writes no log file, so they do nothing.
void LogStart(std::string_view text);
void LogEnd();

} // namespace quorvane
