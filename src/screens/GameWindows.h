#pragma once

// The in-game windows' variables and their common shape. Every business window opens at the
// position it was left at, draws itself with its panel, is dragged by the top 30 pixels of
// that panel, stops the game clock while it is open (not so the weather forecast) and puts the
// clock back as it found it when it closes.

#include "gui/UGUIeWindow.h"
#include "screens/UGUIpTutorial.h"
#include "simulation/MissionWindows.h"
#include "simulation/WindowArguments.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace quorvane {

class TGUIeImage;
class TGUIeMessageBox;
class TGUIpConfirm;
class TGUIpFileProgressWin;
class TGUIpMission;

// The one place the screens register the window of each kind the game opens: a window's screen
// fills its kind's maker, which adds the new window to the GUI root and returns it (taking what
// it needs from the request's arguments, the game state and PlayerCommand). The screens' view
// calls it; until a kind has one, its opener only plays its sound.
using TMissionWindowMaker = std::function<TGUIObject*(const tWindowArguments&)>;
extern std::array<TMissionWindowMaker, kMissionWindowCount> MissionWindowMakers;

// The "please wait" hint while a game is saved, loaded or started.
extern TGUIObject* GUIPleaseWait;
// The main menu's message box; the clock stands while it is open.
extern TGUIeMessageBox* GUIMenuMessageBox;
// The open confirmation window; the clock stands while it is open.
extern TGUIpConfirm* GUIConfirm;
// The file progress window of a load.
extern TGUIpFileProgressWin* GUIFileProgress;
// The HUD, made for every new game and load by its unit.
extern TGUIpMission* GUIMission;

// Where a window of a kind opens next: one pair per business window that remembers its place
// (its row's slot, screens/WindowKinds.h), (160, 140) until it is first closed.
struct tWindowPosition {
    std::int32_t X = 160;
    std::int32_t Y = 140;
    bool operator==(const tWindowPosition&) const = default;
};
inline constexpr std::size_t kRememberedWindowCount = 8;
extern std::array<tWindowPosition, kRememberedWindowCount> WindowPositions;
// The remembered position of the kind; nil for the kinds that keep none (the monthly summary
// and the game end open at (0, 0) and are centred by their own CreateGUI).
tWindowPosition* RememberedPosition(tMissionWindow kind);

// A screen-wide window under a modal one that takes every press, release and move, so that
// nothing below it reacts. It clears its holder's pointer to it when it is freed.
class TGUIpClickBlocker : public TGUIeWindow {
public:
    TGUIpClickBlocker(std::uint8_t setSkinNum, std::int32_t setZ, TGUIeWindow** setHolder);
    ~TGUIpClickBlocker() override;
    // The holder goes first and no longer wants to hear of it.
    void Detach() { holder_ = nullptr; }

private:
    TGUIeWindow** holder_;
};

// A business window of the kind: at its remembered position (at (0, 0) for the monthly summary
// and the game end), 0 x 0, no skin, frameless, without background, dragged by its top band,
// at depth 20000. The clock is saved in SavedClockRunning and stopped, except for the weather
// forecast, which leaves it running, and the game end, which saves nothing and lays a blocker
// at depth 19999 under itself. Its screen's CreateGUI begins with CreatePanel.
class TGUIpGameWindow : public TGUIeWindow {
public:
    explicit TGUIpGameWindow(tMissionWindow kind);
    ~TGUIpGameWindow() override;

    tMissionWindow Kind() const { return kind_; }
    TGUIeWindow* ClickBlock() const { return clickBlock_; }
    // The game asks an open window to show the game as it now stands.
    virtual void RefreshWindow() {}

protected:
    // The children are cleared and the panel image "gui_panel_" + name becomes the first one, at
    // the window's position; the window takes the panel's size.
    TGUIeImage* CreatePanel(const std::string& name);

private:
    tMissionWindow kind_;
    TGUIeWindow* clickBlock_ = nullptr;
};

// A window's depth, and that of the blocker under the game end.
inline constexpr std::int32_t kGameWindowZ = 20000;
inline constexpr std::int32_t kGameEndBlockZ = 19999;
// The height of the band along a window's top that drags it.
inline constexpr std::int32_t kDragBandHeight = 30;

// The close steps of a business window (its close button's handler): when the window is open,
// its position is remembered (rounded), it is removed with its children and its variable
// cleared; the clock is put back as the window found it (not for the weather forecast, which
// never stopped it), the HUD's menu button released and the tutorial arrow of its kind hidden.
// The monthly summary and the game end have close steps of their own.
void CloseGameWindow(tMissionWindow kind);

// Before a new or loaded game replaces the running one: every open window of the old game (the
// business windows, the territory window, the monthly summary, the game end with its blocker,
// the text window) goes through its close steps and an open confirmation goes unanswered, so
// that none keeps a reference into lists that are about to change. The main menu stays.
void CloseOldGameWindows();

// The tutorial arrow kind of a window kind (its row's): the farmers centre, market, production,
// contracts, bank and weather forecast windows have one, the others tdwtNone.
tTutorialDestWinType TutorialArrowKindOf(tMissionWindow kind);
// The kind of the open window, false when the element is none of the open windows.
bool OpenWindowKind(const TGUIObject* window, tMissionWindow& kind);

} // namespace quorvane
