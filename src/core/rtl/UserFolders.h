#pragma once

#include <string>

namespace quorvane {

// The folder for the player's settings and saved games: $XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share, followed by "/Quorvane/". Ends in '/'.
// The folder is not created here.
std::string GetUserDataFolder();

} // namespace quorvane
