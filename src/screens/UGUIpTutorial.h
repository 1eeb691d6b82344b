#pragma once

// The tutorial's side that the screens and the game call: its events, the arrow that points
// into a window and the showing of its window. The tutorial window itself (GUITutorial) is
// made by its own unit; until it exists every call here does nothing.

#include "simulation/TutorialEvents.h"

#include <cstdint>

namespace quorvane {

// What an arrow's position is relative to: the screen, a business window, the HUD's control
// bar or its message log.
enum tTutorialDestWinType : std::uint8_t {
    tdwtNone,
    tdwtFarmersCenter,
    tdwtMissionControl,
    tdwtLog,
    tdwtMarket,
    tdwtFactory,
    tdwtContract,
    tdwtBank,
    tdwtWeather
};

class TGUIpTutorial;
// The tutorial window, made once at start-up by its unit; nil until then.
extern TGUIpTutorial* GUITutorial;

// The tutorial window at a new game: started in the tutorial, hidden otherwise. Nothing until
// its window exists.
void SetUpTutorial(bool tutorial);

// The game reports an event; the tutorial enters its next step when that step awaits it.
void TutorialEvent(tTutorialEvent eventFunc);
// A window of the kind was built, refreshed or dragged to (posX, posY), or closed (canShow
// false): the arrow of the current step, when it points into that kind, follows it.
void TutorialUpdateArrowPos(tTutorialDestWinType pWinType, float posX, float posY, bool canShow);
// Shows the tutorial window at its current step.
void TutorialShowWin();

} // namespace quorvane
