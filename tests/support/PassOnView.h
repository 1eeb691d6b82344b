/*
 * Every method hands its arguments unchanged to ScreensView(), looked up anew on each call, and
 * the class keeps no state of its own. A test derives from it and overrides the event it watches;
 * calling the base method from there keeps the program's usual answer, and leaving that call out
 * swallows the event.
 */
#pragma once

// A view that passes every event on to the screens' view, for a test that watches one event of
// a running program and leaves the rest as the program answers it.

#include "screens/ScreensView.h"
#include "simulation/GameView.h"
#include "simulation/ULogMessages.h"

#include <cstdint>
#include <string>

namespace quorvane::fixtures {

// An event added to tGameViewEvents needs its own forward here, or it will not reach the screens
// through this class.
class TPassOnView : public tGameViewEvents {
public:
    // The caller gets the very window the screens' view returned, so an override should pass that
    // pointer back.
    TGUIObject* OpenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        return ScreensView().OpenWindow(kind, arguments);
    }
    TGUIObject* OpenTextWindow(const std::string& text, bool leaveGameInPause, bool useSmallWindow) override
    {
        return ScreensView().OpenTextWindow(text, leaveGameInPause, useSmallWindow);
    }
    void OpenConfirmation(const tConfirmation& question) override { ScreensView().OpenConfirmation(question); }
    void RefreshHUD() override { ScreensView().RefreshHUD(); }
    void RefreshWindow(tMissionWindow kind) override { ScreensView().RefreshWindow(kind); }
    void ReopenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        ScreensView().ReopenWindow(kind, arguments);
    }
    void RefreshHUDMenu() override { ScreensView().RefreshHUDMenu(); }
    void SeasonChanged(std::uint8_t season) override { ScreensView().SeasonChanged(season); }
    void LogMessageAdded(const tLogMessage& message) override { ScreensView().LogMessageAdded(message); }
    // Loading a log reports here and not record by record through LogMessageAdded, so a test
    // following the whole log watches both.
    void LogMessagesChanged() override { ScreensView().LogMessagesChanged(); }
    void TutorialEvent(tTutorialEvent event) override { ScreensView().TutorialEvent(event); }
    void TutorialAfterLoad(bool tutorial) override { ScreensView().TutorialAfterLoad(tutorial); }
    void MainAreaChanged(tGameMainAreas area) override { ScreensView().MainAreaChanged(area); }
    void MapViewMoved() override { ScreensView().MapViewMoved(); }
    void OldGameClosing() override { ScreensView().OldGameClosing(); }
    void FileProgressStep() override { ScreensView().FileProgressStep(); }
};

} // namespace quorvane::fixtures
