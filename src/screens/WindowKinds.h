#pragma once

// Everything the screens keep of each window kind the game opens, one row a kind in the order
// of tMissionWindow: a new kind is its row here and its opener in TMissionData. How an open
// window shows the game as it now stands is its class's RefreshWindow.

#include "screens/UGUIpTutorial.h"
#include "simulation/MissionWindows.h"
#include "simulation/WindowArguments.h"

#include <cstdint>

namespace quorvane {

class TGUIeButton;
class TGUIObject;
class TGUIpMissionMenuItems;

struct tWindowKind {
    tMissionWindow kind;
    // Makes the window for a request and adds it to the GUI root; nil for a kind the view makes
    // by its own call (the text window).
    TGUIObject* (*maker)(const tWindowArguments&);
    // Its place in WindowPositions, where it opens next; -1 for a kind that keeps none (its
    // CreateGUI places it).
    std::int8_t positionSlot;
    // The tutorial's arrow that points at it; tdwtNone for none.
    tTutorialDestWinType arrow;
    // The HUD menu column's button that opens it; nil for none.
    TGUIeButton* TGUIpMissionMenuItems::*menuButton;
    // While it is open the menu column's other business windows cannot be opened.
    bool business;
    // The scenario tool's name for it (--window), opened as its button opens it.
    const char* scenarioName;
};

// The row of the kind.
const tWindowKind& WindowKind(tMissionWindow kind);

} // namespace quorvane
