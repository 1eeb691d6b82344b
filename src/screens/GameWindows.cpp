#include "screens/GameWindows.h"

#include "core/GfxImages.h"
#include "core/UGameVariables.h"
#include "core/rtl/MathUtils.h"
#include "gui/GuiImage.h"
#include "gui/UGUIeImage.h"
#include "screens/UGUIMouseEvents.h"
#include "screens/UGUIpConfirm.h"
#include "screens/UGUIpGameEnd.h"
#include "screens/UGUIpMissionMenuItems.h"
#include "screens/UGUIpMonthlySummary.h"
#include "screens/UGUIpRentBuySellTerritory.h"
#include "screens/WindowKinds.h"
#include "simulation/UMissionData.h"

namespace quorvane {

std::array<TMissionWindowMaker, kMissionWindowCount> MissionWindowMakers = [] {
    std::array<TMissionWindowMaker, kMissionWindowCount> makers;
    makers[mwMainMenu] = WindowKind(mwMainMenu).maker;
    return makers;
}();
TGUIObject* GUIPleaseWait = nullptr;
TGUIeMessageBox* GUIMenuMessageBox = nullptr;
TGUIpConfirm* GUIConfirm = nullptr;
TGUIpFileProgressWin* GUIFileProgress = nullptr;
TGUIpMission* GUIMission = nullptr;
std::array<tWindowPosition, kRememberedWindowCount> WindowPositions{};

tWindowPosition* RememberedPosition(tMissionWindow kind)
{
    const std::int8_t slot = WindowKind(kind).positionSlot;
    return slot < 0 ? nullptr : &WindowPositions[static_cast<std::size_t>(slot)];
}

tTutorialDestWinType TutorialArrowKindOf(tMissionWindow kind)
{
    return WindowKind(kind).arrow;
}

bool OpenWindowKind(const TGUIObject* window, tMissionWindow& kind)
{
    if (!window)
        return false;
    for (std::size_t i = 0; i < kMissionWindowCount; ++i) {
        if (MissionWindows[i] == window) {
            kind = static_cast<tMissionWindow>(i);
            return true;
        }
    }
    return false;
}

TGUIpClickBlocker::TGUIpClickBlocker(std::uint8_t setSkinNum, std::int32_t setZ, TGUIeWindow** setHolder)
    : TGUIeWindow({.width = GUIRoot ? GUIRoot->ScreenWidth : 0,
                   .height = GUIRoot ? GUIRoot->ScreenHeight : 0,
                   .skin = setSkinNum}),
      holder_(setHolder)
{
    FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseMoveEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseMove);
    // One blank: the hints of what lies under it stay hidden.
    HintText = std::string(1, ' ');
    SetZ(setZ);
}

TGUIpClickBlocker::~TGUIpClickBlocker()
{
    if (holder_)
        *holder_ = nullptr;
}

namespace {

// The text window goes by its OK's step, the clock left to the caller: a load keeps it as it
// was, a new game starts it.
void CloseOldTextWindow()
{
    if (!MissionWindows[mwTextWindow])
        return;
    const bool clockRunning = GameState.clockRunning;
    FreeTextWindowOK();
    GameState.clockRunning = clockRunning;
}

tWindowPosition OpeningPosition(tMissionWindow kind)
{
    if (const tWindowPosition* remembered = RememberedPosition(kind))
        return *remembered;
    return {0, 0};
}

} // namespace

TGUIpGameWindow::TGUIpGameWindow(tMissionWindow kind)
    : TGUIeWindow({.x = static_cast<float>(OpeningPosition(kind).X),
                   .y = static_cast<float>(OpeningPosition(kind).Y),
                   .frameless = true,
                   .noBackground = true}),
      kind_(kind)
{
    FMouseDownEvent = MouseEventsHandler(&TGUIMouseEvents::TopWindowClick);
    FMouseUpEvent = MouseEventsHandler(&TGUIMouseEvents::VoidMouseEvent);
    FMouseMoveEvent = MouseEventsHandler(&TGUIMouseEvents::DragMouseMove);
    SetZ(kGameWindowZ);
    if (kind == mwGameEnd) {
        // Its contents stop the clock for good; the blocker keeps the HUD and the map from
        // the mouse.
        if (GUIRoot) {
            auto block = std::make_unique<TGUIpClickBlocker>(uint8_t{10}, kGameEndBlockZ, &clickBlock_);
            clickBlock_ = block.get();
            GUIRoot->Add(std::move(block));
        }
    } else if (kind != mwWeatherForecast) {
        SavedClockRunning = GameState.clockRunning;
        GameState.clockRunning = false;
    }
}

TGUIpGameWindow::~TGUIpGameWindow()
{
    if (auto* block = static_cast<TGUIpClickBlocker*>(clickBlock_)) {
        block->Detach();
        if (GUIRoot)
            GUIRoot->Remove(block);
    }
}

TGUIeImage* TGUIpGameWindow::CreatePanel(const std::string& name)
{
    container->Clear();
    auto* panel = container->AddNew<TGUIeImage>({.x = X(), .y = Y(), .image = GuiImage("gui_panel_" + name)});
    SetWidth(panel->Width());
    SetHeight(panel->Height());
    return panel;
}

void CloseGameWindow(tMissionWindow kind)
{
    TGUIObject* window = MissionWindows[kind];
    if (!window)
        return;
    const float x = window->X();
    const float y = window->Y();
    if (tWindowPosition* remembered = RememberedPosition(kind))
        *remembered = {static_cast<std::int32_t>(Round(x)), static_cast<std::int32_t>(Round(y))};
    // Outside an event of the root the window is freed here and now.
    if (GUIRoot)
        GUIRoot->Remove(window);
    MissionWindows[kind] = nullptr;
    if (kind != mwWeatherForecast)
        GameState.clockRunning = SavedClockRunning;
    ReleaseHUDMenuButton(kind);
    const tTutorialDestWinType arrow = TutorialArrowKindOf(kind);
    if (arrow != tdwtNone)
        TutorialUpdateArrowPos(arrow, x, y, false);
}

void CloseOldGameWindows()
{
    // The main menu belongs to no game. The territory window, the summary, the end and the text
    // window close by their own steps; the end's would lead to the main menu, so it only goes.
    for (std::size_t kind = 0; kind < kMissionWindowCount; ++kind) {
        if (kind == mwRentBuySellTerritory)
            CloseGUIRentBuySellTerritory();
        else if (kind == mwMonthlySummary)
            CloseMonthlySummary();
        else if (kind == mwGameEnd)
            RemoveGameEnd();
        else if (kind == mwTextWindow)
            CloseOldTextWindow();
        else if (kind != mwMainMenu)
            CloseGameWindow(static_cast<tMissionWindow>(kind));
    }
    // A question of the old game asks about its objects; it goes unanswered with its blocker.
    if (TGUIObject* confirm = GUIConfirm) {
        GUIConfirm = nullptr;
        if (GUIRoot)
            GUIRoot->Remove(confirm);
    }
}

} // namespace quorvane
