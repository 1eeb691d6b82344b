#pragma once

// The state of the warning popup, which the game's warnings queue (RegisterPopupCounter) and
// the popup layer steps and draws: the icon pattern shown (-1 none), its fade and its flight to
// the HUD. None of it outlives its game.

#include <cstdint>

namespace quorvane {

extern std::int32_t PopupKey;
extern std::int32_t PopupAlpha;
extern float PopupScale;
extern std::int32_t PopupHoldFrames;
extern bool PopupFlying;
extern float PopupX;
extern float PopupY;

// The weather warnings, the popups waiting and the one on screen are forgotten, for a new game
// or a load.
void ForgetWarningsAndPopups();

} // namespace quorvane
