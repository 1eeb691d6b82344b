#pragma once

namespace quorvane {

// Connects the HUD's control bar and menu column: the HUD makes them in its slots 0 and 1, the
// keys 1 to 4 press the speed buttons, a season change shows on the weather button, and a
// business window that closes releases its menu button.
void ConnectHUDBarServices();

} // namespace quorvane
