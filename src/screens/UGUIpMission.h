#pragma once

// The HUD: the windows drawn over the map while a game is played, and the message log.
//
// How a HUD window joins (slots 0 and 1, the control bar and the menu column):
// - It derives from TGUIpMissionWindow and fills CreateGUI (builds its elements relative to its
//   own X, Y) and RefreshData (updates them; it clears its own doGUIRefresh when it wants to be
//   refreshed only when flagged).
// - Its constructor places it and runs CreateGUI. TGUIpMission's constructor makes the control
//   bar (slot 0) and then the menu column (slot 1) before it makes the log (slot 2), adds each
//   window to baseGUI and keeps it in MissionGUIWindow[slot]. Every pass over the slots skips
//   an empty (nil) one.
// - RefreshData (once a frame) refreshes a slot when the HUD's or the window's doGUIRefresh is
//   set; RefreshScreenPos puts slot 0 at X = round((screen width - 1090) / 2) (its Y stays),
//   leaves slot 1 where it is and places the log; ShowAll and HideAll show or hide baseGUI and
//   with it every slot.
// - The game tick sets MissionGUIWindow[0]'s doGUIRefresh on every tick.

#include "core/UGameVariables.h"
#include "gui/UGUIeWindow.h"
#include "simulation/ULogMessages.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvane {

class TGUIeButton;
class TGUIeScrollBar;
class TStream;

// The base of the three HUD windows.
class TGUIpMissionWindow : public TGUIeWindow {
public:
    using TGUIeWindow::TGUIeWindow;

    // Builds the window's elements.
    virtual void CreateGUI() = 0;
    // Updates them.
    virtual void RefreshData() = 0;

    // The window must be rebuilt by the next HUD refresh.
    bool doGUIRefresh = false;
};

// The message log at the bottom: the newest three messages, a scroll bar back through the
// others, a minimise button, and a restore button in the GUI root itself while minimised.
class TGUIpMissionLogMessages : public TGUIpMissionWindow {
public:
    // Adds its restore button, hidden, to the GUI root; the HUD takes it off again.
    TGUIpMissionLogMessages();

    void CreateGUI() override;
    // The line windows of the messages at the scroll position, newest first.
    void RefreshData() override;

    // Minimise and restore: the log or its restore button shows, and the HUD is placed again.
    void MouseUpMinimize(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    // A line's press centres the view on the territory or building the message is about.
    void MouseDownLogLine(TGUIObject* Sender, std::int32_t X, std::int32_t Y, TMouseButton Button, TShiftState Shift);
    void ScrollPositionChange(std::int32_t Position);

    // A new message: the log is rebuilt and scrolls to the newest.
    void MessageAdded();
    // A load added messages or dropped them: the same.
    void LogMessagesChanged() { MessageAdded(); }

    std::int32_t halfLineHeight = 22;
    std::int32_t halfTextHeight = 8;
    TGUIeWindow* messageWindow = nullptr;
    std::int32_t logMessageNumOfLinesVisible = 3;
    bool minimized = false;
    TGUIeButton* logWindowRestoreButton = nullptr;
    std::int32_t logMessagesPosition = 0;
    TGUIeScrollBar* ScrollBar = nullptr;
};

// The HUD owner: an invisible base window in the GUI root holding the three windows.
class TGUIpMission {
public:
    TGUIpMission();
    // Removes baseGUI, and with it the three windows, and the log's restore button.
    ~TGUIpMission();
    TGUIpMission(const TGUIpMission&) = delete;
    TGUIpMission& operator=(const TGUIpMission&) = delete;

    // Shows a message the log was given (the newest of LogMessages, which the simulation keeps):
    // the log scrolls to it and is rebuilt.
    void AddGUILogMessage(const tLogMessage& message);
    // Once per frame: the flagged windows are refreshed.
    void RefreshData();
    // Places the windows for the GUI root's screen size.
    void RefreshScreenPos();
    void ShowAll();
    void HideAll();

    TGUIpMissionLogMessages* LogWindow() const;

    bool doGUIRefresh = false;
    TGUIeWindow* baseGUI = nullptr;
    std::array<TGUIpMissionWindow*, 3> MissionGUIWindow{};

private:
    // The root the HUD was made in, by its serial.
    std::uint64_t rootSerial_ = 0;
};

inline constexpr std::int32_t kHUDBaseZ = 4000;
inline constexpr std::size_t kHUDControlSlot = 0;
inline constexpr std::size_t kHUDMenuSlot = 1;
inline constexpr std::size_t kHUDLogSlot = 2;

// Replaces GUIMission, hidden, and empties the log for it; the previous HUD goes with its restore
// button.
void CreateGUIMission();
// Frees GUIMission; before the GUI root goes (ReleaseGameGUI, and tests with their own root).
void ReleaseGUIMission();

} // namespace quorvane
