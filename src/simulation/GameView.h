#pragma once

// The one way the simulation asks for view work. The game states what happened or what it
// needs shown; the view installed at start-up (the screens') decides how. Until one is
// installed, and in tests that install none, a view that does nothing answers.

#include "core/UGameVariables.h"
#include "gui/UGUI.h"
#include "simulation/MissionWindows.h"
#include "simulation/TutorialEvents.h"
#include "simulation/WindowArguments.h"

#include <cstdint>
#include <string>

namespace quorvane {

struct tLogMessage;

// A question of a panel on the map before its action: the text, the arguments the Yes button
// carries (ID, ID2, IDStr) and the action Yes runs.
struct tConfirmation {
    std::string text;
    std::int32_t ID = -1;
    std::int32_t ID2 = -1;
    std::string IDStr;
    TMouseClickEvent yes;
};

class tGameViewEvents {
public:
    virtual ~tGameViewEvents() = default;

    // A window of the kind opens: the view makes it from the arguments, the game state and
    // PlayerCommand, adds it to the GUI root and returns it; nil when it has no window of that kind.
    virtual TGUIObject* OpenWindow(tMissionWindow, const tWindowArguments&) { return nullptr; }
    // A text window with the text for the player (the small one or the large one) opens: the
    // view adds it to the GUI root and returns it, its OK calling FreeTextWindowOK; nil when it
    // has none. leaveGameInPause tells whether the clock stays stopped after it.
    virtual TGUIObject* OpenTextWindow(const std::string& /*text*/, bool /*leaveGameInPause*/, bool /*useSmallWindow*/)
    {
        return nullptr;
    }
    // A confirmation window asks the question: Yes runs its action, then the window closes, as
    // No closes it.
    virtual void OpenConfirmation(const tConfirmation&) {}
    // The game's figures changed: the HUD redraws them on its next frame.
    virtual void RefreshHUD() {}
    // An open window of the kind shows the game as it now stands (the forecast, the contract
    // lists and the bank are asked daily).
    virtual void RefreshWindow(tMissionWindow) {}
    // An open window of the kind is asked for again with the arguments: the farmers centre
    // asked for free shopping as it was opened only shows the game as it now stands (as
    // RefreshWindow); any other request starts it afresh from them as a new one would, where it
    // stands and with the clock as the first opening found it.
    virtual void ReopenWindow(tMissionWindow, const tWindowArguments&) {}
    // Which windows are open changed: the HUD's menu column shows it at once.
    virtual void RefreshHUDMenu() {}
    // The season in force changed (0 spring .. 3 winter): the HUD's weather button shows it.
    virtual void SeasonChanged(std::uint8_t) {}
    // A message was appended to the player's message log (LogMessages, simulation/ULogMessages.h):
    // the HUD's log shows it, scrolled to the newest.
    virtual void LogMessageAdded(const tLogMessage&) {}
    // A load added messages to the log or dropped them again: the HUD's log shows the newest.
    virtual void LogMessagesChanged() {}
    // The game raised a tutorial event: the tutorial enters its next step when that step awaits it.
    virtual void TutorialEvent(tTutorialEvent) {}
    // A game was loaded: the tutorial sets the catalogue entries it changes for a tutorial game,
    // and its window is started in a tutorial game and hidden otherwise.
    virtual void TutorialAfterLoad(bool /*tutorial*/) {}
    // The map view moved: the screens' elements that follow the map are placed again.
    virtual void MapViewMoved() {}
    // A loaded game is about to replace the running one: the view closes the old game's windows.
    virtual void OldGameClosing() {}
    // The game's main area changed: the HUD shows over the game view and hides under the menu.
    virtual void MainAreaChanged(tGameMainAreas) {}
    // One step of a long load done (a ground cell read or freed, a plant freed): the progress
    // window, while one is open, counts it.
    virtual void FileProgressStep() {}
};

// The installed view.
tGameViewEvents& GameView();
// Installs the view the events go to; nil installs the view that does nothing. The caller
// keeps it alive while it is installed.
void SetGameView(tGameViewEvents* view);

} // namespace quorvane
