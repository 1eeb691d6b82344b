#pragma once

// The screen-edge alerts: an icon at the nearest edge of the screen for each unread problem of
// a player's field or pen that lies off screen. A press on one centres the view on its object.

#include "gui/UGUI.h"

#include <cstdint>

namespace quorvane {

class TGUIeWindow;

// The full-screen window that holds the alert icons; made with the game's GUI by the shell
// (CreateGameGUI), nil before and after.
extern TGUIeWindow* ScreenWindow;

// Makes ScreenWindow hold the icons the player's fields and pens call for now: emptied and
// filled again, unless it holds just those already. Run when the view moves and when a pen's
// fence changes.
void RefreshAlerts();
// Holds the point on the screen, 5 pixels in from the left and top and one icon in from the
// right and bottom; true when it lay outside.
bool ClampAlertPosition(std::int32_t& x, std::int32_t& y);
// An icon of the alert kind (tAlertListType) for the object at (x, y) in ScreenWindow.
void AddAlertIcon(std::int32_t x, std::int32_t y, std::uint8_t pattern, std::int32_t objectID);
// A press on an alert icon (ID the alert kind, ID2 the object's ID) centres the view on its
// territory or building; the centring rebuilds the alerts and so frees the icon.
void AlertImageClick(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);

} // namespace quorvane
