#pragma once

// The one way the simulation asks for view work. The game states what happened or what it
// needs shown; the view installed at start-up (the screens') decides how. Until one is
// installed, and in tests that install none, a view that does nothing answers.

#include "core/UGameVariables.h"
#include "simulation/MissionWindows.h"

namespace quorvane {

class tGameViewEvents {
public:
    virtual ~tGameViewEvents() = default;

    // A window of the kind opens: the view makes it from the game state and PlayerCommand, adds
    // it to the GUI root and returns it; nil when it has no window of that kind.
    virtual TGUIObject* OpenWindow(tMissionWindow) { return nullptr; }
    // The game's figures changed: the HUD redraws them on its next frame.
    virtual void RefreshHUD() {}
    // An open window of the kind shows the game as it now stands (the forecast, the contract
    // lists and the bank are asked daily).
    virtual void RefreshWindow(tMissionWindow) {}
    // The game's main area changed: the HUD shows over the game view and hides under the menu.
    virtual void MainAreaChanged(tGameMainAreas) {}
};

// The installed view.
tGameViewEvents& GameView();
// Installs the view the events go to; nil installs the view that does nothing. The caller
// keeps it alive while it is installed.
void SetGameView(tGameViewEvents* view);

} // namespace quorvane
