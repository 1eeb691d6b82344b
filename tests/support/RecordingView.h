/*
 * Collects the requests the simulation makes of its view in public lists and counters, which a
 * test reads directly. The constructor remembers the current view and takes its place, and the
 * destructor puts that view back, so nested recorders must end in the reverse order of their
 * making. Nothing here clears a record, so counts run from construction.
 */
#pragma once

// A view of the game that records what the game asked of it, installed while it lives; the
// view installed before comes back at its end.

#include "simulation/GameView.h"
#include "simulation/ULogMessages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::fixtures {

class TRecordingView : public tGameViewEvents {
public:
    struct tLogLine {
        tLogMessageType type = lmtInfo;
        std::string text;
        tObjectType objectType = otNone;
        std::int32_t objectID = -1;
    };

    // The member initialiser reads the current view before the body replaces it.
    TRecordingView() : previous_(&GameView()) { SetGameView(this); }
    ~TRecordingView() override { SetGameView(previous_); }
    // A copy would put the earlier view back a second time when it ended.
    TRecordingView(const TRecordingView&) = delete;
    TRecordingView& operator=(const TRecordingView&) = delete;

    TGUIObject* OpenWindow(tMissionWindow kind, const tWindowArguments& arguments) override
    {
        opened.push_back(kind);
        openedWith.push_back(arguments);
        // No window is made, so the caller gets null.
        return nullptr;
    }
    // The last flag is not recorded. Both lists grow by one on each call, so the same index finds
    // a text and its pause flag.
    TGUIObject* OpenTextWindow(const std::string& text, bool leaveGameInPause, bool) override
    {
        textWindows.push_back(text);
        textWindowsPaused.push_back(leaveGameInPause);
        return nullptr;
    }
    void OpenConfirmation(const tConfirmation& question) override { confirmations.push_back(question); }
    void RefreshHUD() override { ++hudRefreshes; }
    void SeasonChanged(std::uint8_t season) override { seasons.push_back(season); }
    void LogMessageAdded(const tLogMessage& message) override
    {
        log.push_back({message.logMessageType, message.logMessageStr.Str(), message.assignedObjectType,
                       message.assignedObjectID});
    }
    void LogMessagesChanged() override { ++logChanges; }
    void TutorialEvent(tTutorialEvent event) override { tutorialEvents.push_back(event); }

    // The logged texts, in order.
    std::vector<std::string> LogTexts() const
    {
        std::vector<std::string> texts;
        for (const tLogLine& line : log)
            texts.push_back(line.text);
        return texts;
    }

    std::vector<tMissionWindow> opened;
    // The arguments of each request in opened.
    std::vector<tWindowArguments> openedWith;
    std::vector<std::string> textWindows;
    std::vector<tConfirmation> confirmations;
    std::vector<bool> textWindowsPaused;
    int hudRefreshes = 0;
    std::vector<std::uint8_t> seasons;
    std::vector<tLogLine> log;
    int logChanges = 0;
    std::vector<tTutorialEvent> tutorialEvents;

private:
    // Not owned here; it must outlive this object, whose destructor installs it again.
    tGameViewEvents* previous_;
};

} // namespace quorvane::fixtures
