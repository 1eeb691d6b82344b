#pragma once

// The host window's keys, mouse buttons, moves and wheel. The GUI root has the first chance at
// each; in the game view the rest acts on the map: scrolling and speed keys, the panel of a
// clicked territory or building, the map mouse tools and the zoom.

#include "platform/window/InputCodes.h"

#include <cstdint>

namespace quorvane {

using platform::TMouseButton;
using platform::TShiftState;
using platform::TVirtualKey;

// Key 0 is the key-press path: the typed character goes to the root's KeyPress. Nothing at all
// happens while there is no game state object.
void MainFormKeyDown(TVirtualKey key, TShiftState shift, char16_t character = 0);
void MainFormKeyUp(TVirtualKey key, TShiftState shift);
void MainFormMouseDown(TMouseButton button, TShiftState shift, float x, float y);
void MainFormMouseMove(float x, float y);
void MainFormMouseUp(TMouseButton button, TShiftState shift, float x, float y);
// The turn at the point goes to the GUI root first: over a window it stays there. Otherwise it
// zooms out for a negative delta and in for a positive one. Nothing when handled already or
// while there is no game state object.
void MainFormMouseWheel(TShiftState shift, std::int32_t wheelDelta, std::int32_t x, std::int32_t y, bool& handled);

} // namespace quorvane
