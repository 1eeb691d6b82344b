#pragma once

// The screens' answer to the game's view events: the HUD, the windows of each kind, the
// tutorial. The shell installs it at start-up.

namespace quorvane {

class tGameViewEvents;

// The screens' view, for a host that watches the game and passes the events on.
tGameViewEvents& ScreensView();
// Installs the screens' view as the game's view (SetGameView).
void InstallScreensView();

} // namespace quorvane
