#pragma once

#include <string>

namespace quorvane {

// Reads "settings.dat" into GameSettings. A missing, unreadable or corrupt file gives the
// defaults and is written again at once; a record shorter than 507 bytes keeps the defaults for
// the fields it lacks. Only an error while writing the file reaches the caller.
void LoadSettingsFile(const std::string& path);
// Writes the game date and the compressed settings record, replacing the file as a whole.
void SaveSettingsFile(const std::string& path);

} // namespace quorvane
