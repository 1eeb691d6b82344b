#pragma once

// What the main menu and its long operations need of the program that runs them: the frame
// pump, quitting, starting the chosen game and the view's reset around a load. The shell
// installs its own at start-up; until then, and in tests that install none, a host that does
// nothing answers.

#include "screens/NewGameChoice.h"

#include <string>

namespace quorvane {

class tMainMenuHost {
public:
    virtual ~tMainMenuHost() = default;

    // The host window's clock in milliseconds, which spaces a long operation's frames.
    virtual double NowMs() const { return 0.0; }
    // One frame of the game, then the host window's paint and timer messages only: what the
    // player types or clicks meanwhile must not act in the middle of a long operation.
    virtual void PumpFrame() {}
    // A long operation begins: the main loop's timer stops.
    virtual void HoldMainLoop() {}
    // A long operation is over: in a second the main loop runs again.
    virtual void ResumeMainLoop() {}
    // The program ends.
    virtual void Quit() {}
    // The chosen game starts; false, with the reason in error, when it did not.
    virtual bool StartChosenGame(const tNewGameChoice&, std::string& error)
    {
        error = "no program runs the game";
        return false;
    }
    // Before a load: the map view as at start-up.
    virtual void ResetViewState() {}
    // After a load: every element of the GUI root in depth order.
    virtual void SortGUIObjects() {}
};

// The installed host.
tMainMenuHost& MainMenuHost();
// Installs the host the menu reaches; nil installs the host that does nothing. The caller keeps
// it alive while it is installed.
void SetMainMenuHost(tMainMenuHost* host);

} // namespace quorvane
