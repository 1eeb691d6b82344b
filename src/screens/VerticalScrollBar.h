#pragma once

#include <cstdint>

namespace quorvane {

class TGUIObjectList;
class TGUIeScrollBar;

// Where a window's vertical scroll bar stands and how its parts sit.
struct tVerticalScrollBarPlace {
    float x = 0;
    float y = 0;
    std::int32_t height = 0;
    // A click on the track moves the positioner there.
    bool trackMovesPositioner = true;
    // How far the track and the up arrow sit below their computed places.
    std::int32_t trackOffsetY = 0;
    std::int32_t upOffsetY = 0;
};

// Adds the windows' vertical scroll bar to the list: the game's track, arrows and positioner,
// as wide as the track (26 pixels without it). Its range and position are the caller's.
TGUIeScrollBar* AddVerticalScrollBar(TGUIObjectList& owner, const tVerticalScrollBarPlace& place);

} // namespace quorvane
