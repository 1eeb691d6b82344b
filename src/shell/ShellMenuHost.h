#pragma once

// The shell's answer to what the main menu needs of the program (screens/MainMenuHost.h): the
// host window's frame pump and close, the main loop's timers, the new game and the view reset.

namespace quorvane {

// Installs the shell's host as the main menu's (SetMainMenuHost).
void InstallShellMenuHost();

} // namespace quorvane
